/*
 * Each racer of the race board: Setup gives it a random acceleration and turn rate, its images,
 * trail and smoke, and must come before Tick and Draw. Tick runs animation, smoke and stamina;
 * Move decays the velocity by drag, steers it toward the next waypoint and advances the position.
 * Computer racers aim at that waypoint and sprint down straights, while the player's racer turns
 * toward the point its held button sets. The board supplies the scroll and the start flag, and
 * without a board Tick and Move do nothing.
 */
#include "game/qor_race_scarab.h"

#include <algorithm>
#include <cmath>

#include "core/math/random.h"
#include "game/qor_race_well.h"
#include "render/debug_draw/dd_man.h"
#include "render/fonts/font_manager.h"
#include "render/particles/part2d.h"

namespace {

// Ranges for the random draws in Setup, so racers differ from each other.
constexpr float kMinAcceleration = 0.5f;
constexpr float kMaxAcceleration = 1.2f;
constexpr float kMinTurnRate = 100.0f;
constexpr float kMaxTurnRate = 150.0f;
// A computer racer sprints down a straight: facing its waypoint this well,
// with the waypoint farther than this.
constexpr float kSprintAim = 0.95f;
constexpr float kSprintDistance = 0.2f;
// A computer racer thrusts at least this much while turning.
constexpr float kMinThrust = 0.25f;
constexpr uint32_t kDebugColour = 0x80808080u;

}  // namespace

QORRaceScarab::QORRaceScarab(QORRaceWell* board, bool isPlayer) : board_(board), isPlayer_(isPlayer ? 1 : 0) {}

QORRaceScarab::~QORRaceScarab() = default;

// Angle measured from the y axis, plus 180 so that HeadingVector inverts it: from (0,0) to (1,0),
// atan2 gives 90, so 270, and HeadingVector(270) gives (1,0).
float QORRaceScarab::AimAt(const math::Vec2& from, const math::Vec2& to) {
  return std::atan2(to.x - from.x, to.y - from.y) * kDegreesPerRadian + 180.0f;
}

math::Vec2 QORRaceScarab::HeadingVector(float degrees) {
  const float a = degrees / kDegreesPerRadian;
  return {-std::sin(a), -std::cos(a)};
}

math::Vec2 QORRaceScarab::GetScroll() const { return board_ ? board_->GetScroll() : math::Vec2(); }

bool QORRaceScarab::HasStarted() const { return board_ && board_->HasStarted(); }

void QORRaceScarab::ShowImage(const char* prefix) {
  sprite_.Setup(prefix + colorName_, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  sprite_.GetNativeSize(sprite_.size);
}

void QORRaceScarab::Setup(const math::Vec2& position, float speedValue) {
  num::Random& random = num::GetRandom();
  ShowImage(kRunImage);
  maxStamina_ = stamina_ = kStamina;
  // A quarter of the sprite's diagonal: a 40 by 30 sprite has diagonal 50, so radius 12.5.
  radius_ = 0.25f * std::sqrt(sprite_.size.x * sprite_.size.x + sprite_.size.y * sprite_.size.y);
  position_ = position;
  acceleration_ = random.Range(kMinAcceleration, kMaxAcceleration);
  dragTime_ = kDragTime;
  topSpeed_ = random.Range(speedValue, speedValue);
  heading_.rate = random.Range(kMinTurnRate, kMaxTurnRate);
  staminaRegeneration_ = kStaminaRegeneration;
  // A random start staggers the computer racers' first sprint decisions.
  sprintDecisionTimer_.remaining = random.Range(0.0f, kSprintDecisionSeconds);
  trail_.Init(kTrailInterval, kTrailSeconds);
  trail_.SetWidth(kTrailWidth);
  trail_.LoadTexture(kTrailTexture);
  smoke_ = std::make_unique<part2d::Part2D>();
  smoke_->Load(kSmoke);
  sprintSmoke_ = std::make_unique<part2d::Part2D>();
  sprintSmoke_->Load(kSprintSmoke);
}

void QORRaceScarab::FaceFirstWaypoint() {
  if (waypoints_.empty()) return;
  heading_.current = heading_.target = AimAt(position_, waypoints_.front());
}

void QORRaceScarab::Tick(float dt) {
  if (!board_) return;
  // Past the last waypoint the animation slows as the stop timer runs, and halts once it expires.
  if (!IsPastLastWaypoint()) {
    sprite_.Tick(dt);
    EmitSmoke(dt);
  } else {
    stopTimer_.Tick(dt);
    if (!stopTimer_.IsExpired()) sprite_.Tick(dt * (1.0f - stopTimer_.GetProgress()));
  }
  if (smoke_) smoke_->Tick(dt);
  if (sprintSmoke_) sprintSmoke_->Tick(dt);
  trail_.Tick(dt);
  trail_.AddPoint(position_);

  if (sprinting_) {
    sprintTimer_.Tick(dt);
    // Sprinting drains one unit of stamina per second; resting regains it, and both are clamped to
    // the maximum below.
    stamina_ -= dt;
    if (sprintTimer_.IsExpired()) {
      sprinting_ = 0;
      ShowImage(kRunImage);
    }
  } else {
    stamina_ += kRegenerationFactor * staminaRegeneration_ * dt;
  }
  stamina_ = std::clamp(stamina_, 0.0f, maxStamina_);
}

void QORRaceScarab::Move(float dt) {
  if (!board_) return;
  if (IsPastLastWaypoint()) dragTime_ = kFinishedDragTime;
  // Exponential drag: a step as long as dragTime leaves about 37% of the velocity, whatever the
  // frame rate.
  velocity_ = velocity_ * std::exp(-dt / dragTime_);
  Steer(dt);
  // The skill factor scales only the displacement, so the stored velocity and its clamp are
  // unaffected.
  position_ += velocity_ * (dt * skill_);
}

void QORRaceScarab::EmitSmoke(float dt) {
  // Distance travelled builds up, and one particle comes per spacing covered, so a long frame can
  // emit several.
  smokeDistance_ += dt * velocity_.Magnitude();
  part2d::Part2D* smoke = sprinting_ ? sprintSmoke_.get() : smoke_.get();
  // The sprite stands at the position minus the scroll: plus the scroll is
  // the position itself.
  for (; smokeDistance_ >= kSmokeSpacing; smokeDistance_ -= kSmokeSpacing) {
    if (smoke) smoke->TriggerParticle(position_);
  }
}

void QORRaceScarab::Steer(float dt) {
  if (IsPastLastWaypoint() || !HasStarted()) return;
  const math::Vec2 waypoint = waypoints_[nextWaypoint_];
  math::Vec2 toWaypoint = waypoint - position_;
  const float distance = toWaypoint.Magnitude();
  // Reaching a waypoint only moves the index on; steering resumes toward the next one on the
  // following frame.
  if (distance < kWaypointReach) {
    ++nextWaypoint_;
    return;
  }
  toWaypoint = toWaypoint * (1.0f / distance);
  if (!isPlayer_) {
    heading_.target = AimAt(position_, waypoint);
  } else if (steering_ && (steerTarget_ - position_).Magnitude() > radius_) {
    heading_.target = AimAt(position_, steerTarget_);
  } else if (steering_) {
    // A point on the scarab itself gives no way to go (a press that sprints
    // is held on it): it flies on as it faces.
    heading_.target = heading_.current;
  }
  if (!isPlayer_) {
    sprintDecisionTimer_.Tick(dt);
    if (math::Dot(HeadingVector(heading_.current), toWaypoint) > kSprintAim && distance > kSprintDistance &&
        sprintDecisionTimer_.IsExpired()) {
      // The timer restarts on each sprint attempt, spacing the attempts by its period.
      sprintDecisionTimer_.remaining = sprintDecisionTimer_.period;
      Sprint();
    }
  }
  heading_.Update(dt);
  const math::Vec2 heading = HeadingVector(heading_.current);
  // Computer thrust follows how well it faces the waypoint, but never drops below the minimum, so
  // a racer facing away still gains speed while it turns.
  const float thrust = isPlayer_ ? 1.0f : std::clamp(math::Dot(heading, toWaypoint), kMinThrust, 1.0f);
  // The player's racer gains speed only while steered; otherwise it coasts under drag.
  if (!isPlayer_ || steering_) {
    velocity_ += heading * (dt * thrust * acceleration_);
    velocity_.ClampMagnitude(topSpeed_ * (sprinting_ ? kSprintSpeedFactor : 1.0f));
  }
}

void QORRaceScarab::Sprint() {
  if (!isPlayer_) sprintTimer_.period = kComputerSprintSeconds;
  // With too little stamina nothing starts; a sprint under way is only extended by the reset
  // below.
  if (stamina_ <= kSprintThreshold) return;
  if (!sprinting_) {
    sprinting_ = 1;
    ShowImage(kFlyImage);
  }
  sprintTimer_.remaining = sprintTimer_.period;
}

// Ten per waypoint passed plus how far along the current segment: index 2, a segment of 5 and 3
// still to go give 20 + 2 = 22.
float QORRaceScarab::GetProgress() const {
  const int32_t n = static_cast<int32_t>(waypoints_.size());
  const int32_t i = nextWaypoint_;
  const float passed = 10.0f * static_cast<float>(i);
  if (i >= n - 1) return passed;
  return passed + ((waypoints_[i + 1] - waypoints_[i]).Magnitude() - (waypoints_[i + 1] - position_).Magnitude());
}

bool QORRaceScarab::HitTest(const math::Vec2& point) const {
  // The point is on screen; adding the scroll puts it in board space, and the box ignores
  // rotation.
  const math::Vec2 at = point + GetScroll();
  const math::Vec2 half = sprite_.size * 0.5f;
  return at.x >= position_.x - half.x && at.x <= position_.x + half.x && at.y >= position_.y - half.y &&
         at.y <= position_.y + half.y;
}

void QORRaceScarab::Draw() {
  const math::Vec2 scroll = GetScroll();
  if (smoke_) smoke_->Draw(scroll, {0.0f, 0.0f}, {0.0f, 0.0f});
  if (sprintSmoke_) sprintSmoke_->Draw(scroll, {0.0f, 0.0f}, {0.0f, 0.0f});
  if (sprinting_) trail_.Render(scroll);
  sprite_.SetRect(position_ - scroll, sprite_.size, heading_.current, 0, 0xFFFFFFFFu);
  sprite_.RenderRotated();
}

void QORRaceScarab::DrawDebugPath() {
  const int32_t count = static_cast<int32_t>(waypoints_.size());
  // Nothing is drawn once every waypoint is passed.
  if (nextWaypoint_ >= count) return;
  const math::Vec2 scroll = GetScroll();
  dd::Manager* debug = dd::GetManager();
  if (debug) {
    for (int32_t i = nextWaypoint_; i + 1 < count; ++i)
      debug->AddLine2D(waypoints_[i] - scroll, waypoints_[i + 1] - scroll, kDebugColour);
    debug->AddLine2D(position_ - scroll, waypoints_[nextWaypoint_] - scroll, kDebugColour);
    debug->AddCircle2D(waypoints_[nextWaypoint_] - scroll, kWaypointReach, kDebugColour);
  }
  if (FontManager* fonts = GetFontManager())
    fonts->Printf(position_ - scroll, "WP [%i/%i] ", nextWaypoint_, count);
}

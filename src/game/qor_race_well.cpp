/*
 * Runs the scarab race on a scrolling board. A level start builds one racer per start block, gives
 * each the milestones as waypoints for three laps and centres the view on the first racer. The HUD
 * and help are built after that and open the betting, which StartRace ends. Each frame, unless the
 * betting or a hint holds the race, the racers move in short steps with collisions, the finish
 * timer runs once the player is past the last waypoint, and the place is recomputed. Finish swaps
 * the field for a lone non-player scarab behind the summary, so GetPlayerRacer returns null until
 * the next level start.
 */
#include "game/qor_race_well.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "board/game_variables.h"
#include "board/help/qor_game_help.h"
#include "core/log.h"
#include "core/math/geometry.h"
#include "core/math/random.h"
#include "core/script/console.h"
#include "game/qor_race_scarab.h"
#include "game/qor_race_summary.h"
#include "game/qor_race_ui.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/ui_widget.h"
#include "well/block.h"

namespace {

// Rivals' skill is drawn between these bounds; the player's keeps the scarab's default of 1.
constexpr float kSkillMin = 0.7f;
constexpr float kSkillMax = 0.99f;
// Picked with std::rand() % 3, so two rivals can share a colour.
const char* const kRivalColours[3] = {"red", "green", "blue"};

// Does nothing when there is no console.
void RunInConsole(const std::string& text) {
  if (console::Console* console = GetConsole()) console->Do(text);
}

}  // namespace

QORRaceWell::QORRaceWell(void* camera) : QORWell(camera) {}

QORRaceWell::~QORRaceWell() { DeleteRacers(); }

// The board owns its racers through raw pointers; the clear keeps deleted ones from being reached
// again.
void QORRaceWell::DeleteRacers() {
  for (QORRaceScarab* racer : racers_) delete racer;
  racers_.clear();
}

QORRaceUI* QORRaceWell::GetRaceUI() const { return dynamic_cast<QORRaceUI*>(hud_); }

// Only index 0 is ever created as the player, so only the front is checked; after Finish the front
// is the lone non-player scarab and this gives null.
QORRaceScarab* QORRaceWell::GetPlayerRacer() const {
  return !racers_.empty() && racers_.front()->IsPlayer() ? racers_.front() : nullptr;
}

// --- The start.

void QORRaceWell::OnLevelStart() {
  // Reset before anything else, so an expired timer from the last race cannot call Finish on the
  // first frame.
  finishTimer_.remaining = finishTimer_.period = kFinishSeconds;
  QORWell::OnLevelStart();
  DeleteRacers();
  CollectStartBlocks();
  // The race goes on anyway: one block gives the player alone, none gives no racers and no player.
  if (startBlocks_.size() < 2) LOG_LINE(MSG_ERROR, kTooFewRacers);
  num::Random& random = num::GetRandom();
  for (size_t i = 0; i < startBlocks_.size(); ++i) {
    // Index 0 is the player, so the order CollectBlocks finds the start blocks in decides the
    // player's spot on the grid.
    auto* racer = new QORRaceScarab(this, i == 0);
    racer->SetColorName(i == 0 ? "Yellow" : kRivalColours[std::rand() % 3]);
    // Screen position plus scroll is board space, the space the waypoints, collisions and steering
    // targets use.
    racer->Setup(startBlocks_[i]->GetScreenPosition() + scroll_, QORRaceScarab::kTopSpeed);
    if (i > 0) racer->SetSkill(random.Range(kSkillMin, kSkillMax));
    racers_.push_back(racer);
  }
  // FaceFirstWaypoint needs the waypoints, so it runs only after AddCourse has filled them.
  for (QORRaceScarab* racer : racers_) {
    AddCourse(*racer, kLaps, scroll_);
    racer->FaceFirstWaypoint();
  }
  place_ = 0;
  raceTime_ = 0.0f;
  // The racers wait on the grid in view, the player's in the middle.
  FollowFirstRacer();
}

void QORRaceWell::CollectStartBlocks() {
  startBlocks_.clear();
  std::vector<well::Block*> blocks;
  CollectBlocks(0, 0, width_, height_, blocks);
  for (well::Block* block : blocks) {
    if (GetBlockType(block) == kStartBlockType) startBlocks_.push_back(block);
  }
}

void QORRaceWell::AddCourse(QORRaceScarab& racer, int32_t laps, const math::Vec2& offset) const {
  for (int32_t lap = 0; lap < laps; ++lap) {
    // With 4 milestones and 3 laps a racer gets 12 waypoints, the milestone order repeated three
    // times.
    for (const well::Block* milestone : GetMilestones()) racer.AddWaypoint(milestone->GetScreenPosition() + offset);
  }
}

void QORRaceWell::InitUI() {
  // The old HUD and help go first, so a repeated InitUI replaces them.
  delete hud_;
  DeleteHelp();
  auto* hud = new QORRaceUI(this);
  hud_ = hud;
  hud->Init();
  help_ = new QORGameHelp();
  hud->SetTotalLaps(kLaps);
  hud->SetRacerCount(static_cast<int32_t>(racers_.size()));
  hud->SetPlayerRacer(GetPlayerRacer());
  RunInConsole("SetupBetting()");
  ShowBettingHint(*hud);
}

// Over the bet buttons, while the player bets.
void QORRaceWell::ShowBettingHint(const QORRaceUI& hud) {
  ui::UIWidget* betting = hud.GetBettingPanel();
  const ui::UIWidget* first = betting ? betting->GetWidgetByName(kFirstBetButton) : nullptr;
  const ui::UIWidget* last = betting ? betting->GetWidgetByName(kLastBetButton) : nullptr;
  if (!first || !last) return;
  TriggerHint(kHintFirstRace, first->GetPosition(), last->GetPosition() + last->GetSize());
}

// Hidden only: a script that drops the board runs inside the HUD's
// countdown or the race's finish, which go on using the HUD. It is deleted
// with the board or by the next InitUI.
void QORRaceWell::ShutdownUI() {
  if (hud_) hud_->Hide();
  if (help_) help_->CloseHint();
  if (gameEnd_) gameEnd_->HidePanel();
}

void QORRaceWell::StartRace() {
  QORRaceUI* hud = GetRaceUI();
  if (!hud) return;
  hud->EndBetting();
  ShowSteeringHint();
}

// Met once the bet is placed, when steering is what comes next: met over
// the betting, it would open there and go with the press that bets. It
// points at the player's scarab.
void QORRaceWell::ShowSteeringHint() {
  const QORRaceScarab* player = GetPlayerRacer();
  if (!player) return;
  // Board space back to screen space by taking off the scroll.
  const math::Vec2 centre = player->GetPosition() - scroll_;
  const math::Vec2 half = player->GetSprite().size * 0.5f;
  TriggerHint(kHintFirstScarabTips, centre - half, centre + half);
}

// --- Input.

bool QORRaceWell::OnMouseMove(const math::Vec2& point) {
  mousePosition_ = point;
  return false;
}

void QORRaceWell::SteerRacer(const math::Vec2& point, int button) {
  QORRaceScarab* player = GetPlayerRacer();
  if (!player || gameEnd_) return;
  // Screen to board space; the target holds until the steering is released at the end of the
  // racers' frame.
  player->SetSteerTarget(point + scroll_);
  if (button == kRightButton) player->Sprint();
}

void QORRaceWell::OnMousePress(int32_t button, const math::Vec2& point, bool onInterface) {
  // The press is swallowed: the base handler never sees it.
  if (help_ && help_->IsHintOpen()) {
    help_->Dismiss();
    return;
  }
  QORWell::OnMousePress(button, point, onInterface);
}

void QORRaceWell::OnLeftClick(const math::Vec2& point) {
  QORRaceScarab* player = GetPlayerRacer();
  // A left click sprints only when it lands on the player's sprite.
  if (player && !gameEnd_ && player->HitTest(point)) player->Sprint();
}

// --- The frame.

void QORRaceWell::Tick(float dt) {
  QORRaceUI* hud = GetRaceUI();
  if (!hud) return;
  // Scrolling, the HUD and the help tick even while betting, so the countdown and hints go on.
  EdgeScroll(dt);
  hud->Tick(dt);
  if (help_) help_->Tick(dt);
  // The base tick ticks the summary too, once a frame.
  GameScrollWell::Tick(dt);
  if (finished_) hud->AnimateStars(dt);
  // The racers stay put while the bet is open or a hint is shown.
  if (hud->IsBetting() || (help_ && help_->IsHintOpen())) return;

  MoveRacers(dt);
  if (!finished_) {
    QORRaceScarab* player = GetPlayerRacer();
    // A 1.2 s grace after the player passes the last waypoint, only once the race has started and
    // before a game end.
    if (player && started_ && player->IsPastLastWaypoint() && !gameEnd_) finishTimer_.Tick(dt);
    // Finish sets finished_, so it runs once.
    if (finishTimer_.IsExpired()) Finish();
  }
  // After the move, so the view and the places match this frame's positions.
  FollowFirstRacer();
  UpdatePlaces(dt);
}

void QORRaceWell::FollowFirstRacer() {
  if (!racers_.empty()) SetScroll(racers_.front()->GetPosition() - math::Vec2(0.5f, 0.5f));
}

// A frame of 60 a second is one step, as the racers have always flown.
void QORRaceWell::MoveRacers(float dt) {
  // dt 0.04 gives 2.4 steps, rounded up to 3 of about 0.0133 s; any dt up to 1/60 is one step of
  // dt.
  const int steps = dt > kLongestStep ? static_cast<int>(std::ceil(dt / kLongestStep)) : 1;
  const float step = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    CollideRacers();
    for (QORRaceScarab* racer : racers_) {
      // Tick gets the whole frame once, so timers, stamina and smoke advance once a frame whatever
      // the step count.
      if (i == 0) racer->Tick(dt);
      racer->Move(step);
      CollideWithBarriers(*racer);
    }
  }
  for (QORRaceScarab* racer : racers_) racer->ReleaseSteering();
}

void QORRaceWell::CollideRacers() {
  for (size_t i = 0; i < racers_.size(); ++i) {
    // Each pair once: j starts after i.
    for (size_t j = i + 1; j < racers_.size(); ++j) {
      QORRaceScarab& a = *racers_[i];
      QORRaceScarab& b = *racers_[j];
      const math::Vec2 between = b.GetPosition() - a.GetPosition();
      const float d = between.Magnitude();
      const float reach = a.GetRadius() + b.GetRadius();
      // Racers on one centre have no line to part along.
      if (d >= reach || d <= 0.0f) continue;
      // Each racer moves half the overlap along the line between them: reach 0.1 and distance 0.06
      // move each by 0.02.
      const math::Vec2 push = between * ((reach - d) * 0.5f / d);
      a.Position() = a.GetPosition() - push;
      // The velocities take the same push, so the two keep drifting apart after the overlap is
      // gone.
      a.Velocity() = a.GetVelocity() - push;
      b.Position() += push;
      b.Velocity() += push;
    }
  }
}

void QORRaceWell::CollideWithBarriers(QORRaceScarab& racer) {
  for (const QORBarrier& barrier : barriers_) {
    math::Vec2 push;
    float depth = 0.0f;
    if (!math::SegmentCircleCollision(barrier.from, barrier.to, racer.GetPosition(), racer.GetRadius(),
                                      kBarrierRadius, push, depth))
      continue;
    // The push direction times the depth lifts the racer out of the barrier.
    racer.Position() += push * depth;
    // Damped once per barrier touched: with a drag time of 0.99 the factor is about 0.990.
    racer.Velocity() = racer.Velocity() * std::exp(-kBarrierDrag / racer.GetDragTime());
  }
}

int32_t QORRaceWell::GradeOfPlace(int32_t place) {
  switch (place) {
    case 1: return 5;
    case 2: return 4;
    case 3: return 3;
    case 4: return 2;
    // Place 0, before any UpdatePlaces, also grades 1.
    default: return 1;
  }
}

// Without a current profile the game variables read 0 and keep nothing.
void QORRaceWell::AwardPrize(int32_t place) {
  // Only places 1 to 3 win a prize.
  if (place < 1 || place > 3) return;
  const int32_t index = kPrizeVariables[place - 1];
  const int32_t count = GetInt(index);
  // A count already at 9 stays 9.
  if (count < kPrizeCap) SetInt(index, count + 1);
}

void QORRaceWell::Finish() {
  // place_ is the one the last UpdatePlaces set.
  const int32_t grade = GradeOfPlace(place_);
  QORRaceUI* hud = GetRaceUI();
  if (hud) {
    if (ui::UIWidget* summary = hud->GetSummaryPanel()) {
      summary->SetIsVisible(true);
      GetUIMan()->PushPanelToFront(summary);
    }
    if (ui::UIWidget* lights = hud->GetLightsPanel()) lights->SetIsVisible(false);
    hud->SetStarsEarned(grade);
  }
  finished_ = 1;
  AwardPrize(place_);
  RunInConsole("WinRace(" + std::to_string(grade) + ")");
  auto* summary = new QORRaceSummary(this);
  SetGameEnd(summary);
  summary->Setup(place_, static_cast<int32_t>(racers_.size()), elapsed_, bet_, grade);

  // The HUD's bar keeps the value it shows: its racer goes now.
  if (hud) hud->SetPlayerRacer(nullptr);
  // The lone scarab starts where the first racer was, or at the view's centre when there is none.
  const math::Vec2 last = racers_.empty() ? scroll_ + math::Vec2(0.5f, 0.5f) : racers_.front()->GetPosition();
  DeleteRacers();
  // Not a player, so steering, places and the finish timer all stop.
  auto* lone = new QORRaceScarab(this, false);
  lone->SetColorName("yellow");
  lone->Setup(last, QORRaceScarab::kTopSpeed);
  AddCourse(*lone, kLoneLaps, scroll_);
  racers_.push_back(lone);
}

void QORRaceWell::UpdatePlaces(float dt) {
  QORRaceUI* hud = GetRaceUI();
  QORRaceScarab* player = GetPlayerRacer();
  // Skipped once the player is past the last waypoint, so the place stays the one held at the
  // crossing.
  if (!hud || !player || gameEnd_ || player->IsPastLastWaypoint()) return;
  raceTime_ += dt;
  const float mine = player->GetProgress();
  int32_t ahead = 0;
  for (const QORRaceScarab* racer : racers_) {
    // Strictly greater: the player itself and ties do not count, so two racers ahead give place 3.
    if (racer->GetProgress() > mine) ++ahead;
  }
  const auto count = static_cast<int32_t>(player->GetWaypoints().size());
  // With 12 waypoints and next waypoint 5 this is 1 + 15 / 12 = 2.
  const int32_t lap = count > 0 ? 1 + kLaps * player->GetNextWaypoint() / count : 1;
  hud->SetCurrentLap(std::clamp(lap, 1, kLaps));
  place_ = 1 + ahead;
  hud->SetPlace(place_);
}

// --- Drawing.

void QORRaceWell::Draw() {
  QORWell::Draw();
  for (QORRaceScarab* racer : racers_) racer->Draw();
  if (!GetRaceDebug()) return;
  // Only the first racer's path is drawn.
  if (!racers_.empty()) racers_.front()->DrawDebugPath();
  DrawBarriers();
}

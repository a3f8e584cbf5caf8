// The shipped race track, raced as a player races it: the player's scarab is
// driven only by what the playing state passes the race board (a press, then
// the held button's point each frame), aiming ahead along a line round the
// ring, as seen a little late. Every line round the ring takes the course's
// milestones, the player starts in front, a player who sprints on the
// straights places, a press held on the scarab itself steers nowhere, the
// walls hold every racer on the longest frames, at 60 frames a second the
// races run as they always have, and at 30 to 144 frames a second every
// racer covers the same ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/frame_timer.h"
#include "core/math/random.h"
#include "game/game_test_support.h"
#include "game/qor_race_scarab.h"
#include "game/qor_race_well.h"
#include "ui/hidden_panels.h"

namespace {

constexpr float kDt = 0.05f;
constexpr float kSixtieth = 1.0f / 60.0f;
constexpr const char* kTrack = "level/race_1.lua";
// The track's walls in cells: the outer wall round the ring and the walled
// yard inside it.
constexpr float kOuter[4] = {9, 5, 51, 35};  // left, top, right, bottom
constexpr float kYard[4] = {17, 13, 43, 27};

float DistanceToSegment(const math::Vec2& p, const math::Vec2& a, const math::Vec2& b) {
  const math::Vec2 ab = b - a;
  const float length = math::Dot(ab, ab);
  const float t = length > 0.0f ? std::clamp(math::Dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).Magnitude();
}

// A closed line round the ring, run the way the race runs (anticlockwise on
// screen: left along the top), as points a short step apart: a rectangle
// with rounded corners.
class RingLine {
 public:
  RingLine(float left, float top, float right, float bottom, float corner) {
    const float r = corner;
    // The corners' centres, in running order: top left, bottom left, bottom
    // right, top right; each arc turns a quarter anticlockwise.
    const math::Vec2 centres[4] = {
        {left + r, top + r}, {left + r, bottom - r}, {right - r, bottom - r}, {right - r, top + r}};
    // Where each arc starts, in degrees from the screen's right towards its
    // bottom.
    const float start[4] = {-90.0f, 180.0f, 90.0f, 0.0f};
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k <= 8; ++k) {
        const float a = (start[c] - 90.0f * static_cast<float>(k) / 8.0f) * 3.14159265f / 180.0f;
        AddPoint(centres[c] + math::Vec2(std::cos(a), std::sin(a)) * r);
      }
    }
    AddPoint(points_.front());
  }
  // The distance along the line of the point nearest to p.
  float Project(const math::Vec2& p) const {
    float best = 1e9f, at = 0.0f;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
      const float d = DistanceToSegment(p, points_[i], points_[i + 1]);
      if (d < best) {
        best = d;
        const math::Vec2 ab = points_[i + 1] - points_[i];
        at = lengths_[i] + std::clamp(math::Dot(p - points_[i], ab) / math::Dot(ab, ab), 0.0f, 1.0f) * ab.Magnitude();
      }
    }
    return at;
  }
  math::Vec2 At(float s) const {
    s = std::fmod(s, lengths_.back());
    size_t i = 0;
    while (i + 2 < points_.size() && lengths_[i + 1] < s) ++i;
    const math::Vec2 ab = points_[i + 1] - points_[i];
    return points_[i] + ab * ((s - lengths_[i]) / ab.Magnitude());
  }
  math::Vec2 Direction(float s) const {
    math::Vec2 d = At(s + 0.01f) - At(s);
    d.Normalize();
    return d;
  }

 private:
  void AddPoint(const math::Vec2& p) {
    if (!points_.empty() && (p - points_.back()).Magnitude() < 1e-4f) return;
    lengths_.push_back(points_.empty() ? 0.0f : lengths_.back() + (p - points_.back()).Magnitude());
    points_.push_back(p);
  }
  std::vector<math::Vec2> points_;
  std::vector<float> lengths_;
};

// A player at the mouse: sees the board a reaction time late, holds the
// left button a little ahead along its line, and the right one (sprinting)
// where the line runs straight on well past the braking distance.
class Driver {
 public:
  Driver(QORRaceWell& race, const RingLine& line, float lag, bool sprints, float frame)
      : race_(race), line_(line), lagFrames_(static_cast<size_t>(std::lround(lag / frame))), sprints_(sprints) {}

  void Frame() {
    const QORRaceScarab& scarab = *race_.GetPlayerRacer();
    seen_.push_back({scarab.GetPosition(), race_.GetScroll(), scarab.GetHeading()});
    if (seen_.size() > lagFrames_ + 1) seen_.pop_front();
    const Seen& seen = seen_.front();
    const float s = line_.Project(seen.position);
    const math::Vec2 mouse = line_.At(s + kLookAhead) - seen.scroll;
    const math::Vec2 here = line_.Direction(s);
    const bool straight = math::Dot(here, line_.Direction(s + kBraking)) > 0.99f &&
                          math::Dot(here, QORRaceScarab::HeadingVector(seen.heading)) > 0.97f;
    const int button = sprints_ && straight ? QORRaceWell::kRightButton : kLeftButton;
    // A new press of the left button is a click first.
    if (button == kLeftButton && held_ != kLeftButton) race_.OnLeftClick(mouse);
    held_ = button;
    race_.SteerRacer(mouse, button);
  }

 private:
  static constexpr int kLeftButton = 0;
  static constexpr float kLookAhead = 0.3f;
  static constexpr float kBraking = 0.6f;
  struct Seen {
    math::Vec2 position, scroll;
    float heading;
  };
  QORRaceWell& race_;
  const RingLine& line_;
  size_t lagFrames_;
  bool sprints_;
  std::deque<Seen> seen_;
  int held_ = -1;
};

class RaceTrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = game_test::StartedGame();
    ASSERT_NE(app_, nullptr);
    hidden_.emplace();
  }
  void TearDown() override {
    if (race_) race_->ShutdownUI();
    race_.reset();
    hidden_.reset();
  }
  // The shipped track with its racers on the line and the lights out.
  void LoadRace(unsigned seed) {
    num::GetRandom().Seed(seed);
    std::srand(seed);
    if (race_) race_->ShutdownUI();
    race_ = std::make_unique<QORRaceWell>(app_->GetCamera());
    ASSERT_TRUE(race_->LoadLevel(kTrack));
    race_->InitUI();
    ASSERT_EQ(race_->GetRacers().size(), 5u);
    race_->StartRace();
    race_->SetStarted(true);
  }
  // Board positions of the walls' cells.
  math::Vec2 Cell(float x, float y) const {
    const math::Vec2 size = race_->GetCellSize();
    return {x * size.x, y * size.y};
  }
  // A line round the ring, `inside` from the yard's wall or `outside` from
  // the outer wall; the middle line halves the ring.
  RingLine Inside(float from) const {
    const math::Vec2 a = Cell(kYard[0], kYard[1]), b = Cell(kYard[2], kYard[3]);
    return RingLine(a.x - from, a.y - from, b.x + from, b.y + from, from);
  }
  RingLine Middle() const {
    const math::Vec2 a = (Cell(kYard[0], kYard[1]) + Cell(kOuter[0], kOuter[1])) * 0.5f;
    const math::Vec2 b = (Cell(kYard[2], kYard[3]) + Cell(kOuter[2], kOuter[3])) * 0.5f;
    return RingLine(a.x, a.y, b.x, b.y, 0.2f);
  }
  RingLine Outside(float from) const {
    const math::Vec2 a = Cell(kOuter[0], kOuter[1]), b = Cell(kOuter[2], kOuter[3]);
    return RingLine(a.x + from, a.y + from, b.x - from, b.y - from, 0.1f);
  }
  // Drives the player until the race is decided or `seconds` have gone, in
  // frames of the given length; `watch` looks on after each frame.
  void Race(const RingLine& line, float lag, bool sprints, float seconds, float frame = kDt,
            const std::function<void()>& watch = {}) {
    Driver driver(*race_, line, lag, sprints, frame);
    for (int i = 0; i < static_cast<int>(seconds / frame) && !race_->IsFinished(); ++i) {
      if (race_->GetPlayerRacer()) driver.Frame();
      race_->Tick(frame);
      if (watch) watch();
    }
  }
  // Whether the point lies on the ring: within the outer wall and outside
  // the yard's.
  bool OnTheRing(const math::Vec2& p) const {
    const math::Vec2 outerMin = Cell(kOuter[0], kOuter[1]), outerMax = Cell(kOuter[2], kOuter[3]);
    const math::Vec2 yardMin = Cell(kYard[0], kYard[1]), yardMax = Cell(kYard[2], kYard[3]);
    const bool inOuter = p.x > outerMin.x && p.x < outerMax.x && p.y > outerMin.y && p.y < outerMax.y;
    const bool inYard = p.x >= yardMin.x && p.x <= yardMax.x && p.y >= yardMin.y && p.y <= yardMax.y;
    return inOuter && !inYard;
  }
  float NearestBarrier(const math::Vec2& p) {
    float nearest = 1e9f;
    for (const QORBarrier& b : race_->GetBarriers()) nearest = std::min(nearest, DistanceToSegment(p, b.from, b.to));
    return nearest;
  }

  game_test::HeadlessGame* app_ = nullptr;
  std::unique_ptr<QORRaceWell> race_;
  std::optional<ui_testing::HiddenPanels> hidden_;
};

// The milestones are not seen on the board: a scarab close along the yard's
// wall, in the middle or along the outer wall takes every one of them.
TEST_F(RaceTrackTest, EveryLineRoundTheRingFinishesThreeLaps) {
  LoadRace(1);
  const struct {
    const char* name;
    RingLine line;
  } lines[] = {{"inside, 0.1 from the yard", Inside(0.1f)},
               {"inside, 0.15 from the yard", Inside(0.15f)},
               {"middle", Middle()},
               {"outside, 0.1 from the wall", Outside(0.1f)}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.name);
    LoadRace(1);
    Race(l.line, 0.0f, false, 150.0f);
    EXPECT_TRUE(race_->IsFinished());
  }
}

TEST_F(RaceTrackTest, ThePlayerStartsFromTheFrontBlock) {
  LoadRace(1);
  const auto& racers = race_->GetRacers();
  ASSERT_TRUE(racers.front()->IsPlayer());
  const auto toFirst = [](const QORRaceScarab* r) { return (r->GetWaypoints().front() - r->GetPosition()).Magnitude(); };
  for (size_t i = 1; i < racers.size(); ++i) EXPECT_LT(toFirst(racers.front()), toFirst(racers[i])) << i;
}

// Aiming ahead along the fastest line, close along the yard's wall, reacting
// a fifth of a second late and sprinting down the straights, the player
// places in the first three in every one of ten races (rivals seeded 1 to
// 10).
TEST_F(RaceTrackTest, APlayerAimingAheadAndSprintingOnTheStraightsPlacesInTheFirstThree) {
  LoadRace(1);
  const RingLine inside = Inside(0.15f);
  int placed = 0;
  std::vector<int> places;
  for (unsigned seed = 1; seed <= 10; ++seed) {
    LoadRace(seed);
    Race(inside, 0.2f, true, 150.0f);
    ASSERT_TRUE(race_->IsFinished()) << "seed " << seed;
    places.push_back(race_->GetPlace());
    if (race_->GetPlace() <= 3) ++placed;
  }
  std::string list;
  for (int p : places) list += std::to_string(p) + " ";
  EXPECT_EQ(placed, 10) << "places: " << list;
}

// A press on the scarab sprints it; held there, the point stays on the
// scarab as the view follows it, and the scarab flies on as it faces
// instead of turning down the screen into the yard's wall.
TEST_F(RaceTrackTest, APressHeldOnThePlayersScarabKeepsItsHeadingAndItOffTheWalls) {
  LoadRace(1);
  QORRaceScarab& player = *race_->GetPlayerRacer();
  const float heading = player.GetHeading();
  race_->Tick(kDt);
  const math::Vec2 onScarab = player.GetPosition() - race_->GetScroll();
  race_->OnLeftClick(onScarab);
  EXPECT_TRUE(player.IsSprinting());
  for (int frame = 0; frame < 50; ++frame) {
    race_->SteerRacer(onScarab, 0);
    race_->Tick(kDt);
    ASSERT_GT(NearestBarrier(player.GetPosition()), player.GetRadius() + 0.05f) << "frame " << frame;
  }
  EXPECT_NEAR(player.GetHeading(), heading, 1.0f);
  EXPECT_GT(player.GetVelocity().Magnitude(), 0.3f) << "it flies on";
}

// On a slow machine every frame is the longest the game steps: a player
// sprinting into the outer wall (the button held away from the ring's
// middle) or into the yard's wall (held towards it) stays on the track, and
// so does every other racer, in every race.
TEST_F(RaceTrackTest, SprintingIntoTheWallsOnTheLongestFramesEveryRacerStaysOnTheRing) {
  const float frame = FrameTimer::kMaxFrameDelta;
  const struct {
    const char* wall;
    float outwards;
  } pushes[] = {{"the outer wall", 1.0f}, {"the yard's wall", -1.0f}};
  for (const auto& push : pushes) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::string(push.wall) + ", seed " + std::to_string(seed));
      LoadRace(seed);
      const math::Vec2 middle = (Cell(kYard[0], kYard[1]) + Cell(kYard[2], kYard[3])) * 0.5f;
      for (int i = 0; i < static_cast<int>(10.0f / frame); ++i) {
        QORRaceScarab& player = *race_->GetPlayerRacer();
        player.SetStamina(player.GetMaxStamina());
        math::Vec2 out = player.GetPosition() - middle;
        out.Normalize();
        race_->SteerRacer(player.GetPosition() + out * push.outwards - race_->GetScroll(), QORRaceWell::kRightButton);
        race_->Tick(frame);
        ASSERT_TRUE(player.IsSprinting()) << "a held sprint lasts the frame";
        for (const QORRaceScarab* racer : race_->GetRacers())
          ASSERT_TRUE(OnTheRing(racer->GetPosition())) << "racer " << racer->GetColorName() << ", frame " << i;
      }
    }
  }
}

// At 60 frames a second the races run as they always have: for the same
// seeds every racer has come as far round the course at 30 s as it always
// had, and the player finishes in the same place at the same race time.
TEST_F(RaceTrackTest, AtSixtyFramesASecondEachSeedsRaceRunsAsItAlwaysHas) {
  constexpr int kThirtySeconds = 30 * 60;
  const struct {
    unsigned seed;
    float progress[5];  // at 30 s, the player's first
    int place;
    float time;
  } races[] = {{1, {179.03448f, 169.70549f, 149.66606f, 159.29230f, 119.46989f}, 1, 39.916229f},
               {2, {149.67389f, 149.58559f, 169.48839f, 149.54660f, 119.21921f}, 2, 46.549461f},
               {3, {159.55011f, 129.55653f, 159.64682f, 179.05501f, 149.55316f}, 3, 42.232861f},
               {4, {169.72845f, 139.02861f, 149.61581f, 129.70416f, 159.60542f}, 1, 40.799549f}};
  LoadRace(1);
  const RingLine inside = Inside(0.15f);
  for (const auto& race : races) {
    SCOPED_TRACE("seed " + std::to_string(race.seed));
    LoadRace(race.seed);
    std::vector<float> progress;
    float time = 0.0f;
    int frames = 0;
    Race(inside, 0.2f, true, 150.0f, kSixtieth, [&] {
      if (++frames == kThirtySeconds)
        for (const QORRaceScarab* racer : race_->GetRacers()) progress.push_back(racer->GetProgress());
      if (race_->GetPlayerRacer()) time = race_->GetRaceTime();
    });
    ASSERT_TRUE(race_->IsFinished());
    ASSERT_EQ(progress.size(), 5u);
    for (size_t i = 0; i < progress.size(); ++i) EXPECT_NEAR(progress[i], race.progress[i], 1e-3f) << "racer " << i;
    EXPECT_EQ(race_->GetPlace(), race.place);
    EXPECT_NEAR(time, race.time, 1e-4f);
  }
}

// On any screen the racers fly alike: at 30, 60, 120 and 144 frames a
// second, frames shorter than the longest step included, each racer comes
// as far round the course in the first ten seconds, the player aiming
// ahead along the yard's wall and sprinting down the straights.
TEST_F(RaceTrackTest, AtThirtyToAHundredAndFortyFourFramesASecondEveryRacerCoversTheSameGround) {
  constexpr float kSeconds = 10.0f;
  const float rates[] = {60.0f, 30.0f, 120.0f, 144.0f};
  LoadRace(1);
  const RingLine inside = Inside(0.15f);
  std::vector<float> atSixty;
  for (const float rate : rates) {
    SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " frames a second");
    LoadRace(2);
    const float frame = 1.0f / rate;
    Driver driver(*race_, inside, 0.2f, true, frame);
    for (int i = 0; i < static_cast<int>(std::lround(kSeconds * rate)); ++i) {
      driver.Frame();
      race_->Tick(frame);
    }
    std::vector<float> progress;
    for (const QORRaceScarab* racer : race_->GetRacers()) progress.push_back(racer->GetProgress());
    if (atSixty.empty()) {
      atSixty = progress;
      for (float p : progress) ASSERT_GT(p, 20.0f) << "every racer is well on its way";
      continue;
    }
    for (size_t i = 0; i < progress.size(); ++i)
      EXPECT_NEAR(progress[i], atSixty[i], 0.01f * atSixty[i]) << "racer " << i;
  }
}

}  // namespace

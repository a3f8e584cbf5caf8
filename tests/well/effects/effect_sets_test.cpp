/*
 * Drives the board's effect sets against a recording graphics object: explosion discs, drifting
 * sprite pairs, animated or plain overlays, text widgets, and particle systems loaded from script
 * files. Every set in a test is built around one shared WellSFX, whose offset shifts the
 * board-space sets. Tests trigger items into fixed pools, tick them through time, and then inspect
 * the recorded binds, vertices and render-state switches. Teardown clears the sprite set so that
 * animations added by AddEntry do not carry into the next test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "log_capture.h"
#include "render/particles/part2d.h"
#include "render/recording_graphics.h"
#include "render/sprites/sprite_set.h"
#include "ui/widgets/ui_widget.h"
#include "well/effects/explosion_sfx_set.h"
#include "well/effects/part2d_sfx_set.h"
#include "well/effects/simple_sfx.h"
#include "well/effects/sprite_sfx_set.h"
#include "well/effects/text_sfx.h"
#include "well/effects/well_sfx.h"

namespace {

using Call = RecordingGraphics::Call;

// The first vertex of a draw, in pixels.
struct Corner {
  float x, y;
};

class EffectSetsTest : public ::testing::Test {
 protected:
  void TearDown() override { ui::GetSpriteSet()->Clear(); }

  // An animation of `frames` frames at `rate` frames a second.
  void AddEntry(const std::string& name, int frames, float rate) {
    // Passes the time of one frame, so 4 frames at 8 a second give 0.125 s per frame.
    ASSERT_TRUE(ui::GetSpriteSet()->AddSprite(name, name + "_64x64.png", frames, 1.0f / rate, 0, 0, false, false,
                                              0, 0));
  }
  // The first vertex of each draw that `draw` makes.
  std::vector<Corner> Corners(const std::function<void()>& draw) {
    // Clears earlier draws so that only the ones made by this call are read.
    graphics_.drawn.clear();
    draw();
    std::vector<Corner> corners;
    for (const auto& vertices : graphics_.drawn) corners.push_back({vertices[0].x, vertices[0].y});
    return corners;
  }

  RecordingGraphics graphics_;
  // Shared by every set in a test; SetOffset on it moves the board-space draws.
  well::WellSFX effects_{nullptr, nullptr};
};

TEST_F(EffectSetsTest, ExplosionsDrawTwelveDiscsACallInsideTheAdditiveBlend) {
  well::ExplosionSFXSet set(nullptr, &effects_);
  set.Load("strip_64x8.png", 140, 0xFFFF0000u, 0xFF00FF00u);
  // 141 requests against a pool of 140, so the last finds no free slot.
  for (int i = 0; i < 141; ++i) set.Trigger({0.5f, 0.5f}, 1.0f, 0.1f, 0.2f);
  EXPECT_EQ(set.GetRunningCount(), 140u) << "the request past a full pool is dropped";
  set.Draw();
  const Surface* strip = graphics_.TextureOf("strip_64x8.png");
  std::vector<Call> expected;
  // Discs go out twelve at a time, 48 vertices each, and every batch binds the strip again: 140 =
  // 11 x 12 + 8, giving eleven full batches and one of eight.
  for (int batch = 0; batch < 11; ++batch) {
    expected.push_back(RecordingGraphics::Bind(strip));
    expected.push_back(RecordingGraphics::Draw(12 * 48));
  }
  expected.push_back(RecordingGraphics::Bind(strip));
  expected.push_back(RecordingGraphics::Draw(8 * 48));
  EXPECT_EQ(graphics_.calls, expected);
  // Around the batches the blend turns additive with the alpha test off, then goes back to inverse
  // source alpha with the alpha test on.
  const std::vector<std::pair<uint32_t, uint32_t>> states = {
      {Graphics::kSourceBlend, Graphics::kBlendSourceAlpha}, {Graphics::kDestBlend, Graphics::kBlendOne},
      {Graphics::kAlphaTest, 0}, {Graphics::kSourceBlend, Graphics::kBlendSourceAlpha},
      {Graphics::kDestBlend, Graphics::kBlendInverseSourceAlpha}, {Graphics::kAlphaTest, 1}};
  EXPECT_EQ(graphics_.renderStates, states);
}

TEST_F(EffectSetsTest, AnExplosionShrinksAndFadesToBrightnessTenThenStops) {
  well::ExplosionSFXSet set(nullptr, &effects_);
  set.Load("strip_64x8.png", 2, 0, 0);
  // A size of 0.1 of the screen width starts the radius at 80 pixels, and the rows below show it
  // shrinking in step with the time over 1 s.
  set.Trigger({0.5f, 0.5f}, 1.0f, 0.1f, 0.0f);
  // After 0.25 s the radius is 80 x 0.75 = 60 and the centre is 255 x 0.75 = 191 (0xBF) in all
  // four channels; after 0.5 s they are 40 and 127 (0x7F).
  const struct {
    float dt;
    float radiusPixels;  // along x: the size times the screen width
    uint32_t centre;
  } rows[] = {
      {0.0f, 80.0f, 0xFFFFFFFFu}, {0.25f, 60.0f, 0xBFBFBFBFu}, {0.25f, 40.0f, 0x7F7F7F7Fu},
      {0.46875f, 2.5f, 0x0A0A0A0Au},  // progress 0.96875: 7 by the ramp, held at 10
  };
  for (const auto& row : rows) {
    set.Tick(row.dt);
    graphics_.drawn.clear();
    set.Draw();
    ASSERT_EQ(graphics_.drawn.size(), 1u);
    const std::vector<Vertex2D>& disc = graphics_.drawn[0];
    ASSERT_EQ(disc.size(), 48u);
    EXPECT_EQ(disc[0].diffuse, row.centre);
    EXPECT_EQ(disc[1].diffuse, 0x00FFFFFFu) << "the rim is white, transparent";
    // Vertex 0 is the centre and vertex 1 lies on the rim along x, so their gap is the radius.
    EXPECT_NEAR(disc[1].x - disc[0].x, row.radiusPixels, 0.01f);
  }
  // This tick carries the progress past 1, which ends the explosion.
  set.Tick(0.1f);
  EXPECT_EQ(set.GetRunningCount(), 0u);
  graphics_.calls.clear();
  graphics_.renderStates.clear();
  set.Draw();
  EXPECT_TRUE(graphics_.calls.empty());
  EXPECT_TRUE(graphics_.renderStates.empty()) << "nothing running, nothing switched";
}

// Explosions and particles lie in board space and follow the offset (the
// board's scroll); sprite, overlay and text effects keep their screen place.
TEST_F(EffectSetsTest, TheOffsetMovesBoardSpaceDrawsOnly) {
  AddEntry("flash", 4, 8.0f);
  well::SpriteSFXSet sprites(nullptr, &effects_);
  sprites.Load("sparkle_32x32.png", "", 2);
  sprites.Trigger({0.2f, 0.2f}, {0.05f, 0.05f}, 1.0f);
  well::SimpleSFX overlays(nullptr, &effects_, "flash", 2, false, false);
  overlays.Trigger({0.3f, 0.3f}, {0.05f, 0.05f}, 0xFFFFFFFFu);
  well::ExplosionSFXSet explosions(nullptr, &effects_);
  explosions.Load("strip_64x8.png", 2, 0, 0);
  explosions.Trigger({0.4f, 0.4f}, 1.0f, 0.05f, 0.05f);
  well::Part2DSFXSet particles(nullptr, &effects_);
  ASSERT_TRUE(particles.Load(VANTOR_TEST_DATA "/spark.p2d"));
  particles.TriggerCount(1.0f, {0.5f, 0.5f});

  struct Drawn {
    const char* name;
    well::SFXSet* set;
    bool follows;
  };
  const Drawn sets[] = {{"sprites", &sprites, false}, {"overlays", &overlays, false},
                        {"explosions", &explosions, true}, {"particles", &particles, true}};
  for (const Drawn& drawn : sets) {
    // Each set draws once at no offset and once at (0.1, 0.05), which is 80 x 30 pixels on the 800
    // x 600 screen; board-space sets move by minus that, and the others do not move.
    effects_.SetOffset({0.0f, 0.0f});
    const std::vector<Corner> before = Corners([&] { drawn.set->Draw(); });
    effects_.SetOffset({0.1f, 0.05f});
    const std::vector<Corner> after = Corners([&] { drawn.set->Draw(); });
    ASSERT_EQ(before.size(), 1u) << drawn.name;
    ASSERT_EQ(after.size(), 1u) << drawn.name;
    const float dx = drawn.follows ? -80.0f : 0.0f, dy = drawn.follows ? -30.0f : 0.0f;
    EXPECT_NEAR(after[0].x - before[0].x, dx, 0.01f) << drawn.name;
    EXPECT_NEAR(after[0].y - before[0].y, dy, 0.01f) << drawn.name;
  }
}

TEST_F(EffectSetsTest, SpriteEffectsDriftUntilTheirTimeRunsOutAndAFullPoolRefuses) {
  // Counts the items that finished.
  class CountingSet : public well::SpriteSFXSet {
   public:
    using SpriteSFXSet::SpriteSFXSet;
    void OnItemDone(well::SpriteSFX*) override { ++done; }
    int done = 0;
  } set(nullptr, &effects_);
  set.Load("a_32x32.png", "b_16x16.png", 2);
  well::SpriteSFX* first = set.Trigger({0.1f, 0.1f}, {0.05f, 0.05f}, 1.0f);
  ASSERT_NE(first, nullptr);
  // At 0.2 a second over the 0.5 s tick, x moves from 0.1 to 0.2.
  first->velocity = {0.2f, 0.0f};
  // Lasts 0.25 s, so the 0.5 s tick finishes it and reports it through OnItemDone.
  well::SpriteSFX* second = set.Trigger({0.5f, 0.5f}, {0.05f, 0.05f}, 0.25f);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(set.Trigger({0.7f, 0.7f}, {0.05f, 0.05f}, 1.0f), nullptr) << "every item runs";
  set.Draw();
  EXPECT_EQ(graphics_.Draws(), 4u) << "both images of both items";
  set.Tick(0.5f);
  EXPECT_EQ(set.done, 1);
  EXPECT_NEAR(first->position.x, 0.2f, 1e-6f);
  EXPECT_EQ(set.Trigger({0.7f, 0.7f}, {0.05f, 0.05f}, 1.0f), second) << "the finished item starts again";
  // A table of empty slots starts nothing.
  set.Init(3);
  EXPECT_EQ(set.GetSize(), 3u);
  EXPECT_EQ(set.Trigger({0.1f, 0.1f}, {0.05f, 0.05f}, 1.0f), nullptr);
}

TEST_F(EffectSetsTest, OverlaysPlayTheirAnimationOnceAndAPlainImageStopsAfterOneTick) {
  AddEntry("burst", 4, 8.0f);  // one cycle: 0.5 s
  well::SimpleSFX animated(nullptr, &effects_, "burst", 2, false, true);
  well::SimpleSFX plain(nullptr, &effects_, "still_32x32.png", 1, false, false);
  // The frame size is one frame of the strip as a fraction of the screen: 64 / 4 = 16 pixels out
  // of 800 across.
  EXPECT_NEAR(animated.GetFrameSize().x, 64.0f / 4.0f / 800.0f, 1e-6f);
  EXPECT_NEAR(plain.GetFrameSize().y, 32.0f / 600.0f, 1e-6f);
  // Three starts into a pool of two.
  for (int i = 0; i < 3; ++i) animated.Trigger({0.1f, 0.1f}, {0.05f, 0.05f}, 0xFFFFFFFFu);
  plain.Trigger({0.1f, 0.1f}, {0.05f, 0.05f}, 0x80FFFFFFu);
  EXPECT_EQ(animated.GetRunningCount(), 2u) << "the third start finds no free item";
  EXPECT_EQ(plain.GetItem(0).sprite.colour, 0x80FFFFFFu);
  plain.Tick(0.01f);
  EXPECT_EQ(plain.GetRunningCount(), 0u);
  // Half of the 0.5 s cycle has passed, so both overlays still run; 0.3 s more passes the end and
  // stops them.
  animated.Tick(0.25f);
  EXPECT_EQ(animated.GetRunningCount(), 2u);
  graphics_.renderStates.clear();
  animated.Draw();
  EXPECT_EQ(graphics_.Draws(), 2u);
  // The animated set is built with its last flag true, and its draw is expected to change render
  // states.
  EXPECT_FALSE(graphics_.renderStates.empty()) << "additive overlays switch the blend";
  animated.Tick(0.3f);
  EXPECT_EQ(animated.GetRunningCount(), 0u);
  graphics_.calls.clear();
  animated.Draw();
  EXPECT_EQ(graphics_.Draws(), 0u);
}

TEST_F(EffectSetsTest, TextEffectsAreMadeAsNamedWidgetsAndStartedByNothing) {
  // Each of the 15 items starts inactive, with a widget named TestFX and its full 5 s timer; with
  // none started, a tick and a draw record no graphics calls.
  well::TextSFX set(nullptr, &effects_, "", "tinyfont", 5.0f, 15, true, 0);
  ASSERT_EQ(set.GetItems().size(), 15u);
  for (const well::TextSFX::Item& item : set.GetItems()) {
    EXPECT_EQ(item.widget->GetName(), "TestFX");
    EXPECT_FALSE(item.active);
    EXPECT_FLOAT_EQ(item.timer.remaining, 5.0f);
  }
  set.Tick(1.0f);
  set.Draw();
  EXPECT_TRUE(graphics_.calls.empty());
}

TEST_F(EffectSetsTest, SetsLoadedFromOneFileEachRunASystemOfTheirOwn) {
  // The file is read once; the second set's deaths must still feed its own
  // groups, and neither set's particles show in the other.
  well::Part2DSFXSet first(nullptr, &effects_);
  well::Part2DSFXSet second(nullptr, &effects_);
  ASSERT_TRUE(first.Load(VANTOR_TEST_DATA "/spark_dies.p2d"));
  ASSERT_TRUE(second.Load(VANTOR_TEST_DATA "/spark_dies.p2d"));
  part2d::Part2D& a = *first.GetSystem();
  part2d::Part2D& b = *second.GetSystem();
  // Each set owns its own system, even though both loaded the same file.
  ASSERT_NE(&a, &b);
  ASSERT_EQ(b.GroupC(), 2);
  EXPECT_EQ(b.GetFileName(), VANTOR_TEST_DATA "/spark_dies.p2d");
  EXPECT_EQ(b.GetGroup(1)->GetMaxC(), 4);
  EXPECT_EQ(b.GetGroup(1)->GetColour(0), 0xFFFF0000u);
  EXPECT_EQ(b.GetGroup(1)->GetImage(), "dot_8x8.png");
  second.TriggerCount(1.0f, {0.5f, 0.5f});
  // Within 0.2 s the group 0 particle dies, and its death adds one to group 1 of this set only;
  // the other set stays empty.
  second.Tick(0.2f);
  EXPECT_EQ(b.GetGroup(0)->GetLiveCount(), 0);
  EXPECT_EQ(b.GetGroup(1)->GetLiveCount(), 2) << "the triggered one and the one the death left";
  EXPECT_EQ(a.GetGroup(0)->GetLiveCount() + a.GetGroup(1)->GetLiveCount(), 0);
  for (int round = 0; round < 2; ++round)
    EXPECT_FALSE(first.Load(VANTOR_TEST_DATA "/missing.p2d")) << "a file that cannot run fails every time";
}

// A particle file is read once, yet each load tells it in the log as a
// fresh read does, with the same line.
TEST_F(EffectSetsTest, EachLoadOfAParticleFileLogsItsScriptLine) {
  LogCapture log;
  // Three separate sets load the same file in turn, and the log must hold one identical script
  // line for each load.
  for (int board = 0; board < 3; ++board) {
    well::Part2DSFXSet set(nullptr, &effects_);
    ASSERT_TRUE(set.Load(VANTOR_TEST_DATA "/spark.p2d")) << board;
  }
  std::vector<std::string> lines;
  for (const std::string& line : log.Lines())
    if (line.find("LUA Script " VANTOR_TEST_DATA "/spark.p2d Loaded from ") != std::string::npos)
      lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u) << log.Text();
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(lines[2], lines[0]);
  // The line carries the file name followed by the MSG_INIT tag.
  EXPECT_NE(lines[0].find("spark.p2d  [MSG_INIT]"), std::string::npos) << lines[0];
}

TEST_F(EffectSetsTest, ParticleTriggersCountWhileBelowTheCount) {
  well::Part2DSFXSet set(nullptr, &effects_);
  // Draw and TriggerCount are both called before any system exists.
  set.Draw();
  set.TriggerCount(3.0f, {0.5f, 0.5f});  // no system yet: nothing
  ASSERT_TRUE(set.Load(VANTOR_TEST_DATA "/spark.p2d"));
  set.TriggerCount(1.0f, {0.5f, 0.5f});
  set.Draw();
  ASSERT_EQ(graphics_.drawn.size(), 1u);
  // The vertex count of one particle is the unit for the counts that follow.
  const size_t perParticle = graphics_.drawn[0].size();
  set.TriggerCount(1.5f, {0.5f, 0.5f});  // i = 0, 1
  graphics_.drawn.clear();
  set.Draw();
  ASSERT_EQ(graphics_.drawn.size(), 1u);
  // A count of 1.5 starts particles while the index stays below it, so indices 0 and 1 add two,
  // making three in all.
  EXPECT_EQ(graphics_.drawn[0].size(), 3 * perParticle);
  set.TriggerSpread(5.0f, {0.1f, 0.1f}, {0.2f, 0.1f});  // one place left in the pool of 4
  graphics_.drawn.clear();
  set.Draw();
  ASSERT_EQ(graphics_.drawn.size(), 1u);
  // The spread asked for 5, but only one slot was free, so the pool is capped at 4 particles.
  ASSERT_EQ(graphics_.drawn[0].size(), 4 * perParticle);
  EXPECT_FALSE(set.Load(VANTOR_TEST_DATA "/missing.p2d"));
  EXPECT_NE(set.GetSystem(), nullptr) << "the set keeps its new, empty system";
}

}  // namespace

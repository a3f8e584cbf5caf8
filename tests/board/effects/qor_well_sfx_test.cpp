/*
 * Exercises the effect layer of the game board. QORWellSFX::Init builds sparkle, text, coin,
 * explosion, particle and overlay sets and lists them in drawing order. Overlays triggered on a
 * cell are centred from the board's cell geometry, Tick copies the board's scroll into the
 * effects' offset, and AddScore forwards to the board. CoinSFX coins are launched with an amount,
 * a target, a start, a flight time and a delay; they then wait, fly and pay gold through accessors
 * given to SetGoldAccess. The fixture installs accessors over one static counter and removes them
 * in TearDown, and drawing goes to a recording graphics object whose calls and vertices the tests
 * read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/effects/coin_sfx.h"
#include "board/effects/qor_well_sfx.h"
#include "render/recording_graphics.h"
#include "render/sprites/sprite_set.h"
#include "well/board_test_support.h"
#include "well/effects/explosion_sfx_set.h"
#include "well/effects/part2d_sfx_set.h"
#include "well/effects/simple_sfx.h"
#include "well/effects/sprite_sfx_set.h"
#include "well/effects/text_sfx.h"

namespace {

using board_testing::StubWell;

// Keeps the points it is given.
class ScoringWell : public StubWell {
 public:
  // Sums every score the effects pass on, so tests can read the total.
  void AddScore(int32_t points) override { score += points; }
  int32_t score = 0;
};

// The profile's gold, as the game variables would keep it.
int32_t& Gold() {
  // A function-local static lets capture-free lambdas reach it. It outlives each test, so SetUp
  // zeroes it.
  static int32_t gold = 0;
  return gold;
}

class QORWellSFXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The swirl's frames are 64 x 64.
    ASSERT_TRUE(ui::GetSpriteSet()->AddSprite("swirl", "swirl_512x64.png", 8, 0.1f, 0, 0, false, false, 0, 0));
    board_.Create(40, 20, {0.1f, 0.1f}, {0.5f, 0.5f}, {0.05f, 0.05f});
    Gold() = 0;
    // Coins read and write gold only through these accessors. The getter returns the counter and
    // the setter overwrites it.
    CoinSFX::SetGoldAccess([] { return Gold(); }, [](int32_t gold) { Gold() = gold; });
  }
  void TearDown() override {
    // Clearing both accessors and the sprite set keeps one test's gold and swirl sprite out of the
    // next.
    CoinSFX::SetGoldAccess(nullptr, nullptr);
    ui::GetSpriteSet()->Clear();
  }

  // Records draw calls and the vertices of each draw for the tests to inspect.
  RecordingGraphics graphics_;
  ScoringWell board_;
};

TEST_F(QORWellSFXTest, InitMakesTheSetsInDrawingOrder) {
  QORWellSFX effects(&board_, nullptr);
  effects.Init();
  // Expected drawing order: sparkles, text, gold coins, sparkle coins, then each explosion,
  // particle and made simple set by index. GetSets must list exactly these, none of them null.
  std::vector<const well::SFXSet*> expected = {effects.GetSparkleSet(), effects.GetTextSet(),
                                               effects.GetGoldCoins(), effects.GetSparkleCoins()};
  for (size_t i = 0; i < QORWellSFX::kExplosionSets; ++i) expected.push_back(effects.GetExplosionSet(i));
  for (size_t i = 0; i < QORWellSFX::kParticleSets; ++i) expected.push_back(effects.GetParticleSet(i));
  for (size_t i = 0; i < QORWellSFX::kSimpleSetsMade; ++i) expected.push_back(effects.GetSimpleSet(i));
  std::vector<const well::SFXSet*> listed;
  for (const auto& set : effects.GetSets()) listed.push_back(set.get());
  EXPECT_EQ(listed, expected);
  for (const well::SFXSet* set : listed) ASSERT_NE(set, nullptr);
  // Simple-set slots from kSimpleSetsMade up to kSimpleSets stay unmade. Indices past each
  // family's end return null rather than a set.
  for (size_t i = QORWellSFX::kSimpleSetsMade; i < QORWellSFX::kSimpleSets; ++i)
    EXPECT_EQ(effects.GetSimpleSet(i), nullptr) << i;
  EXPECT_EQ(effects.GetSimpleSet(16), nullptr);
  EXPECT_EQ(effects.GetParticleSet(16), nullptr);
  EXPECT_EQ(effects.GetExplosionSet(5), nullptr);

  EXPECT_EQ(effects.GetSparkleSet()->GetSize(), 10u);
  EXPECT_EQ(effects.GetSparkleSet()->GetImage1(), "Effect_Overlay_Sparkly");
  EXPECT_EQ(effects.GetTextSet()->GetItems().size(), 15u);
  EXPECT_TRUE(effects.GetTextSet()->Rises());
  EXPECT_EQ(effects.GetGoldCoins()->GetCoins().size(), 50u);
  EXPECT_EQ(effects.GetSparkleCoins()->GetCoins().size(), 20u);
  // Five counts, one per explosion set, matching GetExplosionSet(5) being past the end. The fourth
  // set, with 140 particles, uses the blue explosion sprite.
  const size_t explosions[] = {10, 10, 10, 140, 2};
  for (size_t i = 0; i < QORWellSFX::kExplosionSets; ++i)
    EXPECT_EQ(effects.GetExplosionSet(i)->GetParticles().size(), explosions[i]) << i;
  EXPECT_EQ(effects.GetExplosionSet(3)->GetSprite().GetName(), "img/Explosion_blue.png");
  // Sizes of the six made overlay sets, in index order.
  const size_t overlays[] = {20, 10, 40, 10, 5, 3};
  for (size_t i = 0; i < QORWellSFX::kSimpleSetsMade; ++i)
    EXPECT_EQ(effects.GetSimpleSet(i)->GetSize(), overlays[i]) << i;
  EXPECT_TRUE(effects.GetSimpleSet(QORWellSFX::kSwirl)->GetItem(0).sprite.additive);
  EXPECT_FALSE(effects.GetSimpleSet(QORWellSFX::kShatter)->GetItem(0).sprite.additive);
  EXPECT_EQ(effects.GetParticleSet(6)->GetSystem(), nullptr) << "the set without a file";
  EXPECT_EQ(effects.GetWeatherIndex(), -1);
}

TEST_F(QORWellSFXTest, TriggerAtCellCentresTheOverlayOnTheCellAtItsOwnSize) {
  QORWellSFX effects(&board_, nullptr);
  effects.Init();
  board_.SetScroll({0.1f, 0.05f});
  // The loop runs through kSimpleSets itself, one past the last slot. Every index here is unmade
  // or out of range, so none of these calls starts anything.
  for (size_t index = QORWellSFX::kSimpleSetsMade; index <= QORWellSFX::kSimpleSets; ++index)
    effects.TriggerAtCell(2, 3, index);  // not made: nothing
  effects.TriggerSwirlAtCell(2, 3);
  const well::SimpleSFX& swirl = *effects.GetSimpleSet(QORWellSFX::kSwirl);
  ASSERT_EQ(swirl.GetRunningCount(), 1u);
  const well::SimpleSFX::Item& item = swirl.GetItem(0);
  // The swirl frame is 64 pixels on an 800 x 600 screen, giving 0.08 x about 0.1067. Being bigger
  // than the 0.05 cell, it starts left of and above the cell by half the difference: x by 0.015
  // and y by about 0.0283.
  const math::Vec2 size{64.0f / 800.0f, 64.0f / 600.0f};
  const math::Vec2 cell = board_.CellToScreen(2, 3);
  EXPECT_NEAR(item.size.x, size.x, 1e-6f);
  EXPECT_NEAR(item.size.y, size.y, 1e-6f);
  EXPECT_NEAR(item.position.x, cell.x + (0.05f - size.x) / 2, 1e-6f);
  EXPECT_NEAR(item.position.y, cell.y + (0.05f - size.y) / 2, 1e-6f);
  EXPECT_EQ(item.tint, 0xFFFFFFFFu);
}

TEST_F(QORWellSFXTest, TickFollowsTheScrollSparklesTakeACellAndScoresGoToTheBoard) {
  QORWellSFX effects(&board_, nullptr);
  effects.Init();
  // Tick copies the board's scroll into the effects' offset.
  board_.SetScroll({0.2f, 0.1f});
  effects.Tick(0.01f);
  EXPECT_FLOAT_EQ(effects.GetOffset().x, board_.GetScroll().x);
  EXPECT_FLOAT_EQ(effects.GetOffset().y, board_.GetScroll().y);
  // A sparkle takes one cell's width, 0.05, and runs for one second.
  effects.SparkleAt({0.3f, 0.4f});
  const well::SpriteSFX* sparkle = effects.GetSparkleSet()->GetItem(0);
  ASSERT_TRUE(sparkle->IsRunning());
  EXPECT_FLOAT_EQ(sparkle->size.x, 0.05f);
  EXPECT_FLOAT_EQ(sparkle->timer.period, 1.0f);
  // Scores go straight to the board: 30 + 12 = 42.
  effects.AddScore(30);
  effects.AddScore(12);
  EXPECT_EQ(board_.score, 42);
}

// Coins ------------------------------------------------------------------

TEST_F(QORWellSFXTest, ACoinWaitsItsDelayFliesItsTimeAndPaysOnceWhenItLands) {
  well::WellSFX effects(nullptr, &board_);
  CoinSFX coins(nullptr, &effects);
  coins.Load("coin_16x16.png", 5);
  coins.Launch(7, {0.9f, 0.1f}, {0.2f, 0.6f}, 1.0f, 0.5f);
  EXPECT_EQ(coins.GetFlyingCount(), 1u);
  std::vector<float> drawnAt;
  std::vector<std::pair<float, int32_t>> paid;
  // Steps of 0.125 are exact in binary, so now lands on 0.5, 1.5 and 1.625 without drift.
  for (float now = 0.125f; now <= 2.0f; now += 0.125f) {
    coins.Tick(0.125f);
    graphics_.calls.clear();
    coins.Draw();
    if (graphics_.Draws() > 0) drawnAt.push_back(now);
    // Logs the time and total whenever gold changes, so one payment leaves one entry.
    if (paid.empty() ? Gold() != 0 : Gold() != paid.back().second) paid.push_back({now, Gold()});
  }
  ASSERT_FALSE(drawnAt.empty());
  // Four ticks use up the 0.5 s wait, and the first draw comes at the tick that ends it.
  EXPECT_FLOAT_EQ(drawnAt.front(), 0.5f) << "a waiting coin is not drawn";
  // The flight's 1 s starts with the tick after the wait: its time runs out
  // (below 0) with the first tick past 1.5 s.
  EXPECT_EQ(paid, (std::vector<std::pair<float, int32_t>>{{1.625f, 7}}));
  EXPECT_FLOAT_EQ(drawnAt.back(), 1.5f);
  EXPECT_EQ(coins.GetFlyingCount(), 0u);
}

// Coins fly in board space: the offset (the board's scroll) moves them.
TEST_F(QORWellSFXTest, ACoinFollowsTheOffset) {
  well::WellSFX effects(nullptr, &board_);
  CoinSFX coins(nullptr, &effects);
  coins.Load("coin_16x16.png", 2);
  coins.Launch(5, {0.9f, 0.1f}, {0.6f, 0.6f}, 1.0f, 0.0f);
  std::vector<float> corners;
  for (const math::Vec2 offset : {math::Vec2(0.0f, 0.0f), math::Vec2(0.1f, 0.05f)}) {
    effects.SetOffset(offset);
    graphics_.drawn.clear();
    coins.Draw();
    ASSERT_EQ(graphics_.drawn.size(), 1u);
    corners.push_back(graphics_.drawn[0][0].x);
    corners.push_back(graphics_.drawn[0][0].y);
  }
  // Moving the offset by (0.1, 0.05) shifts the drawn corner by -0.1 x 800 = -80 pixels and -0.05
  // x 600 = -30 pixels.
  EXPECT_NEAR(corners[2] - corners[0], -80.0f, 0.01f);
  EXPECT_NEAR(corners[3] - corners[1], -30.0f, 0.01f);
}

TEST_F(QORWellSFXTest, EveryLandingCoinPaysTheAmountOfTheLastLaunch) {
  well::WellSFX effects(nullptr, &board_);
  CoinSFX coins(nullptr, &effects);
  coins.Load("coin_16x16.png", 5);
  coins.Launch(10, {0.9f, 0.1f}, {0.2f, 0.6f}, 1.0f, 0.0f);
  // After 0.5 s the first coin is halfway, and the second launch resets the amount to 25.
  coins.Tick(0.5f);
  coins.Launch(25, {0.9f, 0.1f}, {0.2f, 0.6f}, 1.0f, 0.0f);
  // The first coin is now 1.25 s into its 1 s flight, so it lands and pays 25, not its own 10.
  coins.Tick(0.75f);
  EXPECT_EQ(Gold(), 25);
  // The second coin, now 1.25 s old, lands and pays 25 more.
  coins.Tick(0.5f);
  EXPECT_EQ(Gold(), 50);
  // Without the game variables' accessors coins land without paying.
  CoinSFX::SetGoldAccess(nullptr, nullptr);
  // A 0.1 s flight lands within the next tick, with no getter or setter to pay through.
  coins.Launch(5, {0.9f, 0.1f}, {0.2f, 0.6f}, 0.1f, 0.0f);
  coins.Tick(0.5f);
  EXPECT_EQ(Gold(), 50);
  EXPECT_EQ(coins.GetFlyingCount(), 0u);
}

TEST_F(QORWellSFXTest, TheFiftyFirstGoldCoinShowsNothingYetSetsTheAmount) {
  QORWellSFX effects(&board_, nullptr);
  effects.Init();
  CoinSFX& gold = *effects.GetGoldCoins();
  // Init made fifty gold coins, and these launches fill them all.
  for (int i = 0; i < 50; ++i) gold.Launch(1, {0.9f, 0.1f}, {0.2f, 0.6f}, 1.0f, 0.0f);
  gold.Tick(0.1f);
  graphics_.calls.clear();
  gold.Draw();
  EXPECT_EQ(graphics_.Draws(), 50u);
  // No free coin is left, so nothing more flies or draws, but the amount still becomes 3.
  gold.Launch(3, {0.5f, 0.5f}, {0.1f, 0.1f}, 1.0f, 0.0f);
  EXPECT_EQ(gold.GetFlyingCount(), 50u);
  EXPECT_EQ(gold.GetAmount(), 3);
  graphics_.calls.clear();
  gold.Draw();
  EXPECT_EQ(graphics_.Draws(), 50u);
  // All fifty land within this 1 s tick, and each pays the last amount: 50 x 3 = 150.
  gold.Tick(1.0f);
  EXPECT_EQ(Gold(), 150) << "every coin pays the last amount";
}

// A coin's arc, set by the test.
class ArcCoins : public CoinSFX {
 public:
  using CoinSFX::CoinSFX;
  // Writes the protected coin array directly, which only a subclass can reach.
  void SetArc(size_t coin, float arc) { coins_[coin].arc = arc; }
};

TEST_F(QORWellSFXTest, ACoinBendsSidewaysByItsArcAndGrowsToFullSizeHalfway) {
  well::WellSFX effects(nullptr, &board_);
  ArcCoins coins(nullptr, &effects);
  coins.Load("coin_16x16.png", 1);
  // Two hundred launches sample the random arc, each bounded by kMaxArc. Only one coin was loaded,
  // so the 2 s tick lands each coin to free slot 0 for the next launch.
  for (int i = 0; i < 200; ++i) {
    coins.Launch(0, {0.9f, 0.1f}, {0.2f, 0.6f}, 1.0f, 0.0f);
    EXPECT_LE(std::fabs(coins.GetCoins()[0].arc), CoinSFX::kMaxArc);
    coins.Tick(2.0f);
  }
  // At progress 0.5 the coin sits at the midpoint (0.4, 0.5) plus arc times the side vector. Arc
  // 0.2 gives (0.44, 0.58) and -0.2 gives (0.36, 0.42). At progress 0 it is at the start, drawn at
  // 0.3 of its 16 pixels.
  const struct {
    float arc;
    float progress;
    float x, y;  // the coin's top-left corner, in screen units
    float scale;
  } rows[] = {
      // From (0.2, 0.6) to (0.6, 0.4): d = (0.4, -0.2), the side (0.2, 0.4).
      {0.0f, 0.5f, 0.4f, 0.5f, 1.0f},
      {0.2f, 0.5f, 0.4f + 0.2f * 0.2f, 0.5f + 0.2f * 0.4f, 1.0f},
      {-0.2f, 0.5f, 0.4f - 0.2f * 0.2f, 0.5f - 0.2f * 0.4f, 1.0f},
      {0.2f, 0.0f, 0.2f, 0.6f, 0.3f},
  };
  for (const auto& row : rows) {
    // Launch takes the target first, then the start. The arc is overwritten after launch so the
    // row's value applies.
    coins.Launch(0, {0.6f, 0.4f}, {0.2f, 0.6f}, 1.0f, 0.0f);
    coins.SetArc(0, row.arc);
    coins.Tick(row.progress);
    graphics_.drawn.clear();
    coins.Draw();
    ASSERT_EQ(graphics_.drawn.size(), 1u);
    // The smallest x and y and the largest x over the quad's vertices give its corner and its
    // width.
    float left = 1e9f, top = 1e9f, right = -1e9f;
    for (const Vertex2D& v : graphics_.drawn[0]) {
      left = std::min(left, v.x);
      top = std::min(top, v.y);
      right = std::max(right, v.x);
    }
    // Quads carry a half-pixel offset.
    EXPECT_NEAR(left + 0.5f, row.x * 800.0f, 0.05f) << row.arc << " at " << row.progress;
    EXPECT_NEAR(top + 0.5f, row.y * 600.0f, 0.05f) << row.arc << " at " << row.progress;
    EXPECT_NEAR(right - left, 16.0f * row.scale, 0.05f) << row.arc << " at " << row.progress;
    // The long tick lands the coin and frees the single slot for the next row.
    coins.Tick(2.0f);
  }
}

}  // namespace

/*
 * Tests the mummy walker, which a board raises with CreateMummy and exposes through GetMummy. Each
 * Think moves it one state on: idle, deciding, walking, casting, disappearing, gone. TickMummy
 * advances it by time, so a step lands only when an animation cycle ends. The helpers Raise,
 * RaiseWalking and RaiseCasting build on each other, so each test can start from a given state. A
 * RecordingHelp on the board captures the hints the mummy shows, and the test profile holds the
 * variable that stops the first-mummy hint from showing twice.
 */
#include "board/walkers/qor_mummy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/game_variables.h"
#include "board/help/recording_help.h"
#include "board/hud_test_support.h"
#include "board/walkers/qor_nests.h"
#include "walker_board_fixture.h"

namespace {

using walker_testing::WalkerBoardTest;
using walker_testing::WalkerWell;

// The board's mummy steps within reach, and the hints it shows.
class MummyWell : public WalkerWell {
 public:
  // The board's help_ and the test's help point at one recorder, so the hints the board shows can
  // be read back by the tests.
  MummyWell() { help_ = help = new help_testing::RecordingHelp(); }
  ~MummyWell() override { DeleteLevelObjects(); }
  using QORWell::CreateMummy;
  using QORWell::TickMummy;

  help_testing::RecordingHelp* help;  // the board's
};

// A 12 x 12 board of metal floor, with the mummy's images as
// strips of four frames lasting a cycle of 2 s, and a profile of its own.
class MummyTest : public WalkerBoardTest {
 protected:
  // Each of the four frames lasts kCycle / 4 = 0.5 s, so four ticks of 0.5 s end exactly one
  // cycle.
  static constexpr float kCycle = 2.0f;

  // Registers twenty strips, one for each of five prefixes in each of four directions. The
  // direction word "left" is lower case and the others are capitalised, which is why the tests
  // expect names such as "Mummy_Appear_left" beside "Mummy_Walk_Right".
  void SetUp() override {
    WalkerBoardTest::SetUp();
    profile_ = std::make_unique<hud_testing::TestProfile>("mummy_test");
    for (const char* prefix : {"Appear", "Idle", "Walk", "Disappear", "Magic"}) {
      for (const char* word : {"left", "Right", "Up", "Down"}) {
        const std::string name = std::string("Mummy_") + prefix + "_" + word;
        ASSERT_TRUE(
            ui::GetSpriteSet()->AddSprite(name, name + "_256x64.png", 4, kCycle / 4, 0, 0, false, false, 0, 0));
      }
    }
  }
  void TearDown() override {
    // The board is released first, while the profile still exists. The base TearDown would also
    // reset board_, but only after the profile had gone.
    board_.reset();
    profile_.reset();
    WalkerBoardTest::TearDown();
  }

  // The base SetUp builds the board through this override, which is what makes the static_cast in
  // Board() valid.
  std::unique_ptr<WalkerWell> NewBoard() override { return std::make_unique<MummyWell>(); }
  MummyWell& Board() { return static_cast<MummyWell&>(*board_); }
  // A mummy on the cell that has run its first step (it starts to appear).
  QORMummy* Raise(int32_t x, int32_t y) {
    Board().CreateMummy(x, y);
    return board_->GetMummy();
  }
  // The mummy raised on (2, 2) and stepped until it walks, the explorer on (7, 2).
  QORMummy* RaiseWalking() {
    // With the explorer on the same row to the right, the first step the mummy picks is (3, 2),
    // facing Right.
    board_->PlaceExplorer({7, 2});
    QORMummy* mummy = Raise(2, 2);
    mummy->Think();  // idle
    mummy->Think();  // deciding: the first step
    return mummy;
  }
  // On gold floor, the walking mummy has reached the explorer on (4, 2) and
  // casts.
  QORMummy* RaiseCasting() {
    // Gold floor must be laid before the mummy is raised, because the spell turns gold back.
    SetFloor(kTileGold);
    QORMummy* mummy = RaiseWalking();
    // The explorer is moved only after the first step has been chosen, so the next Think brings
    // the mummy to (3, 2), beside him, where it starts casting.
    board_->PlaceExplorer({4, 2});
    mummy->Think();
    return mummy;
  }
  static std::string Image(const QORMummy* mummy) { return mummy->GetSprite().GetName(); }

  std::unique_ptr<hud_testing::TestProfile> profile_;
};

TEST_F(MummyTest, ItAppearsWaitsAndWalksTowardsTheExplorer) {
  board_->PlaceExplorer({7, 2});
  QORMummy* mummy = Raise(2, 2);
  EXPECT_TRUE(board_->IsSoundCueRaised(QORWell::kCueMummyHi));
  EXPECT_EQ(Image(mummy), "Mummy_Appear_left");
  EXPECT_EQ(mummy->GetState(), QORMummy::kIdle);
  // Leaving idle shows the idle strip and moves the mummy on to deciding.
  mummy->Think();
  EXPECT_EQ(Image(mummy), "Mummy_Idle_left");
  EXPECT_EQ(mummy->GetState(), QORMummy::kDeciding);
  // Deciding picks the side neighbour towards the explorer on (7, 2) and starts walking there.
  mummy->Think();
  EXPECT_EQ(mummy->GetState(), QORMummy::kWalking);
  EXPECT_EQ(mummy->GetTargetCell(), (well::Cell{3, 2}));
  EXPECT_EQ(Image(mummy), "Mummy_Walk_Right");
  // While walking, a Think commits the pending step and chooses the next cell along the row.
  mummy->Think();
  EXPECT_EQ(mummy->GetCell(), (well::Cell{3, 2})) << "the step taken";
  EXPECT_EQ(mummy->GetTargetCell(), (well::Cell{4, 2}));
}

TEST_F(MummyTest, ItMovesOnOnlyAtTheEndOfAnAnimationCycle) {
  QORMummy* mummy = RaiseWalking();
  // Four ticks of 0.5 s add up to exactly 2.0 s, so the cycle has been reached but not passed.
  for (int i = 0; i < 4; ++i) Board().TickMummy(kCycle / 4);
  EXPECT_EQ(mummy->GetCell(), (well::Cell{2, 2})) << "not before the cycle is over";
  // At 2.125 s the end of the cycle has been passed and the step lands.
  Board().TickMummy(0.125f);
  EXPECT_EQ(mummy->GetCell(), (well::Cell{3, 2}));
}

TEST_F(MummyTest, ItsSpriteEasesOverTheStepAndStandsOnTheTargetOnceTheTimerStops) {
  QORMummy* mummy = RaiseWalking();
  const math::Vec2 cell = board_->GetCellSize();
  // The offset centres the sprite across the cell and stands its bottom on the cell's bottom edge.
  const math::Vec2 stand((cell.x - QORMummy::kSpriteWidth) * 0.5f, cell.y - QORMummy::kSpriteHeight);
  const math::Vec2 from = board_->CellToScreen(2, 2) + stand;
  const math::Vec2 to = board_->CellToScreen(3, 2) + stand;
  // Half the step means t = 0.5. The eased fraction is 2t - t^2 = 1 - 0.25 = 0.75, while the
  // screen position moves linearly and so sits at the midpoint.
  Board().TickMummy(0.75f);  // half the step
  EXPECT_NEAR(mummy->GetScreenPosition().x, (board_->CellToScreen(2, 2).x + board_->CellToScreen(3, 2).x) / 2, 1e-5f);
  EXPECT_NEAR(mummy->GetSpritePosition().x, from.x + (to.x - from.x) * 0.75f, 1e-5f) << "2t - t^2 of the way";
  EXPECT_NEAR(mummy->GetSpritePosition().y, from.y, 1e-5f);
  // Together the ticks come to 1.55 s, which runs the step timer below zero, and the sprite then
  // rests exactly on the target.
  Board().TickMummy(0.8f);
  EXPECT_LT(mummy->GetStepTimer().remaining, 0.0f);
  EXPECT_NEAR(mummy->GetSpritePosition().x, to.x, 1e-5f);
}

TEST_F(MummyTest, ItsMagicStopsTheExplorerAndTurnsTheGoldAroundHimBackIfHeStays) {
  SetFloor(kTileGold);
  QORMummy* mummy = RaiseWalking();
  QORExplorer& explorer = board_->PlaceExplorer({4, 2});
  // He is given a step of his own, so the test can check that the spell cancels it.
  explorer.StepTowards(5, 2);
  mummy->Think();  // reaches (3, 2), beside him
  EXPECT_EQ(mummy->GetState(), QORMummy::kCasting);
  EXPECT_EQ(explorer.GetTargetCell(), explorer.GetCell()) << "he stands";
  EXPECT_TRUE(board_->IsSoundCueRaised(QORWell::kCueMummyMagic));
  EXPECT_EQ(Image(mummy), "Mummy_Magic_left");
  EXPECT_EQ(board_->GetTile(3, 2)->type, kTileGold) << "nothing changes before the spell ends";

  mummy->Think();
  EXPECT_EQ(mummy->GetState(), QORMummy::kDisappearing);
  EXPECT_EQ(Image(mummy).rfind("Mummy_Disappear_", 0), 0u);
  for (int32_t x = 0; x < kSide; ++x) {
    for (int32_t y = 0; y < kSide; ++y) {
      // The expected cracks form the 5 x 5 square centred on the explorer at (4, 2), less his own
      // cell: x runs from 2 to 6 and y from 0 to 4, 24 cells in all.
      const bool square = std::abs(x - 4) <= 2 && std::abs(y - 2) <= 2 && !(x == 4 && y == 2);
      EXPECT_EQ(board_->GetTile(x, y)->type, square ? kTileCracked : kTileGold) << x << "," << y;
    }
  }
  mummy->Think();
  EXPECT_EQ(mummy->GetState(), QORMummy::kGone);
  // Even a zero-length tick is enough for a mummy in the gone state to be deleted.
  Board().TickMummy(0.0f);
  EXPECT_FALSE(board_->HasMummy()) << "deleted once gone";
}

// The explorer it holds tries to step on at the end of each of his step
// periods (1 s, shorter than the spell); each try finds him held by the spell
// under way, which still ends when its animation does.
TEST_F(MummyTest, TheSpellHoldsTheExplorerUntilItEndsAndHisTriesDoNotStartItOver) {
  QORMummy* mummy = RaiseCasting();
  ASSERT_EQ(mummy->GetState(), QORMummy::kCasting);
  QORExplorer* explorer = board_->GetExplorer();
  int held = 0;
  // The loop stops as soon as casting ends. With the 2 s magic cycle against his 1 s steps, at
  // most four tries are needed.
  for (int step = 0; step < 4 && mummy->GetState() == QORMummy::kCasting; ++step) {
    Board().TickMummy(1.0f);
    if (mummy->GetState() == QORMummy::kCasting) {
      explorer->StepTowards(5, 2);
      // Each try while the spell runs finds Magic() true and resets his target to his own cell.
      EXPECT_TRUE(mummy->Magic()) << "he is held on";
      EXPECT_EQ(explorer->GetTargetCell(), explorer->GetCell()) << "his try is stopped";
      ++held;
    }
  }
  EXPECT_EQ(mummy->GetState(), QORMummy::kDisappearing);
  // (3, 2) lies inside the square around the explorer on (4, 2), so its crack shows that the spell
  // reached its ending.
  EXPECT_EQ(board_->GetTile(3, 2)->type, kTileCracked);
  EXPECT_GE(held, 1);
  EXPECT_FALSE(mummy->Magic()) << "once the spell is over he walks on";
}

TEST_F(MummyTest, IfTheExplorerMovedOnOnlyItsTargetCellTurnsBackAndTheChaseGoesOn) {
  QORMummy* mummy = RaiseCasting();
  ASSERT_EQ(mummy->GetState(), QORMummy::kCasting);
  // Two cells away from the mummy on (3, 2), the explorer is no longer beside it when the spell
  // resolves.
  board_->PlaceExplorer({6, 2});
  mummy->Think();
  EXPECT_EQ(mummy->GetState(), QORMummy::kDeciding);
  EXPECT_EQ(Image(mummy), "Mummy_Idle_left");
  for (int32_t x = 0; x < kSide; ++x) {
    for (int32_t y = 0; y < kSide; ++y)
      EXPECT_EQ(board_->GetTile(x, y)->type, x == 3 && y == 2 ? kTileCracked : kTileGold) << x << "," << y;
  }
  mummy->Think();
  // The chase resumes with the next cell towards (6, 2).
  EXPECT_EQ(mummy->GetTargetCell(), (well::Cell{4, 2}));
}

TEST_F(MummyTest, TheMagicImageFacesTheExplorer) {
  const struct {
    well::Cell explorer;
    const char* image;
  } cases[] = {{{6, 5}, "Mummy_Magic_left"}, {{4, 5}, "Mummy_Magic_Right"}, {{5, 6}, "Mummy_Magic_Up"},
               {{5, 4}, "Mummy_Magic_Down"}};
  for (const auto& c : cases) {
    board_->PlaceExplorer(c.explorer);
    // Each case raises a mummy on (5, 5) with the explorer on a different side neighbour. Magic()
    // is true at once, and the strip name depends on which side he is on.
    QORMummy* mummy = Raise(5, 5);
    EXPECT_TRUE(mummy->Magic()) << c.image;
    EXPECT_EQ(Image(mummy), c.image);
  }
  board_->PlaceExplorer({7, 5});
  // (7, 5) is two cells away, and after RemoveExplorer there is no explorer at all; in both cases
  // Magic() is false.
  EXPECT_FALSE(Raise(5, 5)->Magic()) << "not beside it";
  board_->RemoveExplorer();
  EXPECT_FALSE(Raise(5, 5)->Magic()) << "no explorer";
}

TEST_F(MummyTest, RocksNestsStartBlocksAndBareFloorBlockItsWayTokensAndMilestonesDoNot) {
  QORMummy* mummy = Raise(1, 1);
  // Each case on a cell of its own, two apart for the larger blocks.
  const struct {
    const char* block;  // null for none
    int32_t tile;
    int32_t cost;
  } cases[] = {{"qor_block", kTileMetal, 2}, {nullptr, kTileGold, 2},         {nullptr, kTileBare, 1},
               {nullptr, kTileVoid, 0},       {"qor_rock", kTileMetal, 1},    {"qor_milestone", kTileMetal, 2},
               {"qor_startblock", kTileMetal, 1}, {"qor_block", kTileBare, 1}, {"qor_invisible", kTileMetal, 1}};
  // Cases 0 to 4 go on row 3 at x = 0, 2, 4, 6, 8, and cases 5 to 8 on row 6 at x = 0, 2, 4, 6, so
  // 2 x 2 blocks never overlap.
  auto cellOf = [](int32_t i) { return well::Cell{(i % 5) * 2, i < 5 ? 3 : 6}; };
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
    const auto& c = cases[i];
    const well::Cell cell = cellOf(i);
    if (c.block) {
      ASSERT_NE(Put(c.block, cell.x, cell.y), nullptr) << c.block;
    }
    // The tile is set after the block is placed, so the case's floor type holds whatever placing
    // did to it.
    SetTile(cell.x, cell.y, c.tile);
  }
  // The 2 x 2 nest covers (10, 9) to (11, 10), and the path is built only after every block is in
  // place.
  ASSERT_NE(Put("qor_mummynest", 10, 9, 2), nullptr);
  QORMummyPath path(board_.get(), *mummy);
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
    const auto& c = cases[i];
    const well::Cell cell = cellOf(i);
    // The expected costs take three values. Tokens or milestones on metal, and gold floor, cost 2.
    // Rocks, start blocks, invisible blocks, nests and bare floor cost 1. Void floor costs 0.
    EXPECT_EQ(path.GetCellCost(cell.x, cell.y), c.cost) << (c.block ? c.block : "nothing") << " on tile " << c.tile;
  }
  EXPECT_EQ(path.GetCellCost(11, 10), 1) << "the nest";
  EXPECT_EQ(path.GetCellCost(-1, 0), 0) << "off the board";
  SetTile(1, 1, kTileBare);
  // Bare floor elsewhere costs 1, but the mummy's own cell costs 2 even when bare.
  EXPECT_EQ(path.GetCellCost(1, 1), 2) << "its own cell";
}

TEST_F(MummyTest, ItWalksRoundAWallOfRocksOverTokens) {
  // A wall of rocks on x = 4 for y = 0 to 4 forces any path from (2, 1) to (6, 1) to pass below y
  // = 4.
  for (int32_t y = 0; y < 5; ++y) Put("qor_rock", 4, y);
  FillTokens();
  board_->PlaceExplorer({6, 1});
  QORMummy* mummy = Raise(2, 1);
  // This Think takes the mummy from idle to deciding. Each Think in the loop then records the cell
  // it targets next.
  mummy->Think();
  std::vector<well::Cell> steps;
  for (int i = 0; i < 16 && mummy->GetState() != QORMummy::kCasting; ++i) {
    mummy->Think();
    steps.push_back(mummy->GetTargetCell());
  }
  EXPECT_EQ(mummy->GetState(), QORMummy::kCasting);
  // It must end on a side neighbour of the explorer, at a Manhattan distance of exactly 1.
  EXPECT_EQ(std::abs(mummy->GetCell().x - 6) + std::abs(mummy->GetCell().y - 1), 1);
  for (const well::Cell& step : steps) EXPECT_FALSE(step.x == 4 && step.y < 5) << step.x << "," << step.y;
}

TEST_F(MummyTest, TheFirstMummyHintShowsOncePerProfile) {
  board_->PlaceExplorer({9, 9});
  QORMummy* mummy = Raise(2, 2);
  EXPECT_EQ(Board().help->Ids(), std::vector<int32_t>{kHintFirstMummy});
  // The hint is placed at the mummy sprite's left edge.
  EXPECT_EQ(Board().help->hints.back().topLeft.x, mummy->GetSpritePosition().x);
  // The profile now records that the hint has been shown, so a second mummy does not show it
  // again.
  EXPECT_EQ(GetInt(kHintFirstMummy), 1);
  mummy->Think();
  Board().CreateMummy(3, 3);
  board_->GetMummy()->Think();
  EXPECT_EQ(Board().help->hints.size(), 1u);
}

TEST_F(MummyTest, BanishedWhileWalkingItSinksIsDeletedAndTheNestWaitsEightSeconds) {
  auto* nest = static_cast<QORNest*>(Put("qor_mummynest", 8, 8, 2));
  ASSERT_NE(nest, nullptr);
  QORMummy* mummy = RaiseWalking();
  Run(*nest, 5.0f);
  // While the mummy lives, 5 s of ticks leave the nest's respawn count full.
  EXPECT_FLOAT_EQ(nest->GetRespawnTimer().remaining, QORNest::kRespawnSeconds) << "held while it lives";
  mummy->Banish();
  EXPECT_EQ(mummy->GetState(), QORMummy::kDisappearing);
  // It was walking Right, so it sinks using the right-facing strip.
  EXPECT_EQ(Image(mummy), "Mummy_Disappear_Right");
  EXPECT_TRUE(board_->IsSoundCueRaised(QORWell::kCueMummyBye));
  EXPECT_FALSE(mummy->Magic()) << "a banished mummy casts no more";
  Board().TickMummy(kCycle / 2);
  EXPECT_TRUE(board_->HasMummy()) << "while it sinks";
  // Together the two ticks come to 2.125 s, which passes the end of the 2 s disappear cycle, and
  // the mummy is removed.
  Board().TickMummy(kCycle / 2 + 0.125f);
  EXPECT_FALSE(board_->HasMummy());
  // 7.875 s leaves the eight-second count just above zero, and 0.25 s more takes it below.
  Run(*nest, 7.875f);
  EXPECT_GT(nest->GetRespawnTimer().remaining, 0.0f);
  Run(*nest, 0.25f);
  EXPECT_LT(nest->GetRespawnTimer().remaining, 0.0f);
}

}  // namespace

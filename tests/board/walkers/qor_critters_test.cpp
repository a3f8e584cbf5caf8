/*
 * Checks each critter walker on the walker test board: the cobra's strike area and facing, the
 * scorpion's sting delay and the cells it may step to, and the spider's webs on the floor and on
 * the explorer. It also checks the flyers, the scarab and the locust: their targets, the floor
 * they change, the hop and the trail. Most tests place a critter and the explorer, then call Think
 * or TryAttack or run ticks, and read the explorer, the tiles or the walker's timer. The spider's
 * odds are measured over 1500 new spiders per floor, so those bounds are bands, not exact counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "board/walkers/qor_cobra.h"
#include "board/walkers/qor_flyer.h"
#include "board/walkers/qor_scorpion.h"
#include "board/walkers/qor_spider.h"
#include "walker_board_fixture.h"

namespace {

using walker_testing::WalkerBoardTest;

class CritterTest : public WalkerBoardTest {
 protected:
  int CountTiles(int32_t type) const {
    int count = 0;
    for (int32_t x = 0; x < kSide; ++x)
      for (int32_t y = 0; y < kSide; ++y) count += board_->GetTile(x, y)->type == type ? 1 : 0;
    return count;
  }
};

TEST_F(CritterTest, TheCobraStrikesInsideTheSquareAroundItsNestFacingTheExplorer) {
  QORCobra* cobra = Add<QORCobra>(4, 4);
  ASSERT_NE(cobra, nullptr);
  const struct {
    well::Cell explorer;
    const char* image;  // null: no strike
  } cases[] = {{{3, 3}, "cobra_strike_left"},  {{6, 6}, "cobra_strike_right"}, {{5, 3}, "cobra_strike_right"},
               {{3, 5}, "cobra_strike_left"},  {{4, 3}, "cobra_strike_left"},  {{6, 4}, "cobra_strike_right"},
               {{2, 4}, nullptr},              {{4, 7}, nullptr},              {{7, 4}, nullptr}};
  // A strike comes when the explorer's x and y are both from 3 to 6, that is one cell up or left
  // of the nest at (4, 4) or up to two cells down or right. The cobra faces left when his x is 4
  // or less and right otherwise. Every Think resets the step timer to kPace, whether it strikes or
  // not.
  for (const auto& c : cases) {
    const QORExplorer& explorer = board_->PlaceExplorer(c.explorer);
    cobra->Think();
    EXPECT_EQ(explorer.IsKnockedOut(), c.image != nullptr) << c.explorer.x << "," << c.explorer.y;
    EXPECT_EQ(cobra->GetSprite().GetName(), c.image ? c.image : "cobra_idle");
    EXPECT_FLOAT_EQ(cobra->GetStepTimer().remaining, QORCobra::kPace);
  }
  EXPECT_FALSE(cobra->CanBeKilled());
}

TEST_F(CritterTest, AScorpionStingsOnlyOnceItHasLivedTwoSeconds) {
  FillTokens();
  const struct {
    well::Cell explorer;
    const char* image;
  } cases[] = {{{4, 5}, "scorpion_attack_left"},
               {{6, 5}, "scorpion_attack_right"},
               {{5, 4}, "scorpion_attack_up"},
               {{5, 6}, "scorpion_attack_down"}};
  // Each direction gets a new scorpion, so its age starts at zero. After 1.5 s it is too young to
  // sting; 0.5 s more reaches 2 s, and it stings the neighbour, facing his side.
  for (const auto& c : cases) {
    QORScorpion scorpion(board_.get(), nullptr);
    scorpion.PlaceAt(5, 5);
    const QORExplorer& explorer = board_->PlaceExplorer(c.explorer);
    Run(scorpion, 1.5f);
    EXPECT_FALSE(scorpion.TryAttack());
    EXPECT_FALSE(explorer.IsKnockedOut());
    Run(scorpion, 0.5f);
    EXPECT_TRUE(scorpion.TryAttack());
    EXPECT_EQ(scorpion.GetSprite().GetName(), c.image);
    EXPECT_TRUE(explorer.IsKnockedOut());
    // The clock is not reset: it stings again whenever asked.
    EXPECT_TRUE(scorpion.TryAttack());
  }
  // Not beside it: no sting.
  QORScorpion scorpion(board_.get(), nullptr);
  scorpion.PlaceAt(5, 5);
  // A diagonal neighbour does not count as beside it, so after 2 s of life (1.875 + 0.125) there
  // is still no sting.
  board_->PlaceExplorer({6, 6});
  Run(scorpion, 1.875f);
  scorpion.Tick(0.125f);
  EXPECT_FALSE(scorpion.TryAttack());
}

TEST_F(CritterTest, AScorpionNeverStepsWhereItMayNot) {
  // Around (5, 5): no token, no floor, bare floor, where the explorer steps
  // to (from (5, 7), too far to be stung), another walker.
  FillTokens({{4, 5}});
  SetTile(6, 5, kTileVoid);
  SetTile(5, 4, kTileBare);
  board_->PlaceExplorer({5, 7}).StepTowards(5, 6);
  ASSERT_NE(Add<QORCobra>(6, 6), nullptr);
  QORScorpion* scorpion = Add<QORScorpion>(5, 5, nullptr);
  ASSERT_NE(scorpion, nullptr);
  // All six cells stay refused, while (4, 6), diagonal to it, is open.
  const well::Cell forbidden[] = {{4, 5}, {6, 5}, {5, 4}, {5, 6}, {5, 7}, {6, 6}};
  for (const well::Cell& cell : forbidden) EXPECT_FALSE(scorpion->CanEnter(cell.x, cell.y)) << cell.x << "," << cell.y;
  EXPECT_TRUE(scorpion->CanEnter(4, 6));
  // Boxed in, it stays and draws a new walk every 2 s.
  for (int step = 0; step < 200; ++step) {
    // 200 ticks of 0.125 s make 25 s, and its target must stay its own cell on every one.
    scorpion->Tick(0.125f);
    ASSERT_EQ(scorpion->GetTargetCell(), (well::Cell{5, 5}));
  }
  EXPECT_FLOAT_EQ(scorpion->GetStepTimer().period, QORScorpion::kPace);

  // Let out, it wanders over tokens only, never onto the cells that stay shut.
  SetTile(5, 4, kTileMetal);
  // Metal on (5, 4) opens one way out. Over 4000 ticks (500 s) it must move at least once, and
  // none of the other forbidden cells may ever become its target.
  bool moved = false;
  for (int step = 0; step < 4000; ++step) {
    scorpion->Tick(0.125f);
    moved = moved || scorpion->GetCell() != well::Cell{5, 5};
    for (const well::Cell& cell : forbidden) {
      if (cell != well::Cell{5, 4}) {
        ASSERT_NE(scorpion->GetTargetCell(), cell) << step;
      }
    }
  }
  EXPECT_TRUE(moved);
}

TEST_F(CritterTest, ASpiderWebsGoldFiveTimesInFifteenAndOtherFloorOnce) {
  FillTokens();
  const struct {
    int32_t tile;
    int low, high;  // webs of 1500 tries
  } cases[] = {{kTileGold, 440, 560}, {kTileSand, 70, 130}, {kTileMetal, 70, 130}};
  // Each trial puts a new spider on the chosen floor and counts whether one Think leaves a web
  // pending. The bands allow about 500 of 1500 on gold (one in three) and about 100 on sand or
  // metal (one in fifteen).
  for (const auto& c : cases) {
    int webs = 0;
    for (int trial = 0; trial < 1500; ++trial) {
      SetTile(5, 5, c.tile);
      QORSpider spider(board_.get(), nullptr);
      spider.PlaceAt(5, 5);
      spider.Think();
      webs += spider.IsWebPending() ? 1 : 0;
    }
    EXPECT_GE(webs, c.low) << c.tile;
    EXPECT_LE(webs, c.high) << c.tile;
  }
  // The web lands at the next step; gold under it cracks.
  SetTile(5, 5, kTileGold);
  QORSpider spider(board_.get(), nullptr);
  spider.PlaceAt(5, 5);
  while (!spider.IsWebPending()) spider.Think();
  EXPECT_FLOAT_EQ(spider.GetStepTimer().remaining, QORSpider::kSpinSeconds);
  const well::Cell webbed = spider.GetCell();
  // 3.125 s of ticks lets the pending web land. The web is checked on the cell the spider stood
  // on, and the crack is checked only when that cell is (5, 5).
  Run(spider, 3.125f);
  EXPECT_FALSE(spider.IsWebPending());
  EXPECT_TRUE(board_->GetTile(webbed.x, webbed.y)->webbed);
  if (webbed == well::Cell{5, 5}) {
    EXPECT_EQ(board_->GetTile(5, 5)->type, kTileCracked);
  }
}

TEST_F(CritterTest, ASpiderWebsTheExplorerOnceAndHoldsHim) {
  FillTokens();
  SetFloor(kTileGold);
  QORSpider* spider = Add<QORSpider>(5, 5, nullptr);
  ASSERT_NE(spider, nullptr);
  // On his way to (7, 5) when the web holds him.
  QORExplorer* explorer = &board_->PlaceExplorer({6, 5});
  // He is mid-step towards (7, 5) when the spider beside him attacks, and his target falls back to
  // his own cell.
  explorer->StepTowards(7, 5);
  EXPECT_TRUE(spider->TryAttack());
  EXPECT_EQ(explorer->GetTargetCell(), explorer->GetCell()) << "he stands";
  EXPECT_TRUE(spider->IsWebPending());
  EXPECT_FLOAT_EQ(spider->GetStepTimer().remaining, QORSpider::kAttackSeconds);
  // A quarter of a second lets the attack time run out, which webs his cell and cracks the gold
  // under it.
  Run(*spider, 0.25f);
  const QORTile* tile = board_->GetTile(6, 5);
  EXPECT_TRUE(tile->webbed);
  EXPECT_EQ(tile->type, kTileCracked);
  // Once in its life.
  explorer = &board_->PlaceExplorer({5, 4});
  explorer->StepTowards(5, 3);
  EXPECT_FALSE(spider->TryAttack());
  EXPECT_EQ(explorer->GetTargetCell(), (well::Cell{5, 3})) << "he walks on";
}

TEST_F(CritterTest, AScarabGildsSixTilesAndLeaves) {
  FillTokens();
  SetFloor(kTileSand);
  QORScarab* scarab = Add<QORScarab>(5, 5, nullptr);
  ASSERT_NE(scarab, nullptr);
  EXPECT_FALSE(scarab->CanBeKilled());
  // All walkers are ticked, up to 2000 frames of 0.125 s, until the list is empty; then the gold
  // cells are counted.
  for (int frame = 0; frame < 2000 && !board_->GetWalkers().empty(); ++frame) board_->TickWalkers(0.125f);
  EXPECT_TRUE(board_->GetWalkers().empty());
  EXPECT_EQ(CountTiles(kTileGold), 6);
}

TEST_F(CritterTest, AFlyerWithNowhereToGoWaitsASecond) {
  FillTokens();
  SetFloor(kTileGold);
  QORScarab scarab(board_.get(), nullptr);
  scarab.PlaceAt(5, 5);
  scarab.PickTarget();
  EXPECT_EQ(scarab.GetTargetCell(), (well::Cell{5, 5}));
  EXPECT_FLOAT_EQ(scarab.GetStepTimer().period, 1.0f);
  EXPECT_FLOAT_EQ(scarab.GetStepTimer().remaining, 1.0f);
  // With sand about, it flies 0.2 s a cell to a token no more than 3 cells away.
  SetFloor(kTileSand);
  scarab.PickTarget();
  const well::Cell target = scarab.GetTargetCell();
  ASSERT_NE(target, (well::Cell{5, 5}));
  EXPECT_LE(std::abs(target.x - 5), 3);
  EXPECT_LE(std::abs(target.y - 5), 3);
  // The flight takes 0.2 s per cell of straight-line distance: a target two columns across and one
  // row down is 2.236 cells away, which gives about 0.447 s.
  const float cells = std::hypot(static_cast<float>(target.x - 5), static_cast<float>(target.y - 5));
  EXPECT_FLOAT_EQ(scarab.GetStepTimer().period, cells * 0.2f);
}

TEST_F(CritterTest, ALocustWearsTheTileItLandsOnAndFliesOnOverMetal) {
  FillTokens();
  const struct {
    int32_t before, after;
    bool strikes;
  } cases[] = {{kTileGold, kTileCracked, true},
               {kTileCracked, kTileSand, true},
               {kTileSand, kTileMetal, true},
               {kTileMetal, kTileMetal, false},
               {kTileVoid, kTileVoid, false}};
  // Each case resets the floor to sand and puts a new locust on (5, 5). Gold becomes cracked,
  // cracked becomes sand and sand becomes metal, each counting as one strike. Metal and void stay
  // as they are, with no strike, and it picks a new target at once.
  for (const auto& c : cases) {
    SetFloor(kTileSand);
    SetTile(5, 5, c.before);
    QORLocust locust(board_.get(), nullptr);
    locust.PlaceAt(5, 5);
    locust.Think();
    EXPECT_EQ(board_->GetTile(5, 5)->type, c.after) << c.before;
    EXPECT_EQ(locust.GetStrikes(), c.strikes ? 1 : 0);
    // Flying on: a new target at once.
    EXPECT_EQ(locust.GetTargetCell() != (well::Cell{5, 5}), !c.strikes) << c.before;
  }
  QORLocust locust(board_.get(), nullptr);
  EXPECT_TRUE(locust.CanBeKilled());
}

// A scarab sent on a flight of the test's choosing.
class AimedScarab : public QORScarab {
 public:
  using QORScarab::QORScarab;
  // Sets the protected target and pace directly and leaves half of the 1 s step, so the draw
  // offset is read at mid-flight.
  void Aim(int32_t x, int32_t y) {
    target_ = well::Cell{x, y};
    SetPace(1.0f);
    stepTimer_.remaining = 0.5f;
  }
};

TEST_F(CritterTest, AFlyerHopsOnlyWhenItChangesColumn) {
  AimedScarab scarab(board_.get(), nullptr);
  scarab.PlaceAt(5, 5);
  scarab.Aim(5, 8);
  EXPECT_FLOAT_EQ(scarab.GetDrawOffset().y, 0.0f);
  scarab.Aim(7, 5);
  // Changing column lifts it by the sine of half of 3.141 times 0.016666668 at mid-flight, which
  // shows as a negative offset; staying in the same column gives no hop.
  EXPECT_FLOAT_EQ(scarab.GetDrawOffset().y, -std::sin(0.5f * 3.141f) * 0.016666668f);
}

TEST_F(CritterTest, FlyersTrailRibbonsAsTheyDraw) {
  FillTokens();
  SetFloor(kTileSand);
  QORScarab* scarab = Add<QORScarab>(5, 5, nullptr);
  ASSERT_NE(scarab, nullptr);
  // 300 frames at 1/60 s (5 s) are each ticked and then drawn, and the trail's live count must end
  // above one without passing its capacity.
  for (int frame = 0; frame < 300; ++frame) {
    board_->TickWalkers(1.0f / 60.0f);
    board_->DrawWalkers();
  }
  EXPECT_GT(scarab->GetTrail().GetLiveCount(), 1);
  EXPECT_LE(scarab->GetTrail().GetLiveCount(), scarab->GetTrail().GetCapacity());
}

}  // namespace

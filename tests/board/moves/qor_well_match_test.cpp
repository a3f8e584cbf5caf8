// Match passes: the lines a pass finds, what it scores and raises, what it
// does to the tiles, webs, bottles, walkers and the mummy, and cascades.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "board/blocks/qor_fixed_blocks.h"
#include "board/effects/coin_sfx.h"
#include "board/walkers/qor_shady.h"
#include "moves_fixture.h"

namespace {

using moves_testing::MovesTest;
using moves_testing::StubWalker;

// The cues a pass raised, by name.
std::vector<std::string> RaisedCues(const QORWell& board) {
  // Walks the cues by index, so the names come out in cue-number order. The expectations below
  // rely on that order, with each block cue listed before "base_clear_3".
  std::vector<std::string> raised;
  for (int cue = 0; cue < QORWell::kSoundCueCount; ++cue) {
    if (board.IsSoundCueRaised(cue)) raised.push_back(QORWell::kSoundCueNames[cue]);
  }
  return raised;
}

// Each case is laid anew and resolved once. A line of four counts as a four and a three, and a
// line of five as a five, a four and a three, so the number of runs is their sum. An award is
// recorded only for a five outside the start flash, and the combo count becomes 1 after any pass
// with a run and stays 0 without one.
TEST_F(MovesTest, ALinesLengthGivesItsCountsScoreCuesAndPower) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    bool flash;
    int fives, fours, threes, runs;
    const char* cue;
    std::vector<int32_t> awards;
  } cases[] = {
      {"three", {"--------", "---rrr--", "--------"}, false, 0, 0, 1, 1, "block_clear_3", {}},
      {"three at the edge", {"rrr-----", "--------", "--------"}, false, 0, 0, 1, 1, "block_clear_3", {}},
      {"three down", {"----", "--g-", "--g-", "--g-"}, false, 0, 0, 1, 1, "block_clear_3", {}},
      {"four", {"--------", "-rrrr---", "--------"}, false, 0, 1, 1, 2, "block_clear_6", {}},
      {"five", {"--------", "-rrrrr--", "--------"}, false, 1, 1, 1, 3, "block_clear_7", {0}},
      {"five in the start flash", {"--------", "-rrrrr--", "--------"}, true, 1, 1, 1, 3, "block_clear_7", {}},
      {"two threes", {"rrr-----", "--------", "-----bbb"}, false, 0, 0, 2, 2, "block_clear_6", {}},
      {"an L", {"rrr-----", "r-------", "r-------"}, false, 0, 0, 2, 2, "block_clear_6", {}},
      {"rocks", {"--------", "-ooo----", "--------"}, false, 0, 0, 0, 0, nullptr, {}},
  };
  for (const auto& c : cases) {
    Lay(c.rows);
    board_->AttachHud();
    // In the flash the five is still counted and cued, but the case expects no award.
    if (c.flash) board_->StartFlash();
    // True even for the rocks, which give no run; only a race pass returns false, as a later test
    // shows.
    EXPECT_TRUE(board_->ResolveMatches()) << c.name;
    const QORWell::MatchPass& pass = board_->GetLastPass();
    EXPECT_EQ(pass.fives, c.fives) << c.name;
    EXPECT_EQ(pass.fours, c.fours) << c.name;
    EXPECT_EQ(pass.threes, c.threes) << c.name;
    EXPECT_EQ(pass.runs.size(), static_cast<size_t>(c.runs)) << c.name;
    // Every pass with a run raises its block cue together with "base_clear_3", while a pass
    // without one raises nothing.
    const std::vector<std::string> cues =
        c.cue ? std::vector<std::string>{c.cue, "base_clear_3"} : std::vector<std::string>{};
    EXPECT_EQ(RaisedCues(*board_), cues) << c.name;
    EXPECT_EQ(board_->Awards(), c.awards) << c.name;
    EXPECT_EQ(board_->GetComboCount(), c.runs ? 1 : 0) << c.name;
  }
}

// A pass counts, for every block and both lines through it, the first full
// window of five, four or three cells around it: checked against that count
// made window by window on random boards of few colours, rocks and voids.
TEST_F(MovesTest, APassFindsTheFirstFullWindowOfEveryLineThroughEveryBlock) {
  // A window covers back cells behind the block and ahead cells past it along one line, so its
  // length is back + ahead + 1.
  struct Window {
    int32_t back, ahead, length;
  };
  // Longest first, stopping at the first full one. In "-rrrrr--" the block at x=3 fills the five
  // over x 1..5, the block at x=4 fills the four over x 2..5, and the block at x=2 fills only the
  // three over x 1..3; the blocks at x=1 and x=5 fill none. That gives one of each, as in the
  // "five" case above.
  constexpr Window kWindows[] = {{2, 2, 5}, {2, 1, 4}, {1, 1, 3}};
  // A fixed seed keeps every round's board the same from run to run.
  std::mt19937 random(61);
  for (int round = 0; round < 60; ++round) {
    // Both sides range from 3 to 10 cells.
    const int32_t width = 3 + static_cast<int32_t>(random() % 8), height = 3 + static_cast<int32_t>(random() % 8);
    std::vector<std::string> rows(height, std::string(width, 'r'));
    for (std::string& row : rows) {
      // Red is drawn twice as often as green or blue, which makes runs more frequent.
      for (char& c : row) c = "rrggbo#"[random() % 7];
    }
    Lay(rows);
    // Indexed by window length, so only slots 3, 4 and 5 are used.
    int32_t counts[6] = {};
    // Built with x outer, y inner, the row before the column, and cells in x-then-y order within a
    // window. The pass must report its runs in exactly this order, because whole vectors are
    // compared.
    std::vector<std::vector<well::Block*>> runs;
    for (int32_t x = 0; x < width; ++x) {
      for (int32_t y = 0; y < height; ++y) {
        const well::Block* block = board_->GetBlock(x, y);
        if (!block) continue;
        for (const auto& [dx, dy] : {std::pair<int32_t, int32_t>{1, 0}, {0, 1}}) {
          for (const Window& w : kWindows) {
            const int32_t x1 = x - w.back * dx, y1 = y - w.back * dy, x2 = x + w.ahead * dx, y2 = y + w.ahead * dy;
            // The window is full only if the count of the block's own colour over the inclusive
            // rectangle equals the window's length.
            if (board_->CountColorInRect(x1, y1, x2, y2, block->GetColor(), nullptr, 0) != w.length) continue;
            ++counts[w.length];
            runs.emplace_back();
            for (int32_t cx = x1; cx <= x2; ++cx) {
              for (int32_t cy = y1; cy <= y2; ++cy) runs.back().push_back(board_->GetBlock(cx, cy));
            }
            // Only the first full window counts for each block and line.
            break;
          }
        }
      }
    }
    // The board's rows are printed with any failure so the case can be rebuilt.
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    board_->ResolveMatches();
    const QORWell::MatchPass& pass = board_->GetLastPass();
    EXPECT_EQ(pass.fives, counts[5]) << text;
    EXPECT_EQ(pass.fours, counts[4]) << text;
    EXPECT_EQ(pass.threes, counts[3]) << text;
    // Compares block pointers run by run, so both membership and order must match.
    EXPECT_EQ(pass.runs, runs) << text;
  }
}

// A middle block in any of these states breaks the three.
TEST_F(MovesTest, BlocksThatAreGoneOrFixedNeverCount) {
  for (int32_t state : {3, 4, 5}) {  // fixed, destroyed, erased
    Lay({"--------", "--rrr---", "--------"});
    At(3, 1)->SetState(state);
    board_->ResolveMatches();
    EXPECT_EQ(board_->GetLastPass().runs.size(), 0u) << state;
    // Its neighbour is left standing, not cleared.
    EXPECT_EQ(At(2, 1)->GetState(), well::kStateStand) << state;
  }
  Lay({"--------", "--rrr---", "--------"});
  // Empty cells do not count as the none colour: a rectangle over the whole board yields zero.
  EXPECT_EQ(board_->CountColorInRect(0, 0, 7, 2, well::kColorNone, nullptr, 0), 0);
}

// The row run and the column run share the corner block at (0,0).
TEST_F(MovesTest, TheCornerOfAnLIsHitAndDestroyedOncePerRun) {
  Lay({"rrr-----", "r-------", "r-------"});
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) board_->GetTile(x, y)->type = kTileCracked;
  well::Block* corner = At(0, 0);
  board_->ResolveMatches();
  int corners = 0;
  // The corner appears once in each of the two runs.
  for (const QORWell::BlockRun& run : board_->GetLastPass().runs) corners += std::count(run.begin(), run.end(), corner);
  EXPECT_EQ(corners, 2);
  EXPECT_EQ(board_->GetTilesBroken(), 6) << "five cracked tiles, the corner's counted twice";
  EXPECT_EQ(corner->GetState(), well::kStateDestroyed);
  // The corner is counted twice in the broken-tile total, but its tile is marked hit only once.
  EXPECT_EQ(board_->GetTile(0, 0)->hit, 1);
  EXPECT_EQ(board_->GetTile(1, 1)->hit, 0) << "a tile under no run is left alone";
}

// The line of five gives three runs, the five over x 1..5, the four over x 2..5 and the three over
// x 1..3, so its tiles are broken 5 + 4 + 3 = 12 times.
TEST_F(MovesTest, FiveCrackedTilesUnderALineOfFiveBreakTwelveTimesAndGoldNever) {
  Lay({"--------", "-rrrrr--", "--------"});
  for (int32_t x = 1; x <= 5; ++x) board_->GetTile(x, 1)->type = kTileCracked;
  board_->ResolveMatches();
  EXPECT_EQ(board_->GetTilesBroken(), 12) << "runs of three, five and four";
  // Each hit cracked tile becomes gold once the hit tiles are refreshed.
  board_->RefreshHitTiles();
  for (int32_t x = 1; x <= 5; ++x) EXPECT_EQ(board_->GetTile(x, 1)->type, kTileGold) << x;

  // A gold tile under a run does not break, and a run still clears the blocks that stand on floor.
  Lay({"--------", "-rrr----", "--------"});
  board_->GetTile(1, 1)->type = kTileGold;
  board_->GetTile(2, 1)->type = kTileVoid;
  board_->ResolveMatches();
  EXPECT_EQ(board_->GetTilesBroken(), 0);
  EXPECT_EQ(At(2, 1)->GetState(), well::kStateStand) << "a block over no floor is skipped";
  EXPECT_EQ(At(1, 1)->GetState(), well::kStateDestroyed);
}

// The run covers x 1..3 on row 1. Webs are torn on its cells and on the cells beside them in a
// straight line, but not diagonally: row 1 from x 0 to 4, and rows 0 and 2 from x 1 to 3. Row 3
// and the corners keep theirs.
TEST_F(MovesTest, ARunTearsTheWebsOnAndBesideItsBlocks) {
  Lay({"------", "-rrr--", "------", "------"});
  for (int32_t x = 0; x < 6; ++x)
    for (int32_t y = 0; y < 4; ++y) board_->GetTile(x, y)->webbed = 1;
  board_->ResolveMatches();
  for (int32_t x = 0; x < 6; ++x) {
    for (int32_t y = 0; y < 4; ++y) {
      const bool torn = (y == 1 && x >= 0 && x <= 4) || ((y == 0 || y == 2) && x >= 1 && x <= 3);
      EXPECT_EQ(board_->GetTile(x, y)->webbed, torn ? 0 : 1) << x << "," << y;
    }
  }
}

// With k-1 combos already counted, the pass raises base_clear_(k+2), which stops at 7. So k=1
// gives base_clear_3 and both k=5 and k=6 give base_clear_7.
TEST_F(MovesTest, CombosRaiseRisingCuesAndARealCascadeChains) {
  const char* const expected[] = {"base_clear_3", "base_clear_4", "base_clear_5",
                                  "base_clear_6", "base_clear_7", "base_clear_7"};
  for (int k = 1; k <= 6; ++k) {
    Lay({"------", "-rrr--", "------"});
    board_->SetComboCount(k - 1);
    board_->ResolveMatches();
    EXPECT_EQ(RaisedCues(*board_), (std::vector<std::string>{"block_clear_3", expected[k - 1]})) << k;
  }

  // The greens clear, the red above them falls into a line of three.
  Lay({
      "-r--",
      "-g--",
      "-g--",
      "rgr-",
  });
  // The red at (1,0) sits on the green column at x 1, rows 1..3. Once the greens clear it falls to
  // (1,3), between the reds at (0,3) and (2,3).
  well::Block* fallen = At(1, 0);
  board_->ResolveMatches();
  // Two seconds of play let the fall finish and a second pass clear it. The combo reaches 2, and
  // base_clear_3 is heard before base_clear_4.
  Run(2.0f);
  EXPECT_EQ(fallen->GetState(), well::kStateDestroyed);
  EXPECT_EQ(board_->GetComboCount(), 2);
  const std::vector<std::string> heard = Heard();
  const auto first = std::find(heard.begin(), heard.end(), "base_clear_3");
  const auto second = std::find(heard.begin(), heard.end(), "base_clear_4");
  EXPECT_NE(first, heard.end());
  EXPECT_NE(second, heard.end());
  EXPECT_LT(first, second);
}

// The run covers (3..5,1). The first walker is at (2,1) and the second at (3,0), both next to the
// run, but only one is killed. The rival is at (4,2), under the run, and the far walker at (0,3).
TEST_F(MovesTest, AClearedBlockKillsOneWalkerBesideItAndStunsTheRival) {
  Lay({"--------", "---rrr--", "--------", "--------"});
  const StubWalker& rival = board_->AddStubWalker({4, 2, 1, false});
  const StubWalker& first = board_->AddStubWalker({2, 1, 3, true});
  const StubWalker& second = board_->AddStubWalker({3, 0, 0, true});
  const StubWalker& far = board_->AddStubWalker({0, 3, 0, true});
  // His start wait over, only the match stuns him.
  rival.rival->Tick(QORShady::kStartWait + 0.1f);
  ASSERT_FALSE(rival.rival->IsStunned());
  board_->ResolveMatches();
  EXPECT_TRUE(first.removed);
  EXPECT_FALSE(second.removed) << "one walker dies by a cleared block";
  EXPECT_FALSE(rival.removed);
  // Stunned for 2.5 s.
  rival.rival->Tick(2.4f);
  EXPECT_TRUE(rival.rival->IsStunned());
  rival.rival->Tick(0.2f);
  EXPECT_FALSE(rival.rival->IsStunned());
  EXPECT_FALSE(far.removed);
  // Four walkers were added and one removed, leaving three.
  EXPECT_EQ(board_->GetWalkers().size(), 3u);
  EXPECT_EQ(board_->GetCrittersKilled(), 1);
}

// The four at x 1..4 on row 1 gives a four run and a three run. At (6,3) only the four's window
// reaches the mummy, so it takes one hit; at (2,3) both runs reach it and it takes two. Each hit
// adds one to the kill count.
TEST_F(MovesTest, TheMummyTakesOneHitPerRunThatComesNear) {
  Lay({"--------", "-rrrr---", "--------", "--------", "--------", "--------"});
  board_->PlaceMummy(6, 3);
  board_->ResolveMatches();
  EXPECT_EQ(board_->GetCrittersKilled(), 1) << "the four-window reaches it, the three-window does not";
  Lay({"--------", "-rrrr---", "--------", "--------", "--------", "--------"});
  board_->PlaceMummy(2, 3);
  board_->ResolveMatches();
  EXPECT_EQ(board_->GetCrittersKilled(), 2);
  Lay({"--------", "-rrrr---", "--------", "--------", "--------", "--------"});
  board_->PlaceMummy(2, 3);
  board_->editing = true;
  board_->ResolveMatches();
  EXPECT_EQ(board_->GetCrittersKilled(), 0) << "not while editing";
}

// Three reds cleared with the explorer on the board fill the red bottle at (6,1) by three, and
// three sparkle coins fly.
TEST_F(MovesTest, RedsClearedNearTheExplorerFillARedBottle) {
  Lay({"--------", "-rrr....", "--------"});
  auto* bottle = static_cast<QORBottleneckBlock*>(Put("qor_bottleneck", well::kColorRed, 6, 1));
  ASSERT_NE(bottle, nullptr);
  board_->PlaceExplorer({0, 0});
  board_->ResolveMatches();
  EXPECT_EQ(bottle->GetFill(), 3);
  EXPECT_EQ(board_->GetGameEffects()->GetSparkleCoins()->GetFlyingCount(), 3u);

  Lay({"--------", "-rrr....", "--------"});
  bottle = static_cast<QORBottleneckBlock*>(Put("qor_bottleneck", well::kColorRed, 6, 1));
  board_->RemoveExplorer();
  board_->ResolveMatches();
  EXPECT_EQ(bottle->GetFill(), 0) << "no explorer, no feeding";
}

// The line has a gap, so there is no run. The pass still returns true, yet it keeps the selection,
// the hover and the combo count, leaves the board still and raises no cue.
TEST_F(MovesTest, APassWithoutARunChangesNothingAndTheRaceNeverResolves) {
  Lay({"--------", "-rr-r---", "--------"});
  Click(1, 1);
  board_->OnMouseMove(Centre(4, 1));
  board_->SetComboCount(2);
  well::Block* hovered = board_->GetHovered();
  ASSERT_NE(hovered, nullptr);
  EXPECT_TRUE(board_->ResolveMatches());
  EXPECT_EQ(board_->GetSelectedA(), At(1, 1));
  EXPECT_EQ(board_->GetHovered(), hovered);
  EXPECT_EQ(board_->GetComboCount(), 2);
  EXPECT_FALSE(board_->IsMoving());
  EXPECT_TRUE(RaisedCues(*board_).empty());

  Lay({"--------", "-rrr----", "--------"});
  // In a race the pass returns false and leaves even a real run standing.
  board_->race = true;
  EXPECT_FALSE(board_->ResolveMatches());
  EXPECT_EQ(At(1, 1)->GetState(), well::kStateStand);
  EXPECT_TRUE(RaisedCues(*board_).empty());
}

// A pass with a run drops the selection and the hover, sets the selected block's faint tint back
// to opaque, and sets the board moving.
TEST_F(MovesTest, APassLetsGoOfTheSelectionAndTheHover) {
  Lay({"--------", "-rrr----", "--------"});
  Click(5, 2);
  board_->OnMouseMove(Centre(1, 1));
  At(5, 2)->SetTint(QORWell::kTintFaint);
  well::Block* selected = At(5, 2);
  board_->ResolveMatches();
  EXPECT_EQ(board_->GetSelectedA(), nullptr);
  EXPECT_EQ(board_->GetHovered(), nullptr);
  EXPECT_EQ(selected->GetTint(), QORWell::kTintOpaque);
  EXPECT_TRUE(board_->IsMoving());
}

}  // namespace

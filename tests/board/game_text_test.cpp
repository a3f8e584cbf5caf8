// The game's English string table, written by tools/make_language.py from
// data/lang/english.txt at build time, and the writer itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "board/game_variables.h"
#include "board/help/qor_game_help.h"
#include "core/text/strman.h"
#include "core/text/utf.h"
#include "log_capture.h"
#include "temp_folder.h"

namespace {

const std::string kWriter = std::string(VANTOR_SOURCE_DIR) + "/tools/make_language.py";

class GameTextTest : public ::testing::Test {
 protected:
  void TearDown() override { lang::GetStrMan().Clear(); }

  // The writer's exit status for the source text.
  int Write(const std::string& source, const std::string& output) {
    const std::string path = (folder_.Path() / "source.txt").string();
    std::ofstream(path) << source;
    return std::system(("python3 '" + kWriter + "' '" + path + "' '" + output + "' 2>/dev/null").c_str());
  }

  TempFolder folder_;
  LogCapture log_;
};

TEST_F(GameTextTest, EveryHintPowerHelpAndTreasureTextIsInEnglish) {
  lang::GetStrMan().LoadLangBin(std::string(VANTOR_SOURCE_DIR) + "/data/lang/english.lang");
  EXPECT_TRUE(LogCapture::At(MSG_ERROR).empty()) << LogCapture::Text();
  QORGameHelp help;
  for (int32_t id = QORGameHelp::kFirstId; id <= QORGameHelp::kLastId; ++id) {
    const std::string key = help.GetHintTextId(id);
    EXPECT_FALSE(lang::GetStrMan().Lookup(key).empty()) << key;
  }
  for (int n = 1; n <= 9; ++n) {
    for (const std::string prefix : {"HELP_SPECIAL_", "TREASURE_AWARD_"}) {
      EXPECT_FALSE(lang::GetStrMan().Lookup(prefix + std::to_string(n)).empty()) << prefix << n;
    }
  }
}

// A hint that waits for a click to go on says what closes it: the map's and
// the race's hints close on any press, anywhere; the tutorial's hints over
// an area (QORAreaHintStep) on any click, left or right, anywhere on the
// board; the board's other hints on a left click on the board, not on its
// HUD.
TEST_F(GameTextTest, EveryHintThatWaitsForAClickSaysWhatClosesIt) {
  lang::GetStrMan().LoadLangBin(std::string(VANTOR_SOURCE_DIR) + "/data/lang/english.lang");
  const std::set<int32_t> closedByAnyPress = {kHintFirstTemple, kHintFirstRoom, kHintFirstRace, kHintFirstScarabTips,
                                              kHintHardLevel};
  const std::set<int32_t> closedByAnyClickOnTheBoard = {kHintClick3, kHintRightClick2};
  const char* const kAnyPress = "Click anywhere to go on.";
  const char* const kAnyClickOnTheBoard = "Click anywhere on the board to go on.";
  const char* const kClickOnTheBoard = "Click on the board to go on.";
  QORGameHelp help;
  int waiting = 0;
  for (int32_t id = QORGameHelp::kFirstId; id <= QORGameHelp::kLastId; ++id) {
    const std::string key = help.GetHintTextId(id);
    const std::string text = lang::WideToUTF8(lang::GetStrMan().Lookup(key));
    const bool anyPress = closedByAnyPress.count(id) > 0;
    const bool anyClickOnTheBoard = closedByAnyClickOnTheBoard.count(id) > 0;
    const bool says[] = {text.find(kAnyPress) != std::string::npos,
                         text.find(kAnyClickOnTheBoard) != std::string::npos,
                         text.find(kClickOnTheBoard) != std::string::npos};
    const bool anywhere = text.find("anywhere") != std::string::npos;
    EXPECT_EQ(says[0], anyPress) << key << ": " << text;
    EXPECT_EQ(says[1], anyClickOnTheBoard) << key << ": " << text;
    EXPECT_FALSE(says[2] && (anyPress || anyClickOnTheBoard)) << key << ": " << text;
    EXPECT_FALSE(anywhere && !anyPress && !anyClickOnTheBoard) << key << " closes only on a left click: " << text;
    waiting += says[0] || says[1] || says[2] ? 1 : 0;
  }
  EXPECT_EQ(waiting, 32);
}

// Where the explorer walks, in every hint that speaks of it: on gold floor
// and bare stone (QORPathFind), never on gold floor only.
TEST_F(GameTextTest, EveryHintThatSaysWhereTheExplorerWalksNamesGoldFloorAndBareStone) {
  lang::GetStrMan().LoadLangBin(std::string(VANTOR_SOURCE_DIR) + "/data/lang/english.lang");
  const std::set<int32_t> sayWhereHeWalks = {kHintClick3, kHintExit, kHintRightClick2, kHintFirstTreasure};
  QORGameHelp help;
  for (int32_t id = QORGameHelp::kFirstId; id <= QORGameHelp::kLastId; ++id) {
    const std::string key = help.GetHintTextId(id);
    const std::string text = lang::WideToUTF8(lang::GetStrMan().Lookup(key));
    const bool walksOn = text.find("walks on") != std::string::npos;
    const bool both = text.find("gold floor and bare stone") != std::string::npos;
    if (sayWhereHeWalks.count(id)) {
      EXPECT_TRUE(both) << key << ": " << text;
    }
    if (walksOn) {
      EXPECT_TRUE(both) << key << " says he walks on something else: " << text;
    }
    for (const char* only : {"gold floor only", "only gold", "only on gold", "nothing else but"})
      EXPECT_EQ(text.find(only), std::string::npos) << key << ": " << text;
  }
}

// What each hint whose words were rewritten to tell the game as it plays
// says of it: its rule in its words, and the words it had before, which
// told another game and which no hint may say again.
TEST_F(GameTextTest, EveryRewrittenHintSaysWhatTheGameDoesAndNoneItsOldWords) {
  lang::GetStrMan().LoadLangBin(std::string(VANTOR_SOURCE_DIR) + "/data/lang/english.lang");
  const struct {
    int32_t id;
    std::vector<const char*> says;
    std::vector<const char*> oldWords;
  } hints[] = {
      // A click selects a stone (QORWell::OnLeftClick); a match of three or
      // more, across or down, wears each tile under it one step (QORTile).
      {kHintClick1, {"to select it"}, {"pick it up"}},
      {kHintClick3,
       {"Three or more stones", "in a row or column", "a step nearer to gold"},
       {"wear the floor under them down to gold", "crack the floor under them"}},
      {kHintExit, {"Open a path to it"}, {"Break the floor"}},
      {kHintMap1,
       {"Click inside the framed part of the map", "the explorer heads for the spot you click"},
       {"Click it to see where the explorer is going"}},
      {kHintMap2, {"Match stones to wear the floor down to gold"}, {"Break the floor tiles"}},
      // The tutorial's right click points at a treasure (QORRightClickStep).
      {kHintRightClick1, {"Right-click this treasure"}, {"Right-click this stone", "Right-click a cell to send"}},
      {kHintRightClick2, {"open a path to the treasure"}, {"break open", "He follows the way"}},
      // The creatures (QORMummy, QORSpider, QORFlyer, QORScorpion, QORCobra).
      {kHintFirstMummy,
       {"rises by its tomb and hunts the explorer", "its spell turns the gold around him back to cracked sand",
        "A match near it drives it off"},
       {"wakes near its tomb"}},
      {kHintFirstSpider, {"spins webs where it walks", "catch the explorer in one until a match tears it"}, {}},
      {kHintFirstLocust, {"Where they land", "gold turns to cracked sand"}, {}},
      {kHintFirstScarab, {"Where it lands, the floor turns to gold"}, {}},
      {kHintFirstScorpion, {"Its sting sends the explorer back to the entrance", "keep him away from it"}, {}},
      {kHintFirstCobra, {"strikes the explorer who comes near its nest", "sends him back to the entrance"}, {}},
      // The explorer heads for a treasure once he is sent to it
      // (QORGoalMap), and stands there until sent again.
      {kHintFirstTreasure,
       {"Right-click it, or click it on the map", "Then he waits for a new goal"},
       {"Lead the explorer over it", "Open a gold path"}},
      // Rocks (QORRockBlock, QORWell::TrySwap) and the floor's wear (QORTile).
      {kHintFirstRock,
       {"never matches", "the explorer cannot walk through it",
        "swaps with a stone only when that stone lines up three in the rock's place", "never onto the explorer",
        "Clear the stones below it and it drops"},
       {"swap them out of the way"}},
      {kHintFirst2ClickTile, {"Sand turns to gold floor after two matches over it", "the first only cracks it"},
       {"Sand tiles break"}},
      {kHintFirst3ClickTile, {"Metal floor turns to gold after three matches over it"}, {"Metal tiles need"}},
      // A bottle fills with its colour matched near the explorer and breaks
      // once full (QORBottleneckBlock).
      {kHintFirstBlocker,
       {"Match stones of its colour while the explorer is near it", "once full, it breaks"},
       {"stands in the way until it breaks"}},
      // The race's pay (scripts/race.lua) and its steering (QORRaceWell).
      {kHintFirstRace,
       {"first place pays the bet back three times, second twice, third once", "each of them wins gold of its own"},
       {"watch them run", "Bet your gold on a scarab"}},
      {kHintFirstScarabTips,
       {"Yours is the yellow scarab", "Hold the left button where you want it to go",
        "Hold the right button, or click your scarab, to sprint while its stamina lasts", "Three laps"},
       {"Watch how each scarab runs before you bet"}},
      // Gold and the powers' buttons, which a click uses only once a power
      // is found (QORWellUI).
      {kHintSpecialUse,
       {"Every room you win pays some", "bet it on the scarab race",
        "Powers you find in treasures wait on these buttons"},
       {"Click one to use it"}},
      // The rival walked into: gold turns back to cracked sand (QORShady).
      {kHintShadyAttack, {"gold floor back to cracked sand"}, {"back to sand"}},
      // Gild gilds the one tile under the stone clicked (QORPowerGild).
      {kHintSpecial1, {"turns one floor tile under a stone to gold", "not under a rock"}, {}},
  };
  // No creature is to be kept away: each does what its own hint says.
  std::vector<const char*> never = {"Keep it away from the explorer", "Keep them away from the explorer"};
  for (const auto& hint : hints) never.insert(never.end(), hint.oldWords.begin(), hint.oldWords.end());
  QORGameHelp help;
  const auto textOf = [&](int32_t id) { return lang::WideToUTF8(lang::GetStrMan().Lookup(help.GetHintTextId(id))); };
  for (const auto& hint : hints) {
    const std::string text = textOf(hint.id);
    for (const char* words : hint.says)
      EXPECT_NE(text.find(words), std::string::npos) << help.GetHintTextId(hint.id) << " lacks: " << words;
  }
  for (int32_t id = QORGameHelp::kFirstId; id <= QORGameHelp::kLastId; ++id) {
    const std::string text = textOf(id);
    for (const char* words : never)
      EXPECT_EQ(text.find(words), std::string::npos) << help.GetHintTextId(id) << " says: " << words;
  }
}

TEST_F(GameTextTest, TheWriterKeepsTextsWholeAndRefusesABadSource) {
  const std::string output = (folder_.Path() / "out.lang").string();
  ASSERT_EQ(Write("# a comment\n\nTITLE = Grüße aus Ägypten\nTWO = first\\nsecond\n", output), 0);
  lang::GetStrMan().LoadLangBin(output);
  EXPECT_EQ(lang::GetStrMan().Lookup("title"), u"Grüße aus Ägypten");
  EXPECT_EQ(lang::GetStrMan().Lookup("TWO"), u"first\nsecond");
  const struct {
    const char* what;
    std::string source;
  } refused[] = {
      {"a key twice", "KEY = one\nkey = two\n"},
      {"no separator", "KEY one\n"},
      {"an empty text", "KEY = \n"},
      {"too long", "KEY = " + std::string(1024, 'x') + "\n"},
  };
  for (const auto& c : refused) {
    const std::string bad = (folder_.Path() / "bad.lang").string();
    EXPECT_NE(Write(c.source, bad), 0) << c.what;
    EXPECT_FALSE(std::ifstream(bad).good()) << c.what << ": nothing written";
  }
}

}  // namespace

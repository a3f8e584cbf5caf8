// The game's English string table, written by tools/make_language.py from
// data/lang/english.txt at build time, and the writer itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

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

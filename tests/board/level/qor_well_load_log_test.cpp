// What loading a room writes to the log: bounded however many faulty
// entries the room holds, and never a line the room's text made.
#include <gtest/gtest.h>

#include <string>

#include "board/game_board_support.h"
#include "core/script/lua_test_support.h"
#include "core/warning_budget.h"
#include "log_capture.h"

namespace {

using board_testing::GameBoardTest;
using board_testing::TestWell;

constexpr size_t kMegabyte = 1 << 20;

// Rooms of 150,000 faulty entries of one kind: each entry once logged a
// line of its own at every load (172.8 MB for the decorations' long names).
TEST_F(GameBoardTest, ARoomOfAHundredAndFiftyThousandFaultyEntriesLogsUnderAMegabyte) {
  // Data files have no string.rep.
  const std::string longName = "/" + std::string(1100, 'x') + ".png";
  struct Case {
    const char* name;
    std::string entries;  // Lua, with `n` entries
    const char* kind;  // in the line counting the lines left out
  } cases[] = {
      {"decorations named outside the data",
       "local entry = { Image = '" + longName + "' } Decorations = {} for i = 1, n do Decorations[i] = entry end",
       "file names outside the game's data"},
      {"rivals off the board",
       "local entry = { ID = 1, X = -3, Y = 7 } Spiders = {} for i = 1, n do Spiders[i] = entry end",
       "rival cells outside the board"},
  };
  testsupport::ScratchDir scratch;
  for (const Case& c : cases) {
    const std::string path =
        scratch.Write("level/many.lua", "QOR = { Width = 4, Height = 4 }\nlocal n = 150000\n" + c.entries);
    LogCapture log;
    TestWell board;
    ASSERT_TRUE(board.LoadLevel(path)) << c.name << "\n" << log.Text().substr(0, 4000);
    EXPECT_LT(log.Text().size(), kMegabyte) << c.name;
    const std::string counted = "... and " + std::to_string(150000 - WarningBudget::kLinesPerKind) + " more " +
                                c.kind + " in " + path;
    EXPECT_TRUE(log.Has(counted)) << c.name << "\n" << log.Text().substr(0, 4000);
  }
}

// An error raised with a line break in its text is logged as one line: its
// breaks and other control characters (the tab aside) written out, no line
// of the log starting with what followed them.
TEST_F(GameBoardTest, ARoomsErrorWithALineBreakStaysOnOneLine) {
  testsupport::ScratchDir scratch;
  const std::string path =
      scratch.Write("level/forged.lua", "QOR = { Width = 4, Height = 4 }\nerror('stop\\n[ERROR] forged\\r\\tand \\27 on')\n");
  LogCapture log;
  TestWell board;
  EXPECT_FALSE(board.LoadLevel(path));
  EXPECT_TRUE(log.Has("stop\\n[ERROR] forged\\r\tand \\x1b on")) << log.Text();
  const std::string text = log.Text();
  EXPECT_EQ(text.find("\n[ERROR]"), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos) << text;
}

}  // namespace

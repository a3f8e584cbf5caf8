// What a started game's log keeps of a session as a player drives it, its
// bounds not started afresh by anything but the session itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/script/console.h"
#include "game/game_test_support.h"
#include "platform/timer/winmm.h"
#include "platform/timer/winmm_testing.h"
#include "read_file.h"
#include "ui/gameflow/game_flow_manager.h"

namespace {

size_t Count(const std::string& text, const std::string& piece) {
  size_t found = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++found;
  return found;
}

// The game's frames for the seconds, at the frame timer's longest step, on
// the test's clock.
void Play(game_test::HeadlessGame* app, int seconds) {
  uint32_t now = timeGetTime();
  for (int frame = 0; frame < seconds * 10; ++frame) {
    now += 100;
    platform::testing::SetMilliseconds(now);
    app->Tick();
  }
}

// The started game at its title, on the test's clock; null when it did not start.
game_test::HeadlessGame* AtTheTitle() {
  game_test::HeadlessGame* app = game_test::StartedGame();
  if (!app) return nullptr;
  gameflow::GameFlowManager& flow = gameflow::GetGameFlowManager();
  flow.SetState(flow.FindState("title"));
  platform::testing::SetMilliseconds(timeGetTime());
  return app;
}

// The test's clock, moved on by the milliseconds.
void Wait(uint32_t milliseconds) { platform::testing::SetMilliseconds(timeGetTime() + milliseconds); }

// A minute at the title, its clip looping into the log every two seconds;
// then, from the console, forty printed rows and a Lua error: each of them is
// in the console and in the log file.
TEST(SessionLogTest, AfterAMinuteAtTheTitleTheConsolesRowsAndErrorAreAllWritten) {
  game_test::HeadlessGame* app = AtTheTitle();
  ASSERT_NE(app, nullptr);
  const size_t logBefore = ReadFile(app->LogFile()).size();
  Play(app, 60);
  const std::string title = ReadFile(app->LogFile()).substr(logBefore);
  EXPECT_GT(Count(title, "\nTitle clip looped  [MSG_SCRIPT]\n"), 10u) << title;

  console::Console& console = *GetConsole();
  console.Do("for row = 1, 40 do print('row ' .. row, row * row) end");
  console.Do("NoSuchFunction()");
  platform::testing::UseRealClock();

  const std::string log = ReadFile(app->LogFile()).substr(logBefore);
  const std::deque<std::string>& history = console.GetHistory();
  std::vector<std::string> said;
  for (int row = 1; row <= 40; ++row) said.push_back("row " + std::to_string(row) + "\t" + std::to_string(row * row));
  said.push_back("attempt to call global 'NoSuchFunction' (a nil value)");
  for (const std::string& text : said) {
    EXPECT_EQ(Count(log, text + "  [MSG_SCRIPT]\n"), 1u) << text;
    EXPECT_TRUE(std::any_of(history.begin(), history.end(),
                            [&text](const std::string& line) { return line.find(text) != std::string::npos; }))
        << text;
  }
}

// After a minute at the title, a maintainer's console table of 300 rows, one
// of them said fifty times, spends its own place's bounds: the title's flow
// lines that follow are written, and a minute later the count names the
// line said again. The same table, run again and again, writes 256 lines a
// minute, and each minute's count is its own.
TEST(SessionLogTest, AConsoleTableSpendsOnlyItsOwnBoundsMinuteByMinute) {
  game_test::HeadlessGame* app = AtTheTitle();
  ASSERT_NE(app, nullptr);
  Play(app, 60);
  console::Console& console = *GetConsole();
  size_t seen = ReadFile(app->LogFile()).size();
  const auto since = [&] {
    const std::string log = ReadFile(app->LogFile());
    const std::string lines = log.substr(seen);
    seen = log.size();
    return lines;
  };

  const std::string table = "for row = 1, 300 do print(row % 6 == 0 and 'the same row' or 'probe row ' .. row) end";
  console.Do(table);
  console.Do("OnEnterTitle()");
  Play(app, 2);
  const std::string first = since();
  EXPECT_EQ(Count(first, "\nthe same row  [MSG_SCRIPT]\n"), 16u);
  EXPECT_EQ(Count(first, "\nprobe row 299  [MSG_SCRIPT]\n"), 0u);
  for (const char* flowLine : {"title: in place", "title: settled"})
    EXPECT_EQ(Count(first, std::string("\n") + flowLine + "  [MSG_SCRIPT]\n"), 1u) << flowLine << "\n" << first;

  Wait(Log::kPlaceWindowMs);
  for (int pass = 0; pass < 16; ++pass) console.Do(table);
  const std::string second = since();
  EXPECT_NE(second.find("... and 34 more like \"the same row\"  [MSG_SCRIPT]\n"), std::string::npos) << second;
  EXPECT_EQ(Count(second, "\nprobe row "), Log::kLinesPerPlace - Log::kRepeatsPerWindow);

  Wait(Log::kPlaceWindowMs);
  console.Do(table);
  const std::string third = since();
  // In both minutes the rows past the bound are the same: 240 rows and 16 of the same row are written.
  const std::string pastTheBound = "more different lines, the first \"probe row 289\"  [MSG_SCRIPT]\n";
  EXPECT_EQ(Count(first + second, "... and 10 " + pastTheBound), 1u) << second.substr(0, 400);
  EXPECT_EQ(Count(third, "... and 10 " + pastTheBound), 1u) << third.substr(0, 400);
  platform::testing::UseRealClock();
}

// After a while at the title: twenty numbered panels that are missing are
// each named, as each file that failed to load; a loop of 600 long lines, then an error, leaves the error
// written and the log far below its ceiling.
TEST(SessionLogTest, MissingPanelsAreNamedAndALoopOfLongLinesKeepsNoErrorOut) {
  game_test::HeadlessGame* app = AtTheTitle();
  ASSERT_NE(app, nullptr);
  Play(app, 20);
  console::Console& console = *GetConsole();
  const size_t before = ReadFile(app->LogFile()).size();
  console.Do("for room = 1, 20 do GetUIMan():AddPanel('ui/missing_room_' .. room .. '.ui') end");
  const std::string panels = ReadFile(app->LogFile()).substr(before);
  for (int room = 1; room <= 20; ++room) {
    const std::string file = "ui/missing_room_" + std::to_string(room) + ".ui";
    for (const std::string& named :
         {"> Unable to load UI panel " + file + "!  [MSG_ERROR]\n", "\nUnable to load script file " + file + "  [MSG_SCRIPT]\n"})
      EXPECT_EQ(Count(panels, named), 1u) << named;
  }

  const size_t beforeLoop = ReadFile(app->LogFile()).size();
  console.Do("local long = string.rep('x', 60000) for i = 1, 600 do print(i .. long) end");
  console.Do("AfterTheLoop()");
  Play(app, 8);
  const std::string loop = ReadFile(app->LogFile()).substr(beforeLoop);
  EXPECT_NE(loop.find("attempt to call global 'AfterTheLoop' (a nil value)  [MSG_SCRIPT]\n"), std::string::npos);
  EXPECT_LT(loop.size(), size_t{1} << 20);
  platform::testing::UseRealClock();
}

}  // namespace

// What a started game's log keeps of a session as a player drives it, its
// bounds not started afresh by anything but the session itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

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

// A minute at the title, its clip looping into the log every two seconds
// through the place that writes every script's lines; then, from the
// console, forty printed rows and a Lua error: each of them is in the
// console and in the log file.
TEST(SessionLogTest, AfterAMinuteAtTheTitleTheConsolesRowsAndErrorAreAllWritten) {
  game_test::HeadlessGame* app = game_test::StartedGame();
  ASSERT_NE(app, nullptr);
  gameflow::GameFlowManager& flow = gameflow::GetGameFlowManager();
  flow.SetState(flow.FindState("title"));
  uint32_t now = timeGetTime();
  const size_t logBefore = ReadFile(app->LogFile()).size();
  for (int frame = 0; frame < 600; ++frame) {  // a minute, at the frame timer's longest step
    now += 100;
    platform::testing::SetMilliseconds(now);
    app->Tick();
  }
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

}  // namespace

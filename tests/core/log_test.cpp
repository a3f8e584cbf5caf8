#include "core/log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/memory/mem_tracker.h"
#include "platform/files/write_signals.h"
#include "platform/timer/winmm_testing.h"
#include "platform/window/win32_testing.h"
#include "read_file.h"

namespace {

std::vector<std::string> g_hooked;
void Hook(const char* text) { g_hooked.emplace_back(text); }

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    g_hooked.clear();
    platform::testing::SetDebugOutputSink([this](const char* text) { debug_ += text; });
  }
  void TearDown() override {
    platform::testing::SetDebugOutputSink(nullptr);
    std::remove(path_.c_str());
  }
  std::string path_;
  std::string debug_;
};

TEST_F(LogTest, LinesCarryPrefixAndTagExactly) {
  {
    Log log;
    log.Open(path_.c_str(), false);
    log.BeginLine(MSG_ERROR, "src/x.cpp", 42);
    log.Write("100% %s %d done");
    log.EndLine();
    log.BeginLine(MSG_SCRIPT, "src/x.cpp", 43);
    log.Write("hello");
    log.EndLine();
    log.BeginLine(9, "a.cpp", 1);
    log.Write("odd");
    log.EndLine();
    log.BeginLine(MSG_INIT, "b.cpp", 7);
    log.WriteString("Deleting profile ").WriteInt(3).WriteString(", ").WriteInt(2).WriteString(" profiles left");
    log.EndLine();
    log.prefix = false;
    log.BeginLine(MSG_INIT, "c.cpp", 9);
    log.Write("abc");
    log.EndLine();
  }
  EXPECT_EQ(ReadFile(path_),
            "src/x.cpp(42)> 100% %s %d done  [MSG_ERROR]\n"
            "hello  [MSG_SCRIPT]\n"
            "a.cpp(1)> odd  [MSG_UNKNOWN]\n"
            "b.cpp(7)> Deleting profile 3, 2 profiles left  [MSG_INIT]\n"
            "abc \n");
}

TEST_F(LogTest, LineBeforeOpenReachesHookAndDebuggerButNotFile) {
  Log log;
  log.SetHook(Hook);
  log.BeginLine(MSG_WARNING, "f.cpp", 2);
  log.Write("early");
  log.EndLine();
  log.Open(path_.c_str(), false);
  log.BeginLine(MSG_WARNING, "f.cpp", 3);
  log.Write("late");
  log.EndLine();
  log.Close();
  ASSERT_EQ(g_hooked.size(), 2u);
  EXPECT_EQ(g_hooked[0], "f.cpp(2)> early  [MSG_WARNING]\n");
  EXPECT_EQ(debug_, "f.cpp(2)> early  [MSG_WARNING]\nf.cpp(3)> late  [MSG_WARNING]\n");
  EXPECT_EQ(ReadFile(path_), "f.cpp(3)> late  [MSG_WARNING]\n");
}

// The terminal shows what needs a player's eye; the file keeps every line.
TEST_F(LogTest, OnlyWarningsAndErrorsReachTheTerminalAndTheFileKeepsEveryLine) {
  const std::string terminalPath = path_ + ".terminal";
  FILE* terminal = std::fopen(terminalPath.c_str(), "w");
  ASSERT_NE(terminal, nullptr);
  const struct {
    uint32_t level;
    bool shown;
  } cases[] = {{MSG_FATAL, true}, {MSG_ERROR, true},    {MSG_WARNING, true}, {MSG_INIT, false},
               {MSG_LOAD, false}, {MSG_COMMENT, false}, {MSG_SCRIPT, false}, {9, false}};
  {
    Log log;
    log.SetTerminal(terminal);
    log.Open(path_.c_str(), false);
    for (const auto& c : cases) {
      log.BeginLine(c.level, "t.cpp", 1);
      log.WriteString("line at level ").WriteInt(static_cast<int>(c.level));
      log.EndLine();
    }
  }
  std::fclose(terminal);
  const std::string file = ReadFile(path_);
  const std::string shown = ReadFile(terminalPath);
  std::remove(terminalPath.c_str());
  for (const auto& c : cases) {
    const std::string text = "line at level " + std::to_string(c.level);
    EXPECT_NE(file.find(text), std::string::npos) << text;
    EXPECT_EQ(shown.find(text) != std::string::npos, c.shown) << text;
  }
  // Whole lines, as the file has them.
  EXPECT_EQ(shown.find("t.cpp(1)> line at level 0  [MSG_FATAL]\n"), 0u) << shown;
}

TEST_F(LogTest, OpeningTwiceWarnsAndKeepsTheFirstFile) {
  const std::string other = path_ + ".other";
  {
    Log log;
    log.Open(path_.c_str(), false);
    log.Open(other.c_str(), false);
  }
  EXPECT_NE(ReadFile(path_).find("Log already open.. why are you trying to open again?  [MSG_WARNING]\n"),
            std::string::npos);
  EXPECT_EQ(ReadFile(other), "");
}

TEST_F(LogTest, PiecesLongerThanTheBufferArriveWholeAndInOrder) {
  const std::string big(3 * Log::kBufferSize, 'x');
  {
    Log log;
    log.flushEachLine = false;  // lines collect until a piece no longer fits
    log.Open(path_.c_str(), false);
    log.BeginLine(MSG_COMMENT, "g.cpp", 5);
    log.Write("head ");
    log.Write(big.c_str());
    log.Write(" tail");
    log.EndLine();
  }
  EXPECT_EQ(ReadFile(path_), "g.cpp(5)> head " + big + " tail  [MSG_COMMENT]\n");
}

TEST_F(LogTest, FlushOutsideALineGoesEverywhereWithoutCrashing) {
  Log log;
  log.SetHook(Hook);
  log.flushEachLine = false;
  log.Write("loose text");
  log.Flush();
  ASSERT_EQ(g_hooked.size(), 1u);
  EXPECT_EQ(g_hooked[0], "loose text");
}

// Whatever a text holds, it cannot start a line of its own or forge one.
TEST_F(LogTest, EveryTextStaysOnItsOwnLine) {
  const struct {
    std::vector<const char*> pieces;
    const char* written;
  } cases[] = {
      {{"x\n[MSG_ERROR] forged"}, "x\\n[MSG_ERROR] forged"},
      {{"trace line\n"}, "trace line"},  // a trailing line break is the line's own end
      {{"crlf\r\n"}, "crlf"},
      {{"first\n", "second"}, "first\\nsecond"},  // a break between pieces is inside the line
      {{"a\rb\x1b[31mred\x7f"}, "a\\rb\\x1b[31mred\\x7f"},
      {{"tab\tstays"}, "tab\tstays"},
      {{"two breaks\n\n"}, "two breaks\\n"},
      {{"carriage return alone\r"}, "carriage return alone"},
      // Line ends of Unicode, and bytes that are no UTF-8, as a reader honouring them would break.
      {{"next\xC2\x85line \xE2\x80\xA8sep \xE2\x80\xA9par"}, "next\\u0085line \\u2028sep \\u2029par"},
      {{"latin-1 \xE9t\xE9"}, "latin-1 \\xe9t\\xe9"},
      {{"an ellipsis split \xE2\x80", "\xA6 between pieces"}, "an ellipsis split \xE2\x80\xA6 between pieces"},
  };
  {
    Log log;
    log.Open(path_.c_str(), false);
    for (const auto& c : cases) {
      log.BeginLine(MSG_COMMENT, "p.cpp", 1);
      for (const char* piece : c.pieces) log.Write(piece);
      log.EndLine();
    }
    log.BeginLine(MSG_COMMENT, "p.cpp", 1);
    log.WriteString(std::string("nul\0[MSG_ERROR] after it", 24));
    log.EndLine();
  }
  std::string expected;
  for (const auto& c : cases) expected += std::string("p.cpp(1)> ") + c.written + "  [MSG_COMMENT]\n";
  expected += "p.cpp(1)> nul\\x00[MSG_ERROR] after it  [MSG_COMMENT]\n";
  EXPECT_EQ(ReadFile(path_), expected);
}

TEST_F(LogTest, ALineLongerThanItsBoundIsCutAndSaysHowMuch) {
  const std::string huge(Log::kLineTextBytes + 5000, 'y');
  {
    Log log;
    log.Open(path_.c_str(), false);
    log.BeginLine(MSG_ERROR, "h.cpp", 2);
    log.Write(huge.c_str());
    log.Write("\n");
    log.EndLine();
  }
  EXPECT_EQ(ReadFile(path_), "h.cpp(2)> " + std::string(Log::kLineTextBytes, 'y') +
                                 " [... 5000 more bytes cut]  [MSG_ERROR]\n");
}

// A cut falls between characters, whether they stand for themselves or are
// written out.
TEST_F(LogTest, ALineIsCutBetweenCharacters) {
  const size_t bound = Log::kLineTextBytes;
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"\n" + std::string(bound - 3, 'y') + "\xC3\xA9",
       "\\n" + std::string(bound - 3, 'y') + " [... 2 more bytes cut]"},
      {std::string(bound - 1, 'y') + "\n\n", std::string(bound - 1, 'y') + " [... 1 more bytes cut]"},
  };
  {
    Log log;
    log.Open(path_.c_str(), false);
    for (const auto& c : cases) {
      log.BeginLine(MSG_ERROR, "h.cpp", 3);
      log.WriteString(c.text);
      log.EndLine();
    }
  }
  std::string expected;
  for (const auto& c : cases) expected += "h.cpp(3)> " + c.written + "  [MSG_ERROR]\n";
  EXPECT_EQ(ReadFile(path_), expected);
}

enum class Said { kByTheEngine, kByAScript, kAsAScriptsError };

// One line of the place, as LOG_LINE writes it or a script's print and error.
void Line(Log& log, uint32_t level, const char* file, int sourceLine, const std::string& text,
          Said said = Said::kByTheEngine) {
  if (log.BeginLine(level, file, sourceLine)) {
    if (said != Said::kByTheEngine) log.MarkScriptLine();
    if (said == Said::kAsAScriptsError) log.MarkError();
    log.WriteString(text);
  }
  log.EndLine();
}

// How often the piece is in the text.
size_t Count(const std::string& text, const std::string& piece) {
  size_t found = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++found;
  return found;
}

// A line said again is written a few times a minute from its place, and so
// is one that differs only in its numbers (a file name's counter); the rest
// is counted, and once the minute is over one line says how many, names them
// by the first one's first words, and carries the level of the worst of them.
TEST_F(LogTest, ALineSaidAgainIsCountedAndTheCountNamesIt) {
  const auto said = [](int i) {
    return "Unable to load Video clip" + std::to_string(i) +
           ".avi, a text long enough that a count names its first words";
  };
  uint32_t now = 1000;
  platform::testing::SetMilliseconds(now);
  Log log;
  log.Open(path_.c_str(), false);
  for (int i = 0; i < 100000; ++i) Line(log, i == 50000 ? MSG_WARNING : MSG_COMMENT, "movie.cpp", 7, said(i));
  Line(log, MSG_COMMENT, "movie.cpp", 8, "another place");
  const std::string during = ReadFile(path_);
  EXPECT_NE(during.find(said(15)), std::string::npos);
  EXPECT_EQ(during.find(said(16)), std::string::npos);
  EXPECT_NE(during.find("another place"), std::string::npos);
  EXPECT_LT(during.size(), 4000u);

  now += Log::kPlaceWindowMs - 1;
  platform::testing::SetMilliseconds(now);
  Line(log, MSG_COMMENT, "movie.cpp", 8, "still in the minute");
  EXPECT_EQ(ReadFile(path_).find("more like"), std::string::npos);

  now += 1;  // the window is over: the count comes before the next line, whatever its place
  platform::testing::SetMilliseconds(now);
  Line(log, MSG_COMMENT, "movie.cpp", 8, "a minute later");
  Line(log, MSG_COMMENT, "movie.cpp", 7, "heard again");
  const std::string after = ReadFile(path_).substr(during.size());
  EXPECT_EQ(after,
            "movie.cpp(8)> still in the minute  [MSG_COMMENT]\n"
            "movie.cpp(7)> ... and 99984 more like \"Unable to load Video clip16.avi, a text long enough that "
            "a...\"  [MSG_WARNING]\n"
            "movie.cpp(8)> a minute later  [MSG_COMMENT]\n"
            "movie.cpp(7)> heard again  [MSG_COMMENT]\n");

  // What is owed when the log closes is written then.
  for (int i = 0; i < 20; ++i) Line(log, MSG_COMMENT, "movie.cpp", 7, "again");
  log.Close();
  const std::string closing = ReadFile(path_);
  const std::string owed = "movie.cpp(7)> ... and 4 more like \"again\"  [MSG_COMMENT]\n";
  ASSERT_GE(closing.size(), owed.size());
  EXPECT_EQ(closing.substr(closing.size() - owed.size()), owed);
  platform::testing::UseRealClock();
}

// The count's edges: a text's lines of one window are written up to the
// bound and counted past it, and a later window writes them afresh, whether
// or not the one before it owed a count.
TEST_F(LogTest, AWindowsRepeatsPastTheBoundAreCountedAndALaterWindowHearsThemAgain) {
  const uint32_t bound = Log::kRepeatsPerWindow;
  const struct {
    const char* what;
    uint32_t before;  // lines in the first window
    uint32_t after;   // lines in a later, quiet one
    uint32_t written;
    std::vector<std::string> counts;  // the lines that count, in order
  } cases[] = {
      {"as many as the bound", bound, 0, bound, {}},
      {"one past the bound", bound + 1, 0, bound, {"... and 1 more like \"said\""}},
      {"one past it in a later window", bound, 1, bound + 1, {}},
      {"past it in both", bound + 2, bound + 3, 2 * bound,
       {"... and 2 more like \"said\"", "... and 3 more like \"said\""}},
  };
  for (const auto& c : cases) {
    uint32_t now = 5000;
    platform::testing::SetMilliseconds(now);
    {
      Log log;
      log.Open(path_.c_str(), false);
      for (uint32_t i = 0; i < c.before; ++i) Line(log, MSG_INIT, "r.cpp", 1, "said");
      now += Log::kPlaceWindowMs;
      platform::testing::SetMilliseconds(now);
      for (uint32_t i = 0; i < c.after; ++i) Line(log, MSG_INIT, "r.cpp", 1, "said");
    }
    const std::string file = ReadFile(path_);
    EXPECT_EQ(Count(file, "> said  [MSG_INIT]\n"), c.written) << c.what << "\n" << file;
    EXPECT_EQ(Count(file, "more like"), c.counts.size()) << c.what << "\n" << file;
    size_t from = 0;
    for (const std::string& count : c.counts) {
      from = file.find("r.cpp(1)> " + count + "  [MSG_INIT]\n", from);
      EXPECT_NE(from, std::string::npos) << c.what << ": " << count << "\n" << file;
    }
  }
  platform::testing::UseRealClock();
}

// What a line says decides: a line new to its place is written the first
// time it comes, however much the place wrote before it. A script's place
// spends a minute at the title saying the same line every two seconds among
// the start's own lines; then a console user prints twenty lines, makes a
// mistake, prints a table of forty rows and makes another: every line is
// written.
TEST_F(LogTest, ALineNewToItsPlaceIsWrittenWhateverThePlaceWroteBefore) {
  uint32_t now = 1000;
  platform::testing::SetMilliseconds(now);
  Log log;
  log.Open(path_.c_str(), false);
  for (int i = 0; i < 12; ++i)
    Line(log, MSG_SCRIPT, "script.cpp", 3, "start line " + std::to_string(i), Said::kByAScript);
  for (int second = 2; second < 60; second += 2) {
    now += 2000;
    platform::testing::SetMilliseconds(now);
    Line(log, MSG_SCRIPT, "script.cpp", 3, "Title clip looped", Said::kByAScript);
  }
  std::vector<std::string> said;
  for (int i = 1; i <= 20; ++i) said.push_back("print " + std::to_string(i));
  said.push_back("[string \"?\"]:1: attempt to call a nil value (global 'Oops')");
  for (int row = 1; row <= 40; ++row) said.push_back(std::to_string(row) + "\t" + std::to_string(row * row));
  said.push_back("[string \"?\"]:1: unexpected symbol near ')'");
  for (const std::string& text : said) {
    now += 50;
    platform::testing::SetMilliseconds(now);
    Line(log, MSG_SCRIPT, "script.cpp", 3, text, text[0] == '[' ? Said::kAsAScriptsError : Said::kByAScript);
  }
  const std::string file = ReadFile(path_);
  for (const std::string& text : said) EXPECT_EQ(Count(file, "\n" + text + "  [MSG_SCRIPT]\n"), 1u) << text;
  EXPECT_EQ(Count(file, "Title clip looped  [MSG_SCRIPT]"), Log::kRepeatsPerWindow);
  platform::testing::UseRealClock();
}

// A place writing different lines without end is bounded all the same: its
// lines of a window, then one line counting the rest, named by the first
// left out. Its errors have a bound of their own, so the flood never keeps
// an error from the log.
TEST_F(LogTest, AFloodOfDifferentLinesIsBoundedAndKeepsNoErrorOut) {
  uint32_t now = 1000;
  platform::testing::SetMilliseconds(now);
  Log log;
  log.Open(path_.c_str(), false);
  for (int i = 1; i <= 100000; ++i)
    Line(log, MSG_SCRIPT, "loop.cpp", 4, "row " + std::to_string(i) + " of many", Said::kByAScript);
  Line(log, MSG_SCRIPT, "loop.cpp", 4, "the loop's error", Said::kAsAScriptsError);
  Line(log, MSG_ERROR, "loop.cpp", 4, "an error line of the place");
  const std::string during = ReadFile(path_);
  EXPECT_EQ(Count(during, " of many  [MSG_SCRIPT]"), Log::kLinesPerPlace);
  EXPECT_LT(during.size(), Log::kLinesPerPlace * 40u);
  EXPECT_NE(during.find("\nthe loop's error  [MSG_SCRIPT]\n"), std::string::npos);
  EXPECT_NE(during.find("loop.cpp(4)> an error line of the place  [MSG_ERROR]\n"), std::string::npos);
  now += Log::kPlaceWindowMs;
  platform::testing::SetMilliseconds(now);
  Line(log, MSG_SCRIPT, "loop.cpp", 4, "a minute later", Said::kByAScript);
  const std::string count = "... and " + std::to_string(100000 - Log::kLinesPerPlace) +
                            " more different lines, the first \"row " + std::to_string(Log::kLinesPerPlace + 1) +
                            " of many\"  [MSG_SCRIPT]\n";
  EXPECT_EQ(ReadFile(path_).substr(during.size()), count + "a minute later  [MSG_SCRIPT]\n");
  platform::testing::UseRealClock();
}

// Past its bound a place still knows the texts it counts: a table printed
// over and over writes the bound's lines a minute, not the bound's lines
// again and again, and its count says which lines were said again and how
// many different ones there were, naming a few texts one by one and the
// rest together. Each minute's counts are that minute's own.
TEST_F(LogTest, PastItsBoundAPlaceCountsWhatItKnowsAsRepeatsOfIt) {
  const int rows = Log::kLinesPerPlace + 44;
  const auto row = [](int i) { return "probe row " + std::to_string(i); };
  uint32_t now = 1000;
  platform::testing::SetMilliseconds(now);
  Log log;
  log.Open(path_.c_str(), false);
  size_t seen = 0;
  // The minute's lines since the last look, for each of three minutes.
  const auto minute = [&] {
    const std::string file = ReadFile(path_);
    const std::string lines = file.substr(seen);
    seen = file.size();
    now += Log::kPlaceWindowMs;
    platform::testing::SetMilliseconds(now);
    return lines;
  };
  // A table, then one line said fifty times.
  for (int i = 1; i <= rows; ++i) Line(log, MSG_SCRIPT, "table.cpp", 1, row(i), Said::kByAScript);
  for (int i = 0; i < 50; ++i) Line(log, MSG_SCRIPT, "table.cpp", 1, "the same line", Said::kByAScript);
  const std::string first = minute();
  EXPECT_EQ(Count(first, "  [MSG_SCRIPT]\n"), Log::kLinesPerPlace);
  // The same table, over and over.
  for (int pass = 0; pass < 16; ++pass)
    for (int i = 1; i <= rows; ++i) Line(log, MSG_SCRIPT, "table.cpp", 1, row(i), Said::kByAScript);
  const std::string second = minute();
  // Now the first minute's counts are written.
  EXPECT_EQ(second.find("... and 49 more like \"the same line\"  [MSG_SCRIPT]\n"
                        "... and 45 more different lines, the first \"" +
                        row(Log::kLinesPerPlace + 1) + "\"  [MSG_SCRIPT]\n"),
            0u)
      << second.substr(0, 300);
  EXPECT_EQ(Count(second, "... and "), 2u);
  EXPECT_EQ(Count(second, "\nprobe row "), Log::kLinesPerPlace);
  Line(log, MSG_SCRIPT, "table.cpp", 1, "a minute later", Said::kByAScript);
  const std::string third = ReadFile(path_).substr(seen);
  // Every row past the first pass's bound was said sixteen times in all.
  std::string counts;
  for (int i = 1; i <= static_cast<int>(Log::kCountsNamed); ++i)
    counts += "... and 15 more like \"" + row(i) + "\"  [MSG_SCRIPT]\n";
  counts += "... and " + std::to_string(15 * (rows - Log::kCountsNamed)) + " more of " +
            std::to_string(rows - Log::kCountsNamed) + " other texts said again, the first \"" +
            row(Log::kCountsNamed + 1) + "\"  [MSG_SCRIPT]\n";
  counts += "... and 44 more different lines, the first \"" + row(Log::kLinesPerPlace + 1) + "\"  [MSG_SCRIPT]\n";
  EXPECT_EQ(third, counts + "a minute later  [MSG_SCRIPT]\n");
  platform::testing::UseRealClock();
}

// An error names what a maintainer needs, its numbers too: each of twenty
// missing numbered files is written, and the same error said again is still
// counted past its repeats.
TEST_F(LogTest, AnErrorIsTakenWordForWord) {
  Log log;
  log.Open(path_.c_str(), false);
  for (int i = 1; i <= 20; ++i)
    Line(log, MSG_ERROR, "ui.cpp", 66, "Unable to load UI panel ui/missing_room_" + std::to_string(i) + ".ui!");
  for (int i = 0; i < 20; ++i) Line(log, MSG_ERROR, "ui.cpp", 66, "Unable to load UI panel ui/missing_room_1.ui!");
  log.Close();
  const std::string file = ReadFile(path_);
  for (int i = 2; i <= 20; ++i)
    EXPECT_EQ(Count(file, "ui/missing_room_" + std::to_string(i) + ".ui!  [MSG_ERROR]\n"), 1u) << i;
  EXPECT_EQ(Count(file, "ui/missing_room_1.ui!  [MSG_ERROR]\n"), Log::kRepeatsPerWindow);
  EXPECT_NE(file.find("ui.cpp(66)> ... and 5 more like \"Unable to load UI panel ui/missing_room_1.ui!\"  [MSG_ERROR]\n"),
            std::string::npos)
      << file;
}

// A place's lines are bounded in bytes too: a loop of long lines lets out a
// few of them a minute, and an error of the place after it is written.
TEST_F(LogTest, ALoopOfLongLinesIsBoundedInBytesAndKeepsNoErrorOut) {
  const std::string text(60000, 'x');
  Log log;
  log.Open(path_.c_str(), false);
  for (int i = 0; i < 600; ++i)
    Line(log, MSG_SCRIPT, "loop.cpp", 4, std::to_string(i) + text, Said::kByAScript);
  Line(log, MSG_SCRIPT, "loop.cpp", 4, "the loop's error", Said::kAsAScriptsError);
  const std::string file = ReadFile(path_);
  EXPECT_LT(file.size(), Log::kBytesPerPlace + text.size() + 4096);
  EXPECT_NE(file.find("\nthe loop's error  [MSG_SCRIPT]\n"), std::string::npos);
}

// A script's line is placed where the script writes it, as an engine line is
// at its source position: one chunk's loop spends only its own bounds, and
// the same line of another chunk, or another line of the same chunk, is a
// place of its own.
TEST_F(LogTest, AScriptsLineIsPlacedAtItsChunkAndLine) {
  Log log;
  log.Open(path_.c_str(), false);
  const auto said = [&log](const char* chunk, int line, const std::string& text) {
    if (log.BeginLine(MSG_SCRIPT, "host.cpp", 60)) {
      log.MarkScriptLine();
      log.PlaceInScript(chunk, line);
      log.WriteString(text);
    }
    log.EndLine();
  };
  for (int i = 0; i < 1000; ++i) said("for i = 1, 1000 do print(i) end", 1, std::to_string(i));
  said("print('title: in place')", 1, "title: in place");
  said("@scripts/screens.lua", 131, "game: entered");
  said("@scripts/screens.lua", 136, "game: room started");
  said("for i = 1, 1000 do print(i) end", 2, "another line of the loop's chunk");
  said("for i = 1, 1000 do print(i) end", 1, "the loop's own line, past its bound");
  const std::string file = ReadFile(path_);
  EXPECT_EQ(Count(file, "  [MSG_SCRIPT]\n"), Log::kLinesPerPlace + 4) << file.substr(file.size() - 300);
  for (const char* text : {"title: in place", "game: entered", "game: room started", "another line of the loop's chunk"})
    EXPECT_NE(file.find(std::string("\n") + text + "  [MSG_SCRIPT]\n"), std::string::npos) << text;
}

// The descriptor the process has open on the file, or -1.
int DescriptorOf(const std::string& path) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) == path) return std::stoi(entry.path().filename());
  }
  return -1;
}

// When a log file's writes fail (a full disk), the session says so once on
// standard error, as it says that a file cannot be opened, and goes on: the
// other outputs have every line, and the file takes lines again once it can.
TEST_F(LogTest, ALogFileWhoseWritesFailIsSaidOnceAndTheLogGoesOn) {
  Log log;
  log.SetHook(Hook);
  log.Open(path_.c_str(), false);
  const int file = DescriptorOf(path_);
  ASSERT_GE(file, 0);
  const int saved = dup(file);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(dup2(full, file), file);
  for (int i = 0; i < 10; ++i) Line(log, MSG_INIT, "d.cpp", 1, "line " + std::to_string(i));
  ASSERT_EQ(dup2(saved, file), file);  // the disk has room again
  Line(log, MSG_INIT, "d.cpp", 2, "room again");
  const std::string said = ::testing::internal::GetCapturedStderr();
  close(full);
  close(saved);
  log.Close();
  EXPECT_EQ(said, "The log file " + path_ +
                      " cannot be written (No space left on device): lines of this session are missing from it\n");
  EXPECT_EQ(g_hooked.size(), 11u);
  EXPECT_EQ(ReadFile(path_), "d.cpp(2)> room again  [MSG_INIT]\n");
}

// The texts kept in mind are forgotten once their windows are over: after
// places that owe nothing have filled them, a new text said again and again
// a minute later is bounded as one at the start is.
TEST_F(LogTest, TextsKeptInMindAreForgottenOnceTheirWindowsAreOver) {
  platform::testing::SetDebugOutputSink([](const char*) {});  // this test's own copy would grow
  uint32_t now = 1000;
  platform::testing::SetMilliseconds(now);
  Log log;
  log.Open(path_.c_str(), false);
  for (size_t place = 0; place < Log::kTextsKept / Log::kLinesPerPlace; ++place)
    for (uint32_t i = 0; i < Log::kLinesPerPlace; ++i)
      Line(log, MSG_SCRIPT, "many.cpp", static_cast<int>(place), "line " + std::to_string(i), Said::kByAScript);
  now += Log::kPlaceWindowMs;
  platform::testing::SetMilliseconds(now);
  const size_t before = ReadFile(path_).size();
  for (int i = 0; i < 100; ++i) Line(log, MSG_SCRIPT, "later.cpp", 1, "said again", Said::kByAScript);
  EXPECT_EQ(Count(ReadFile(path_).substr(before), "said again  [MSG_SCRIPT]\n"), Log::kRepeatsPerWindow);
  platform::testing::UseRealClock();
}

// A place saying more different texts than the log keeps in mind over all
// places takes only its own share: another place's line said again and
// again, within the same minute, is still known and bounded.
TEST_F(LogTest, APlacesFloodOfDifferentTextsLeavesAnotherPlacesRepeatsBounded) {
  platform::testing::SetDebugOutputSink([](const char*) {});
  platform::testing::SetMilliseconds(1000);
  Log log;
  log.Open(path_.c_str(), false);
  for (size_t i = 0; i < Log::kTextsKept + Log::kTextsPerPlace; ++i)
    Line(log, MSG_SCRIPT, "flood.lua", 1, "row " + std::to_string(i), Said::kByAScript);
  const size_t before = ReadFile(path_).size();
  for (int i = 0; i < 30; ++i) Line(log, MSG_WARNING, "quiet.cpp", 7, "the same warning");
  EXPECT_EQ(Count(ReadFile(path_).substr(before), "the same warning  [MSG_WARNING]\n"), Log::kRepeatsPerWindow);
  platform::testing::UseRealClock();
}

#ifndef VANTOR_SANITIZE
// What the log keeps in mind to know a line said again stays bounded,
// however many different lines however many places write.
TEST_F(LogTest, TheTextsKeptInMindStayBounded) {
  platform::testing::SetDebugOutputSink([](const char*) {});  // this test's own copy would grow
  Log log;
  log.Open(path_.c_str(), false);
  const size_t before = MemTracker::GetCounters().liveBytes;
  for (int place = 0; place < 1000; ++place)
    for (int i = 0; i < 200; ++i)
      Line(log, MSG_SCRIPT, "many.cpp", place, "line " + std::to_string(i), Said::kByAScript);
  EXPECT_LT(MemTracker::GetCounters().liveBytes - before, size_t{4} << 20);
}

// So do the places it keeps apart, however many chunks scripts make (a
// string run for each row); and past them a script's lines are still bounded.
TEST_F(LogTest, TheScriptPlacesKeptApartStayBounded) {
  platform::testing::SetDebugOutputSink([](const char*) {});
  Log log;
  log.Open(path_.c_str(), false);
  const size_t before = MemTracker::GetCounters().liveBytes;
  for (int chunk = 0; chunk < 100000; ++chunk) {
    if (log.BeginLine(MSG_SCRIPT, "host.cpp", 60)) {
      log.PlaceInScript("print('row " + std::to_string(chunk) + "')", 1);
      log.WriteString("row " + std::to_string(chunk));
    }
    log.EndLine();
  }
  EXPECT_LT(MemTracker::GetCounters().liveBytes - before, size_t{4} << 20);
  EXPECT_LE(Count(ReadFile(path_), "  [MSG_SCRIPT]\n"), Log::kPlacesKept + Log::kLinesPerPlace);
}
#endif

// The movie player writes through one source position for all its places;
// each is bounded apart, and each count names the message it counts.
TEST_F(LogTest, PlacesBehindOneSourcePositionAreBoundedAndCountedApart) {
  static const char kTrace[] = "%s\n";
  static const char kError[] = "no character at depth %d";
  Log log;
  log.Open(path_.c_str(), false);
  for (int i = 0; i < 100; ++i) {
    log.BeginLine(MSG_COMMENT, "driver.cpp", 5, kTrace);
    log.Write("tick");
    log.EndLine();
  }
  for (int i = 0; i < 20; ++i) {
    log.BeginLine(MSG_ERROR, "driver.cpp", 5, kError);
    log.Write("no character at depth 3");
    log.EndLine();
  }
  log.Close();
  const std::string file = ReadFile(path_);
  EXPECT_EQ(Count(file, "no character at depth 3  [MSG_ERROR]"), Log::kRepeatsPerWindow);
  EXPECT_NE(file.find("driver.cpp(5)> ... and 84 more like \"tick\"  [MSG_COMMENT]\n"), std::string::npos) << file;
  EXPECT_NE(file.find("driver.cpp(5)> ... and 4 more like \"no character at depth 3\"  [MSG_ERROR]\n"),
            std::string::npos)
      << file;
}

// Past its ceiling nothing more is written, not even what places still owe.
TEST_F(LogTest, TheSessionStopsAtItsCeilingWithOneLine) {
  const std::string text(3000, 'z');
  {
    Log log;
    log.Open(path_.c_str(), false);
    for (uint32_t i = 0; i <= Log::kRepeatsPerWindow; ++i) Line(log, MSG_ERROR, "owing.cpp", 1, "owed");
    // Many places, so that no place's own bound holds the lines back.
    for (int place = 0; place * 3000 < static_cast<int>(2 * Log::kSessionCeiling); ++place) {
      if (log.BeginLine(MSG_INIT, "filler.cpp", place)) log.Write(text.c_str());
      log.EndLine();
    }
    log.BeginLine(MSG_FATAL, "late.cpp", 1);
    log.Write("after the ceiling");
    log.EndLine();
  }
  const std::string file = ReadFile(path_);
  EXPECT_LE(file.size(), Log::kSessionCeiling);
  EXPECT_GT(file.size(), Log::kSessionCeiling - Log::kLineTextBytes - 4096);
  const size_t lastLine = file.rfind('\n', file.size() - 2) + 1;
  EXPECT_NE(file.find("The log stops here", lastLine), std::string::npos) << file.substr(lastLine);
  EXPECT_EQ(file.find("after the ceiling"), std::string::npos);
  EXPECT_EQ(file.find("more like"), std::string::npos);
}

// A log whose name holds a link, or anything but a plain file of its own,
// is written into a fresh file in its place: what the link led to stays.
TEST_F(LogTest, ALinkAtTheLogsNameIsReplacedAndNeverWrittenThrough) {
  const std::string elsewhere = path_ + ".elsewhere";
  int reader = -1;  // of the pipe that has one
  const struct {
    const char* what;
    std::function<int()> make;
  } cases[] = {
      {"symbolic link", [&] { return symlink(elsewhere.c_str(), path_.c_str()); }},
      {"second name", [&] { return link(elsewhere.c_str(), path_.c_str()); }},
      {"pipe", [&] { return mkfifo(path_.c_str(), 0600); }},
      {"pipe with a reader",
       [&] {
         if (mkfifo(path_.c_str(), 0600) != 0) return -1;
         reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
         return reader >= 0 ? 0 : -1;
       }},
  };
  for (const auto& c : cases) {
    {
      FILE* other = std::fopen(elsewhere.c_str(), "w");
      ASSERT_NE(other, nullptr);
      std::fputs("someone else's file\n", other);
      std::fclose(other);
    }
    std::remove(path_.c_str());
    ASSERT_EQ(c.make(), 0) << c.what;
    {
      Log log;
      log.Open(path_.c_str(), false);
      log.BeginLine(MSG_INIT, "l.cpp", 1);
      log.Write("our line");
      log.EndLine();
    }
    EXPECT_EQ(ReadFile(elsewhere), "someone else's file\n") << c.what;
    struct stat info {};
    ASSERT_EQ(lstat(path_.c_str(), &info), 0) << c.what;
    const bool plain = S_ISREG(info.st_mode) && info.st_nlink == 1;
    EXPECT_TRUE(plain) << c.what;
    if (plain) {
      EXPECT_EQ(ReadFile(path_), "l.cpp(1)> our line  [MSG_INIT]\n") << c.what;
    }
    std::remove(elsewhere.c_str());
    if (reader >= 0) {
      char got = 0;
      EXPECT_LE(read(reader, &got, 1), 0) << c.what << ": the pipe's reader was written to";
      close(reader);
      reader = -1;
    }
  }
}

// What stands at the log's name and keeps a fresh log from it is replaced
// where the folder is the player's, as a link is: a read-only file of the
// player's own, an empty folder. A folder holding files is the player's to
// keep: the session then keeps no log file, says so once on standard error,
// and the other outputs go on.
TEST_F(LogTest, WhatKeepsAFreshLogFromItsNameIsReplacedOrSaidOnce) {
  const std::string kept = path_ + "/a file of the player's";
  const struct {
    const char* what;
    std::function<void()> make;
    bool replaced;
  } cases[] = {
      {"empty folder", [&] { ASSERT_EQ(mkdir(path_.c_str(), 0700), 0); }, true},
      {"folder of files",
       [&] {
         ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);
         std::FILE* file = std::fopen(kept.c_str(), "w");
         ASSERT_NE(file, nullptr);
         std::fclose(file);
       },
       false},
  };
  for (const auto& c : cases) {
    c.make();
    g_hooked.clear();
    ::testing::internal::CaptureStderr();
    {
      Log log;
      log.SetHook(Hook);
      log.Open(path_.c_str(), false);
      for (int i = 0; i < 2; ++i) Line(log, MSG_INIT, "o.cpp", 1, "line " + std::to_string(i));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_hooked.size(), 2u) << c.what;
    struct stat info {};
    ASSERT_EQ(lstat(path_.c_str(), &info), 0) << c.what;
    if (c.replaced) {
      EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what;
      EXPECT_EQ(ReadFile(path_), "o.cpp(1)> line 0  [MSG_INIT]\no.cpp(1)> line 1  [MSG_INIT]\n") << c.what;
      EXPECT_EQ(said, "") << c.what;
    } else {
      EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.what;
      EXPECT_EQ(said, "The log file " + path_ + " cannot be opened (Is a directory): this session keeps no log file\n")
          << c.what;
      EXPECT_EQ(std::remove(kept.c_str()), 0) << c.what;
    }
    std::remove(path_.c_str());
  }
}

// Exits with 0 when, as a player who is not the superuser (for whom no file
// is read-only), a fresh log replaces a read-only log file of the player's
// own in the player's folder.
void OpenOverAReadOnlyFile(const std::string& folder) {
  if (geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    if (chown(folder.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) std::exit(1);
  }
  const std::string path = folder + "/vantor.log";
  std::FILE* old = std::fopen(path.c_str(), "w");
  if (!old) std::exit(2);
  std::fputs("an old session\n", old);
  std::fclose(old);
  if (chmod(path.c_str(), 0444) != 0 || access(path.c_str(), W_OK) == 0) std::exit(3);
  {
    Log log;
    log.Open(path.c_str(), false);
    Line(log, MSG_INIT, "o.cpp", 1, "a fresh line");
  }
  std::exit(ReadFile(path) == "o.cpp(1)> a fresh line  [MSG_INIT]\n" ? 0 : 4);
}

TEST_F(LogTest, AReadOnlyLogFileOfThePlayersOwnIsReplaced) {
  char folder[] = "/tmp/vantor-log-test-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenOverAReadOnlyFile(folder), ::testing::ExitedWithCode(0), "");
  const std::string remove = std::string("rm -rf '") + folder + "'";
  EXPECT_EQ(std::system(remove.c_str()), 0);
}

// Exits with 0 when, with the signals a write can raise taken as the game
// takes them, lines whose terminal is a pipe whose reader has gone are
// still written to the file and the program goes on.
void WriteToATerminalGone(const std::string& path) {
  platform::FailWritesInsteadOfSignals();
  int ends[2];
  if (pipe(ends) != 0) std::exit(1);
  close(ends[0]);
  std::FILE* terminal = fdopen(ends[1], "w");
  if (!terminal) std::exit(2);
  {
    Log log;
    log.SetTerminal(terminal);
    log.Open(path.c_str(), false);
    for (int i = 0; i < 3; ++i) Line(log, MSG_ERROR, "t.cpp", 1, "line " + std::to_string(i));
  }
  std::exit(Count(ReadFile(path), "  [MSG_ERROR]\n") == 3 ? 0 : 3);
}

TEST_F(LogTest, ATerminalWhoseReaderHasGoneEndsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WriteToATerminalGone(path_), ::testing::ExitedWithCode(0), "");
}
}  // namespace

namespace {
TEST(LogSharingTest, ASecondWriterOfTheSameFileKeepsItsLines) {
  const std::string path = ::testing::TempDir() + "shared_log_test.log";
  Log first;
  first.Open(path.c_str(), false);
  first.BeginLine(MSG_INIT, "a.cpp", 1);
  first.Write("first copy starting with a long line that the second copy will not reach");
  first.EndLine();
  {
    Log second;
    second.Open(path.c_str(), false);  // starts the file afresh, as a refused copy does
    second.BeginLine(MSG_FATAL, "b.cpp", 2);
    second.Write("second");
    second.EndLine();
  }
  first.BeginLine(MSG_INIT, "a.cpp", 3);
  first.Write("first again");
  first.EndLine();
  first.Close();
  EXPECT_EQ(ReadFile(path), "b.cpp(2)> second  [MSG_FATAL]\na.cpp(3)> first again  [MSG_INIT]\n");
  std::remove(path.c_str());
}
}  // namespace

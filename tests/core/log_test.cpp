#include "core/log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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
  };
  {
    Log log;
    log.Open(path_.c_str(), false);
    for (const auto& c : cases) {
      log.BeginLine(MSG_COMMENT, "p.cpp", 1);
      for (const char* piece : c.pieces) log.Write(piece);
      log.EndLine();
    }
  }
  std::string expected;
  for (const auto& c : cases) expected += std::string("p.cpp(1)> ") + c.written + "  [MSG_COMMENT]\n";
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

// One place of the code is heard a few times a minute, however often it
// writes; the rest is counted, and the count written once the minute is over.
TEST_F(LogTest, APlaceIsHeardAFewTimesAMinuteAndCountsTheRest) {
  uint32_t now = 1000;
  platform::testing::SetMilliseconds(now);
  Log log;
  log.Open(path_.c_str(), false);
  auto line = [&log](int sourceLine, const std::string& text) {
    if (log.BeginLine(MSG_ERROR, "movie.cpp", sourceLine)) log.WriteString(text);
    log.EndLine();
  };
  for (int i = 0; i < 100000; ++i) line(7, "Unable to load Video clip" + std::to_string(i) + ".avi");
  line(8, "another place");  // heard: its own count
  const std::string during = ReadFile(path_);
  EXPECT_NE(during.find("clip15.avi"), std::string::npos);
  EXPECT_EQ(during.find("clip16.avi"), std::string::npos);
  EXPECT_NE(during.find("another place"), std::string::npos);
  EXPECT_LT(during.size(), 4000u);

  now += Log::kPlaceWindowMs - 1;
  platform::testing::SetMilliseconds(now);
  line(8, "still in the minute");
  EXPECT_EQ(ReadFile(path_).find("more like this"), std::string::npos);

  now += 1;  // the window is over: the count comes before the next line, whatever its place
  platform::testing::SetMilliseconds(now);
  line(8, "a minute later");
  line(7, "heard again");
  const std::string after = ReadFile(path_).substr(during.size());
  EXPECT_EQ(after,
            "movie.cpp(8)> still in the minute  [MSG_ERROR]\n"
            "movie.cpp(7)> ... and 99984 more like this  [MSG_ERROR]\n"
            "movie.cpp(8)> a minute later  [MSG_ERROR]\n"
            "movie.cpp(7)> heard again  [MSG_ERROR]\n");

  // What is owed when the log closes is written then.
  for (int i = 0; i < 20; ++i) line(7, "again");
  log.Close();
  const std::string closing = ReadFile(path_);
  const std::string owed = "movie.cpp(7)> ... and 5 more like this  [MSG_ERROR]\n";
  ASSERT_GE(closing.size(), owed.size());
  EXPECT_EQ(closing.substr(closing.size() - owed.size()), owed);
  platform::testing::UseRealClock();
}

// The movie player writes through one source position for all its places.
TEST_F(LogTest, PlacesBehindOneSourcePositionAreBoundedApart) {
  static const char kTrace[] = "%s\n";
  static const char kError[] = "no character at depth %d";
  Log log;
  log.Open(path_.c_str(), false);
  for (int i = 0; i < 100; ++i) {
    log.BeginLine(MSG_COMMENT, "driver.cpp", 5, kTrace);
    log.Write("tick");
    log.EndLine();
  }
  log.BeginLine(MSG_ERROR, "driver.cpp", 5, kError);
  log.Write("the error");
  log.EndLine();
  EXPECT_NE(ReadFile(path_).find("the error"), std::string::npos);
}

TEST_F(LogTest, TheSessionStopsAtItsCeilingWithOneLine) {
  const std::string text(3000, 'z');
  {
    Log log;
    log.Open(path_.c_str(), false);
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
}

// A log whose name holds a link, or anything but a plain file of its own,
// is written into a fresh file in its place: what the link led to stays.
TEST_F(LogTest, ALinkAtTheLogsNameIsReplacedAndNeverWrittenThrough) {
  const std::string elsewhere = path_ + ".elsewhere";
  const struct {
    const char* what;
    std::function<int()> make;
  } cases[] = {
      {"symbolic link", [&] { return symlink(elsewhere.c_str(), path_.c_str()); }},
      {"second name", [&] { return link(elsewhere.c_str(), path_.c_str()); }},
      {"pipe", [&] { return mkfifo(path_.c_str(), 0600); }},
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
    EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_nlink == 1) << c.what;
    EXPECT_EQ(ReadFile(path_), "l.cpp(1)> our line  [MSG_INIT]\n") << c.what;
    std::remove(elsewhere.c_str());
  }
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

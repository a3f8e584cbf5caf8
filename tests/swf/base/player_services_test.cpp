/*
 * Checks the player's base services one at a time: the random generator's first outputs, UTF-8
 * decoding and encoding, the file object's reads, seeks and closes, the log's length cut, and the
 * timer's expiry. The timer tests run against a performance counter that the tests set.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fifo_watch.h"
#include "platform/window/win32_testing.h"
#include "swf/base/file_object.h"
#include "swf/base/random_generator.h"
#include "swf/base/timer.h"
#include "swf/base/utf8.h"
#include "swf/player_log_capture.h"
#include "temp_folder.h"

namespace {

// A freshly built generator must give this fixed sequence, so a change to its seeding or its step
// shows here.
TEST(PlayerRandom, FirstResultsOfANewGenerator) {
  swf::random_generator generator;
  EXPECT_EQ(generator.next(), 3168642946u);
  EXPECT_EQ(generator.next(), 3180673740u);
  EXPECT_EQ(generator.next(), 3939981913u);
}

TEST(PlayerUtf8, Decodes) {
  struct Case {
    const char* bytes;
    uint32_t code_point;
    int moved;
  };
  // Each row gives the bytes, the code point expected and how far the pointer moves. Rejected
  // inputs give 0xFFFD after moving past the bytes taken. The empty string gives 0 without moving.
  const Case cases[] = {
      {"\xC3\xA9", 0xE9, 2},  {"\xC0\x80", 0xFFFD, 2},         {"\xE2\x82", 0, 2},
      {"\x80", 0xFFFD, 1},    {"A", 'A', 1},                    {"", 0, 0},
      {"\xC3" "A", 0xFFFD, 1}, {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4}, {"\xED\xA0\x80", 0xFFFD, 3},
      {"\xEF\xBF\xBF", 0xFFFD, 3}, {"\xFE", 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    const char* p = c.bytes;
    EXPECT_EQ(swf::utf8_decode_next(&p), c.code_point) << c.bytes;
    EXPECT_EQ(p - c.bytes, c.moved) << c.bytes;
  }
}

TEST(PlayerUtf8, Encodes) {
  struct Case {
    uint32_t code_point;
    std::string bytes;
  };
  const Case cases[] = {{0x41, "A"},
                        {0xE9, "\xC3\xA9"},
                        {0x20AC, "\xE2\x82\xAC"},
                        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
                        {0x3FFFFFF, "\xFB\xBF\xBF\xBF\xBF"},
                        {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
                        {0x80000000u, ""}};
  for (const Case& c : cases) {
    char buffer[8] = {};
    // Writing starts at index 1, and index ends one past the last byte written. The top value in
    // the table writes nothing.
    int index = 1;
    swf::utf8_encode(buffer, &index, c.code_point);
    EXPECT_EQ(std::string(buffer + 1, static_cast<size_t>(index - 1)), c.bytes) << c.code_point;
  }
}

TEST(PlayerFile, ReadsSeeksAndClosesAFile) {
  TempFolder folder;
  const std::string path = (folder.Path() / "data.bin").string();
  FILE* out = std::fopen(path.c_str(), "wb");
  // Seven bytes: four binary ones, then xyz.
  std::fputs("\x01\x02\x03\x04xyz", out);
  std::fclose(out);

  swf::file_object* file = swf::file_object::open(path.c_str());
  ASSERT_FALSE(file->error());
  char head[2];
  EXPECT_EQ(file->read(head, 2), 2);
  EXPECT_EQ(head[1], 2);
  EXPECT_EQ(file->tell(), 2);
  // seek returns 0 on success. A read of 8 from offset 4 then gets only the three bytes left.
  EXPECT_EQ(file->seek(4), 0);
  char text[8] = {};
  EXPECT_EQ(file->read(text, 8), 3);
  EXPECT_STREQ(text, "xyz");
  EXPECT_TRUE(file->at_end());
  EXPECT_EQ(file->seek(0), 0);
  EXPECT_FALSE(file->at_end()) << "seeking clears the end state";
  // After close, read gives 0 and a second close still returns 0. The object must still be
  // deleted.
  EXPECT_EQ(file->close(), 0);
  EXPECT_EQ(file->read(text, 1), 0);
  EXPECT_EQ(file->close(), 0);
  delete file;
}

// A missing file, or a FIFO at the name (never waited at), opens as a file
// whose error is set and that does nothing.
TEST(PlayerFile, AFileThatCannotBeReadHasItsErrorSetAndDoesNothing) {
  TempFolder folder;
  const std::string fifoPath = (folder.Path() / "movie.swf").string();
  FifoWatch fifo(fifoPath);
  ASSERT_TRUE(fifo.Made());
  // Both paths must still give an object rather than null, because its methods are called before
  // its error is known.
  for (const std::string& path : {std::string("/nonexistent/folder/movie.swf"), fifoPath}) {
    SCOPED_TRACE(path);
    swf::file_object* file = swf::file_object::open(path.c_str());
    EXPECT_TRUE(file->error());
    char byte;
    EXPECT_EQ(file->read(&byte, 1), 0);
    EXPECT_EQ(file->close(), 0);
    delete file;
  }
  // Opening a FIFO for reading would wait for a writer. This check shows that no reader ever
  // waited on it.
  EXPECT_FALSE(fifo.ReaderWaited());
}

TEST(PlayerLog, PassesTextsCutTo499Bytes) {
  // No capture is installed yet, so this message has no handler and is dropped. Only the two below
  // are counted.
  swf::log_message("dropped without a handler\n");
  PlayerLogCapture log;
  swf::log_message("%s %d\n", "frame", 3);
  swf::log_error("%s", std::string(600, 'x').c_str());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_FALSE(log.Lines()[0].error);
  EXPECT_EQ(log.Lines()[0].text, "frame 3\n");
  EXPECT_TRUE(log.Lines()[1].error);
  EXPECT_EQ(log.Lines()[1].text, std::string(499, 'x'));
}

class PlayerTimer : public ::testing::Test {
 protected:
  // Each test replaces the counter, so the destructor puts the real one back for the tests that
  // follow.
  ~PlayerTimer() override { platform::testing::UseRealPerformanceCounter(); }
  static void SetSeconds(double seconds) {
    // Seconds are set as counter ticks of one nanosecond each, so 10 s is 10,000,000,000 ticks.
    platform::testing::SetPerformanceCounter(static_cast<int64_t>(seconds * 1e9));
  }
};

TEST_F(PlayerTimer, FiresAfterItsIntervalAndRestarts) {
  SetSeconds(10);
  // An interval of 0.5 s starting at 10 s has not expired at 10.5 but has at 10.75. start() then
  // restarts it from now.
  swf::Timer timer(0.5, 10);
  SetSeconds(10.5);
  EXPECT_FALSE(timer.expired());
  SetSeconds(10.75);
  EXPECT_TRUE(timer.expired());
  EXPECT_DOUBLE_EQ(timer.start(), 10.75);
  EXPECT_FALSE(timer.expired());

  // A start of 0 leaves the timer stopped, so it does not expire however late it gets.
  swf::Timer stopped(0.5, 0);
  SetSeconds(100);
  EXPECT_FALSE(stopped.expired());
}

TEST_F(PlayerTimer, AStartInTheFutureFiresAtOnceAndRestartsFromNow) {
  PlayerLogCapture log;
  SetSeconds(5);
  // A start at 8 s while now is 5 s expires at once, logs the warning and restarts from 5.
  swf::Timer timer(1, 8);
  EXPECT_TRUE(timer.expired());
  EXPECT_DOUBLE_EQ(timer.start(), 5);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text,
            "Timer::expired - now (5.000000) is before start (8.000000)!\n     Expiring right now.\n");
}

}  // namespace

#include "platform/text/one_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whatever a text holds, a reader that honours every Unicode line end (or
// one that reads bytes) finds it on one line: each character that could end
// a line, and each byte that is no UTF-8 character, is written out.
TEST(OneLineTest, WritesOutWhatCouldEndOrForgeALine) {
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"plain text, tab\tand all", "plain text, tab\tand all"},
      {"x\n[MSG_ERROR] forged", "x\\n[MSG_ERROR] forged"},
      {"a\rb\x1b[31m\x7f", "a\\rb\\x1b[31m\\x7f"},
      {std::string("nul\0in", 6), "nul\\x00in"},
      {"next\xC2\x85line", "next\\u0085line"},              // NEXT LINE
      {"c1 \xC2\x80 \xC2\x9F", "c1 \\u0080 \\u009f"},       // the C1 controls' first and last
      {"line\xE2\x80\xA8sep\xE2\x80\xA9par", "line\\u2028sep\\u2029par"},
      {"caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x90\x9E \xC2\xA0", "caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x90\x9E \xC2\xA0"},
      {"latin-1 \xE9t\xE9", "latin-1 \\xe9t\\xe9"},         // no UTF-8
      {"lone \x85 continuation", "lone \\x85 continuation"},
      {"cut \xE2\x80", "cut \\xe2\\x80"},                    // a character cut short
      {"overlong \xC0\x8A \xE0\x80\x8A", "overlong \\xc0\\x8a \\xe0\\x80\\x8a"},
      {"surrogate \xED\xA0\x80", "surrogate \\xed\\xa0\\x80"},
      {"beyond \xF4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
      {"\xE2\x80\xA8", "\\u2028"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::OneLine(c.text), c.written) << c.written;
    EXPECT_EQ(platform::IsOneLine(c.text), c.text == c.written) << c.written;
  }
}

TEST(OneLineTest, CutsAndLineEndsFallBetweenCharacters) {
  const std::string text = "ab\xE2\x80\xA6";  // a, b, an ellipsis of three bytes
  EXPECT_EQ(platform::WholeCharacters(text, 3), 2u);
  EXPECT_EQ(platform::WholeCharacters(text, 4), 2u);
  EXPECT_EQ(platform::WholeCharacters(text, 5), 5u);
  EXPECT_EQ(platform::WholeCharacters(text, 99), 5u);
  EXPECT_EQ(platform::TrailingBreak("a\r\n"), 2u);
  EXPECT_EQ(platform::TrailingBreak("a\n"), 1u);
  EXPECT_EQ(platform::TrailingBreak("a\r"), 1u);
  EXPECT_EQ(platform::TrailingBreak("\n\r"), 1u);
  EXPECT_EQ(platform::TrailingBreak("a"), 0u);
  EXPECT_EQ(platform::TrailingBreak(""), 0u);
}

}  // namespace

#include "core/warning_budget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_capture.h"

namespace {

// The text of each captured line, its prefix and tag left out.
std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (const std::string& line : LogCapture::Lines()) {
    const size_t start = line.find("> ") + 2;
    texts.push_back(line.substr(start, line.find("  [MSG_") - start));
  }
  return texts;
}

// Each use its own place of the code, so that the log's own bound of a
// place's lines does not mix the kinds.
#define WARN(kind, times)                                                                                 \
  for (int i = 1; i <= (times); ++i) LOG_BOUNDED(MSG_WARNING, (kind), std::string(kind) + " " + std::to_string(i))

// The texts Warn writes for lines `first` to `last` of the kind.
void Expect(std::vector<std::string>& texts, const char* kind, int first, int last) {
  for (int i = first; i <= last; ++i) texts.push_back(std::string(kind) + " " + std::to_string(i));
}

// Each kind writes its first lines; the end of the reading counts the rest,
// a kind at a time in the order they came. A reading within it counts its
// own, and without a reading only the log's own bound of a place holds.
TEST(WarningBudgetTest, AReadingWritesAFewLinesOfEachKindAndCountsTheRest) {
  constexpr int kLines = WarningBudget::kLinesPerKind;
  LogCapture log;
  {
    WarningBudget outer("outer.lua");
    WARN("cells", kLines - 1);
    WARN("names", kLines + 2);
    {
      WarningBudget inner("inner.lua");
      WARN("cells", kLines + 1);
    }
    WARN("cells", 2);
    LOG_BOUNDED(MSG_ERROR, "files", "files 1");
  }
  WARN("names", static_cast<int>(Log::kRepeatsPerWindow) - 1);
  std::vector<std::string> expected;
  Expect(expected, "cells", 1, kLines - 1);
  Expect(expected, "names", 1, kLines);
  Expect(expected, "cells", 1, kLines);
  expected.push_back("... and 1 more cells in inner.lua");
  expected.push_back("cells 1");
  expected.push_back("files 1");
  expected.push_back("... and 1 more cells in outer.lua");
  expected.push_back("... and 2 more names in outer.lua");
  Expect(expected, "names", 1, static_cast<int>(Log::kRepeatsPerWindow) - 1);
  EXPECT_EQ(Texts(), expected) << log.Text();
  EXPECT_EQ(log.At(MSG_ERROR).size(), 1u) << log.Text();
}

}  // namespace

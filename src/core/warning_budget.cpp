#include "core/warning_budget.h"

#include <utility>

namespace {
// Files are read on the main thread only; a reading inside a reading (a
// panel's sprite set, a board's particle file) has a budget of its own.
WarningBudget* g_innermost = nullptr;
}  // namespace

WarningBudget::WarningBudget(std::string fileName) : fileName_(std::move(fileName)), outer_(g_innermost) {
  g_innermost = this;
}

WarningBudget::~WarningBudget() {
  g_innermost = outer_;
  for (const Kind& kind : kinds_) {
    if (kind.lines <= kLinesPerKind) continue;
    LOG_LINE(kind.level, "... and " + std::to_string(kind.lines - kLinesPerKind) + " more " + kind.name + " in " +
                             fileName_);
  }
}

bool WarningBudget::Take(LogLevel level, const char* kind) {
  if (!g_innermost) return true;
  std::vector<Kind>& kinds = g_innermost->kinds_;
  for (Kind& known : kinds) {
    if (known.name == kind) return ++known.lines <= kLinesPerKind;
  }
  kinds.push_back(Kind{kind, level, 1});
  return true;
}

void WarningBudget::NoteLeftOut(const std::string& what) {
  if (g_innermost && g_innermost->leftOut_.empty() && !what.empty()) g_innermost->leftOut_ = what;
}

// What the reading of one file may log of each kind of fault it meets in its
// entries: a few lines, then, once the reading ends, one line counting the
// rest. A file of a hundred thousand faulty entries then logs a handful of
// lines at every load instead of megabytes. It also keeps what the reading
// left out of its file (entries past a cap, entries refused and dropped, a
// file that did not load), so that what was made of the file is never saved
// over it (see script::FilesReadInPart).
//
// A reader keeps a budget alive while it reads; the bounded lines written
// meanwhile (LOG_BOUNDED, from the reader or from the code it calls) are
// the innermost live budget's. Without a budget every such line is written.
#pragma once
#include <string>
#include <vector>

#include "core/log.h"

class WarningBudget {
 public:
  // Enough for a panel that names a picture outside the data in each of its
  // dozen image keys to show every one.
  static constexpr int kLinesPerKind = 16;

  // `fileName` names the file in the line that counts what was left out.
  explicit WarningBudget(std::string fileName);
  // Writes "... and <n> more <kind> in <file>" for each kind past its lines,
  // at the kind's level, in the order the kinds came; the budget around it
  // takes the lines again.
  ~WarningBudget();
  WarningBudget(const WarningBudget&) = delete;
  WarningBudget& operator=(const WarningBudget&) = delete;

  // Counts a line of the kind (a plural noun phrase, "file names outside the
  // data") in the innermost budget: true while it still writes lines of it,
  // always true without a budget.
  static bool Take(LogLevel level, const char* kind);
  // Notes in the innermost budget that its reading left part of the file out,
  // in a few words ("976 decorations past the 1024 a board shows"); nothing
  // without a budget, or for empty words.
  static void NoteLeftOut(const std::string& what);
  // The first thing the reading left out, in the words noted; empty while
  // it left nothing out.
  const std::string& LeftOut() const { return leftOut_; }

 private:
  struct Kind {
    std::string name;
    LogLevel level;
    int lines;
  };

  std::string fileName_;
  std::vector<Kind> kinds_;
  std::string leftOut_;
  WarningBudget* outer_;
};

// A log line that a live WarningBudget bounds; its text is built only when
// it is written.
#define LOG_BOUNDED(level, kind, text)                                   \
  do {                                                                   \
    if (WarningBudget::Take((level), (kind))) LOG_LINE((level), (text)); \
  } while (0)

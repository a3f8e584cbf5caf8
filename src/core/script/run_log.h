// What one data file's run writes to the log, bounded so that a file printing
// in a loop, or raising an error of megabytes, cannot fill the disk: every
// line keeps a readable length and stays one line, and past a modest number
// of lines one more line says that the rest of the run's lines are left out.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace script {

class RunLog {
 public:
  static constexpr size_t kLineBytes = 1000;
  static constexpr int kLines = 100;

  // True once the run's lines are spent: later lines are dropped unwritten.
  bool Spent() const { return written_ > kLines; }
  // One MSG_SCRIPT line of the run, cut to a readable length.
  void Write(std::string_view text);

 private:
  int written_ = 0;
};

// A data file's text as it goes into one log line: platform::OneLine of the
// text when it is at most RunLog::kLineBytes long, else of its first bytes
// (not splitting a UTF-8 character) followed by how many were cut.
std::string Readable(std::string_view text);

}  // namespace script

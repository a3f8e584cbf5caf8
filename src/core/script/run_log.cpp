/*
 * Counts the lines one data file's run writes, logging each as Readable makes it, and shortens
 * oversized text to whole UTF-8 characters plus a count of bytes cut.
 */
#include "core/script/run_log.h"

#include "core/log.h"
#include "platform/text/one_line.h"

namespace script {

void RunLog::Write(std::string_view text) {
  if (Spent()) return;
  // The count rises before the check, so the 101st line logs the notice instead. written_ is then
  // past kLines, and Spent drops everything after it.
  if (++written_ > kLines) {
    LOG_LINE(MSG_SCRIPT, "The data file wrote more than " + std::to_string(kLines) +
                             " lines: the rest of its lines are left out");
    return;
  }
  LOG_LINE(MSG_SCRIPT, Readable(text));
}

std::string Readable(std::string_view text) {
  if (text.size() <= RunLog::kLineBytes) return platform::OneLine(text);
  // For example, 1500 bytes of ASCII keep 1000 and end with "[... 500 more bytes cut]".
  const size_t kept = platform::WholeCharacters(text, RunLog::kLineBytes);
  return platform::OneLine(text.substr(0, kept)) + " [... " + std::to_string(text.size() - kept) + " more bytes cut]";
}

}  // namespace script

#include "core/script/run_log.h"

#include <algorithm>

#include "core/log.h"
#include "core/text/control_chars.h"

namespace script {

void RunLog::Write(std::string_view text) {
  if (Spent()) return;
  if (++written_ > kLines) {
    LOG_LINE(MSG_SCRIPT, "The data file wrote more than " + std::to_string(kLines) +
                             " lines: the rest of its lines are left out");
    return;
  }
  LOG_LINE(MSG_SCRIPT, Readable(text));
}

bool IsOneLine(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return ::text::IsControl(static_cast<unsigned char>(c)); });
}

std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  char written[4];
  for (const char c : text) line.append(written, ::text::WriteOutControl(static_cast<unsigned char>(c), written));
  return line;
}

std::string Readable(std::string_view text) {
  if (text.size() <= RunLog::kLineBytes) return OneLine(text);
  size_t kept = RunLog::kLineBytes;
  // Not inside a UTF-8 character, whose continuation bytes (10xxxxxx) are
  // at most three.
  for (int back = 0; back < 3 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80; ++back) --kept;
  return OneLine(text.substr(0, kept)) + " [... " + std::to_string(text.size() - kept) + " more bytes cut]";
}

}  // namespace script

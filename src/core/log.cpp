#include "core/log.h"

#include <algorithm>
#include <cstring>

#include "core/text/control_chars.h"
#include "platform/files/appending_file.h"
#include "platform/timer/winmm.h"
#include "platform/window/win32.h"

namespace {
const char* const kTags[Log::kLevelCount] = {
    "  [MSG_FATAL]\n", "  [MSG_ERROR]\n",   "  [MSG_WARNING]\n", "  [MSG_INIT]\n",
    "  [MSG_LOAD]\n",  "  [MSG_COMMENT]\n", "  [MSG_SCRIPT]\n",
};
const char* const kUnknownTag = "  [MSG_UNKNOWN]\n";
const char* const kBareEnd = " \n";
const uint32_t kAllOutputs = Log::kToFile | Log::kToHook | Log::kToDebugger;

// Room kept below the ceiling for any one line and the line that says the log stops.
constexpr uint64_t kLineRoom = Log::kLineTextBytes + 2048;

// True when the clock has reached `due`; the millisecond clock wraps.
bool Reached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

// The line break the text ends with, or null.
const char* TrailingBreak(const char* text, size_t length) {
  if (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n') return "\r\n";
  if (length >= 1 && text[length - 1] == '\n') return "\n";
  if (length >= 1 && text[length - 1] == '\r') return "\r";
  return nullptr;
}
}  // namespace

Log::Log() {
  for (uint32_t level = 0; level < kLevelCount; ++level)
    routing_[level] = level <= MSG_WARNING ? kAllOutputs | kToTerminal : kAllOutputs;
}

Log::~Log() { Close(); }

void Log::Close() {
  SettlePlaces(timeGetTime(), true);
  if (!file_) return;
  Flush();
  std::fputs("--------------------------- SESSION OVER -------------------------", stdout);
  std::fflush(stdout);
  std::fclose(file_);
  file_ = nullptr;
}

void Log::Open(const char* path, bool append) {
  if (file_) {
    BeginLine(MSG_WARNING, __FILE__, __LINE__);
    Write("Log already open.. why are you trying to open again?");
    EndLine();
    return;
  }
  // A fresh log starts empty, but every line is appended at the file's end:
  // a second copy of the game that opens the same log (and is refused) then
  // cannot have its lines overwritten by the first copy's later ones.
  file_ = platform::OpenAppendingFile(path, !append);
  std::fputs("--------------------------- SESSION STARTING -------------------------\n", stdout);
  std::printf(" Date : %s, Time : %s\n", __DATE__, __TIME__);
  std::fflush(stdout);
}

bool Log::BeginLine(uint32_t level, const char* sourceFile, int sourceLine) {
  return BeginLine(level, sourceFile, sourceLine, sourceFile);
}

bool Log::BeginLine(uint32_t level, const char* sourceFile, int sourceLine, const void* place) {
  currentLevel_ = level;
  pendingBreak_ = nullptr;
  lineText_ = 0;
  lineCut_ = 0;
  muted_ = !Hear(level, sourceFile, sourceLine, place);
  if (!muted_) StopIfFull();
  muted_ = muted_ || stopped_;
  if (!muted_) WritePrefix(level, sourceFile, sourceLine);
  return !muted_;
}

bool Log::Hear(uint32_t level, const char* sourceFile, int sourceLine, const void* place) {
  const uint32_t now = timeGetTime();
  if (placesOwing_ > 0 && Reached(now, nextDue_)) SettlePlaces(now, false);
  auto [at, added] = places_.try_emplace(PlaceKey{place, sourceLine}, Place{sourceFile, sourceLine, level, now, 0});
  Place& heard = at->second;
  if (!added && Reached(now, heard.windowStart + kPlaceWindowMs)) {
    heard.windowStart = now;
    heard.lines = 0;
  }
  if (++heard.lines <= kLinesPerPlace) return true;
  if (heard.lines == kLinesPerPlace + 1) {
    heard.level = level;
    const uint32_t due = heard.windowStart + kPlaceWindowMs;
    if (placesOwing_++ == 0 || !Reached(due, nextDue_)) nextDue_ = due;
  }
  return false;
}

void Log::SettlePlaces(uint32_t now, bool all) {
  if (placesOwing_ == 0) return;
  placesOwing_ = 0;
  for (auto& [key, place] : places_) {
    if (place.lines <= kLinesPerPlace) continue;
    const uint32_t due = place.windowStart + kPlaceWindowMs;
    if (!all && !Reached(now, due)) {
      if (placesOwing_++ == 0 || !Reached(due, nextDue_)) nextDue_ = due;
      continue;
    }
    const uint32_t more = place.lines - kLinesPerPlace;
    place.windowStart = now;
    place.lines = 0;
    WriteOwnLine(place.level, place.sourceFile, place.sourceLine,
                 "... and " + std::to_string(more) + " more like this");
  }
}

void Log::StopIfFull() {
  if (stopped_ || letOut_ + used_ + kLineRoom <= kSessionCeiling) return;
  WriteOwnLine(MSG_WARNING, __FILE__, __LINE__,
               "The log stops here: this session has written " + std::to_string(letOut_ + used_) +
                   " bytes of it, near its ceiling of " + std::to_string(kSessionCeiling) + " bytes");
  stopped_ = true;
}

void Log::WriteOwnLine(uint32_t level, const char* sourceFile, int sourceLine, const std::string& text) {
  if (stopped_) return;
  const uint32_t openLevel = currentLevel_;
  currentLevel_ = level;
  WritePrefix(level, sourceFile, sourceLine);
  Append(text.data(), text.size());
  EndLine();
  currentLevel_ = openLevel;
}

void Log::WritePrefix(uint32_t level, const char* sourceFile, int sourceLine) {
  if (!prefix || level == MSG_SCRIPT) return;
  char head[512];
  const int length = std::snprintf(head, sizeof head, "%s(%i)> ", sourceFile, sourceLine);
  if (length > 0) Append(head, std::min(static_cast<size_t>(length), sizeof head - 1));
}

void Log::Write(const char* text) {
  if (muted_ || stopped_) return;
  if (pendingBreak_) {
    // More text follows the break: it was inside the line after all.
    const char* inside = pendingBreak_;
    pendingBreak_ = nullptr;
    AppendText(inside, std::strlen(inside));
  }
  size_t length = std::strlen(text);
  if (used_ > 0 && used_ + length >= kBufferSize) Flush();
  pendingBreak_ = TrailingBreak(text, length);
  if (pendingBreak_) length -= std::strlen(pendingBreak_);
  AppendText(text, length);
}

void Log::AppendText(const char* text, size_t length) {
  size_t done = 0;
  while (done < length) {
    if (lineText_ >= kLineTextBytes) {
      lineCut_ += length - done;
      return;
    }
    const size_t room = kLineTextBytes - lineText_;
    // A run of plain characters goes in one copy.
    size_t run = 0;
    while (done + run < length && run < room && !text::IsControl(static_cast<unsigned char>(text[done + run]))) ++run;
    if (run > 0) {
      Append(text + done, run);
      lineText_ += run;
      done += run;
      continue;
    }
    char written[4];
    const size_t size = text::WriteOutControl(static_cast<unsigned char>(text[done]), written);
    if (size > room) {
      lineText_ = kLineTextBytes;
      continue;
    }
    Append(written, size);
    lineText_ += size;
    ++done;
  }
}

void Log::Append(const char* bytes, size_t length) {
  while (length > 0) {
    if (used_ + 1 >= kBufferSize) Flush();
    const size_t piece = std::min(length, static_cast<size_t>(kBufferSize - 1 - used_));
    std::memcpy(buffer_ + used_, bytes, piece);
    used_ += static_cast<uint32_t>(piece);
    buffer_[used_] = '\0';
    bytes += piece;
    length -= piece;
  }
}

Log& Log::WriteString(const std::string& text) {
  Write(text.c_str());
  return *this;
}

Log& Log::WriteInt(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%i", value);
  Write(digits);
  return *this;
}

void Log::EndLine() {
  pendingBreak_ = nullptr;  // the line's own end stands for it
  if (!muted_ && !stopped_) {
    if (lineCut_ > 0) {
      const std::string cut = " [... " + std::to_string(lineCut_) + " more bytes cut]";
      Append(cut.data(), cut.size());
    }
    const char* end = !prefix ? kBareEnd : currentLevel_ < kLevelCount ? kTags[currentLevel_] : kUnknownTag;
    Append(end, std::strlen(end));
    if (flushEachLine) Flush();
  }
  muted_ = false;
  currentLevel_ = kNoLine;
}

uint32_t Log::RoutingOf(uint32_t level) const {
  // Text flushed outside a line (or at an unknown level) goes everywhere.
  return level < kLevelCount ? routing_[level] : kAllOutputs;
}

void Log::Emit(const char* text, size_t length) {
  letOut_ += length;
  uint32_t routing = RoutingOf(currentLevel_);
  if ((routing & kToFile) && file_) {
    std::fwrite(text, 1, length, file_);
    if (flushEachLine) std::fflush(file_);
  }
  if ((routing & kToTerminal) && terminal_) {
    std::fwrite(text, 1, length, terminal_);
    std::fflush(terminal_);
  }
  if ((routing & kToHook) && hook_) hook_(text);
  if (routing & kToDebugger) OutputDebugStringA(text);
}

void Log::Flush() {
  if (used_ > 0) Emit(buffer_, used_);
  std::memset(buffer_, 0, kBufferSize);
  used_ = 0;
}

void Log::ResetBounds() {
  places_.clear();
  placesOwing_ = 0;
  letOut_ = 0;
  stopped_ = false;
}

Log& GetLog() {
  static Log log;
  return log;
}

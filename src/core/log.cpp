/*
 * Implements the bounded log. A line is gathered between BeginLine and EndLine, then Hear decides
 * from its place and its text key whether it is written or only counted. Written lines pass
 * through Append into a fixed buffer, and Flush hands that buffer to Emit for the file, the
 * terminal, the hook and the debugger. Places are keyed by caller pointer, line and script chunk,
 * and each keeps window counts and the texts it has heard. Owed counts are settled when their
 * window passes, when the place is reached again, or at Close. The session ceiling is checked
 * before each written line, and once it is crossed, stopped_ drops everything after.
 */
#include "core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/appending_file.h"
#include "platform/text/one_line.h"
#include "platform/timer/winmm.h"
#include "platform/window/win32.h"

namespace {
// Indexed by level in LogLevel order, so the entries must match kLevelCount one for one.
const char* const kTags[Log::kLevelCount] = {
    "  [MSG_FATAL]\n", "  [MSG_ERROR]\n",   "  [MSG_WARNING]\n", "  [MSG_INIT]\n",
    "  [MSG_LOAD]\n",  "  [MSG_COMMENT]\n", "  [MSG_SCRIPT]\n",
};
const char* const kUnknownTag = "  [MSG_UNKNOWN]\n";
const char* const kBareEnd = " \n";
// Every output except the terminal, which the constructor adds only for MSG_WARNING and worse.
const uint32_t kAllOutputs = Log::kToFile | Log::kToHook | Log::kToDebugger;

// Room kept below the ceiling for any one line and the line that says the log stops.
constexpr uint64_t kLineRoom = Log::kLineTextBytes + 2048;

// True when the clock has reached `due`; the millisecond clock wraps.
bool Reached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

// What the text says, as a key (FNV-1a) of its bytes; unless it is taken
// word for word, a run of digits is one number whatever its value.
uint64_t TextKey(std::string_view text, bool wordForWord) {
  // With digits folded, "file 12.png" and "file 7.png" give one key: the first digit of a run
  // hashes as '#', the digits after it are skipped, and any non-digit ends the run.
  uint64_t key = 14695981039346656037ull;
  bool inNumber = false;
  for (const char c : text) {
    const bool digit = !wordForWord && c >= '0' && c <= '9';
    if (digit && inNumber) continue;
    inNumber = digit;
    key = (key ^ static_cast<unsigned char>(digit ? '#' : c)) * 1099511628211ull;
  }
  return key;
}

// The text's first words as a count line names them: at most
// Log::kFirstWordsBytes of it, cut after a word where it is longer.
std::string FirstWords(std::string_view text) {
  // A text that fits is only made one line. A longer text is cut at the last space within the
  // first 60 bytes when that space lies at byte 30 or later, otherwise where
  // platform::WholeCharacters cuts within 60 bytes, and "..." is added.
  if (text.size() <= Log::kFirstWordsBytes) return platform::OneLine(text);
  const size_t space = text.rfind(' ', Log::kFirstWordsBytes);
  const size_t kept = space != std::string_view::npos && space >= Log::kFirstWordsBytes / 2
                          ? space
                          : platform::WholeCharacters(text, Log::kFirstWordsBytes);
  return platform::OneLine(text.substr(0, kept)) + "...";
}
}  // namespace

Log::Log() {
  // Lower numbers are worse, so MSG_FATAL, MSG_ERROR and MSG_WARNING also reach the terminal,
  // while every level reaches the file, hook and debugger.
  for (uint32_t level = 0; level < kLevelCount; ++level)
    routing_[level] = level <= MSG_WARNING ? kAllOutputs | kToTerminal : kAllOutputs;
  // Reserving the full line up front lets a growing line avoid reallocations, and clear keeps that
  // capacity for later lines.
  line_.reserve(kLineTextBytes);
}

Log::~Log() { Close(); }

void Log::Close() {
  // Owed counts are written before the final flush, so they reach the file before it closes; the
  // session-over banner goes to standard output only when a file was open.
  SettlePlaces(timeGetTime(), true);
  Flush();
  if (!file_) return;
  std::fputs("--------------------------- SESSION OVER -------------------------", stdout);
  std::fflush(stdout);
  std::fclose(file_);
  file_ = nullptr;
}

void Log::Open(const char* path, bool append) {
  // A second Open writes a warning line and keeps the first file and its banner.
  if (AlreadyOpen()) return;
  OpenFile(path, append);
  SayStart();
}

bool Log::AlreadyOpen() {
  if (!file_) return false;
  BeginLine(MSG_WARNING, __FILE__, __LINE__);
  Write("Log already open.. why are you trying to open again?");
  EndLine();
  return true;
}

void Log::SayStart() {
  std::fputs("--------------------------- SESSION STARTING -------------------------\n", stdout);
  std::printf(" Date : %s, Time : %s\n", __DATE__, __TIME__);
  std::fflush(stdout);
}

void Log::OpenFile(const std::string& path, bool append) {
  // A fresh log starts empty, but every line is appended at the file's end:
  // another process writing the same file never has its lines overwritten.
  file_ = platform::OpenAppendingFile(path, !append);
  // The path is kept for the single message a failing write gives, and the reset flag lets a
  // reopened file report its first failed write again.
  filePath_ = path;
  fileFailed_ = false;
  if (file_) return;
  // Said once, where a player starting the game from a terminal sees it.
  const std::string why = "The log file " + path + " cannot be opened (" + std::strerror(errno) +
                          "): this session keeps no log file";
  std::fprintf(stderr, "%s\n", platform::OneLine(why).c_str());
  std::fflush(stderr);
}

bool Log::BeginLine(uint32_t level, const char* sourceFile, int sourceLine) {
  return BeginLine(level, sourceFile, sourceLine, sourceFile);
}

// Every per-line field is reset, so a line never inherits a script mark, error mark, chunk or cut
// count from the previous one. When false is returned, the pieces are still passed in but
// WriteBytes drops them.
bool Log::BeginLine(uint32_t level, const char* sourceFile, int sourceLine, const void* place) {
  lineLevel_ = level;
  lineSourceFile_ = sourceFile;
  lineSourceLine_ = sourceLine;
  linePlace_ = place;
  lineChunk_ = 0;
  lineChunkLine_ = 0;
  lineIsScripts_ = false;
  lineIsError_ = false;
  line_.clear();
  lineCut_ = 0;
  lineEnd_[0] = lineEnd_[1] = '\0';
  return !stopped_;
}

void Log::PlaceInScript(std::string_view chunk, int chunkLine) {
  lineIsScripts_ = true;
  // Never 0, which stands for no chunk.
  lineChunk_ = TextKey(chunk, true) | 1;
  lineChunkLine_ = chunkLine;
}

void Log::Write(const char* text) { WriteBytes(text, std::strlen(text)); }

void Log::WriteBytes(const char* text, size_t length) {
  if (stopped_) return;
  if (lineLevel_ == kNoLine) {
    // Text outside a line goes out as it is, in one line.
    AppendOneLine(std::string_view(text, length));
    return;
  }
  if (length == 0) return;
  // Bytes past kLineTextBytes are not stored, only counted in lineCut_, so that EndLine can say
  // how many were cut.
  const size_t kept = std::min(length, kLineTextBytes - line_.size());
  line_.append(text, kept);
  lineCut_ += length - kept;
  // lineEnd_ tracks the last two bytes ever written, cut ones included. A one-byte piece shifts
  // the previous last byte into the first slot, so "\r" and "\n" written separately still end the
  // line as a pair.
  if (length >= 2) {
    lineEnd_[0] = text[length - 2];
  } else {
    lineEnd_[0] = lineEnd_[1];
  }
  lineEnd_[1] = text[length - 1];
}

Log& Log::WriteString(const std::string& text) {
  WriteBytes(text.data(), text.size());
  return *this;
}

Log& Log::WriteInt(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%i", value);
  Write(digits);
  return *this;
}

void Log::EndLine() {
  const uint32_t level = lineLevel_;
  lineLevel_ = kNoLine;
  // The line is closed before any early return, so a later write without BeginLine goes out as
  // bare text.
  if (level == kNoLine || stopped_) return;
  // The line's own end stands for a line break it ends with.
  // (A line shorter than two bytes has a NUL before it there.)
  const size_t drop = platform::TrailingBreak(std::string_view(lineEnd_, 2));
  // The trailing break is taken from the cut count first, since cut bytes are the line's last
  // ones, and only the remainder shortens line_. For example, a two-byte break on a line cut by 1
  // byte takes 1 from lineCut_ and 1 from line_.
  const size_t fromCut = std::min(drop, lineCut_);
  lineCut_ -= fromCut;
  line_.resize(line_.size() - (drop - fromCut));
  // Errors by level or by mark share the error bound, and a null result means the line was counted
  // rather than written.
  uint64_t* placeBytes = Hear(level, lineIsError_ || level <= MSG_ERROR);
  if (!placeBytes || !HasRoom()) return;
  // The rise in letOut_ plus used_ across the write is what the line lets out (prefix, text, cut
  // note and tag), and it is charged to its place's bound.
  const uint64_t before = letOut_ + used_;
  currentLevel_ = level;
  WritePrefix(level, lineSourceFile_, lineSourceLine_);
  AppendOneLine(line_);
  if (lineCut_ > 0) {
    const std::string cut = " [... " + std::to_string(lineCut_) + " more bytes cut]";
    Append(cut.data(), cut.size());
  }
  EndText(level);
  currentLevel_ = kNoLine;
  *placeBytes += letOut_ + used_ - before;
}

void Log::EndText(uint32_t level) {
  // Without the prefix a line ends in a bare newline; otherwise the level's tag closes it.
  const char* end = !prefix ? kBareEnd : level < kLevelCount ? kTags[level] : kUnknownTag;
  Append(end, std::strlen(end));
  if (flushEachLine) Flush();
}

uint64_t* Log::Hear(uint32_t level, bool error) {
  const uint32_t now = timeGetTime();
  // Owed counts whose earliest window has passed are written before this line, so they come out
  // ahead of it.
  if (placesOwing_ > 0 && Reached(now, nextDue_)) SettlePlaces(now, false);
  Place& place = PlaceOfLine(now);
  const Bound bound = error ? kErrors : kOthers;
  // The place may still write while both its line count and its byte count for this bound are
  // under their limits.
  const bool placeMayWrite = place.written[bound] < kLinesPerPlace && place.bytes[bound] < kBytesPerPlace;
  // Scripts' own lines and errors are keyed word for word; all other lines fold their digit runs.
  const uint64_t key = TextKey(line_, lineIsScripts_ || error);
  auto known = place.texts.find(key);
  if (known != place.texts.end()) {
    Text& text = known->second;
    // A known text is written while it has been heard at most kRepeatsPerWindow times and the
    // place has room; for example, the 17th identical line in one window is counted. The first
    // count of a text queues its key for Settle.
    if (++text.heard <= kRepeatsPerWindow && placeMayWrite) {
      ++place.written[bound];
      return &place.bytes[bound];
    }
    if (text.counted.lines == 0) place.countedTexts.push_back(key);
    Count(place, text.counted, level);
    return nullptr;
  }
  // A text new to the place is kept in mind even past its bounds, so that
  // when it is said again it is counted as itself.
  Keep(place, key, now);
  // A new text past the place's bounds goes into beyond, the tally of different lines, though Keep
  // may still have remembered its key.
  if (!placeMayWrite) {
    Count(place, place.beyond[bound], level);
    return nullptr;
  }
  ++place.written[bound];
  return &place.bytes[bound];
}

Log::Place& Log::PlaceOfLine(uint32_t now) {
  PlaceKey key{linePlace_, lineSourceLine_, 0};
  // A script line is placed at its chunk and chunk line, and any other line at its source line.
  if (lineChunk_ != 0) key = PlaceKey{linePlace_, lineChunkLine_, lineChunk_};
  auto at = places_.find(key);
  // When the table is full, past windows are forgotten first. If it is still full, a script line
  // falls back to the script host's own source position, which may already have a place.
  if (at == places_.end() && places_.size() >= kPlacesKept) {
    ForgetPastWindows(now);
    if (lineChunk_ != 0 && places_.size() >= kPlacesKept) {
      key = PlaceKey{linePlace_, lineSourceLine_, 0};
      at = places_.find(key);
    }
  }
  if (at == places_.end()) {
    at = places_.try_emplace(key).first;
    Place& place = at->second;
    place.sourceFile = lineSourceFile_;
    place.sourceLine = lineSourceLine_;
    place.windowStart = now;
    return place;
  }
  Place& place = at->second;
  // A window that ran out is settled on arrival, which writes its counts and starts a new window
  // at now.
  if (Reached(now, place.windowStart + kPlaceWindowMs)) Settle(place, now);
  return place;
}

void Log::Keep(Place& place, uint64_t key, uint32_t now) {
  // Past either cap the text is not kept, so a later repeat of it is treated as a new text.
  if (place.texts.size() >= kTextsPerPlace) return;
  if (textsKept_ >= kTextsKept) ForgetPastWindows(now);
  if (textsKept_ >= kTextsKept) return;
  place.texts[key].heard = 1;
  ++textsKept_;
}

void Log::Count(Place& place, Tally& tally, uint32_t level) {
  // The first counted line names the tally, and the level kept is the smallest number, which is
  // the worst.
  if (tally.lines++ == 0) tally.firstWords = FirstWords(line_);
  tally.level = std::min(tally.level, level);
  if (place.owing) return;
  place.owing = true;
  const uint32_t due = place.windowStart + kPlaceWindowMs;
  // nextDue_ holds the earliest due time among owing places: the first owing place sets it, and a
  // later one replaces it only when its due time comes earlier, compared with wraparound.
  if (placesOwing_++ == 0 || !Reached(due, nextDue_)) nextDue_ = due;
}

void Log::SettlePlaces(uint32_t now, bool all) {
  if (placesOwing_ == 0) return;
  bool first = true;
  // Places not yet due recompute nextDue_ as the earliest remaining due time, and with all set
  // every owing place settles.
  for (auto& [key, place] : places_) {
    if (!place.owing) continue;
    const uint32_t due = place.windowStart + kPlaceWindowMs;
    if (all || Reached(now, due)) {
      Settle(place, now);
    } else if (first || !Reached(due, nextDue_)) {
      nextDue_ = due;
      first = false;
    }
  }
}

void Log::Settle(Place& place, uint32_t now) {
  Tally rest;  // the counted texts past those named one by one
  size_t restTexts = 0;
  // The first kCountsNamed counted texts, in the order their counting began, each get a line of
  // their own; the rest are summed into one line.
  for (size_t i = 0; i < place.countedTexts.size(); ++i) {
    const Tally& counted = place.texts[place.countedTexts[i]].counted;
    if (i < kCountsNamed) {
      WriteOwnLine(counted.level, place.sourceFile, place.sourceLine,
                   "... and " + std::to_string(counted.lines) + " more like \"" + counted.firstWords + "\"");
      continue;
    }
    if (restTexts++ == 0) rest.firstWords = counted.firstWords;
    rest.lines += counted.lines;
    rest.level = std::min(rest.level, counted.level);
  }
  if (restTexts > 0)
    WriteOwnLine(rest.level, place.sourceFile, place.sourceLine,
                 "... and " + std::to_string(rest.lines) + " more of " + std::to_string(restTexts) +
                     " other texts said again, the first \"" + rest.firstWords + "\"");
  for (Tally& beyond : place.beyond) {
    if (beyond.lines == 0) continue;
    WriteOwnLine(beyond.level, place.sourceFile, place.sourceLine,
                 "... and " + std::to_string(beyond.lines) + " more different lines, the first \"" +
                     beyond.firstWords + "\"");
    beyond = Tally();
  }
  // The place's texts leave the global count before they are cleared, so textsKept_ stays the sum
  // over all places, including places that are about to be erased.
  textsKept_ -= place.texts.size();
  place.texts.clear();
  place.countedTexts.clear();
  std::fill(std::begin(place.written), std::end(place.written), 0);
  std::fill(std::begin(place.bytes), std::end(place.bytes), 0);
  place.windowStart = now;
  if (place.owing) {
    place.owing = false;
    --placesOwing_;
  }
}

void Log::ForgetPastWindows(uint32_t now) {
  // Windows last a minute: a second's wait loses little.
  if (!Reached(now, nextForget_)) return;
  nextForget_ = now + 1000;
  for (auto at = places_.begin(); at != places_.end();) {
    // Settling before erasing writes what the place owes and returns its texts to textsKept_.
    if (Reached(now, at->second.windowStart + kPlaceWindowMs)) {
      Settle(at->second, now);
      at = places_.erase(at);
    } else {
      ++at;
    }
  }
}

bool Log::HasRoom() {
  if (stopped_) return false;
  // kLineRoom is kept free below the ceiling, so the line about to be written, or the stop line,
  // still fits under it.
  if (letOut_ + used_ + kLineRoom <= kSessionCeiling) return true;
  stopped_ = true;
  EmitOwnLine(MSG_WARNING, __FILE__, __LINE__,
              "The log stops here: this session has written " + std::to_string(letOut_ + used_) +
                  " bytes of it, near its ceiling of " + std::to_string(kSessionCeiling) + " bytes");
  return false;
}

void Log::WriteOwnLine(uint32_t level, const char* sourceFile, int sourceLine, const std::string& text) {
  if (HasRoom()) EmitOwnLine(level, sourceFile, sourceLine, text);
}

void Log::EmitOwnLine(uint32_t level, const char* sourceFile, int sourceLine, const std::string& text) {
  const uint32_t openLevel = currentLevel_;
  currentLevel_ = level;
  WritePrefix(level, sourceFile, sourceLine);
  Append(text.data(), text.size());
  EndText(level);
  currentLevel_ = openLevel;
}

void Log::WritePrefix(uint32_t level, const char* sourceFile, int sourceLine) {
  // Script-level lines carry no source prefix. A prefix longer than the 512-byte head is appended
  // as its first 511 bytes, because snprintf returns the untruncated length.
  if (!prefix || level == MSG_SCRIPT) return;
  char head[512];
  const int length = std::snprintf(head, sizeof head, "%s(%i)> ", sourceFile, sourceLine);
  if (length > 0) Append(head, std::min(static_cast<size_t>(length), sizeof head - 1));
}

void Log::AppendOneLine(std::string_view text) {
  size_t written = 0;
  while (!text.empty()) {
    // written counts the bytes produced for this text, written-out forms included, and once it
    // reaches kLineTextBytes the rest of the text goes to lineCut_.
    if (written >= kLineTextBytes) {
      lineCut_ += text.size();
      return;
    }
    // A plain run is copied as it is; any other character is written out in the form
    // platform::WriteOutFirst gives it.
    size_t run = platform::PlainRun(text);
    // Cut between characters.
    if (run > kLineTextBytes - written) run = platform::WholeCharacters(text, kLineTextBytes - written);
    if (run > 0) {
      Append(text.data(), run);
      written += run;
      text.remove_prefix(run);
      continue;
    }
    char form[platform::kWrittenOutMax];
    size_t taken = 0;
    const size_t size = platform::WriteOutFirst(text, form, &taken);
    // A written-out form is never split: when it would pass the limit, written is set to the
    // limit, and the next pass sends the remaining text to the cut count.
    if (written + size > kLineTextBytes) {
      written = kLineTextBytes;
      continue;
    }
    Append(form, size);
    written += size;
    text.remove_prefix(taken);
  }
}

void Log::Append(const char* bytes, size_t length) {
  while (length > 0) {
    // One byte is always kept for the terminator, so the buffer flushes when only that byte is
    // left, and each piece fills at most up to it.
    if (used_ + 1 >= kBufferSize) Flush();
    const size_t piece = std::min(length, static_cast<size_t>(kBufferSize - 1 - used_));
    std::memcpy(buffer_ + used_, bytes, piece);
    used_ += static_cast<uint32_t>(piece);
    buffer_[used_] = '\0';
    bytes += piece;
    length -= piece;
  }
}

uint32_t Log::RoutingOf(uint32_t level) const {
  // Text flushed outside a line (or at an unknown level) goes everywhere.
  return level < kLevelCount ? routing_[level] : kAllOutputs;
}

void Log::Emit(const char* text, size_t length) {
  // letOut_ counts every flushed byte, whether or not any output took it, and it is what the
  // session ceiling measures.
  letOut_ += length;
  uint32_t routing = RoutingOf(currentLevel_);
  if (routing & kToFile) {
    if (file_) {
      WriteToFile(text, length);
    }
  }
  if ((routing & kToTerminal) && terminal_) {
    // A terminal gone (a pipe whose reader left) fails its writes: its copy is dropped.
    std::fwrite(text, 1, length, terminal_);
    if (std::fflush(terminal_) != 0) std::clearerr(terminal_);
  }
  // The hook and the debugger take the text as a C string, and the terminator Append keeps after
  // used_ supplies its end.
  if ((routing & kToHook) && hook_) hook_(text);
  if (routing & kToDebugger) OutputDebugStringA(text);
}

void Log::WriteToFile(const char* text, size_t length) {
  // A short write, or a failed flush when each line is flushed, counts as a failure; errno is
  // saved before clearerr and the message calls can change it.
  if (std::fwrite(text, 1, length, file_) == length && (!flushEachLine || std::fflush(file_) == 0)) return;
  const int error = errno;
  // The file takes what later writes it can (a disk may get room again).
  std::clearerr(file_);
  if (fileFailed_) return;
  fileFailed_ = true;
  // Said once, as a file that cannot be opened is: the log cannot say it.
  const std::string why = "The log file " + filePath_ + " cannot be written (" + std::strerror(error) +
                          "): lines of this session are missing from it";
  std::fprintf(stderr, "%s\n", platform::OneLine(why).c_str());
  std::fflush(stderr);
}

void Log::Flush() {
  if (used_ > 0) Emit(buffer_, used_);
  // The whole buffer is zeroed, keeping it terminated at whatever used_ becomes.
  std::memset(buffer_, 0, kBufferSize);
  used_ = 0;
}

// Places are dropped without being settled, so counts still owed are discarded; the buffer, the
// routing and the open file stay as they are.
void Log::ResetBounds() {
  places_.clear();
  textsKept_ = 0;
  nextForget_ = 0;
  placesOwing_ = 0;
  letOut_ = 0;
  stopped_ = false;
}

// A function-local static, built at first use and destroyed at exit, when its destructor settles
// the places and closes the file.
Log& GetLog() {
  static Log log;
  return log;
}

// The engine's single log: lines with a level, a call-site prefix and a level
// tag, routed to the log file, a line hook (the console) and debugger output;
// warnings and errors go to the terminal (standard output) as well.
//
// Whatever calls it, the log keeps itself readable and bounded:
// - a line is one line: control characters in its text but the tab are
//   written out (\n, \r, \xNN) and a trailing line break is dropped, and its
//   text is cut past kLineTextBytes;
// - one place of the code is heard a few times a minute: past kLinesPerPlace
//   lines in kPlaceWindowMs its lines are counted instead of written, and one
//   line "... and N more like this" says how many once the window is over
//   (or the log closes);
// - a session writes at most kSessionCeiling bytes: one line says the log
//   stops there, and nothing more is written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

enum LogLevel : uint32_t {
  MSG_FATAL = 0,
  MSG_ERROR = 1,
  MSG_WARNING = 2,
  MSG_INIT = 3,
  MSG_LOAD = 4,
  MSG_COMMENT = 5,
  MSG_SCRIPT = 6,
};

class Log {
 public:
  static constexpr uint32_t kLevelCount = 7;
  static constexpr uint32_t kNoLine = 8;
  static constexpr uint32_t kBufferSize = 4096;
  // Routing bits.
  static constexpr uint32_t kToFile = 2;
  static constexpr uint32_t kToHook = 4;
  static constexpr uint32_t kToDebugger = 8;
  static constexpr uint32_t kToTerminal = 16;

  // A place's lines written in one window; the rest are counted.
  static constexpr uint32_t kLinesPerPlace = 16;
  static constexpr uint32_t kPlaceWindowMs = 60 * 1000;
  // The bytes of one line's text kept; the rest is cut, and the line says how much.
  static constexpr size_t kLineTextBytes = 64 * 1024;
  // The bytes one session's log lets out, its last line included.
  static constexpr uint64_t kSessionCeiling = uint64_t{32} << 20;

  using LineHook = void (*)(const char* text);

  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Opens the file (see platform::OpenAppendingFile: whatever but a plain file
  // stands at the path is replaced, never written through).
  void Open(const char* path, bool append);
  // Starts a line of the place at the source position (a text that lives as
  // long as the program, as __FILE__ does: a place keeps it). False when the line
  // will not be written (its place is heard enough for now, or the log has
  // stopped): its pieces are then dropped, and a caller may skip making them.
  bool BeginLine(uint32_t level, const char* sourceFile, int sourceLine);
  // The same, where one source position writes for many places of their own
  // (the movie player's messages): `place` tells them apart.
  bool BeginLine(uint32_t level, const char* sourceFile, int sourceLine, const void* place);
  void Write(const char* text);
  Log& WriteString(const std::string& text);
  Log& WriteInt(int value);
  void EndLine();
  void Flush();
  // Writes what every place still owes ("... and N more like this") and
  // closes the file as the process-exit handler does; a later Open starts afresh.
  void Close();
  // The bounds start afresh, as in a new session: every place unheard, no
  // byte let out (a test case's start).
  void ResetBounds();

  bool IsOpen() const { return file_ != nullptr; }
  // Where the terminal's lines go: standard output unless a test says otherwise.
  void SetTerminal(FILE* terminal) { terminal_ = terminal; }
  void SetHook(LineHook hook) { hook_ = hook; }
  LineHook GetHook() const { return hook_; }

  // Public switches, as the engine sets them directly.
  bool prefix = true;
  bool flushEachLine = true;

 private:
  struct Place {
    const char* sourceFile;
    int sourceLine;
    uint32_t level;
    uint32_t windowStart;
    uint32_t lines;  // begun in this window
  };
  struct PlaceKey {
    const void* place;
    int line;
    bool operator==(const PlaceKey& other) const { return place == other.place && line == other.line; }
  };
  struct PlaceKeyHash {
    size_t operator()(const PlaceKey& key) const {
      return std::hash<const void*>()(key.place) ^ (static_cast<size_t>(key.line) * 0x9E3779B97F4A7C15ull);
    }
  };

  uint32_t RoutingOf(uint32_t level) const;
  // True when the place may write this line.
  bool Hear(uint32_t level, const char* sourceFile, int sourceLine, const void* place);
  // Writes the counts of the places whose window is over (all of them when
  // `all`), and starts their windows afresh.
  void SettlePlaces(uint32_t now, bool all);
  // A line of the log's own: never counted, never cut.
  void WriteOwnLine(uint32_t level, const char* sourceFile, int sourceLine, const std::string& text);
  void WritePrefix(uint32_t level, const char* sourceFile, int sourceLine);
  // Appends the text with its control characters written out, within the line's cut.
  void AppendText(const char* text, size_t length);
  // Appends the bytes as they are, sending the buffer on whenever it fills.
  void Append(const char* bytes, size_t length);
  void Emit(const char* text, size_t length);
  void StopIfFull();

  FILE* file_ = nullptr;
  FILE* terminal_ = stdout;
  uint32_t routing_[kLevelCount];
  uint32_t currentLevel_ = kNoLine;
  char buffer_[kBufferSize] = {};  // always terminated
  uint32_t used_ = 0;              // characters in the buffer, its terminator left out
  LineHook hook_ = nullptr;

  bool muted_ = false;                  // the open line is dropped
  const char* pendingBreak_ = nullptr;  // the last piece's line break, written out if more text follows
  size_t lineText_ = 0;                 // bytes of the open line's text
  size_t lineCut_ = 0;                  // bytes of it cut
  uint64_t letOut_ = 0;                 // bytes the session has let out
  bool stopped_ = false;

  std::unordered_map<PlaceKey, Place, PlaceKeyHash> places_;
  uint32_t placesOwing_ = 0;  // places with lines counted but not written
  uint32_t nextDue_ = 0;      // when the first of them is due, while any is
};

Log& GetLog();

// One whole log line at the call site: LOG_LINE(MSG_ERROR, "Unable to load " + name + "!").
// The text is made only when the line is written.
#define LOG_LINE(level, text)                                             \
  do {                                                                    \
    Log& log_ = GetLog();                                                 \
    if (log_.BeginLine((level), __FILE__, __LINE__)) log_.WriteString(text); \
    log_.EndLine();                                                       \
  } while (0)

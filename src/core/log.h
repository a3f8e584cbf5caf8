// The engine's single log: lines with a level, a call-site prefix and a level
// tag, routed to the log file, a line hook (the console) and debugger output;
// warnings and errors go to the terminal (standard output) as well.
//
// Whatever calls it, the log keeps itself readable and bounded:
// - a line is one line: its text is written out wherever it could end or
//   forge a line (see platform::OneLine), a trailing line break is dropped,
//   and the text is cut past kLineTextBytes;
// - what a line says decides whether it is written. Its text is what it
//   says with each run of digits taken as one number, whatever its value (a
//   file name's counter or a position does not make a complaint new), but an
//   error's and a script's own line (print, its errors), which are taken word
//   for word. A line is placed where the code writes it: its source file and
//   line, or a script's chunk and line. A text new to its place is written
//   the first time it comes, whatever the place wrote before; the same text
//   from the same place is written again up to kRepeatsPerWindow times in a
//   window of kPlaceWindowMs, and counted past that. A flood is bounded too:
//   a place writes at most kLinesPerPlace lines and kBytesPerPlace bytes in a
//   window, its errors (MSG_FATAL, MSG_ERROR, and a script's errors) on
//   bounds of their own, and counts the rest, still knowing their texts, so
//   that a line said again past the bound is counted as that line's. Once the
//   window is over (or the log closes), one line for each counted text (the
//   first kCountsNamed of them) says how many there were and names it by its
//   first words, at the level of the worst, and one line counts the
//   different lines past the bound;
// - a session writes at most kSessionCeiling bytes: one line says the log
//   stops there, and nothing more is written;
// - a log file that cannot be opened, or whose writes fail (a full disk),
//   is said once on standard error, and the log goes on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

  // The window over which a place's lines are bounded.
  static constexpr uint32_t kPlaceWindowMs = 60 * 1000;
  // The lines of one text a place writes in a window; the rest are counted.
  static constexpr uint32_t kRepeatsPerWindow = 16;
  // The lines a place writes in a window, errors and the rest each: a console
  // table of a few hundred rows passes whole, a loop printing without end
  // does not.
  static constexpr uint32_t kLinesPerPlace = 256;
  // The bytes a place lets out in a window, errors and the rest each: a
  // loop of long lines keeps a session's log hours from its ceiling.
  static constexpr uint64_t kBytesPerPlace = 128 * 1024;
  // The texts the log keeps in mind at once, over every place, to know a
  // text said again; a text past them is written as new while its place may.
  static constexpr size_t kTextsKept = 16 * 1024;
  // The texts one place keeps in mind in a window: a flood of one place
  // leaves room for the others'.
  static constexpr size_t kTextsPerPlace = 1024;
  // The places the log keeps apart at once; a script's line past them is
  // placed at the script host's call, as all of them would be.
  static constexpr size_t kPlacesKept = 4096;
  // The counted texts of a place named each in a line of its own when its
  // window is over; one more line counts the rest together.
  static constexpr size_t kCountsNamed = 16;
  // The bytes of a counted text named in its count line.
  static constexpr size_t kFirstWordsBytes = 60;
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
  // stands at the path is replaced, never written through). A file that
  // cannot be had is said once on standard error; the other outputs go on.
  void Open(const char* path, bool append);
  // Starts a line of the place at the source position (a text that lives as
  // long as the program, as __FILE__ does: a place keeps it). False when the
  // log has stopped: the line's pieces are then dropped, and a caller may
  // skip making them.
  bool BeginLine(uint32_t level, const char* sourceFile, int sourceLine);
  // The same, where one source position writes for many places of their own
  // (the movie player's messages): `place` tells them apart.
  bool BeginLine(uint32_t level, const char* sourceFile, int sourceLine, const void* place);
  // The open line is a script's own: taken word for word, numbers and all.
  void MarkScriptLine() { lineIsScripts_ = true; }
  // The open line is a script's own, written at the line of the chunk (by
  // its name): placed there, so that one loop of a script spends only its
  // own bounds.
  void PlaceInScript(std::string_view chunk, int chunkLine);
  // The open line is bounded as an error whatever its level (a script's
  // error, written at the script level).
  void MarkError() { lineIsError_ = true; }
  void Write(const char* text);
  // The whole string, a NUL byte in it included.
  Log& WriteString(const std::string& text);
  Log& WriteInt(int value);
  // Ends the line: it is written, or counted (see above).
  void EndLine();
  void Flush();
  // Writes what every place still owes and closes the file as the
  // process-exit handler does; a later Open starts afresh.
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
  // Lines counted instead of written, named by the first one's first words.
  struct Tally {
    uint32_t lines = 0;
    uint32_t level = kNoLine;  // the worst of them
    std::string firstWords;
  };
  struct Text {
    uint32_t heard = 0;  // in this window
    Tally counted;       // its lines said again but not written
  };
  enum Bound { kErrors, kOthers, kBounds };
  struct Place {
    const char* sourceFile = nullptr;
    int sourceLine = 0;
    uint32_t windowStart = 0;
    uint32_t written[kBounds] = {};
    uint64_t bytes[kBounds] = {};  // let out
    Tally beyond[kBounds];  // different lines past the place's bounds
    std::unordered_map<uint64_t, Text> texts;  // by the text's key
    std::vector<uint64_t> countedTexts;        // in the order their counting began
    bool owing = false;
  };
  struct PlaceKey {
    const void* place;
    int line;
    uint64_t chunk;  // a script's chunk, by the key of its name; 0 for none
    bool operator==(const PlaceKey& other) const {
      return place == other.place && line == other.line && chunk == other.chunk;
    }
  };
  struct PlaceKeyHash {
    size_t operator()(const PlaceKey& key) const {
      return std::hash<const void*>()(key.place) ^ (static_cast<size_t>(key.line) * 0x9E3779B97F4A7C15ull) ^
             key.chunk;
    }
  };

  uint32_t RoutingOf(uint32_t level) const;
  void WriteBytes(const char* text, size_t length);
  void OpenFile(const std::string& path, bool append);
  // The bytes counter of the open line's place and bound when the line is
  // to be written; else null, the line counted.
  uint64_t* Hear(uint32_t level, bool error);
  // The open line's place, made when new.
  Place& PlaceOfLine(uint32_t now);
  // Keeps the text in the place's mind, where there is room.
  void Keep(Place& place, uint64_t key, uint32_t now);
  void Count(Place& place, Tally& tally, uint32_t level);
  // Writes the counts of the places whose window is over (all of them when
  // `all`), and starts their windows afresh.
  void SettlePlaces(uint32_t now, bool all);
  // Writes what the place owes and starts its window afresh at `now`.
  void Settle(Place& place, uint32_t now);
  // Forgets the places whose window is over, having written what they owe,
  // to keep new places and texts in mind; at most once a second.
  void ForgetPastWindows(uint32_t now);
  // A line of the log's own: never counted, never cut.
  void WriteOwnLine(uint32_t level, const char* sourceFile, int sourceLine, const std::string& text);
  // The same, whether or not the ceiling leaves room for it.
  void EmitOwnLine(uint32_t level, const char* sourceFile, int sourceLine, const std::string& text);
  // Ends the text in the buffer as a line of the level.
  void EndText(uint32_t level);
  // True, with a warning, when a file is open already.
  bool AlreadyOpen();
  // The session banner on standard output.
  void SayStart();
  void WritePrefix(uint32_t level, const char* sourceFile, int sourceLine);
  // Appends the text written out as one line, within the line's cut.
  void AppendOneLine(std::string_view text);
  // Appends the bytes as they are, sending the buffer on whenever it fills.
  void Append(const char* bytes, size_t length);
  void Emit(const char* text, size_t length);
  void WriteToFile(const char* text, size_t length);
  // False once the session's ceiling stops the log (and says so, once).
  bool HasRoom();

  FILE* file_ = nullptr;
  std::string filePath_;
  bool fileFailed_ = false;  // a write to it has failed, and that was said
  FILE* terminal_ = stdout;
  uint32_t routing_[kLevelCount];
  uint32_t currentLevel_ = kNoLine;  // the level of the text in the buffer
  char buffer_[kBufferSize] = {};    // always terminated
  uint32_t used_ = 0;                // characters in the buffer, its terminator left out
  LineHook hook_ = nullptr;

  // The open line, kept as it came until its end decides on it.
  uint32_t lineLevel_ = kNoLine;
  const char* lineSourceFile_ = nullptr;
  int lineSourceLine_ = 0;
  const void* linePlace_ = nullptr;
  uint64_t lineChunk_ = 0;  // see PlaceKey
  int lineChunkLine_ = 0;
  bool lineIsScripts_ = false;
  bool lineIsError_ = false;
  std::string line_;      // at most kLineTextBytes
  size_t lineCut_ = 0;    // bytes past them
  char lineEnd_[2] = {};  // the line's last two bytes, cut or not

  uint64_t letOut_ = 0;  // bytes the session has let out
  bool stopped_ = false;

  std::unordered_map<PlaceKey, Place, PlaceKeyHash> places_;
  size_t textsKept_ = 0;
  uint32_t nextForget_ = 0;  // when past windows may be forgotten again
  uint32_t placesOwing_ = 0;  // places with lines counted but not written
  uint32_t nextDue_ = 0;      // when the first of them is due, while any is
};

Log& GetLog();

// One whole log line at the call site: LOG_LINE(MSG_ERROR, "Unable to load " + name + "!").
// The text is made only when the line can be written.
#define LOG_LINE(level, text)                                             \
  do {                                                                    \
    Log& log_ = GetLog();                                                 \
    if (log_.BeginLine((level), __FILE__, __LINE__)) log_.WriteString(text); \
    log_.EndLine();                                                       \
  } while (0)

// Collects the player's log messages while it lives, in place of the
// installed handler.
#pragma once
#include <string>
#include <vector>

#include "swf/base/log.h"

struct PlayerLogLine {
  bool error;
  std::string text;
};

class PlayerLogCapture {
 public:
  // Clearing first makes every capture start empty; the lines are one function-local static, so a
  // new capture also wipes what an earlier one collected.
  PlayerLogCapture() {
    Lines().clear();
    swf::set_log_handler(&Collect);
  }
  // The destructor installs a null handler, not whichever handler was set before, while the
  // collected lines stay readable afterwards.
  ~PlayerLogCapture() { swf::set_log_handler(nullptr); }
  PlayerLogCapture(const PlayerLogCapture&) = delete;
  PlayerLogCapture& operator=(const PlayerLogCapture&) = delete;

  static std::vector<PlayerLogLine>& Lines() {
    static std::vector<PlayerLogLine> lines;
    return lines;
  }
  static int ErrorCount() {
    int count = 0;
    // A bool adds as 0 or 1.
    for (const PlayerLogLine& line : Lines()) count += line.error;
    return count;
  }
  // True when some line holds the piece.
  static bool Has(const std::string& piece) {
    for (const PlayerLogLine& line : Lines())
      if (line.text.find(piece) != std::string::npos) return true;
    return false;
  }
  static std::string Text() {
    std::string all;
    // Each line keeps its own ending; only the "E: " or "M: " prefix is added, with no separator
    // between lines.
    for (const PlayerLogLine& line : Lines()) all += (line.error ? "E: " : "M: ") + line.text;
    return all;
  }

 private:
  static void Collect(bool error, const char* text, const void*) { Lines().push_back({error, text}); }
};

// The log's lines, whatever their text holds: each input is a run of lines,
// each a byte of level and marks, a byte of the count of pieces (and, with
// its high bit, a script's chunk to place the line in) and the pieces (a
// length of two bytes and the bytes), written through one log as the engine and the
// scripts write theirs, the log then closed. Every line the log lets out must
// be one line for any reader: well-formed UTF-8 ending in its tag and line
// break, with no other character that ends or forges a line.
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "core/log.h"
#include "fuzz_target.h"

namespace {

std::string g_out;
void Collect(const char* text) { g_out += text; }

// The line is UTF-8 (as the C library reads it) without a control character
// but the tab, and without the line and paragraph separators.
bool IsOneLine(const std::string& line) {
  std::mbstate_t state{};
  for (size_t at = 0; at < line.size();) {
    wchar_t c = 0;
    const size_t length = std::mbrtowc(&c, line.data() + at, line.size() - at, &state);
    if (length == 0 || length > line.size() - at) return false;
    if ((c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) return false;
    at += length;
  }
  return true;
}

const bool kUtf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;

struct Reader {
  const uint8_t* data;
  size_t size;
  bool Empty() const { return size == 0; }
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::string Bytes(size_t wanted) {
    const size_t taken = wanted < size ? wanted : size;
    std::string bytes(reinterpret_cast<const char*>(data), taken);
    data += taken;
    size -= taken;
    return bytes;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!kUtf8) std::abort();
  g_out.clear();
  {
    Log log;
    log.SetHook(&Collect);
    log.SetTerminal(nullptr);
    Reader input{data, size};
    while (!input.Empty()) {
      const uint8_t marks = input.Byte();
      const uint8_t shape = input.Byte();
      const int pieces = shape % 8;
      if (log.BeginLine(marks % 8, "fuzz.cpp", marks >> 5)) {
        if (marks & 0x08) log.MarkScriptLine();
        if (shape & 0x80) log.PlaceInScript(std::string(1 + (shape >> 3) % 4, 'c'), marks >> 5);
        if (marks & 0x10) log.MarkError();
        for (int piece = 0; piece < pieces; ++piece) {
          const size_t low = input.Byte();
          const size_t high = input.Byte();
          log.WriteString(input.Bytes(low | high << 8));
        }
      }
      log.EndLine();
    }
  }
  if (g_out.empty()) return 0;
  if (g_out.back() != '\n') std::abort();
  for (size_t start = 0; start < g_out.size();) {
    const size_t end = g_out.find('\n', start);
    const std::string line = g_out.substr(start, end - start);
    if (line.size() < 2 || line.back() != ']' || !IsOneLine(line)) std::abort();
    start = end + 1;
  }
  return 0;
}

namespace {

// Lines in the input's form: marks, the shape, then pieces.
class Lines {
 public:
  Lines& Add(uint8_t marks, const std::vector<std::string>& pieces, uint8_t chunk = 0) {
    bytes_.push_back(marks);
    bytes_.push_back(static_cast<uint8_t>(pieces.size() | chunk));
    for (const std::string& piece : pieces) {
      bytes_.push_back(static_cast<uint8_t>(piece.size()));
      bytes_.push_back(static_cast<uint8_t>(piece.size() >> 8));
      bytes_.insert(bytes_.end(), piece.begin(), piece.end());
    }
    return *this;
  }
  const fuzz::Bytes& Bytes() const { return bytes_; }

 private:
  fuzz::Bytes bytes_;
};

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
  seeds.Add("forged.bin", Lines()
                              .Add(MSG_ERROR, {"x\n[MSG_ERROR] forged\x1b[31m", "\r\n"})
                              .Add(MSG_SCRIPT | 0x18, {"next\xC2\x85line \xE2\x80\xA8", "latin-1 \xE9t\xE9"})
                              .Add(MSG_WARNING, {"split \xE2\x80", "\xA6 between pieces", std::string("nul\0", 4)})
                              .Bytes());
  Lines repeats;
  for (int i = 0; i < 40; ++i) repeats.Add(MSG_COMMENT, {"Unable to load clip" + std::to_string(i % 3) + ".avi"});
  seeds.Add("repeats.bin", repeats.Bytes());
  Lines chunks;
  for (int i = 0; i < 300; ++i)
    chunks.Add(MSG_SCRIPT | 0x08 | (i % 2) << 5, {"row " + std::to_string(i % 280)}, 0x80 | (i % 3) << 3);
  seeds.Add("chunks.bin", chunks.Bytes());
  const std::string wide(30000, 'w');
  const std::string accents = std::string(20000, 'a') + std::string(1000, '\xC3') + "\xA9";
  seeds.Add("long.bin", Lines().Add(MSG_LOAD, {wide, wide, accents, "\xE2\x80\xA9"}).Bytes());
}

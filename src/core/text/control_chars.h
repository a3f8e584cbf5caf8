// Control characters written out, so that a text from a file, a script or a
// movie can never start a line of the log of its own: \n, \r and \xNN for
// the rest. The tab stays: it breaks no line.
#pragma once
#include <cstddef>

namespace text {

inline bool IsControl(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// Writes the byte's written-out form into `out` (at most four characters,
// not terminated) and answers its length; a byte that is no control
// character stands for itself.
inline size_t WriteOutControl(unsigned char byte, char out[4]) {
  if (!IsControl(byte)) {
    out[0] = static_cast<char>(byte);
    return 1;
  }
  out[0] = '\\';
  if (byte == '\n' || byte == '\r') {
    out[1] = byte == '\n' ? 'n' : 'r';
    return 2;
  }
  static const char kDigits[] = "0123456789abcdef";
  out[1] = 'x';
  out[2] = kDigits[byte >> 4];
  out[3] = kDigits[byte & 0xF];
  return 4;
}

}  // namespace text

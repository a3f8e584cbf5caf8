/*
 * Splits a text into runs that stand for themselves and single characters or bytes that must be
 * written out, classifying each UTF-8 unit with First. OneLine alternates between the two:
 * PlainRun measures a run copied as it is, then WriteOutFirst turns the next unit into an escape
 * of at most kWrittenOutMax bytes and reports how many input bytes it consumed. TrailingBreak and
 * WholeCharacters only measure a text and rewrite nothing.
 */
#include "platform/text/one_line.h"

#include <cstring>

namespace platform {

namespace {

enum class Unit { kPlain, kControl, kUnicodeBreak, kInvalid };

// Past the end of the text this answers false, so a sequence cut short reads as invalid; callers
// narrow low and high for the second byte to refuse overlong forms, surrogates and code points
// past U+10FFFF.
bool Continues(std::string_view text, size_t at, unsigned char low = 0x80, unsigned char high = 0xBF) {
  if (at >= text.size()) return false;
  const unsigned char byte = static_cast<unsigned char>(text[at]);
  return byte >= low && byte <= high;
}

// What the text's first character is, and its length in bytes. A malformed
// sequence is one invalid byte: the bytes after it are looked at afresh.
Unit First(std::string_view text, size_t* length) {
  // The text must not be empty: text[0] is read unchecked. Length starts at 1, so every invalid
  // answer consumes exactly one byte.
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  *length = 1;
  if (lead < 0x80) return (lead < 0x20 && lead != '\t') || lead == 0x7F ? Unit::kControl : Unit::kPlain;
  // Lead bytes C0 and C1 could only give overlong two-byte forms, so two-byte sequences start at
  // C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (!Continues(text, 1)) return Unit::kInvalid;
    *length = 2;
    return lead == 0xC2 && Continues(text, 1, 0x80, 0x9F) ? Unit::kUnicodeBreak : Unit::kPlain;  // C1 controls
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    // No overlong forms (E0 below A0), no surrogates (ED above 9F).
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    if (!Continues(text, 1, low, high) || !Continues(text, 2)) return Unit::kInvalid;
    *length = 3;
    // E2 80 A8 and E2 80 A9 are U+2028 and U+2029.
    const bool separator = lead == 0xE2 && text[1] == '\x80' && (text[2] == '\xA8' || text[2] == '\xA9');
    return separator ? Unit::kUnicodeBreak : Unit::kPlain;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // No overlong forms (F0 below 90), nothing past U+10FFFF (F4 above 8F).
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    if (!Continues(text, 1, low, high) || !Continues(text, 2) || !Continues(text, 3)) return Unit::kInvalid;
    *length = 4;
    return Unit::kPlain;
  }
  // Continuation bytes used as leads, C0, C1 and F5 to FF never start a well-formed sequence.
  return Unit::kInvalid;
}

const char kDigits[] = "0123456789abcdef";

}  // namespace

// Steps a whole character at a time, so a run never ends inside a multi-byte character; for "ab"
// followed by a line feed it answers 2.
size_t PlainRun(std::string_view text) {
  size_t run = 0;
  size_t length = 0;
  while (run < text.size() && First(text.substr(run), &length) == Unit::kPlain) run += length;
  return run;
}

// A plain first unit is copied unchanged; a carriage return becomes backslash-r (2 bytes, taken
// 1), a lone byte 0xFF becomes \xff (4 bytes, taken 1).
size_t WriteOutFirst(std::string_view text, char out[kWrittenOutMax], size_t* taken) {
  const Unit unit = First(text, taken);
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  switch (unit) {
    case Unit::kPlain: std::memcpy(out, text.data(), *taken); return *taken;
    case Unit::kControl:
      // Only line feed and carriage return get a short form; every other control falls through to
      // \xNN, so 0x1B becomes \x1b.
      if (lead == '\n' || lead == '\r') {
        out[0] = '\\';
        out[1] = lead == '\n' ? 'n' : 'r';
        return 2;
      }
      break;
    case Unit::kUnicodeBreak: {
      // U+0080 to U+009F (C2 xx) or U+2028, U+2029 (E2 80 xx).
      const unsigned last = static_cast<unsigned char>(text[*taken - 1]);
      const unsigned code = *taken == 2 ? last : 0x2000u | (last & 0x3Fu);
      std::memcpy(out, "\\u", 2);
      // Four hex digits, most significant first, shifting by 12, 8, 4 and 0.
      for (int digit = 0; digit < 4; ++digit) out[2 + digit] = kDigits[(code >> (12 - 4 * digit)) & 0xF];
      return 6;
    }
    case Unit::kInvalid: break;
  }
  // Controls other than line breaks, and invalid bytes: taken stays 1 and the byte is written as
  // two lowercase hex digits.
  out[0] = '\\';
  out[1] = 'x';
  out[2] = kDigits[lead >> 4];
  out[3] = kDigits[lead & 0xF];
  return 4;
}

size_t TrailingBreak(std::string_view text) {
  // A text ending in a line feed then a carriage return counts only that final carriage return.
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") return 2;
  return !text.empty() && (text.back() == '\n' || text.back() == '\r') ? 1 : 0;
}

size_t WholeCharacters(std::string_view text, size_t most) {
  if (most >= text.size()) return text.size();
  // A character's continuation bytes (10xxxxxx) are at most three.
  size_t kept = most;
  // Steps back over continuation bytes found at the cut, so the kept start ends before the split
  // character: for "a" then C3 A9 and most = 2, index 2 is A9, the cut moves to 1 and the answer
  // is 1.
  for (int back = 0; back < 3 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80; ++back) --kept;
  return kept;
}

std::string OneLine(std::string_view text) {
  std::string line;
  // The written form of a unit is never shorter than the unit, so the input size is a lower bound.
  line.reserve(text.size());
  while (!text.empty()) {
    const size_t run = PlainRun(text);
    line.append(text.data(), run);
    text.remove_prefix(run);
    // WriteOutFirst needs a non-empty text, so a run reaching the end stops the loop here.
    if (text.empty()) break;
    char written[kWrittenOutMax];
    size_t taken = 0;
    line.append(written, WriteOutFirst(text, written, &taken));
    text.remove_prefix(taken);
  }
  return line;
}

}  // namespace platform

// A text as it goes into one line for people (the log, the terminal): what
// could end or forge a line is written out, so that a text from a file, a
// script or a movie never starts a line of its own, whichever line ends its
// reader honours. Written out are the C0 controls but the tab (\n, \r,
// \xNN), DEL (\x7f), the C1 controls (NEXT LINE among them) and the line and
// paragraph separators (\u0085, \u2028, \u2029), and each byte that is not
// part of a well-formed UTF-8 character (\xNN). The rest stands for itself.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest written-out form of one character or byte.
constexpr size_t kWrittenOutMax = 6;

// How many of the text's first bytes stand for themselves.
size_t PlainRun(std::string_view text);
// The text's first character or byte, which does not stand for itself,
// written out into `out`: the length of that form; `taken` is set to the
// bytes it stands for (1 to 3).
size_t WriteOutFirst(std::string_view text, char out[kWrittenOutMax], size_t* taken);

// The bytes of the line break the text ends with (\r\n, \n or \r), or 0:
// where a line's own end stands for it, that break is dropped.
size_t TrailingBreak(std::string_view text);

// The length of the longest start of the text, at most `most` bytes, that
// does not end inside a UTF-8 character: where a long text is cut.
size_t WholeCharacters(std::string_view text, size_t most);

// The whole text so written.
std::string OneLine(std::string_view text);
// True when the text stands for itself: OneLine leaves it as it is.
inline bool IsOneLine(std::string_view text) { return PlainRun(text) == text.size(); }

}  // namespace platform

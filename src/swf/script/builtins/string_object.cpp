/*
 * Runs the script's string methods on UTF-8 text and builds String objects. string_method is the
 * single dispatcher: it picks a helper by a name match that ignores case. Each helper reads its
 * arguments from the native call, counts positions in characters through small_string's UTF-8
 * helpers, and sets the result. String objects keep their text and carry per-object methods that
 * forward it to the dispatcher under a fixed name.
 */
#include "swf/script/builtins/string_object.h"

#include <cstring>

#include "swf/base/hash_functions.h"
#include "swf/base/utf8.h"

namespace swf {
namespace {

// An index argument; a huge one lies past the end rather than wrapping round.
int32_t index_argument(const native_call& call, int i) { return double_to_index(call.arg(i).to_number()); }

// Any index outside the text answers 0; for "abc", index 1 gives 98, while index 3 or -1 gives 0.
void char_code_at(const native_call& call, const small_string& text) {
  const int32_t index = index_argument(call, 0);
  const bool inside = index >= 0 && index < text.utf8_length();
  call.set_result(as_variant(inside ? static_cast<double>(text.utf8_char_at(index)) : 0.0));
}

void char_at(const native_call& call, const small_string& text) {
  const int32_t index = index_argument(call, 0);
  small_string one;
  if (index >= 0 && index < text.utf8_length()) one = text.utf8_substring(index, index + 1);
  call.set_result(as_variant(one.c_str()));
}

// What is no Unicode scalar value (a surrogate half, a number past U+10FFFF
// or below 0) would make text no UTF-8 reader takes: it becomes U+FFFD.
uint32_t scalar_value(int32_t code) {
  const bool scalar = code >= 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return scalar ? static_cast<uint32_t>(code) : kReplacementCharacter;
}

void from_char_code(const native_call& call) {
  small_string text;
  // Each argument becomes one code point, and no arguments give the empty string; an argument of
  // 0xD800 gives U+FFFD.
  for (int i = 0; i < call.arg_count; ++i) text.append_code_point(scalar_value(call.arg(i).to_int32()));
  call.set_result(as_variant(text.c_str()));
}

// The start is a character index; the answer counts characters too.
void index_of(const native_call& call, const small_string& text) {
  if (call.arg_count < 1) {
    call.set_result(as_variant(-1));
    return;
  }
  const small_string search(call.arg(0).to_string());
  const int32_t start = call.arg_count > 1 ? index_argument(call, 1) : 0;
  int32_t found = -1;
  // A start past the last character answers -1; a start equal to the length still tries a match at
  // the end, where an empty search succeeds.
  if (start >= 0 && start <= text.utf8_length()) {
    const char* at = text.c_str();
    // Moves the byte pointer over the first start characters, so at and index name the same
    // character.
    for (int32_t i = 0; i < start; ++i) utf8_decode_next(&at);
    // Only a match that begins a character counts, not one inside it.
    const size_t search_bytes = static_cast<size_t>(search.length());
    for (int32_t index = start;; ++index) {
      // Only the search's own bytes are compared, so an empty search matches at once and returns
      // start. In "héllo", searching "l" fails at 0 and 1 and matches at index 2, byte 3.
      if (std::strncmp(at, search.c_str(), search_bytes) == 0) {
        found = index;
        break;
      }
      // Stepping by whole characters keeps every tried match at the start of a character; a zero
      // from the decoder ends the scan with -1.
      if (utf8_decode_next(&at) == 0) break;
    }
  }
  call.set_result(as_variant(found));
}

int32_t clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

void substring(const native_call& call, const small_string& text) {
  const int32_t count = text.utf8_length();
  // Both ends are clamped into 0 to the character count, and a missing end means the rest of the
  // text.
  int32_t start = call.arg_count > 0 ? clamp(index_argument(call, 0), 0, count) : 0;
  int32_t end = call.arg_count > 1 ? clamp(index_argument(call, 1), 0, count) : count;
  // Reversed ends are swapped: on "hello", substring(4, 1) becomes substring(1, 4) and gives
  // "ell".
  if (end < start) {
    const int32_t swapped = start;
    start = end;
    end = swapped;
  }
  call.set_result(as_variant(text.utf8_substring(start, end).c_str()));
}

bool named(const small_string& method, const char* name) { return compare_nocase(method.c_str(), name) == 0; }

// The String object's own methods: its text and their own name go to the
// string methods.
string_object* string_of(const native_call& call) { return dynamic_cast<string_object*>(call.this_object); }

void string_to_string(const native_call& call) {
  if (string_object* object = string_of(call)) call.set_result(as_variant(object->text.c_str()));
}

// Each instantiation is its own native function tied to one method name, so several String members
// can share this body.
template <const char* kName>
void string_own_method(const native_call& call) {
  if (string_object* object = string_of(call)) string_method(call, kName, object->text);
}

// These are named character arrays with linkage, because a string literal cannot be a template
// argument.
constexpr char kFromCharCode[] = "fromCharCode";
constexpr char kCharCodeAt[] = "charCodeAt";
constexpr char kLastIndexOf[] = "lastIndexOf";

}  // namespace

// Names are tried in this order and the first case-blind match wins; fromCharCode never reads the
// text.
void string_method(const native_call& call, const small_string& method, const small_string& text) {
  if (named(method, "charCodeAt")) {
    char_code_at(call, text);
  } else if (named(method, "charAt")) {
    char_at(call, text);
  } else if (named(method, "fromCharCode")) {
    from_char_code(call);
  } else if (named(method, "toUpperCase")) {
    call.set_result(as_variant(text.utf8_to_upper().c_str()));
  } else if (named(method, "toLowerCase")) {
    call.set_result(as_variant(text.utf8_to_lower().c_str()));
  } else if (named(method, "indexOf")) {
    index_of(call, text);
  } else if (named(method, "substring")) {
    substring(call, text);
  } else {
    call.set_result(as_variant());
  }
}

void string_ctor(const native_call& call) {
  const small_string text(call.arg_count > 0 ? call.arg(0).to_string() : small_string());
  string_object* object = new string_object(text);
  const as_variant value(static_cast<scriptable*>(object));
  object->set_member("toString", as_variant(string_to_string));
  object->set_member(kFromCharCode, as_variant(string_own_method<kFromCharCode>));
  object->set_member(kCharCodeAt, as_variant(string_own_method<kCharCodeAt>));
  object->set_member(kLastIndexOf, as_variant(string_own_method<kLastIndexOf>));
  call.set_result(value);
}

}  // namespace swf

/*
 * Collects every written piece in memory while a ReplacingFile is open, then lets Close test the
 * whole text by running it as a data file before writing and committing it, or abandoning the
 * file. Every piece goes through Put, which drops text while nothing is open. Indentation is a
 * level counter turned into three spaces per level. Printf-style pieces are formatted by
 * FormattedC in the C locale.
 */
#include "core/script/lua_writer.h"

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <locale.h>
#include <vector>

#include "core/log.h"
#include "core/script/run_log.h"
#include "core/script/script_helper.h"
#include "core/text/utf.h"
#include "platform/lua/luaplus.h"

namespace {

// Files must read back the same wherever the process locale puts a decimal
// comma, so every piece is formatted in the C locale. A piece is formatted
// on the stack when it fits: a saved board writes thousands of short lines.
class FormattedC {
 public:
  FormattedC(const char* format, va_list args) {
    // Created once and reused. uselocale switches only the calling thread, and the previous locale
    // is restored before the constructor returns.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    locale_t previous = uselocale(cLocale);
    va_list measure;
    // vsnprintf consumes its va_list, so the measuring pass uses a copy and the original stays
    // usable for the second pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(small_, sizeof small_, format, measure);
    va_end(measure);
    // A negative result, a format error, counts as empty text.
    size_ = length > 0 ? static_cast<size_t>(length) : 0;
    // vsnprintf returns the full length even when it truncates. For example, 300 characters give
    // size_ 300, so a 301-byte heap buffer holds them and the terminating NUL.
    if (size_ >= sizeof small_) {
      large_.resize(size_ + 1);
      std::vsnprintf(large_.data(), large_.size(), format, args);
      data_ = large_.data();
    }
    uselocale(previous);
  }
  // A default copy would leave data_ pointing into the source's small_ buffer.
  FormattedC(const FormattedC&) = delete;
  FormattedC& operator=(const FormattedC&) = delete;

  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  char small_[256];
  std::vector<char> large_;
  const char* data_ = small_;
  size_t size_ = 0;
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const FormattedC text(format, args);
  va_end(args);
  return std::string(text.data(), text.size());
}

// "%f" of the value; infinities and NaN as expressions that evaluate to
// them, since Lua would read "inf" or "nan" as an unset global.
std::string Number(float value) {
  if (std::isnan(value)) return "0/0";
  if (std::isinf(value)) return value > 0 ? "1/0" : "-1/0";
  return Format("%f", value);
}

}  // namespace

bool WriteLua::Open(const std::string& path, const script::FilesReadInPart& madeFrom) {
  if (file_.IsOpen()) {
    LOG_LINE(MSG_WARNING, "WriteLua file already open: unable to open at " + path);
    return false;
  }
  // Checked before opening, so a refused path leaves file_ closed.
  const std::string whyNot = madeFrom.WhyNotSavedAt(path);
  if (!whyNot.empty()) {
    LOG_LINE(MSG_ERROR, "Not saved over " + script::Readable(path) + ": " + whyNot + "; the file is left as it was");
    return false;
  }
  if (!file_.Open(path)) {
    LOG_LINE(MSG_WARNING, "Unable to open WriteLua file at " + path);
    LOG_LINE(MSG_WARNING, "The system's answer: " + file_.Error());
    return false;
  }
  // Starts from empty text at the top level, whatever an earlier use left.
  text_.clear();
  indent_ = 0;
  return true;
}

bool WriteLua::Close() {
  if (!file_.IsOpen()) return true;
  const std::string text = std::move(text_);
  // A moved-from string is valid but unspecified, so it is emptied explicitly and text_ is empty
  // on every exit below.
  text_.clear();
  // What would not load back is not saved: the old file is better kept.
  const std::string why = script::WhyDataTextFails(text);
  if (!why.empty()) {
    file_.Abandon();
    LOG_LINE(MSG_WARNING, "WriteLua file " + file_.Path() + " left as it was: what was written would not load back (" +
                              why + ")");
    return false;
  }
  file_.Write(text.data(), text.size());
  // Only Commit's result decides success here.
  if (file_.Commit()) return true;
  LOG_LINE(MSG_WARNING, "Unable to write all of WriteLua file at " + file_.Path() + ": " + file_.Error());
  return false;
}

void WriteLua::Put(const std::string& piece) { Put(piece.data(), piece.size()); }

void WriteLua::Put(const char* piece, size_t size) {
  // Pieces written between files, or after a failed Open, are dropped silently.
  if (file_.IsOpen()) text_.append(piece, size);
}

// Indent 2 gives six spaces.
std::string WriteLua::GetIndent() const { return std::string(static_cast<size_t>(indent_) * 3, ' '); }

std::string WriteLua::Escape(const std::string& text) { return LuaPlus::EscapeString(text); }

void WriteLua::BeginTable(const std::string& name) {
  // The name line ends at "=", so the brace goes on the next line. With an empty name only the
  // brace is written, making an array entry.
  if (!name.empty()) Put(GetIndent() + name + " = \n");
  Put(GetIndent() + "{ \n");
  ++indent_;
}

void WriteLua::EndTable(bool withComma) {
  // The guard keeps an extra EndTable from taking the counter below zero. The closing brace is
  // written at the outer level.
  if (indent_ > 0) --indent_;
  Put(GetIndent() + (withComma ? "}, \n" : "}\n"));
}

void WriteLua::WriteString(const std::string& name, const std::string& value) {
  Put(GetIndent() + name + " = \"" + Escape(value) + "\",\n");
}

void WriteLua::WriteWString(const std::string& name, const std::u16string& value) {
  WriteString(name, lang::WideToUTF8(value));
}

void WriteLua::WriteInt(const std::string& name, int value) {
  // "%*s" with an empty string pads to indent_ * 3 spaces, matching GetIndent. For example, indent
  // 2, name "x" and value 5 give six spaces and "x = 5,".
  Print("%*s%s = %i,\n", indent_ * 3, "", name.c_str(), value);
}

void WriteLua::WriteFloat(const std::string& name, float value) {
  Put(GetIndent() + name + " = " + Number(value) + ",\n");
}

void WriteLua::WriteVec2(const std::string& name, const math::Vec2& value) {
  Put(GetIndent() + name + " = { " + Number(value.x) + ", " + Number(value.y) + " },\n");
}

void WriteLua::WriteVec4(const std::string& name, const math::Vec4& value) {
  Put(GetIndent() + (name.empty() ? "{ " : name + " = { ") + Number(value.x) + ", " + Number(value.y) + ", " +
      Number(value.z) + ", " + Number(value.w) + " },\n");
}

void WriteLua::Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const FormattedC text(format, args);
  // Print adds no indent and no line break: the text goes in exactly as formatted.
  Put(text.data(), text.size());
  va_end(args);
}

void WriteLua::PrintLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const FormattedC text(format, args);
  // For example, indent 1 with "a = %d" and 4 gives three spaces, "a = 4" and a line break.
  Put(GetIndent() + std::string(text.data(), text.size()) + "\n");
  va_end(args);
}

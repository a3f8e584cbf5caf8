// Writes the engine's Lua data files: one global assigned a nested table,
// field by field with three spaces of indent per level. A file replaces the
// old one only when whole and when it would load back as a data file (see
// script::WhyDataTextFails): a loader never meets what its own saver wrote
// and then refuses it. Nor does a file replace one that what is saved was
// read from in part (see script::FilesReadInPart).
#pragma once
#include <string>

#include "core/math/vector.h"
#include "core/script/files_read_in_part.h"
#include "platform/files/replacing_file.h"

class WriteLua {
 public:
  WriteLua() = default;
  // An open file not closed is given up: the old one stays.
  ~WriteLua() = default;
  WriteLua(const WriteLua&) = delete;
  WriteLua& operator=(const WriteLua&) = delete;

  // `madeFrom`: the files what is saved was made from that were read in
  // part. False, with a warning, when a file is already open or cannot be
  // created; false, with an error and the file left as it was, at one of
  // those files.
  bool Open(const std::string& path, const script::FilesReadInPart& madeFrom);
  // Replaces the file at the path with what was written. False, with one
  // warning saying why and the old file left as it was, when the text would
  // not load back or did not all reach the disk; true when nothing was open.
  bool Close();

  // An empty name makes the table the next array entry of the enclosing one;
  // a name starting with "--" turns the name line into a comment.
  void BeginTable(const std::string& name);
  void EndTable(bool withComma);
  void WriteString(const std::string& name, const std::string& value);
  void WriteWString(const std::string& name, const std::u16string& value);
  void WriteInt(const std::string& name, int value);
  void WriteFloat(const std::string& name, float value);
  void WriteVec2(const std::string& name, const math::Vec2& value);
  // An empty name makes the vector the next array entry of the enclosing table.
  void WriteVec4(const std::string& name, const math::Vec4& value);
  // printf-style text as is; PrintLine adds the indent and a line break.
  // Numbers are formatted in the C locale.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void PrintLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

  std::string GetIndent() const;
  // The body of a double-quoted Lua string that reads back as `text`.
  static std::string Escape(const std::string& text);

 private:
  // Keeps the piece when a file is open.
  void Put(const std::string& piece);
  void Put(const char* piece, size_t size);

  platform::ReplacingFile file_;
  std::string text_;  // what Close checks and writes
  int indent_ = 0;
};

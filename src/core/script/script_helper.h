// The script host: prepared Lua states, scripts loaded through the virtual
// file system, and typed readers of Lua tables that fall back to a default
// given at each call (missing key, wrong type, wrong vector size).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/math/vector.h"
#include "platform/lua/luaplus.h"

namespace script {

// A state with the standard libraries and luabind opened, wide strings
// converting to and from UTF-8 ("towstring", and tostring of a wide string),
// and the globals "LOG", "_ALERT", "print" (one MSG_SCRIPT log line) and
// "dofile" (through the virtual file system, names inside the game's data
// only: an absolute name or one climbing out with ".." counts as missing)
// installed.
LuaPlus::LuaState* CreateLuaState();
// How far a data file (settings, rooms, panels, sprite sets...) may go in
// one load, with whatever it runs through dofile: far above what any of the
// game's files needs (the largest takes a few thousand instructions; a room of
// 100,000 blocks about 700,000 instructions, half a second and 45 MB), so that
// a file that would hold the game fails to load as a broken one does. Tests
// lower them.
struct DataFileLimits {
  static int instructions;
  static int seconds;  // of processor time: a busy or suspended machine takes none
  static size_t memoryBytes;
};

// A state for one data file: what CreateLuaState installs, without luabind,
// with only the libraries a table of data needs (LuaPlus::LuaState::
// CreateForData) and its memory bounded by DataFileLimits::memoryBytes.
LuaPlus::LuaState* CreateDataState();
// Loads the file through the virtual file system and runs it; false, with a
// log line, when it cannot be read, compiled or run. Loaded, it logs
// LogScriptLoaded's line and gives the name the file was found as in `from`.
bool LoadScript(LuaPlus::LuaState* state, const std::string& path, std::string* from = nullptr);
// LoadScript for a data file: the run stops with an error, logged as one
// line, past the instructions or the seconds of DataFileLimits (and, in a
// state made by CreateDataState, past its memory). Its error is logged by
// the host, never passed to an "_ALERT" of the file's own, and what it
// writes to the log is bounded (see RunLog). The game's own scripts and the
// console are not bounded.
bool LoadDataScript(LuaPlus::LuaState* state, const std::string& path, std::string* from = nullptr);
// Why a data file of this text would not load as LoadDataScript runs it
// (it does not compile, fails, or passes DataFileLimits), cut to a readable
// line; empty when it would. Logs nothing. The game's savers ask it before
// they replace a file, so that what they save loads back.
std::string WhyDataTextFails(const std::string& text);
// The line a loaded script logs: "LUA Script <path> Loaded from <from>". A
// reader that keeps what it read logs it again each time it hands that out.
void LogScriptLoaded(const std::string& path, const std::string& from);
LuaPlus::LuaObject GetGlobalObject(LuaPlus::LuaState* state, const std::string& name);
// Nil when the table object is invalid or nil, else the field.
LuaPlus::LuaObject GetField(const LuaPlus::LuaObject& table, const std::string& key);
// Stores an empty table under the name when the global is nil. Always false.
bool EnsureGlobalTable(const std::string& name, LuaPlus::LuaState* state);

float ToFloat(const LuaPlus::LuaObject& value, float def);
std::string ToString(const LuaPlus::LuaObject& value, const std::string& def);
math::Vec2 ToVec2(const LuaPlus::LuaObject& value, const math::Vec2& def);
math::Vec3 ToVec3(const LuaPlus::LuaObject& value, const math::Vec3& def);
math::Vec4 ToVec4(const LuaPlus::LuaObject& value, const math::Vec4& def);

// A number, truncated toward zero.
int ReadInt(const LuaPlus::LuaObject& table, const std::string& key, int def);
// A number (non-zero once truncated) or a Lua boolean.
bool ReadBool(const LuaPlus::LuaObject& table, const std::string& key, bool def);
float ReadFloat(const LuaPlus::LuaObject& table, const std::string& key, float def);
std::string ReadString(const LuaPlus::LuaObject& table, const std::string& key,
                       const std::string& def);
// The name of a file a data file asks for (an image, a sound, a particle
// system): a string naming a file inside the game's data, as dofile
// takes it, else `def`. An absolute name, or one climbing out of the data
// with "..", is refused with one warning line.
std::string ToDataName(const LuaPlus::LuaObject& value, const std::string& def);
// A name of a file inside the game's data, as ToDataName takes it.
bool IsDataName(std::string_view name);
std::string ReadDataName(const LuaPlus::LuaObject& table, const std::string& key, const std::string& def);
// Notes in the reading's budget (WarningBudget::NoteLeftOut) that the file's
// `key` holds `value`, outside the `low` to `high` its reader keeps: what the
// reader makes of it (held to the range, wrapped) is what a save writes. A
// `high` of the type's most means no bound above. Nothing for a value inside.
void NoteIfOutside(const std::string& key, int value, int low, int high);
void NoteIfOutside(const std::string& key, float value, float low, float high);
// A table of exactly as many entries (all keys counted) as the vector has.
math::Vec2 ReadVec2(const LuaPlus::LuaObject& table, const std::string& key, const math::Vec2& def);
math::Vec3 ReadVec3(const LuaPlus::LuaObject& table, const std::string& key, const math::Vec3& def);
math::Vec4 ReadVec4(const LuaPlus::LuaObject& table, const std::string& key, const math::Vec4& def);
float ReadGlobalFloat(LuaPlus::LuaState* state, const std::string& tableName,
                      const std::string& key, float def);

}  // namespace script

#include "core/script/script_helper.h"

#include <time.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string_view>

#include <luabind/open.hpp>

#include "core/log.h"
#include "core/warning_budget.h"
#include "core/text/utf.h"
#include "core/files/vfs.h"
#include "core/script/run_log.h"
#include "platform/text/one_line.h"

namespace script {

namespace {

// Instructions run between two looks at the data file's run: one instruction
// may take milliseconds (joining strings of tens of megabytes), so the clock
// is read often enough to stop such a loop within a second or so.
constexpr int kInstructionsPerLook = 100;

// The processor time the calling thread has used: what a data file's run
// takes of it does not grow when the machine is loaded or asleep.
std::chrono::nanoseconds ProcessorTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The data file loading now: its instructions so far, the processor time
// when it started, and the log lines it writes.
struct DataRun {
  int instructions = 0;
  std::chrono::nanoseconds start = ProcessorTime();
  RunLog log;
};
DataRun* g_dataRun = nullptr;

// A game script's chunk is named after its file: its errors say where, and
// its log lines are placed there. A data file's chunks, whose lines are its
// run's, stay nameless.
std::string ChunkNameOf(const std::string& path) { return g_dataRun ? "=?" : "@" + path; }

enum class ScriptLine { kPrint, kError };

// A line a script's call asks for (print, an error, a dofile that fails),
// always one line of the log: within a data file's run bounded by its
// RunLog. The log takes it word for word and places it where the script
// called (its chunk and line; the library's own call of "_ALERT" for a
// failed run has none), and an error is bounded as one, so that however
// much a script prints, an error it has not said before is heard.
void WriteScriptLine(lua_State* L, std::string_view text, ScriptLine kind) {
  if (g_dataRun) {
    g_dataRun->log.Write(text);
    return;
  }
  Log& log = GetLog();
  if (log.BeginLine(MSG_SCRIPT, __FILE__, __LINE__)) {
    log.MarkScriptLine();
    lua_Debug caller;
    if (lua_getstack(L, 1, &caller) && lua_getinfo(L, "Sl", &caller) && caller.currentline > 0)
      log.PlaceInScript(caller.source, caller.currentline);
    if (kind == ScriptLine::kError) log.MarkError();
    log.WriteString(std::string(text));  // a NUL in it is written out too
  }
  log.EndLine();
}

// Lua errors unwind with longjmp, so the C functions below keep no C++ object
// alive across a call that may raise one.

// print / LOG / _ALERT: all arguments through tostring (wide strings first
// through towstring), joined by tabs, as one MSG_SCRIPT line of the kind.
int Print(lua_State* L, ScriptLine kind) {
  // Past a data file's lines nothing is built: printing megabytes in a loop
  // then costs the file instructions only.
  if (g_dataRun && g_dataRun->log.Spent()) return 0;
  int argc = lua_gettop(L);
  lua_getglobal(L, "towstring");
  lua_getglobal(L, "tostring");
  const int towstring = argc + 1;
  const int tostring = argc + 2;
  int pieces = 0;
  for (int i = 1; i <= argc; ++i) {
    luaL_checkstack(L, 4, "too many arguments to print");
    if (i > 1) {
      lua_pushliteral(L, "\t");
      ++pieces;
    }
    lua_pushvalue(L, tostring);
    if (lua_towstring(L, i)) {
      lua_pushvalue(L, towstring);
      lua_pushvalue(L, i);
      lua_call(L, 1, 1);
      if (!lua_towstring(L, -1)) return luaL_error(L, "`tostring' must return a string to `print'");
    } else {
      lua_pushvalue(L, i);
    }
    lua_call(L, 1, 1);
    if (!lua_tostring(L, -1)) return luaL_error(L, "`tostring' must return a string to `print'");
    ++pieces;
  }
  lua_concat(L, pieces);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  WriteScriptLine(L, std::string_view(text, length), kind);
  return 0;
}

int HostPrint(lua_State* L) { return Print(L, ScriptLine::kPrint); }
// The library passes a failed run's message here.
int HostAlert(lua_State* L) { return Print(L, ScriptLine::kError); }

// tostring of a wide string: its UTF-8 text. Lua values have no display
// limit, so the whole text converts.
int WideToString(lua_State* L) {
  const char16_t* wide = lua_towstring(L, 1);
  std::string text = wide ? lang::Utf16ToUtf8(wide, SIZE_MAX) : std::string();
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

// towstring(v): a wide string as itself, a string or number as its UTF-16
// conversion, anything else nil.
int ToWideString(lua_State* L) {
  if (lua_towstring(L, 1)) {
    lua_settop(L, 1);
    return 1;
  }
  if (lua_type(L, 1) != LUA_TSTRING && lua_type(L, 1) != LUA_TNUMBER) {
    lua_pushnil(L);
    return 1;
  }
  size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  std::u16string wide = lang::Utf8ToUtf16(std::string_view(text, length), SIZE_MAX);
  lua_pushwstring(L, wide.data(), wide.size());
  return 1;
}

void InstallWideStrings(LuaPlus::LuaState* state) {
  lua_State* L = state->GetCState();
  luaL_newmetatable(L, LuaPlus::kWideStringMetatable);
  lua_pushcfunction(L, WideToString);
  lua_setfield(L, -2, "__tostring");
  lua_pop(L, 1);
  state->GetGlobals().Register("towstring", ToWideString, 0);
}

void StopPastLimits(lua_State* L, lua_Debug*) {
  g_dataRun->instructions += kInstructionsPerLook;
  if (g_dataRun->instructions > DataFileLimits::instructions)
    luaL_error(L, "Script stopped: it ran past the %d instructions a data file may take", DataFileLimits::instructions);
  if (ProcessorTime() - g_dataRun->start > std::chrono::seconds(DataFileLimits::seconds))
    luaL_error(L, "Script stopped: it ran longer than the %d s a data file may take", DataFileLimits::seconds);
}

// Longer names name no file (the system's limit on a path), and would be
// logged whole by the file system.
constexpr size_t kLongestName = 4096;

}  // namespace

// Relative, never climbing above where it starts, and standing for itself
// in a line (see platform::OneLine: no control character, nothing but
// well-formed UTF-8): no file of the game has such a name, and the name goes
// into log lines.
bool IsDataName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name[0] == '/' || name[0] == '\\' ||
      name.find(':') != std::string_view::npos || !platform::IsOneLine(name))
    return false;
  int depth = 0;
  while (!name.empty()) {
    const size_t end = name.find_first_of("/\\");
    const std::string_view part = name.substr(0, end);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    name = end == std::string_view::npos ? std::string_view() : name.substr(end + 1);
  }
  return true;
}

namespace {

enum class ChunkStatus { kLoaded, kMissing, kBroken };

// Reads the named file through the virtual file system and compiles it,
// leaving the chunk (or the compile error) on the stack. Names outside the
// game's data count as missing.
ChunkStatus LoadChunk(lua_State* L, const char* name) {
  if (!IsDataName(name)) return ChunkStatus::kMissing;
  vfs::FileData file;
  if (!vfs::GetVFS().LoadFile(name, file)) return ChunkStatus::kMissing;
  int status = luaL_loadbufferx(L, reinterpret_cast<const char*>(file.data), file.size,
                                ChunkNameOf(name).c_str(), "t");
  return status == LUA_OK ? ChunkStatus::kLoaded : ChunkStatus::kBroken;
}

int HostDofile(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  if (!name) {
    WriteScriptLine(L, "Unable to load file!", ScriptLine::kError);
    return luaL_error(L, "Unable to load file!");
  }
  lua_settop(L, 1);
  switch (LoadChunk(L, name)) {
    case ChunkStatus::kMissing:
      WriteScriptLine(L, std::string("Unable to load script file ") + name, ScriptLine::kError);
      return luaL_error(L, "Unable to load script file %s", name);
    case ChunkStatus::kBroken:
      WriteScriptLine(L, std::string("Error executing block from ") + name, ScriptLine::kError);
      return lua_error(L);
    case ChunkStatus::kLoaded:
      break;
  }
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

// Components of a table of exactly `count` entries into `out`; entries that
// are not numbers keep their value in `out`. False for any other value.
bool ReadComponents(const LuaPlus::LuaObject& value, float* out, int count) {
  if (!value.IsTable() || value.GetTableCount() != count) return false;
  for (int i = 0; i < count; ++i) out[i] = ToFloat(value[i + 1], out[i]);
  return true;
}

void InstallHostGlobals(LuaPlus::LuaState* state) {
  InstallWideStrings(state);
  LuaPlus::LuaObject globals = state->GetGlobals();
  globals.Register("LOG", HostPrint, 0);
  globals.Register("_ALERT", HostAlert, 0);
  globals.Register("print", HostPrint, 0);
  globals.Register("dofile", HostDofile, 0);
}

}  // namespace

int DataFileLimits::instructions = 10000000;
int DataFileLimits::seconds = 5;
size_t DataFileLimits::memoryBytes = size_t{64} << 20;

LuaPlus::LuaState* CreateLuaState() {
  LuaPlus::LuaState* state = LuaPlus::LuaState::Create(true, false);
  if (!state) return nullptr;
  luabind::open(state->GetCState());
  InstallHostGlobals(state);
  return state;
}

LuaPlus::LuaState* CreateDataState() {
  LuaPlus::LuaState* state = LuaPlus::LuaState::CreateForData(DataFileLimits::memoryBytes);
  if (state) InstallHostGlobals(state);
  return state;
}

void LogScriptLoaded(const std::string& path, const std::string& from) {
  LOG_LINE(MSG_INIT, "LUA Script " + path + " Loaded from " + from);
}

namespace {

// A script file's failure to load, at the script level: an error, bounded
// as one and taken word for word, so that each file that fails is named.
void LogLoadFailure(int sourceLine, const std::string& text) {
  Log& log = GetLog();
  if (log.BeginLine(MSG_SCRIPT, __FILE__, sourceLine)) {
    log.MarkError();
    log.WriteString(text);
  }
  log.EndLine();
}

// LoadScript; with `ownErrors` a failed run's message is logged here, cut to
// a readable length, rather than passed to the state's "_ALERT", which the
// script may have replaced.
bool RunScriptFile(LuaPlus::LuaState* state, const std::string& path, std::string* from, bool ownErrors) {
  if (path.empty()) {
    LOG_LINE(MSG_ERROR, "Failed to load script file " + path + ". Program may become unstable.");
    return false;
  }
  vfs::FileData file;
  if (!vfs::GetVFS().LoadFile(path, file)) {
    LogLoadFailure(__LINE__, "Unable to load script file " + path);
    return false;
  }
  std::string error;
  const std::string chunk = ChunkNameOf(path);
  if (state->DoBuffer(reinterpret_cast<const char*>(file.data), file.size, chunk.c_str(), ownErrors ? &error : nullptr)) {
    if (ownErrors) LogLoadFailure(__LINE__, Readable(error));
    LogLoadFailure(__LINE__, "Unable to parse script file " + path);
    return false;
  }
  LogScriptLoaded(path, file.name);
  if (from) *from = file.name;
  return true;
}

}  // namespace

bool LoadScript(LuaPlus::LuaState* state, const std::string& path, std::string* from) {
  return RunScriptFile(state, path, from, false);
}

namespace {

// What `run` does within the limits of a data file's run on the state.
template <typename Run>
bool WithinDataLimits(LuaPlus::LuaState* state, Run run) {
  lua_State* L = state->GetCState();
  DataRun limits;
  DataRun* outer = g_dataRun;  // a load within a load (a binding of the state reads a file)
  g_dataRun = &limits;
  lua_sethook(L, StopPastLimits, LUA_MASKCOUNT, kInstructionsPerLook);
  const bool done = run();
  lua_sethook(L, nullptr, 0, 0);
  g_dataRun = outer;
  return done;
}

}  // namespace

bool LoadDataScript(LuaPlus::LuaState* state, const std::string& path, std::string* from) {
  return WithinDataLimits(state, [&] { return RunScriptFile(state, path, from, true); });
}

std::string WhyDataTextFails(const std::string& text) {
  LuaPlus::LuaState* state = CreateDataState();
  if (!state) return "no Lua state to run it in";
  std::string error;
  const bool ran = WithinDataLimits(state, [&] { return state->DoBuffer(text.data(), text.size(), nullptr, &error) == 0; });
  LuaPlus::LuaState::Destroy(state);
  return ran ? std::string() : Readable(error);
}

LuaPlus::LuaObject GetGlobalObject(LuaPlus::LuaState* state, const std::string& name) {
  return state->GetGlobal(name.c_str());
}

LuaPlus::LuaObject GetField(const LuaPlus::LuaObject& table, const std::string& key) {
  // Indexing a nil or invalid object yields nil.
  return table[key.c_str()];
}

bool EnsureGlobalTable(const std::string& name, LuaPlus::LuaState* state) {
  LuaPlus::LuaObject globals = state->GetGlobals();
  if (globals[name.c_str()].IsNil()) globals.CreateTable(name.c_str(), 0, 0);
  return false;
}

float ToFloat(const LuaPlus::LuaObject& value, float def) {
  return value.IsNumber() ? static_cast<float>(value.GetNumber()) : def;
}

std::string ToString(const LuaPlus::LuaObject& value, const std::string& def) {
  return value.IsString() ? std::string(value.GetString()) : def;
}

math::Vec2 ToVec2(const LuaPlus::LuaObject& value, const math::Vec2& def) {
  float v[2] = {def.x, def.y};
  return ReadComponents(value, v, 2) ? math::Vec2(v[0], v[1]) : def;
}

math::Vec3 ToVec3(const LuaPlus::LuaObject& value, const math::Vec3& def) {
  float v[3] = {def.x, def.y, def.z};
  return ReadComponents(value, v, 3) ? math::Vec3(v[0], v[1], v[2]) : def;
}

math::Vec4 ToVec4(const LuaPlus::LuaObject& value, const math::Vec4& def) {
  float v[4] = {def.x, def.y, def.z, def.w};
  return ReadComponents(value, v, 4) ? math::Vec4(v[0], v[1], v[2], v[3]) : def;
}

int ReadInt(const LuaPlus::LuaObject& table, const std::string& key, int def) {
  double value = 0.0;
  return table.GetNumberField(key.c_str(), value) ? LuaPlus::NumberToInt(value) : def;
}

bool ReadBool(const LuaPlus::LuaObject& table, const std::string& key, bool def) {
  LuaPlus::LuaObject value = GetField(table, key);
  if (value.IsNumber()) return value.GetInteger() != 0;
  if (value.IsBoolean()) return value.GetBoolean();
  return def;
}

float ReadFloat(const LuaPlus::LuaObject& table, const std::string& key, float def) {
  double value = 0.0;
  return table.GetNumberField(key.c_str(), value) ? static_cast<float>(value) : def;
}

std::string ReadString(const LuaPlus::LuaObject& table, const std::string& key,
                       const std::string& def) {
  return ToString(GetField(table, key), def);
}

std::string ToDataName(const LuaPlus::LuaObject& value, const std::string& def) {
  if (!value.IsString()) return def;
  const std::string name = value.GetString();
  if (name.empty() || IsDataName(name)) return name;
  LOG_BOUNDED(MSG_WARNING, "file names outside the game's data",
              "Refused the file name " + Readable(name) + " of a data file: it lies outside the game's data");
  WarningBudget::NoteLeftOut("the file name " + Readable(name) + ", outside the game's data");
  return def;
}

std::string ReadDataName(const LuaPlus::LuaObject& table, const std::string& key, const std::string& def) {
  return ToDataName(GetField(table, key), def);
}

namespace {

template <typename Number>
std::string NumberText(Number value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

template <typename Number>
void NoteOutside(const std::string& key, Number value, Number low, Number high) {
  if (value >= low && value <= high) return;  // NaN is outside every range
  const std::string range = high == std::numeric_limits<Number>::max()
                                ? "below " + NumberText(low)
                                : "outside " + NumberText(low) + " to " + NumberText(high);
  WarningBudget::NoteLeftOut("the " + key + " " + NumberText(value) + ", " + range);
}

}  // namespace

void NoteIfOutside(const std::string& key, int value, int low, int high) { NoteOutside(key, value, low, high); }

void NoteIfOutside(const std::string& key, float value, float low, float high) {
  NoteOutside(key, value, low, high);
}

math::Vec2 ReadVec2(const LuaPlus::LuaObject& table, const std::string& key, const math::Vec2& def) {
  return ToVec2(GetField(table, key), def);
}

math::Vec3 ReadVec3(const LuaPlus::LuaObject& table, const std::string& key, const math::Vec3& def) {
  return ToVec3(GetField(table, key), def);
}

math::Vec4 ReadVec4(const LuaPlus::LuaObject& table, const std::string& key, const math::Vec4& def) {
  return ToVec4(GetField(table, key), def);
}

float ReadGlobalFloat(LuaPlus::LuaState* state, const std::string& tableName,
                      const std::string& key, float def) {
  return ReadFloat(GetGlobalObject(state, tableName), key, def);
}

}  // namespace script

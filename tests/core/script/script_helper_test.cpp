#include "core/script/script_helper.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "core/script/lua_test_support.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

class ScriptHelperTest : public testing::Test {
 protected:
  void SetUp() override { state_ = script::CreateLuaState(); }
  void TearDown() override { LuaPlus::LuaState::Destroy(state_); }

  // Runs a chunk that must succeed.
  void Run(const std::string& text) { ASSERT_EQ(0, state_->DoString(text.c_str())) << text; }
  // The precompiled bytes of a chunk that sets Value to 4, as a file of the
  // folder holds them, all of them: a dump has zero bytes inside.
  static std::string WritePrecompiled(const ScratchDir& dir, const std::string& name) {
    LuaPlus::LuaState* dumper = script::CreateLuaState();
    lua_State* L = dumper->GetCState();
    EXPECT_EQ(0, dumper->DoString("bytes = string.dump(function() Value = 4 end)"));
    lua_getglobal(L, "bytes");
    size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    const std::string dump(bytes ? bytes : "", bytes ? length : 0);
    LuaPlus::LuaState::Destroy(dumper);
    EXPECT_EQ(dump.compare(0, 4, LUA_SIGNATURE), 0);
    EXPECT_NE(dump.find('\0'), std::string::npos);
    const std::string path = dir.Write(name, dump);
    EXPECT_EQ(std::filesystem::file_size(path), dump.size());
    return path;
  }

  LuaPlus::LuaState* state_ = nullptr;
};

TEST_F(ScriptHelperTest, ScalarReadersFallBackToTheDefault) {
  Run("T = { two = 2.9, minus = -2.9, huge = 1e20, text = '5', yes = true, no = false,"
      " zero = 0, half = 0.5, big = 2, word = 'yes', f = 0.25 }");
  LuaPlus::LuaObject t = script::GetGlobalObject(state_, "T");

  struct IntCase { const char* key; int expected; } ints[] = {
      {"two", 2}, {"minus", -2}, {"huge", INT_MAX}, {"text", 7}, {"yes", 7}, {"missing", 7}};
  for (const IntCase& c : ints) EXPECT_EQ(c.expected, script::ReadInt(t, c.key, 7)) << c.key;

  struct BoolCase { const char* key; bool def; bool expected; } bools[] = {
      {"yes", false, true},  {"no", true, false},   {"zero", true, false}, {"big", false, true},
      {"half", true, false}, {"word", true, true},  {"word", false, false}, {"missing", true, true}};
  for (const BoolCase& c : bools) EXPECT_EQ(c.expected, script::ReadBool(t, c.key, c.def)) << c.key;

  EXPECT_FLOAT_EQ(0.25f, script::ReadFloat(t, "f", 3.0f));
  EXPECT_FLOAT_EQ(3.0f, script::ReadFloat(t, "text", 3.0f));  // a numeric string is no number
  EXPECT_EQ("5", script::ReadString(t, "text", "d"));
  EXPECT_EQ("d", script::ReadString(t, "two", "d"));          // a number is no string
  EXPECT_FLOAT_EQ(1.5f, script::ReadGlobalFloat(state_, "T", "missing", 1.5f));
  EXPECT_FLOAT_EQ(2.9f, script::ReadGlobalFloat(state_, "T", "two", 1.5f));
}

TEST_F(ScriptHelperTest, MissingTablesReadAsDefaults) {
  LuaPlus::LuaObject invalid;
  LuaPlus::LuaObject nil = script::GetGlobalObject(state_, "Nowhere");
  for (const LuaPlus::LuaObject* t : {&invalid, &nil}) {
    EXPECT_TRUE(script::GetField(*t, "x").IsNil());
    EXPECT_EQ(4, script::ReadInt(*t, "x", 4));
    EXPECT_EQ("d", script::ReadString(*t, "x", "d"));
    EXPECT_FLOAT_EQ(9.0f, script::ReadVec2(*t, "x", {9, 9}).x);
  }
}

TEST_F(ScriptHelperTest, VectorReadersNeedTheExactEntryCount) {
  Run("T = { three = { 1, 2, 3 }, mixed = { 1, 'a', 3 }, named = { x = 1, y = 2 },"
      " four = { 1, 2, 3, 4 }, extra = { 1, 2, n = 3 }, scalar = 5 }");
  LuaPlus::LuaObject t = script::GetGlobalObject(state_, "T");
  const math::Vec3 def3(7, 8, 9);

  struct Case { const char* key; math::Vec3 expected; } cases[] = {
      {"three", {1, 2, 3}}, {"mixed", {1, 8, 3}}, {"four", def3}, {"extra", {1, 2, 9}},
      {"scalar", def3},     {"missing", def3}};
  for (const Case& c : cases) {
    math::Vec3 v = script::ReadVec3(t, c.key, def3);
    EXPECT_EQ(c.expected.x, v.x) << c.key;
    EXPECT_EQ(c.expected.y, v.y) << c.key;
    EXPECT_EQ(c.expected.z, v.z) << c.key;
  }

  math::Vec2 v2 = script::ReadVec2(t, "three", {5, 6});
  EXPECT_EQ(5.0f, v2.x);
  EXPECT_EQ(6.0f, v2.y);
  v2 = script::ReadVec2(t, "named", {5, 6});  // right count, but no entries 1 and 2
  EXPECT_EQ(5.0f, v2.x);
  EXPECT_EQ(6.0f, v2.y);
  math::Vec4 v4 = script::ReadVec4(t, "four", {0, 0, 0, 0});
  EXPECT_EQ(4.0f, v4.w);
  EXPECT_EQ(1.0f, script::ReadVec4(t, "three", {1, 1, 1, 1}).x);
}

TEST_F(ScriptHelperTest, PrintJoinsArgumentsWithTabsOnOneScriptLine) {
  LogCapture log;
  Run("print(1, nil, 'x')");
  Run("LOG('via', 'LOG')");
  Run("print(towstring('wide'), 2)");
  Run("print('two\\nlines', 'and a\\r\\27')");
  EXPECT_TRUE(log.Has("1\tnil\tx  [MSG_SCRIPT]\n")) << log.Text();
  EXPECT_TRUE(log.Has("via\tLOG  [MSG_SCRIPT]\n"));
  EXPECT_TRUE(log.Has("wide\t2  [MSG_SCRIPT]\n"));
  // Its breaks and other control characters written out.
  EXPECT_TRUE(log.Has("two\\nlines\tand a\\r\\x1b  [MSG_SCRIPT]\n")) << log.Text();
}

TEST_F(ScriptHelperTest, WideStringsConvertThroughUtf8) {
  lua_State* L = state_->GetCState();
  const std::u16string text = u"A\u00e9\u20ac\U0001F600";
  lua_pushwstring(L, text.data(), text.size());
  lua_setglobal(L, "W");
  Run("u = tostring(W) back = towstring(u) same = towstring(W) == W none = towstring({})");
  EXPECT_STREQ("A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", state_->GetGlobal("u").GetString());
  EXPECT_TRUE(state_->GetGlobal("same").GetBoolean());
  EXPECT_TRUE(state_->GetGlobal("none").IsNil());
  lua_getglobal(L, "back");
  EXPECT_EQ(text, std::u16string(lua_towstring(L, -1)));
  lua_settop(L, 0);
}

TEST_F(ScriptHelperTest, ScriptErrorsReachAlert) {
  {
    LogCapture log;
    EXPECT_NE(0, state_->DoString("error('boom')"));
    EXPECT_TRUE(log.Has("boom  [MSG_SCRIPT]")) << log.Text();
  }
  {
    LogCapture log;
    // Broken for tables only, so that _ALERT can still print the error.
    EXPECT_NE(0, state_->DoString("local plain = tostring "
                                  "tostring = function(v) return type(v) == 'table' and {} or plain(v) end "
                                  "print({})"));
    EXPECT_TRUE(log.Has("`tostring' must return a string to `print'")) << log.Text();
  }
  // A script may take the errors over by defining its own _ALERT.
  Run("_ALERT = function(m) caught = m end");
  EXPECT_NE(0, state_->DoString("this is not lua"));
  EXPECT_TRUE(script::GetGlobalObject(state_, "caught").IsString());
}

// However many different lines a script prints, an error it has not made
// before is heard; and a script's lines are taken word for word, so rows
// that differ only in their numbers are each written.
TEST_F(ScriptHelperTest, AScriptsErrorIsHeardWhateverItPrintedBefore) {
  LogCapture log;
  Run("for row = 1, 1000 do print('row ' .. row, row * row) end");
  EXPECT_TRUE(log.Has("row 40\t1600  [MSG_SCRIPT]")) << log.Text().substr(0, 2000);
  EXPECT_NE(0, state_->DoString("error('after the rows', 0)"));
  EXPECT_NE(0, state_->DoString("dofile('no such file.lua')"));
  EXPECT_TRUE(log.Has("after the rows  [MSG_SCRIPT]"));
  EXPECT_TRUE(log.Has("Unable to load script file no such file.lua  [MSG_SCRIPT]"));
}

// A script's line is placed where the script writes it, its file and line:
// a loop of one file spends only its own bounds, and the flow line of
// another file, on the same line of it, is written after the loop. A file's
// error names the file.
TEST_F(ScriptHelperTest, AScriptsLinesArePlacedInTheirFileAndLine) {
  ScratchDir dir(true);
  dir.Write("loop.lua", "function Loop()\n  for row = 1, 300 do print('probe row ' .. row) end\nend\n");
  dir.Write("flow.lua", "function Flow()\n  LOG('title: shown')\nend\nfunction Fail()\n  error('no title')\nend\n");
  const struct {
    const char* how;
    std::function<void(LuaPlus::LuaState*, const std::string&)> load;
  } cases[] = {
      {"LoadScript", [](LuaPlus::LuaState* state, const std::string& name) { script::LoadScript(state, name); }},
      {"dofile",
       [](LuaPlus::LuaState* state, const std::string& name) { state->DoString(("dofile('" + name + "')").c_str()); }},
  };
  for (const auto& c : cases) {
    LuaPlus::LuaState* state = script::CreateLuaState();
    LogCapture log;
    c.load(state, "loop.lua");
    c.load(state, "flow.lua");
    EXPECT_EQ(0, state->DoString("Loop() Flow()")) << c.how;
    EXPECT_NE(0, state->DoString("Fail()")) << c.how;
    LuaPlus::LuaState::Destroy(state);
    EXPECT_TRUE(log.Has("probe row 256  [MSG_SCRIPT]")) << c.how;
    EXPECT_FALSE(log.Has("probe row 257  [MSG_SCRIPT]")) << c.how;
    EXPECT_TRUE(log.Has("title: shown  [MSG_SCRIPT]")) << c.how;
    EXPECT_TRUE(log.Has("flow.lua:5: no title  [MSG_SCRIPT]")) << c.how << log.Text().substr(log.Text().size() - 300);
  }
}

TEST_F(ScriptHelperTest, LoadScriptReportsEachFailure) {
  ScratchDir dir;
  std::string good = dir.Write("good.lua", "Value = 3");
  std::string broken = dir.Write("broken.lua", "Value = = 3");
  std::string missing = dir.Path("missing.lua");
  std::string binary = WritePrecompiled(dir, "binary.lua");

  LogCapture log;
  EXPECT_TRUE(script::LoadScript(state_, good));
  EXPECT_TRUE(log.Has("LUA Script " + good + " Loaded from " + good));
  EXPECT_EQ(3, script::ReadInt(state_->GetGlobals(), "Value", 0));

  EXPECT_FALSE(script::LoadScript(state_, missing));
  EXPECT_TRUE(log.Has("Couldn't find file " + missing));
  EXPECT_TRUE(log.Has("Unable to load script file " + missing + "  [MSG_SCRIPT]"));

  EXPECT_FALSE(script::LoadScript(state_, broken));
  EXPECT_TRUE(log.Has("Unable to parse script file " + broken));

  EXPECT_FALSE(script::LoadScript(state_, binary));  // precompiled chunks are refused
  EXPECT_TRUE(log.Has("Unable to parse script file " + binary));
  EXPECT_EQ(3, script::ReadInt(state_->GetGlobals(), "Value", 0));

  EXPECT_FALSE(script::LoadScript(state_, ""));
  EXPECT_TRUE(log.Has("Failed to load script file . Program may become unstable.  [MSG_ERROR]"));
}

TEST_F(ScriptHelperTest, DofileRunsFilesThroughTheFileSystem) {
  ScratchDir dir(true);
  dir.Write("lib.lua", "Loaded = true return 1, 2");
  dir.Write("broken.lua", "return +");
  LogCapture log;
  Run("a, b = dofile('lib.lua')");
  EXPECT_EQ(2, script::ReadInt(state_->GetGlobals(), "b", 0));
  EXPECT_TRUE(script::ReadBool(state_->GetGlobals(), "Loaded", false));

  Run("ok1 = pcall(dofile)");
  Run("ok2 = pcall(dofile, 'none.lua')");
  Run("ok3 = pcall(dofile, 'broken.lua')");
  for (const char* ok : {"ok1", "ok2", "ok3"})
    EXPECT_FALSE(script::ReadBool(state_->GetGlobals(), ok, true)) << ok;
  EXPECT_TRUE(log.Has("Unable to load file!"));
  EXPECT_TRUE(log.Has("Unable to load script file none.lua"));
  EXPECT_TRUE(log.Has("Error executing block from broken.lua"));
}

// Only names inside the game's data reach the file system; the others are
// refused as a missing file is, whether or not they exist.
TEST_F(ScriptHelperTest, DofileRefusesNamesOutsideTheData) {
  ScratchDir outside;
  const std::string secret = outside.Write("secret.lua", "Reached = true");
  ScratchDir dir(true);
  dir.Write("data/level/room.lua", "Room = (Room or 0) + 1");
  std::filesystem::current_path(dir.Path("data"));
  struct Case {
    std::string name;
    bool read;
  } cases[] = {
      {"level/room.lua", true},
      {"./level/../level/room.lua", true},
      {secret, false},
      {"../data/level/room.lua", false},
      {"level/../../data/level/room.lua", false},
      {"\\tmp\\secret.lua", false},
      {"C:/secret.lua", false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Run("Room = nil ok = pcall(dofile, [==[" + c.name + "]==])");
    EXPECT_EQ(c.read, script::ReadBool(state_->GetGlobals(), "ok", !c.read)) << c.name;
    EXPECT_EQ(c.read ? 1 : 0, script::ReadInt(state_->GetGlobals(), "Room", 0)) << c.name;
    EXPECT_EQ(!c.read, log.Has("Unable to load script file " + c.name + "  [MSG_SCRIPT]")) << c.name;
  }
  EXPECT_FALSE(script::ReadBool(state_->GetGlobals(), "Reached", false));
}

// A precompiled chunk could crash the virtual machine: dofile refuses one
// as a broken file, from a chunk the host runs, a script file it loads, a
// data file and a chunk a script made with load.
TEST_F(ScriptHelperTest, DofileRefusesAPrecompiledChunkWhoeverCallsIt) {
  ScratchDir dir(true);
  WritePrecompiled(dir, "binary.lua");
  dir.Write("caller.lua", "dofile('binary.lua')");
  const struct {
    const char* caller;
    std::function<bool()> run;
  } callers[] = {
      {"a chunk", [this] { return state_->DoString("dofile('binary.lua')") == 0; }},
      {"a script file", [this] { return script::LoadScript(state_, "caller.lua"); }},
      {"a data file", [this] { return script::LoadDataScript(state_, "caller.lua"); }},
      {"a loaded chunk", [this] { return state_->DoString("load(\"dofile('binary.lua')\")()") == 0; }},
  };
  for (const auto& c : callers) {
    LogCapture log;
    Run("Value = 3");
    EXPECT_FALSE(c.run()) << c.caller;
    EXPECT_EQ(3, script::ReadInt(state_->GetGlobals(), "Value", 0)) << c.caller;
    EXPECT_TRUE(log.Has("Error executing block from binary.lua")) << c.caller << ": " << log.Text();
  }
}

// The names of images, sounds and particle systems a data file gives are held
// inside the game's data as dofile's are, each refusal logged in one line.
TEST_F(ScriptHelperTest, FileNamesFromDataFilesStayInsideTheData) {
  struct Case {
    const char* name;
    bool kept;
  } cases[] = {
      {"img/a.png", true},       {"./img/../ui_img/b.png", true}, {"", true},
      {"/tmp/outside.png", false}, {"../outside.png", false},      {"img/../../outside.png", false},
      {"\\tmp\\outside.png", false}, {"C:/outside.png", false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Run("T = { Image = [==[" + std::string(c.name) + "]==], Files = { [==[" + c.name + "]==] } }");
    const LuaPlus::LuaObject t = script::GetGlobalObject(state_, "T");
    const std::string expected = c.kept ? c.name : "d";
    EXPECT_EQ(script::ReadDataName(t, "Image", "d"), expected) << c.name;
    EXPECT_EQ(script::ToDataName(t["Files"][1], "d"), expected) << c.name;
    EXPECT_EQ(log.At(MSG_WARNING).size(), c.kept ? 0u : 2u) << c.name;
    EXPECT_EQ(log.Has("Refused the file name " + std::string(c.name)), !c.kept) << c.name;
  }
  Run("T = { Image = 5 }");
  EXPECT_EQ(script::ReadDataName(script::GetGlobalObject(state_, "T"), "Image", "d"), "d");
  {
    // A control character names no file of the game.
    LogCapture log;
    Run("T = { Image = 'img/new\\nline.png' }");
    EXPECT_EQ(script::ReadDataName(script::GetGlobalObject(state_, "T"), "Image", "d"), "d");
    EXPECT_TRUE(log.Has("Refused the file name img/new\\nline.png of a data file")) << log.Text();
  }
  // Each refusal of one long name a file repeats costs a line of readable length.
  LogCapture log;
  Run("T = { Image = '/' .. ('x'):rep(100000) }");
  EXPECT_EQ(script::ReadDataName(script::GetGlobalObject(state_, "T"), "Image", "d"), "d");
  ASSERT_EQ(log.At(MSG_WARNING).size(), 1u);
  EXPECT_LT(log.At(MSG_WARNING)[0].size(), 2000u);
  EXPECT_TRUE(log.Has("more bytes cut]")) << log.Text();
}

// A data file that never ends stops at the budget and fails as a broken file
// does; the same state then runs unbounded again, as the game's scripts do.
TEST_F(ScriptHelperTest, DataScriptsStopAtTheirInstructionBudget) {
  ScratchDir dir(true);
  dir.Write("loop.lua", "Started = true while true do end");
  dir.Write("inner.lua", "while true do end");
  dir.Write("outer.lua", "dofile('inner.lua')");
  dir.Write("fine.lua", "Sum = 0 for i = 1, 100000 do Sum = Sum + 1 end");
  for (const char* file : {"loop.lua", "outer.lua"}) {
    LogCapture log;
    EXPECT_FALSE(script::LoadDataScript(state_, file)) << file;
    EXPECT_TRUE(log.Has("ran past the 10000000 instructions a data file may take")) << log.Text();
    EXPECT_TRUE(log.Has(std::string("Unable to parse script file ") + file)) << log.Text();
  }
  EXPECT_TRUE(script::ReadBool(state_->GetGlobals(), "Started", false));
  EXPECT_TRUE(script::LoadDataScript(state_, "fine.lua"));
  EXPECT_EQ(script::ReadInt(state_->GetGlobals(), "Sum", 0), 100000);
  Run("Count = 0 for i = 1, 20000000 do end Count = 1");
  EXPECT_EQ(script::ReadInt(state_->GetGlobals(), "Count", 0), 1);
}

// The budget counts every instruction: a loop of a few instructions a pass
// stops after about the budget's count of them, as its own count shows.
TEST_F(ScriptHelperTest, ADataScriptStopsNearItsInstructionCount) {
  ScratchDir dir(true);
  dir.Write("count.lua", "Passes = 0 while true do Passes = Passes + 1 end");
  const int budget = script::DataFileLimits::instructions;
  script::DataFileLimits::instructions = 200000;
  EXPECT_FALSE(script::LoadDataScript(state_, "count.lua"));
  script::DataFileLimits::instructions = budget;
  // A pass takes 4 instructions (read, add, store, jump back); 2 to 8 leaves
  // room for another compiler.
  const int passes = script::ReadInt(state_->GetGlobals(), "Passes", 0);
  EXPECT_GE(passes, 200000 / 8);
  EXPECT_LE(passes, 200000 / 2);
}

// Files that would hold the game: a finalizer that never ends (run by the
// collector or at the state's close, where no budget reaches), a pattern
// search that backtracks for hours within one instruction, a protected call
// that swallows the budget's stop, and memory taken by the gigabyte. Each
// fails to load within seconds, says why in one line, stays within the data
// file's memory, and what it set before keeps.
TEST(DataFileTest, FilesThatWouldHoldTheGameFailToLoadSayingWhy) {
  ScratchDir dir(true);
  const std::string finalizer = "setmetatable({}, { __gc = function() while true do end end })";
  const std::string long_text = "local s = 'a' for i = 1, 17 do s = s .. s end ";
  const struct {
    const char* file;
    std::string text;
    const char* why;
  } cases[] = {
      {"collected.lua", finalizer + " collectgarbage()", "attempt to call global 'setmetatable'"},
      {"at_close.lua", "Held = " + finalizer, "attempt to call global 'setmetatable'"},
      {"luabind.lua", "class 'Held' function Held:__finalize() while true do end end Kept = Held()",
       "attempt to call global 'class'"},
      {"collector.lua", "collectgarbage('stop')", "attempt to call global 'collectgarbage'"},
      {"find.lua", long_text + "string.find(s, '.-.-.-.-b')", "attempt to call field 'find'"},
      {"match.lua", long_text + "s:match('.-.-.-.-b')", "attempt to call method 'match'"},
      {"repeated.lua", "local s = string.rep('x', 2^30) s = s .. s .. s", "attempt to call field 'rep'"},
      {"protected.lua", "while true do pcall(function() while true do end end) end", "attempt to call global 'pcall'"},
      {"doubled.lua", "local s = 'x' while true do s = s .. s end",
       "Script stopped: it needed more than the 64 MB of memory a data file may take"},
      {"tables.lua", "local t = {} while true do t[#t + 1] = { 1, 2, 3, 4 } end",
       "Script stopped: it needed more than the 64 MB of memory a data file may take"},
  };
  for (const auto& c : cases) {
    dir.Write(c.file, "Kept = 1\n" + c.text);
    LogCapture log;
    const std::clock_t start = std::clock();  // processor time: a busy machine stretches the wall clock
    LuaPlus::LuaState* state = script::CreateDataState();
    EXPECT_FALSE(script::LoadDataScript(state, c.file)) << c.file;
    EXPECT_LE(lua_gc(state->GetCState(), LUA_GCCOUNT, 0), 64 << 10) << c.file;
    EXPECT_EQ(script::ReadInt(state->GetGlobals(), "Kept", 0), 1) << c.file;
    LuaPlus::LuaState::Destroy(state);
    EXPECT_LT(std::clock() - start, 3 * CLOCKS_PER_SEC) << c.file;
    EXPECT_TRUE(log.Has(c.why)) << c.file << "\n" << log.Text();
    EXPECT_TRUE(log.Has(std::string("Unable to parse script file ") + c.file)) << c.file;
  }
}

// A loop of instructions that each take milliseconds would take hours to
// spend the instruction budget: the processor time it takes stops it.
TEST(DataFileTest, ADataFileStopsAtItsTimeLimit) {
  ScratchDir dir(true);
  dir.Write("slow.lua", "local s = 'x' for i = 1, 20 do s = s .. s end while true do local t = s .. 'y' end");
  const int seconds = script::DataFileLimits::seconds;
  script::DataFileLimits::seconds = 1;
  LogCapture log;
  LuaPlus::LuaState* state = script::CreateDataState();
  const std::clock_t start = std::clock();
  EXPECT_FALSE(script::LoadDataScript(state, "slow.lua"));
  const std::clock_t took = std::clock() - start;
  LuaPlus::LuaState::Destroy(state);
  script::DataFileLimits::seconds = seconds;
  EXPECT_GE(took, 1 * CLOCKS_PER_SEC);
  EXPECT_LT(took, 3 * CLOCKS_PER_SEC);
  EXPECT_TRUE(log.Has("Script stopped: it ran longer than the 1 s a data file may take")) << log.Text();
}

// Time the machine spends elsewhere (a loaded machine, a laptop asleep) is
// not the file's: here its run is held up outside the processor, in the log,
// for longer than the limit, and it still loads.
TEST(DataFileTest, TheTimeLimitCountsOnlyTheProcessorTimeOfTheRun) {
  struct Pause {
    static void AtPause(const char* line) {
      if (std::strstr(line, "pause")) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
  };
  ScratchDir dir(true);
  dir.Write("held.lua", "print('pause') for i = 1, 1000 do end Done = true");
  const int seconds = script::DataFileLimits::seconds;
  script::DataFileLimits::seconds = 1;
  const Log::LineHook hook = GetLog().GetHook();
  GetLog().SetHook(&Pause::AtPause);
  LuaPlus::LuaState* state = script::CreateDataState();
  EXPECT_TRUE(script::LoadDataScript(state, "held.lua"));
  EXPECT_TRUE(script::ReadBool(state->GetGlobals(), "Done", false));
  LuaPlus::LuaState::Destroy(state);
  GetLog().SetHook(hook);
  script::DataFileLimits::seconds = seconds;
}

// The failure of a data file is logged by the host in one line of readable
// length: an "_ALERT" the file sets never runs (it would, after the run,
// hold no limit), and a message of megabytes is cut, saying how much.
TEST(DataFileTest, ADataFilesErrorIsOneLineOfTheHosts) {
  ScratchDir dir(true);
  const struct {
    const char* file;
    std::string text;
    const char* piece;  // of the one line naming the error
  } cases[] = {
      {"alert.lua",
       "_ALERT = function(m) Alerted = m for i = 1, 24 do Alerted = Alerted .. Alerted end end error('own handler')",
       "own handler"},
      {"long.lua", "local s = 'e' for i = 1, 24 do s = s .. s end error(s)", "eeee [... "},
  };
  for (const auto& c : cases) {
    dir.Write(c.file, c.text);
    LogCapture log;
    LuaPlus::LuaState* state = script::CreateDataState();
    EXPECT_FALSE(script::LoadDataScript(state, c.file)) << c.file;
    EXPECT_TRUE(script::GetGlobalObject(state, "Alerted").IsNil()) << c.file;
    EXPECT_LE(lua_gc(state->GetCState(), LUA_GCCOUNT, 0), 64 << 10) << c.file;
    LuaPlus::LuaState::Destroy(state);
    size_t naming = 0;
    for (const std::string& line : log.Lines()) {
      EXPECT_LT(line.size(), 2000u) << c.file;
      naming += line.find(c.piece) != std::string::npos;
    }
    EXPECT_EQ(naming, 1u) << c.file << "\n" << log.Text().substr(0, 4000);
    EXPECT_TRUE(log.Has(std::string("Unable to parse script file ") + c.file)) << c.file;
  }
}

// A data file printing in a loop writes a bounded part of it to the log:
// lines of readable length, then one line saying the rest is left out. The
// next run has its own lines; the game's own scripts are bounded by the
// log alone: a place's lines of a minute, different lines as these are.
TEST(DataFileTest, APrintingDataFileLeavesABoundedLog) {
  ScratchDir dir(true);
  dir.Write("chatty.lua",
            "local s = 'p' for i = 1, 16 do s = s .. s end\n"
            "for i = 1, 1000 do print(i, s) LOG(s) end\n"
            "dofile(s)");
  for (int run = 0; run < 2; ++run) {
    LogCapture log;
    LuaPlus::LuaState* state = script::CreateDataState();
    EXPECT_FALSE(script::LoadDataScript(state, "chatty.lua"));
    LuaPlus::LuaState::Destroy(state);
    EXPECT_LT(log.Text().size(), 150000u) << run;
    EXPECT_TRUE(log.Has("1\tpppp")) << run;
    EXPECT_TRUE(log.Has("pppp [... 64536 more bytes cut]")) << run;
    size_t leftOut = 0;
    for (const std::string& line : log.Lines()) leftOut += line.find("the rest of its lines are left out") != std::string::npos;
    EXPECT_EQ(leftOut, 1u) << run;
    EXPECT_TRUE(log.Has("Unable to parse script file chatty.lua")) << run;
  }
  LogCapture log;
  LuaPlus::LuaState* state = script::CreateLuaState();
  EXPECT_EQ(state->DoString("for i = 1, 300 do print(i) end"), 0);
  LuaPlus::LuaState::Destroy(state);
  const size_t bound = Log::kLinesPerPlace;
  ASSERT_GE(log.Lines().size(), bound) << log.Text();
  EXPECT_EQ(log.Lines()[bound - 1], std::to_string(bound) + "  [MSG_SCRIPT]\n");
  const std::vector<std::string>& lines = log.Lines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), std::to_string(bound + 1) + "  [MSG_SCRIPT]\n"), lines.end());
}

// The limits leave room for the largest rooms the game must load.
TEST(DataFileTest, ARoomOfAHundredThousandBlocksLoadsWithinTheLimits) {
  ScratchDir dir(true);
  std::string room = "QOR = { Width = 60, Height = 60 }\nBlocks = {\n";
  for (int i = 0; i < 100000; ++i)
    room += "  { Type = \"normal\", Color = \"red\", X = " + std::to_string(i % 60) + ", Y = " +
            std::to_string(i / 60 % 60) + ", Width = 1, Height = 1 },\n";
  dir.Write("room.lua", room + "}\n");
  LuaPlus::LuaState* state = script::CreateDataState();
  EXPECT_TRUE(script::LoadDataScript(state, "room.lua"));
  EXPECT_EQ(script::GetGlobalObject(state, "Blocks").GetTableCount(), 100000);
  LuaPlus::LuaState::Destroy(state);
}

// What the game's data files are made of still runs in a data state.
TEST(DataFileTest, DataStatesRunWhatDataFilesAreMadeOf) {
  ScratchDir dir(true);
  dir.Write("part.lua", "Part = { 'b' }");
  dir.Write("data.lua",
            "local names = {} "
            "for i, c in ipairs({ 'Red', 'Blue' }) do names[i] = 'img/' .. string.lower(c) .. '.png' end "
            "for k, v in pairs({ x = 1 }) do names[#names + 1] = k .. v end "
            "table.insert(names, string.format('%03d', math.floor(7.5))) "
            "dofile('part.lua') names[#names + 1] = Part[1]:upper() print(tostring(#names)) "
            "Data = { Names = table.concat(names, ' '), Wide = type(towstring('w')) }");
  LogCapture log;
  LuaPlus::LuaState* state = script::CreateDataState();
  EXPECT_TRUE(script::LoadDataScript(state, "data.lua")) << log.Text();
  LuaPlus::LuaObject data = script::GetGlobalObject(state, "Data");
  EXPECT_EQ(script::ReadString(data, "Names", ""), "img/red.png img/blue.png x1 007 B");
  EXPECT_EQ(script::ReadString(data, "Wide", ""), "userdata");
  EXPECT_TRUE(log.Has("5  [MSG_SCRIPT]")) << log.Text();
  data = LuaPlus::LuaObject();
  LuaPlus::LuaState::Destroy(state);
}

// A data file or a panel's script reaches neither the disk nor the system
// but through the host's own dofile.
TEST_F(ScriptHelperTest, StatesHaveTheHostsDofileAndNoWayOutside) {
  Run("Kinds = type(dofile) .. type(print) .. type(loadfile) .. type(io) .. type(os.execute) .. type(require)");
  EXPECT_EQ(script::ReadString(state_->GetGlobals(), "Kinds", ""), "functionfunctionnilnilnilnil");
}

TEST_F(ScriptHelperTest, EnsureGlobalTableFillsOnlyANilGlobal) {
  Run("Number = 5");
  EXPECT_FALSE(script::EnsureGlobalTable("Fresh", state_));
  EXPECT_FALSE(script::EnsureGlobalTable("Number", state_));
  EXPECT_TRUE(script::GetGlobalObject(state_, "Fresh").IsTable());
  EXPECT_TRUE(script::GetGlobalObject(state_, "Number").IsNumber());
}

}  // namespace

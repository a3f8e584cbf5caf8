#include "core/script/config_file.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <luabind/luabind.hpp>

#include "core/script/script_helper.h"
#include "core/script/lua_test_support.h"
#include "fifo_watch.h"
#include "full_disk.h"

namespace {

using testsupport::LogCapture;
using testsupport::RunStockLua;
using testsupport::ScratchDir;

TEST(ConfigFileTest, FirstRunWritesTheDefaultsAsked) {
  ScratchDir dir;
  std::string path = dir.Path("vantor.lua");
  {
    LogCapture log;
    config::ConfigFile config;
    EXPECT_TRUE(config.Load(path));
    EXPECT_EQ("Application 1.0", config.GetString("AppName", "Application 1.0"));
    math::Vec3 clear = config.GetVector("ClearColor", {0.1f, 0.1f, 0.3f});
    EXPECT_FLOAT_EQ(0.3f, clear.z);
    EXPECT_TRUE(log.Has("Trying to Load Config file " + path));
    EXPECT_TRUE(log.Has("Unable to load script file " + path));
    EXPECT_TRUE(log.Has("Config file Loaded"));
  }  // destruction saves
  EXPECT_EQ("Application 1.0\t3\t0.100000\t0.300000\n",
            RunStockLua(path, "print(Config.AppName, #Config.ClearColor, "
                              "string.format('%f', Config.ClearColor[1]), "
                              "string.format('%f', Config.ClearColor[3]))"));
  std::string text = ReadFile(path);
  EXPECT_LT(text.find("AppName"), text.find("ClearColor")) << text;
}

// A settings file that never ends is given up like a broken one: the game
// starts on the defaults.
TEST(ConfigFileTest, SettingsThatLoopForeverFailToLoadAndTheDefaultsServe) {
  ScratchDir dir;
  std::string path = dir.Write("vantor.lua", "Config = { Volume = 3 }\nwhile true do end\n");
  LogCapture log;
  config::ConfigFile config;
  EXPECT_TRUE(config.Load(path));
  EXPECT_TRUE(log.Has("ran past the")) << log.Text();
  EXPECT_TRUE(log.Has("Unable to parse script file " + path));
  EXPECT_TRUE(log.Has("Config file Loaded"));
  EXPECT_EQ(7.0f, config.GetFloat("Width", 7.0f));
}

// What a settings file prints and the error it raises are logged one line
// each, their line breaks written out: none starts a line of its own.
TEST(ConfigFileTest, ASettingsFilesTextWithLineBreaksStaysOnItsLines) {
  ScratchDir dir;
  std::string path = dir.Write("vantor.lua",
                               "Config = {}\nprint('said\\n[ERROR] by print')\nerror('stop\\r\\n[ERROR] by error')\n");
  LogCapture log;
  config::ConfigFile config;
  EXPECT_TRUE(config.Load(path));
  EXPECT_TRUE(log.Has("said\\n[ERROR] by print")) << log.Text();
  EXPECT_TRUE(log.Has("stop\\r\\n[ERROR] by error")) << log.Text();
  EXPECT_EQ(log.Text().find("\n[ERROR]"), std::string::npos) << log.Text();
}

// The defaults replace a settings file that does not load, or sets no table
// of settings, when they are saved; the player's file stays beside it, and a
// later broken file never replaces an earlier copy. A missing file leaves no
// copy.
TEST(ConfigFileTest, SettingsThatDoNotLoadAreKeptBesideBeforeTheDefaultsReplaceThem) {
  ScratchDir dir;
  const std::string path = dir.Path("vantor.lua");
  {
    config::ConfigFile config;
    config.Load(path);
  }
  EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
  const std::vector<std::pair<std::string, std::string>> broken = {
      {"", "Config = { Width = 800, Name = 'Ann' \n"},
      {".2", "Config = { Width = 800 }\nerror('half way')\n"},
      {".3", std::string("\x1bLua\x52\0", 6)},
      {".4", "config = { Width = 800 }\n"},
      {".5", "Config = 'wide'\n"},
  };
  for (const auto& [suffix, text] : broken) {
    dir.Write("vantor.lua", text);
    LogCapture log;
    {
      config::ConfigFile config;
      config.Load(path);
      EXPECT_EQ(config.GetInt("Height", 600), 600);
    }
    EXPECT_TRUE(log.Has("kept as " + path + ".bad" + suffix)) << log.Text();
    EXPECT_NE(ReadFile(path).find("Height"), std::string::npos);
  }
  for (const auto& [suffix, text] : broken) EXPECT_EQ(ReadFile(path + ".bad" + suffix), text) << suffix;
}

// Settings that would hold the game (a finalizer that never ends, run by the
// collector or at the close on exit; a search that backtracks for hours; a
// string of gigabytes; a table filled until memory runs out; an "_ALERT" of
// the file's own that would run after the file's limits) are given up in
// seconds with one line saying why. The file is kept beside, and nothing it
// set before it failed is saved: the defaults replace it.
TEST(ConfigFileTest, SettingsThatWouldHoldTheGameAreGivenUpForTheDefaults) {
  const std::string finalizer = "setmetatable({}, { __gc = function() while true do end end })";
  const struct {
    std::string text;
    const char* why;
  } cases[] = {
      {finalizer + "\ncollectgarbage()", "attempt to call global 'setmetatable'"},
      {"Held = " + finalizer, "attempt to call global 'setmetatable'"},
      {"local s = ('a'):upper() for i = 1, 17 do s = s .. s end\nstring.find(s, '.-.-.-.-b')",
       "attempt to call field 'find'"},
      {"local s = string.rep('x', 2^20)\ns = string.rep(s, 1024)\ns = s .. s .. s", "attempt to call field 'rep'"},
      {"local s = 'x'\nwhile true do s = s .. s end", "needed more than the 64 MB of memory a data file may take"},
      {"for i = 1, 1e9 do Config['Setting' .. i] = 'a value for setting ' .. i end", "Script stopped"},
      {"_ALERT = function(m) local s = m for i = 1, 24 do s = s .. s end print('alert built ' .. #s) end\n"
       "error('raised here')",
       "raised here"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    const std::string text = "Config = { Volume = 0.25, Name = 'Ana' }\n" + c.text;
    const std::string path = dir.Write("vantor.lua", text);
    const std::clock_t start = std::clock();  // processor time: a busy machine stretches the wall clock
    {
      LogCapture log;
      config::ConfigFile config;
      EXPECT_TRUE(config.Load(path));
      EXPECT_TRUE(log.Has(c.why)) << log.Text();
      EXPECT_TRUE(log.Has("Unable to parse script file " + path));
      EXPECT_FALSE(log.Has("alert built"));
      EXPECT_EQ(config.GetFloat("Volume", 1.0f), 1.0f);
    }  // destruction saves and closes the state
    // Within the run's own limit and what the state's close takes after it.
    EXPECT_LT(std::clock() - start, 2 * script::DataFileLimits::seconds * CLOCKS_PER_SEC) << c.why;
    EXPECT_EQ(RunStockLua(path, "print(Config.Volume, Config.Name)"), "1\tnil\n") << c.why;
    EXPECT_LT(ReadFile(path).size(), 100u) << c.why;
    EXPECT_EQ(ReadFile(path + ".bad"), text) << c.why;
  }
}

// Each value of the wrong type is named in one warning before the default
// is written over it; values the game can use are not.
TEST(ConfigFileTest, WrongTypesAreNamedAndOverwrittenByTheDefault) {
  ScratchDir dir;
  std::string path = dir.Write("vantor.lua",
                               "Config = { Count = 'many', Four = { 1, 2, 3, 4 },"
                               " Three = { 1, 2, 3 }, Tenth = 0.1, AppName = {}, ClearColor = '0.5',"
                               " Volume = 'loud', Name = 'Ann', Width = 640, Mixed = { 1, 'a', 3 } }");
  LogCapture log;
  {
    config::ConfigFile config;
    config.Load(path);
    EXPECT_EQ(config.GetString("AppName", "Vantor"), "Vantor");
    EXPECT_EQ(config.GetVector("ClearColor", {7, 8, 9}).y, 8.0f);
    EXPECT_EQ(config.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(config.GetString("Name", ""), "Ann");
    EXPECT_EQ(config.GetInt("Width", 0), 640);
    EXPECT_EQ(config.GetVector("Mixed", {7, 8, 9}).y, 8.0f);
    EXPECT_EQ(5, config.GetInt("Count", 5));
    EXPECT_EQ(5, config.GetInt("Count", 5));
    for (int pass = 0; pass < 2; ++pass) {
      math::Vec3 four = config.GetVector("Four", {7, 8, 9});
      EXPECT_EQ(7.0f, four.x);
      EXPECT_EQ(9.0f, four.z);
    }
    math::Vec3 three = config.GetVector("Three", {7, 8, 9});
    EXPECT_EQ(2.0f, three.y);
    EXPECT_FLOAT_EQ(0.1f, config.GetFloat("Tenth", 0));
  }
  const std::vector<std::string> warnings = log.At(MSG_WARNING);
  const std::vector<std::pair<std::string, std::string>> named = {
      {"AppName", "a string"}, {"ClearColor", "three numbers"}, {"Volume", "a number"},
      {"Mixed", "three numbers"}, {"Count", "a number"}, {"Four", "three numbers"}};
  EXPECT_EQ(warnings.size(), named.size() + 1) << log.Text();  // Four is read twice, and stays four long
  for (const auto& [key, kind] : named)
    EXPECT_TRUE(log.Has("The setting " + key + " of " + path + " is not " + kind +
                        ": the default takes its place  [MSG_WARNING]"))
        << key << "\n" << log.Text();
  EXPECT_EQ("5\t7\t8\t9\t4\t1\t2\t3\ttrue\n",
            RunStockLua(path, "local c = Config print(c.Count, c.Four[1], c.Four[2], c.Four[3],"
                              " c.Four[4], c.Three[1], c.Three[2], c.Three[3],"
                              " c.Tenth == 0.10000000149011612)"));
}

TEST(ConfigFileTest, SavedStringsAndNestingReadBackUnchanged) {
  const std::string tricky = "say \"hi\"\\ C:\\dir\nnext\tline\r\x01 end";
  ScratchDir dir;
  std::string path = dir.Write("vantor.lua",
                               "Config = { Nested = { Deeper = { 'a', b = true } },"
                               " ['with space'] = 1, [10] = 'ten', ['end'] = 2 }");
  {
    config::ConfigFile config;
    config.Load(path);
    config.SetString("Tricky", tricky);
    config.SetFloat("Huge", std::numeric_limits<float>::infinity());
  }
  config::ConfigFile config;
  config.Load(path);
  EXPECT_EQ(tricky, config.GetString("Tricky", ""));
  EXPECT_EQ(1, config.GetInt("with space", 0));
  EXPECT_EQ(2, config.GetInt("end", 0));
  EXPECT_TRUE(std::isinf(config.GetFloat("Huge", 0)));
  EXPECT_EQ("true\ta\tten\ttrue\n",
            RunStockLua(path, "local c = Config print(c.Tricky == '" +
                                  LuaPlus::EscapeString(tricky) +
                                  "', c.Nested.Deeper[1], c[10], c.Nested.Deeper.b)"));
}

TEST(ConfigFileTest, LoadReplacesTheStateAndKeepsOnlyTheFile) {
  ScratchDir dir;
  std::string path = dir.Write("vantor.lua", "Config = 5");
  config::ConfigFile config;
  EXPECT_EQ(3, config.GetInt("A", 3));  // no state yet
  EXPECT_FALSE(config.SetInt("A", 4));
  config.Load(path);
  EXPECT_TRUE(config.SetInt("A", 4));
  EXPECT_EQ(4, config.GetInt("A", 0));
  config.Load(path);
  EXPECT_EQ(0, config.GetInt("A", 0));
}

// The file would leave finalizers behind that raise errors (a settings file
// may set no metatable, so it is refused and its table goes with it); the
// settings read afterwards allocate enough for the collector to reach them.
TEST(ConfigFileTest, AFileWhoseGarbageFailsToFinalizeCannotStopTheProgram) {
  ScratchDir dir;
  std::string path = dir.Write("vantor.lua",
                               "Config = { AppName = 'kept' }\n"
                               "local junk = {}\n"
                               "for i = 1, 50 do junk[i] = setmetatable({}, { __gc = function() error('no') end }) end\n");
  config::ConfigFile config;
  config.Load(path);
  for (int i = 0; i < 20000; ++i) {
    const std::string key = "Setting" + std::to_string(i);
    EXPECT_EQ(config.GetString(key, key + " has a default long enough to be collected"),
              key + " has a default long enough to be collected");
  }
  EXPECT_EQ(config.GetString("AppName", "none"), "none");
}

TEST(ConfigFileTest, UnwritableFileIsReported) {
  ScratchDir dir;
  config::ConfigFile config;
  config.Load(dir.Path("missing/folder/vantor.lua"));
  LogCapture log;
  config.Save();
  EXPECT_TRUE(log.Has("Failed to save Config file saved  [MSG_ERROR]"));
}

// A save onto a full disk answers false with the failure line, never the
// saved one, and leaves the old settings byte for byte with nothing beside
// them, also when the write that falls short is one in the middle of the
// file. Saved again with room, they are saved.
TEST(ConfigFileTest, ASaveTheDiskCannotTakeLeavesTheOldFileAsItWas) {
  for (const DiskFault fault : kDiskFaults) {
    ScratchDir dir;
    const std::string old = "Config = { Name = '" + std::string(kFileOfManyWrites, 'n') + "', Volume = 1 }\n";
    const std::string path = dir.Write("vantor.lua", old);
    config::ConfigFile config;
    config.Load(path);
    config.SetInt("Volume", 2);
    LogCapture log;
    bool saved = true;
    {
      const FullDisk disk(fault, old.size() / 2);
      saved = config.Save();
    }
    EXPECT_FALSE(saved) << NameOf(fault);
    EXPECT_TRUE(log.Has("Failed to save Config file saved  [MSG_ERROR]")) << NameOf(fault) << log.Text();
    EXPECT_FALSE(log.Has("Config file saved  [MSG_INIT]")) << NameOf(fault);
    EXPECT_EQ(ReadFile(path), old) << NameOf(fault);
    EXPECT_EQ(FilesIn(dir.Path("")), std::vector<std::string>{"vantor.lua"}) << NameOf(fault);
    EXPECT_TRUE(config.Save()) << NameOf(fault);
    EXPECT_TRUE(log.Has("Config file saved  [MSG_INIT]")) << NameOf(fault);
    EXPECT_EQ(RunStockLua(path, "print(Config.Volume, #Config.Name)"),
              "2\t" + std::to_string(kFileOfManyWrites) + "\n");
  }
}

// An unreadable settings file whose copy the disk cannot take (a file-size
// limit below it, one a write ends at, a write taken in part) is never saved
// over, though the defaults would fit: not when asked, nor at the end. The
// session runs on the defaults and says so once; the file stays byte for
// byte with nothing beside it. The next start, with room, keeps it beside
// and saves the defaults.
TEST(ConfigFileTest, UnreadableSettingsWhoseCopyCannotBeMadeAreNeverSavedOver) {
  const std::string broken = "Config = { Note = '" + std::string(200000, 'n') + "'\n";
  for (const DiskFault fault : kDiskFaults) {
    SCOPED_TRACE(NameOf(fault));
    ScratchDir dir;
    const std::string path = dir.Write("vantor.lua", broken);
    {
      LogCapture log;
      const FullDisk disk(fault, broken.size() / 2);
      {
        config::ConfigFile config;
        config.Load(path);
        EXPECT_EQ(config.GetInt("Width", 800), 800);
        EXPECT_FALSE(config.Save());
      }
      const std::vector<std::string> warnings = LogCapture::At(MSG_WARNING);
      ASSERT_EQ(warnings.size(), 1u) << log.Text();
      EXPECT_NE(warnings[0].find("The unreadable file " + path + " is left as it is: this session runs on the "
                                 "defaults and saves none of them over it  [MSG_WARNING]"),
                std::string::npos)
          << log.Text();
    }
    EXPECT_EQ(ReadFile(path), broken);
    EXPECT_EQ(FilesIn(dir.Path("")), std::vector<std::string>{"vantor.lua"});
    {
      config::ConfigFile config;
      config.Load(path);
      config.GetInt("Width", 800);
    }
    EXPECT_EQ(ReadFile(path + ".bad"), broken);
    EXPECT_EQ(RunStockLua(path, "print(Config.Width)"), "800\n");
  }
}

// What stands at the settings' name and is no plain file (a FIFO nobody
// writes to, a link to a device that reads without end) is never read, nor
// waited at: the session runs on the defaults, one line says what stands
// there, one that it is held, and it stays as it was, never saved over.
TEST(ConfigFileTest, WhatIsNoPlainFileAtTheSettingsNameIsHeldUnread) {
  for (const auto kind : {NoPlainFileAt::Kind::kFifo, NoPlainFileAt::Kind::kDevice}) {
    ScratchDir dir;
    const std::string path = dir.Path("vantor.lua");
    const NoPlainFileAt there(kind, path);
    SCOPED_TRACE(there.What());
    ASSERT_TRUE(there.Made());
    LogCapture log;
    {
      config::ConfigFile config;
      EXPECT_TRUE(config.Load(path));
      EXPECT_EQ(config.GetInt("Width", 800), 800);
      EXPECT_FALSE(config.Save());
    }
    EXPECT_FALSE(there.ReaderWaited());
    ASSERT_EQ(LogCapture::At(MSG_ERROR).size(), 1u) << log.Text();
    EXPECT_NE(LogCapture::At(MSG_ERROR)[0].find("cannot read " + path + ": " + there.What() + " stands there"),
              std::string::npos)
        << log.Text();
    ASSERT_EQ(LogCapture::At(MSG_WARNING).size(), 1u) << log.Text();
    EXPECT_TRUE(log.Has("The unreadable file " + path + " is left as it is")) << log.Text();
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), there.Type());
    EXPECT_EQ(FilesIn(dir.Path("")), std::vector<std::string>{"vantor.lua"});
  }
}

// Settings the player keeps behind a link (a synced folder) are saved to the
// file the link leads to, made there on a first start, and the link stays:
// the next start reads what was saved through it.
TEST(ConfigFileTest, SettingsBehindALinkAreSavedWhereItLeads) {
  for (const bool fileThere : {true, false}) {
    SCOPED_TRACE(fileThere ? "a file there" : "nothing there yet");
    ScratchDir dir;
    const std::string path = dir.Path("vantor.lua");
    const std::string target = dir.Path("synced/vantor.lua");
    std::filesystem::create_directory(dir.Path("synced"));
    if (fileThere) dir.Write("synced/vantor.lua", "Config = { Width = 640 }\n");
    std::filesystem::create_symlink("synced/vantor.lua", path);
    {
      config::ConfigFile config;
      ASSERT_TRUE(config.Load(path));
      EXPECT_EQ(config.GetInt("Width", 800), fileThere ? 640 : 800);
      config.SetInt("Width", 1024);
      EXPECT_TRUE(config.Save());
    }
    ASSERT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path), "synced/vantor.lua");
    EXPECT_EQ(FilesIn(dir.Path("")), (std::vector<std::string>{"synced", "vantor.lua"}));
    EXPECT_EQ(FilesIn(dir.Path("synced")), std::vector<std::string>{"vantor.lua"});
    EXPECT_EQ(RunStockLua(target, "print(Config.Width)"), "1024\n");
  }
}

// Two lines of settings can fill the table with 300,000 keys; written out,
// they would make a file past what a settings file may take to load. The save
// is refused with one line saying why and the player's file kept, so the
// next start loads the same settings again instead of falling back to the
// defaults.
TEST(ConfigFileTest, SettingsWhoseSavedFileWouldNotLoadAreNotSaved) {
  ScratchDir dir;
  const std::string old = "Config = {}\nfor i = 1, 300000 do Config[\"key\" .. i] = i end\n";
  const std::string path = dir.Write("vantor.lua", old);
  {
    config::ConfigFile config;
    config.Load(path);
    EXPECT_EQ(config.GetInt("key300000", 0), 300000);
    LogCapture log;
    EXPECT_FALSE(config.Save());
    EXPECT_TRUE(log.Has("Config file " + path + " left as it was: the settings would not load back (Script stopped: "))
        << log.Text();
    EXPECT_TRUE(log.Has("Failed to save Config file saved  [MSG_ERROR]"));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FilesIn(dir.Path("")), std::vector<std::string>{"vantor.lua"});
  }
  config::ConfigFile again;
  again.Load(path);
  EXPECT_EQ(again.GetInt("key123456", 0), 123456);
}

TEST(ConfigFileTest, ScriptsReachTheSharedConfiguration) {
  std::string path = std::string(VANTOR_BINARY_DIR) + "/config_file_test_shared.lua";
  std::remove(path.c_str());
  config::GetConfig().Load(path);
  LuaPlus::LuaState* state = script::CreateLuaState();
  luabind::module(state->GetCState())[luabind::class_<math::Vec3>("Vec3")
                                          .def(luabind::constructor<float, float, float>())
                                          .def_readwrite("y", &math::Vec3::y)];
  config::ConfigFile::RegisterLua(state);
  ASSERT_EQ(0, state->DoString("local c = GetConfig() "
                               "c:SetInt('Int', 2.9) c:SetString('Name', 'x') "
                               "c:SetVector('V', Vec3(1, 2, 3)) "
                               "y = c:GetVector('V', Vec3(0, 0, 0)).y "
                               "n = c:GetInt('Neg', -2.9)"));
  EXPECT_EQ(2, config::GetConfig().GetInt("Int", 0));
  EXPECT_EQ("x", config::GetConfig().GetString("Name", ""));
  EXPECT_EQ(2, script::ReadInt(state->GetGlobals(), "y", 0));
  EXPECT_EQ(-2, script::ReadInt(state->GetGlobals(), "n", 0));
  LuaPlus::LuaState::Destroy(state);
}

}  // namespace

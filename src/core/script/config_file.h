// The engine's settings: the global table "Config" of a per-user Lua file.
// Every getter stores the value it returns back into the table, so the saved
// file lists each setting that was asked for; a value of the wrong type is
// named in a warning before the default replaces it.
#pragma once
#include <string>

#include "core/files/unreadable_file_guard.h"
#include "core/math/vector.h"
#include "platform/lua/luaplus.h"

namespace config {

class ConfigFile {
 public:
  ConfigFile() = default;
  // Saves when loaded, then closes the state.
  ~ConfigFile();
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // Runs the file in a fresh state (a missing file leaves the table empty).
  // A file that is there but does not load, or sets no table "Config", is
  // first kept beside as "<path>.bad" (see vfs::KeepUnreadableCopy), as
  // Save will replace it, and the table starts empty as for a missing file;
  // while no copy can be made, nothing is saved over it (see
  // vfs::UnreadableFileGuard). Always true.
  bool Load(const std::string& path);
  // Writes "Config" back to the loaded path (to the plain file a link there
  // leads to, keeping the link), keys in alphabetical order, through
  // WriteLua: false, with the old file kept and the failure logged,
  // when the file cannot be written whole or would not load back; false
  // with nothing said while the guard holds the file.
  bool Save();

  // Without a state (before Load) getters give the default and setters false.
  float GetFloat(const std::string& key, float def);
  bool SetFloat(const std::string& key, float value);
  int GetInt(const std::string& key, int def);
  bool SetInt(const std::string& key, int value);
  std::string GetString(const std::string& key, const std::string& def);
  bool SetString(const std::string& key, const std::string& value);
  math::Vec3 GetVector(const std::string& key, const math::Vec3& def);
  // Sets entries 1 to 3 of the key's table, keeping any further entries.
  bool SetVector(const std::string& key, const math::Vec3& value);

  // The class "ConfigFile" and the global "GetConfig".
  static void RegisterLua(LuaPlus::LuaState* state);

 private:
  LuaPlus::LuaObject Table() const;
  // One warning naming the key when the file gave it a value that `fits`
  // refuses (the getter's default then takes its place).
  void WarnUnless(const std::string& key, bool (*fits)(const LuaPlus::LuaObject&), const char* wanted) const;

  std::string fileName_;
  LuaPlus::LuaState* state_ = nullptr;
  vfs::UnreadableFileGuard guard_;
};

// The process-wide configuration, created on first use and saved at exit.
ConfigFile& GetConfig();

}  // namespace config

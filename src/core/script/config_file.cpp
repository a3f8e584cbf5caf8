#include "core/script/config_file.h"

#include "core/log.h"
#include "core/script/script_helper.h"

namespace config {

namespace {
const char* const kTableName = "Config";
const unsigned kNoDepthLimit = 0xFFFFFFFF;

bool IsVector(const LuaPlus::LuaObject& value) {
  return value.IsTable() && value.GetTableCount() == 3 && value[1].IsNumber() && value[2].IsNumber() &&
         value[3].IsNumber();
}
}  // namespace

ConfigFile::~ConfigFile() {
  if (!state_) return;
  Save();
  LuaPlus::LuaState::Destroy(state_);
}

bool ConfigFile::Load(const std::string& path) {
  LOG_LINE(MSG_INIT, "Trying to Load Config file " + path);
  fileName_ = path;
  if (state_) LuaPlus::LuaState::Destroy(state_);
  state_ = script::CreateDataState();
  guard_.Release();
  bool loaded = script::LoadDataScript(state_, path);
  if (loaded && !state_->GetGlobal(kTableName).IsTable()) {
    LOG_LINE(MSG_WARNING, "Config file " + path + " sets no table " + kTableName + ": its settings cannot be read");
    loaded = false;
  }
  if (!loaded) {
    // The defaults replace a file that does not load when the settings are
    // saved: what the player had is kept beside it first, and nothing the
    // file set before it failed stays to be saved with them.
    guard_.KeepCopyOf(path);
    LuaPlus::LuaState::Destroy(state_);
    state_ = script::CreateDataState();
  }
  LuaPlus::LuaObject globals = state_->GetGlobals();
  if (!globals[kTableName].IsTable()) globals.CreateTable(kTableName, 0, 0);
  LOG_LINE(MSG_INIT, "Config file Loaded");
  return true;
}

bool ConfigFile::Save() {
  if (!state_ || !guard_.MayReplace()) return false;
  LOG_LINE(MSG_INIT, "Trying to save Config file " + fileName_);
  LuaPlus::LuaStateOutFile file;
  // The player's settings may live behind a link (a synced folder): the file
  // it leads to is the one saved, and the link stays.
  bool saved = file.Open(fileName_.c_str(), platform::ReplacingFile::Link::kFollowed);
  if (!saved) LOG_LINE(MSG_WARNING, "Unable to open Config file: " + file.Error());
  saved = saved && state_->DumpObject(file, kTableName, Table(), LuaPlus::LuaState::kDumpAlphabetical, 0,
                                      kNoDepthLimit);
  // Settings the next start would refuse are not saved: the old file is
  // better kept than every setting lost to its default.
  const std::string why = saved ? script::WhyDataTextFails(file.Text()) : std::string();
  if (!why.empty()) {
    LOG_LINE(MSG_WARNING, "Config file " + fileName_ + " left as it was: the settings would not load back (" + why + ")");
    file.Abandon();
    saved = false;
  }
  if (saved && !file.Close()) {
    LOG_LINE(MSG_WARNING, "Unable to write all of Config file: " + file.Error());
    saved = false;
  }
  if (saved)
    LOG_LINE(MSG_INIT, "Config file saved");
  else
    LOG_LINE(MSG_ERROR, "Failed to save Config file saved");
  return saved;
}

LuaPlus::LuaObject ConfigFile::Table() const {
  return state_ ? state_->GetGlobal(kTableName) : LuaPlus::LuaObject();
}

void ConfigFile::WarnUnless(const std::string& key, bool (*fits)(const LuaPlus::LuaObject&),
                            const char* wanted) const {
  const LuaPlus::LuaObject value = Table()[key.c_str()];
  if (value.IsNil() || fits(value)) return;
  LOG_LINE(MSG_WARNING, "The setting " + key + " of " + fileName_ + " is not " + wanted +
                            ": the default takes its place");
}

float ConfigFile::GetFloat(const std::string& key, float def) {
  WarnUnless(key, [](const LuaPlus::LuaObject& v) { return v.IsNumber(); }, "a number");
  float value = script::ReadFloat(Table(), key, def);
  SetFloat(key, value);
  return value;
}

bool ConfigFile::SetFloat(const std::string& key, float value) {
  if (!state_) return false;
  Table().SetNumber(key.c_str(), value);
  return true;
}

int ConfigFile::GetInt(const std::string& key, int def) {
  WarnUnless(key, [](const LuaPlus::LuaObject& v) { return v.IsNumber(); }, "a number");
  int value = script::ReadInt(Table(), key, def);
  SetInt(key, value);
  return value;
}

bool ConfigFile::SetInt(const std::string& key, int value) {
  if (!state_) return false;
  Table().SetNumber(key.c_str(), value);
  return true;
}

std::string ConfigFile::GetString(const std::string& key, const std::string& def) {
  WarnUnless(key, [](const LuaPlus::LuaObject& v) { return v.IsString(); }, "a string");
  std::string value = script::ReadString(Table(), key, def);
  SetString(key, value);
  return value;
}

bool ConfigFile::SetString(const std::string& key, const std::string& value) {
  if (!state_) return false;
  Table().SetString(key.c_str(), value.c_str());
  return true;
}

math::Vec3 ConfigFile::GetVector(const std::string& key, const math::Vec3& def) {
  WarnUnless(key, IsVector, "three numbers");
  math::Vec3 value = script::ReadVec3(Table(), key, def);
  SetVector(key, value);
  return value;
}

bool ConfigFile::SetVector(const std::string& key, const math::Vec3& value) {
  if (!state_) return false;
  LuaPlus::LuaObject table = Table();
  LuaPlus::LuaObject vector = table[key.c_str()];
  if (!vector.IsTable()) vector = table.CreateTable(key.c_str(), 3, 0);
  vector.SetNumber(1, value.x);
  vector.SetNumber(2, value.y);
  vector.SetNumber(3, value.z);
  return true;
}

ConfigFile& GetConfig() {
  // The log must outlive the configuration, whose destruction saves and logs:
  // statics are destroyed in reverse order of construction.
  GetLog();
  static ConfigFile config;
  return config;
}

}  // namespace config

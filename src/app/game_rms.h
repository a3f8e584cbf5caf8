// The record store: the game's settings and up to ten player profiles, kept
// in one fixed-size record file and replaced by a freshly reset one when the
// file is missing or foreign. A profile is current while the store is loaded
// and its current index lies within the profile count.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/rms_block.h"
#include "core/files/unreadable_file_guard.h"
#include "platform/files/replacing_file.h"
#include "platform/lua/luaplus.h"

class GameRMS {
 public:
  static constexpr uint32_t kMagic = 0x64666C74;
  static constexpr uint32_t kVersion = 32;

  // Loads the file at once.
  explicit GameRMS(const std::string& fileName);
  // Saves when loaded.
  virtual ~GameRMS();
  GameRMS(const GameRMS&) = delete;
  GameRMS& operator=(const GameRMS&) = delete;

  // A missing file, or one of another magic or version, is reset and saved;
  // the latter, as one that cannot be opened, is first kept beside the
  // store as "<file>.bad" (or the next free numbered copy, see
  // vfs::KeepUnreadableCopy), and while no copy can be made nothing is saved
  // over it (see vfs::UnreadableFileGuard). Fields out of their range are
  // brought into it, with one warning line; a profile count out of range
  // becomes the number of slots up to the last that holds a profile, and an
  // empty profile is never made current.
  void Load();
  // Replaces the file as a whole (the plain file a link there leads to,
  // keeping the link): a failed save leaves the old file as it was. Every
  // save of the store comes here, and passes its guard.
  void Save();
  // Resets the block in memory only.
  void Reset();

  // Hooks for a derived store.
  virtual void LoadExtra(FILE*) {}
  virtual void SaveExtra(platform::ReplacingFile&) {}
  virtual void OnReset() {}
  virtual uint32_t GetMagic() const { return kMagic; }
  virtual uint32_t GetVersion() const { return kVersion; }

  bool IsUseFullscreenEnabled() const { return block_.useFullScreen != 0; }
  void SetUseFullscreenEnabled(bool on) { block_.useFullScreen = on ? 1 : 0; }
  float GetSoundVolume() const { return block_.soundVolume; }
  float GetMusicVolume() const { return block_.musicVolume; }
  // A volume a load would bring into range (RMSBlock::IsVolumeInRange) is
  // refused with one warning line, the one kept staying.
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);

  // Of the current profile; invalid levels and trophies, or no current
  // profile, give the defaults (0, false, 100, 0, -1) and change nothing.
  int IsOpen(int level) const;
  bool IsCleared(int level) const;
  void SetOpen(int level, int state);
  int GetRank(int level) const;
  int GetScore(int level) const;
  void SetRank(int level, int rank);
  void SetScore(int level, int score);
  int GetTrophyValue(int trophy) const;
  void SetTrophyValue(int trophy, int value);

  // False when ten profiles exist or a text is one a record does not keep
  // whole (RMSProfile::HeldText); otherwise the new profile, with closed
  // levels of rank 0, becomes current.
  bool AddProfile(const std::string& name, const std::string& language, const std::string& location);
  int GetProfileC() const { return block_.profileCount; }
  int GetCurrentProfile() const { return block_.currentProfile; }
  int GetMaxProfileC() const { return RMSBlock::kMaxProfiles; }
  // Whether the current index lies within the count, loaded or not.
  bool ProfileValid() const;
  void SetProfile(int index);
  // Later profiles move down; the current index follows its profile, and
  // deleting the current one makes the previous one current.
  void DeleteProfile(int index);

  std::string GetName() const;
  std::string GetNameFromID(int index) const;
  // Cut as a record keeps it (RMSProfile::HeldText).
  void SetLanguage(const std::string& language);
  // "english" without a current profile.
  std::string GetLanguage() const;
  std::string GetLanguageFromID(int index) const;
  // "english" without a current profile.
  std::string GetLocation() const;
  std::string GetLocationFromID(int index) const;

  // The current profile, for the game's own use of its variables; null when
  // no profile is current.
  RMSProfile* GetCurrentProfileRecord();

  const std::string& GetFileName() const { return fileName_; }
  bool IsLoaded() const { return loaded_; }

  // The class "GameRMS" and the globals "GetRMS" and "ProfileText".
  static void RegisterLua(LuaPlus::LuaState* state);

 private:
  const RMSProfile* CurrentProfile() const;
  const RMSProfile* ProfileAt(int index) const;
  RMSLevelRecord* CurrentLevel(int level);
  const RMSLevelRecord* CurrentLevel(int level) const;
  // Reads the file's block over a reset one; false for a wrong magic or version.
  bool ReadBlock(FILE* file);
  // `bytes` are the file's, for the texts Decode had to cut.
  void BringIntoRange(RMSBlock& read, const uint8_t* bytes) const;

  RMSBlock block_;
  std::string fileName_;
  bool loaded_ = false;
  vfs::UnreadableFileGuard guard_;
};

// The record store of the running application; null without one.
GameRMS* GetRMS();

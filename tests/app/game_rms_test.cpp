// The record file: first start, damaged files, and saves that must not lose
// the old store.
#include "app/game_rms.h"

#include <sys/fsuid.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fifo_watch.h"
#include "full_disk.h"
#include "read_file.h"
#include "rms_test_support.h"

namespace {

using rms_test::RunRecordFileTool;

class RecordFileTest : public ::testing::Test {
 protected:
  std::string StorePath() const { return (folder_.Path() / "vantor.rms").string(); }
  // The files in the scratch folder, by name.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The damaged files, written by the record-file tool once per program.
  void WriteFixture(const std::string& name) {
    static TempFolder fixtures;
    static const bool written =
        RunRecordFileTool("write-all '" + fixtures.Path().string() + "'") == 0;
    ASSERT_TRUE(written);
    std::filesystem::copy_file(fixtures.Path() / (name + ".rms"), StorePath(),
                               std::filesystem::copy_options::overwrite_existing);
  }

  TempFolder folder_;
  LogCapture log_;
};

TEST_F(RecordFileTest, FirstStartWritesAResetStoreAtOnce) {
  GameRMS store(StorePath());
  EXPECT_EQ(RunRecordFileTool("check-reset '" + StorePath() + "'"), 0);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vantor.rms"});
  EXPECT_TRUE(store.IsLoaded());
  EXPECT_TRUE(store.IsUseFullscreenEnabled());
  EXPECT_EQ(store.GetSoundVolume(), 50.0f);
  EXPECT_EQ(store.GetMusicVolume(), 50.0f);
  EXPECT_EQ(store.GetProfileC(), 0);
  EXPECT_EQ(store.GetLanguage(), "english");
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(RecordFileTest, WhatIsSavedReadsBackAndTheDestructorSavesToo) {
  {
    GameRMS store(StorePath());
    store.AddProfile("Ann", "french", "Cairo");
    store.SetOpen(3, 2);
    store.SetScore(3, 4500);
    store.SetTrophyValue(99, 8);
    store.SetMusicVolume(12.5f);
    store.SetUseFullscreenEnabled(false);
    store.Save();
    store.SetRank(3, 2);
  }
  GameRMS store(StorePath());
  EXPECT_EQ(store.GetNameFromID(0), "Ann");
  EXPECT_EQ(store.GetLanguage(), "french");
  EXPECT_EQ(store.GetLocation(), "Cairo");
  EXPECT_TRUE(store.IsCleared(3));
  EXPECT_EQ(store.GetScore(3), 4500);
  EXPECT_EQ(store.GetRank(3), 2);
  EXPECT_EQ(store.GetTrophyValue(99), 8);
  EXPECT_EQ(store.GetMusicVolume(), 12.5f);
  EXPECT_FALSE(store.IsUseFullscreenEnabled());
}

TEST_F(RecordFileTest, ForeignVersionIsResetAndSavedOverTheOldFile) {
  WriteFixture("version31");
  const std::string foreign = ReadFile(StorePath());
  GameRMS store(StorePath());
  EXPECT_EQ(rms_test::Messages(MSG_ERROR),
            std::vector<std::string>{"Unable to load RMS.. invalid version# or Magic#  [MSG_ERROR]\n"});
  EXPECT_EQ(store.GetProfileC(), 0);
  EXPECT_EQ(RunRecordFileTool("check-reset '" + StorePath() + "'"), 0);
  // The profiles that did not load stay beside the new store.
  EXPECT_EQ(ReadFile(StorePath() + ".bad"), foreign);
  EXPECT_TRUE(log_.Has("kept as " + StorePath() + ".bad"));
}

TEST_F(RecordFileTest, EachUnreadableStoreIsKeptBesideTheCopiesKeptBefore) {
  WriteFixture("version31");
  const std::string first = ReadFile(StorePath());
  { GameRMS store(StorePath()); }
  // One damaged byte of the magic, twice.
  WriteFixture("magic_byte");
  const std::string damaged = ReadFile(StorePath());
  { GameRMS store(StorePath()); }
  WriteFixture("magic_byte");
  GameRMS store(StorePath());
  EXPECT_EQ(ReadFile(StorePath() + ".bad"), first);
  EXPECT_EQ(ReadFile(StorePath() + ".bad.2"), damaged);
  EXPECT_EQ(ReadFile(StorePath() + ".bad.3"), damaged);
  EXPECT_TRUE(log_.Has("kept as " + StorePath() + ".bad.3"));
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{"vantor.rms", "vantor.rms.bad", "vantor.rms.bad.2", "vantor.rms.bad.3"}));
}

TEST_F(RecordFileTest, SettingsOutOfRangeAreBroughtIntoRangeWithOneWarning) {
  WriteFixture("out_of_range");
  {
    GameRMS store(StorePath());
    ASSERT_EQ(log_.At(MSG_WARNING).size(), 1u) << log_.Text();
    const std::string warning = log_.At(MSG_WARNING)[0];
    for (const char* fix : {"current profile -22159276", "full screen 7", "sound volume nan", "music volume -1",
                            "1 unterminated texts"})
      EXPECT_NE(warning.find(fix), std::string::npos) << fix << " in " << warning;
    EXPECT_EQ(store.GetProfileC(), 2);
    EXPECT_EQ(store.GetCurrentProfile(), -1);
    EXPECT_FALSE(store.ProfileValid());
    EXPECT_TRUE(store.IsUseFullscreenEnabled());
    EXPECT_EQ(store.GetSoundVolume(), 50.0f);
    EXPECT_EQ(store.GetMusicVolume(), 50.0f);
    EXPECT_EQ(store.GetNameFromID(1), std::string(24, 'X'));
  }
  // What was saved back loads without a warning.
  log_.Lines().clear();
  GameRMS store(StorePath());
  EXPECT_TRUE(log_.At(MSG_WARNING).empty()) << log_.Text();
  EXPECT_EQ(store.GetCurrentProfile(), -1);
  EXPECT_EQ(store.GetNameFromID(1), std::string(24, 'X'));
}

TEST_F(RecordFileTest, ShortFileKeepsWhatArrivedAndResetsTheRest) {
  WriteFixture("short");
  GameRMS store(StorePath());
  EXPECT_EQ(log_.At(MSG_WARNING).size(), 1u);
  EXPECT_TRUE(log_.Has("holds only 225 of 40780 bytes"));
  EXPECT_EQ(store.GetMusicVolume(), 20.0f);
  EXPECT_EQ(store.GetSoundVolume(), 50.0f);
  EXPECT_EQ(store.GetName(), "Ann");
  EXPECT_EQ(store.GetRank(5), 7);
  EXPECT_EQ(store.GetScore(5), 300);
  // Level 10 onwards lay beyond the end of the file.
  EXPECT_EQ(store.GetRank(10), 10000);
  EXPECT_EQ(store.GetTrophyValue(0), 0);
}

// A store cut short lists only the profiles whose slots the file reaches:
// the header's count alone makes no profile.
TEST_F(RecordFileTest, ACutStoreListsOnlyTheProfilesItReaches) {
  const struct {
    uintmax_t size;
    int profiles;
    const char* note;  // null for none
  } cases[] = {
      {3000, 1, "; of its 2 profiles it reaches 1"},
      {4105, 1, "; of its 2 profiles it reaches 1"},  // the first slot's last byte
      {4106, 2, nullptr},                              // a byte of the second: its name's first letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    {
      GameRMS store(StorePath());
      store.Reset();
      ASSERT_TRUE(store.AddProfile("Ann", "english", "home"));
      ASSERT_TRUE(store.AddProfile("Bob", "english", "home"));
      store.Save();
    }
    std::filesystem::resize_file(StorePath(), c.size);
    log_.Lines().clear();
    GameRMS store(StorePath());
    const std::string warning =
        "holds only " + std::to_string(c.size) + " of 40780 bytes; the rest takes the reset values";
    EXPECT_TRUE(log_.Has(warning + (c.note ? c.note : "") + "  [MSG_WARNING]")) << log_.Text();
    EXPECT_EQ(log_.At(MSG_WARNING).size(), 1u) << log_.Text();
    EXPECT_EQ(store.GetProfileC(), c.profiles);
    EXPECT_EQ(store.GetNameFromID(0), "Ann");
    EXPECT_EQ(store.GetNameFromID(1), c.profiles == 2 ? "B" : "");
    EXPECT_EQ(store.ProfileValid(), c.profiles == 2);
  }
}

// A count the slots cannot hold gives way to the profiles the file holds,
// and none of its empty slots becomes current.
TEST_F(RecordFileTest, ProfileCountsOutsideTheSlotsKeepTheProfilesTheFileHolds) {
  const struct {
    const char* fixture;
    const char* warning;
    int profiles;
    int current;
    int emptySlot;  // -1 for none
  } cases[] = {
      {"count11", "counts 11 profiles", 10, 3, -1},
      {"count-1", "counts -1 profiles", 10, 0, -1},
      {"count-5", "counts -5 profiles", 4, 2, -1},
      {"count355m", "counts 355000000 profiles, current profile 5", 2, -1, -1},
      {"count-9hole", "counts -9 profiles, current profile 1", 3, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto expectProfiles = [&c](const GameRMS& store) {
      for (int i = 0; i < c.profiles; ++i)
        EXPECT_EQ(store.GetNameFromID(i), i == c.emptySlot ? "" : "Player" + std::to_string(i));
    };
    log_.Lines().clear();
    WriteFixture(c.fixture);
    {
      GameRMS store(StorePath());
      EXPECT_TRUE(log_.Has(c.warning)) << log_.Text();
      EXPECT_EQ(store.GetProfileC(), c.profiles);
      EXPECT_EQ(store.GetCurrentProfile(), c.current);
      expectProfiles(store);
      EXPECT_EQ(store.GetNameFromID(c.profiles), "");
      EXPECT_EQ(store.AddProfile("New", "english", "home"), c.profiles < 10);
    }
    // Saved back with the new profile, they all load without a warning.
    log_.Lines().clear();
    GameRMS store(StorePath());
    EXPECT_TRUE(log_.At(MSG_WARNING).empty()) << log_.Text();
    EXPECT_EQ(store.GetProfileC(), std::min(c.profiles + 1, 10));
    expectProfiles(store);
  }
}

TEST_F(RecordFileTest, UnterminatedTextsEndAtTheirLastByte) {
  WriteFixture("unterminated");
  {
    GameRMS store(StorePath());
    EXPECT_EQ(store.GetName(), std::string(24, 'N'));
    EXPECT_EQ(store.GetLanguage(), std::string(24, 'L'));
    EXPECT_EQ(store.GetLocation(), std::string(24, 'P'));
    EXPECT_EQ(store.GetScore(0), 1234);
  }
  // Saved again, every text field carries its terminator.
  const std::string saved = ReadFile(StorePath());
  ASSERT_EQ(saved.size(), 40780u);
  for (size_t field : {30u + 24u, 30u + 49u, 30u + 74u}) EXPECT_EQ(saved[field], '\0') << field;
}

// A name a store holds cut inside a character (by an earlier cut) or
// holding a line feed loads as the store keeps a name: ending between
// characters and on one line, with one warning; saved back, it loads as it is.
TEST_F(RecordFileTest, ATextSplitAtItsEndOrHoldingControlCharactersIsMendedOnLoad) {
  {
    GameRMS store(StorePath());
    store.AddProfile("Ann", "english", "home");
    store.AddProfile("Bob", "english", "home");
  }
  std::string bytes = ReadFile(StorePath());
  ASSERT_EQ(bytes.size(), 40780u);
  const std::string split = "S\xC3\xB8ren \xC3\x91\xC3\xBA\xC3\xB1" "ez \xC3\x93lafsd\xC3";  // 24 bytes
  ASSERT_EQ(split.size(), 24u);
  bytes.replace(30, split.size(), split);
  bytes.replace(30 + 4075, 9, "Ann\nSmith", 9);
  bytes.replace(30 + 4075 + 25, 8, "eng\tlish", 8);
  std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << bytes;
  {
    GameRMS store(StorePath());
    ASSERT_EQ(log_.At(MSG_WARNING).size(), 1u) << log_.Text();
    EXPECT_NE(log_.At(MSG_WARNING)[0].find("3 texts ending inside a character or holding control characters"),
              std::string::npos)
        << log_.Text();
    EXPECT_EQ(store.GetNameFromID(0), split.substr(0, 23));
    EXPECT_EQ(store.GetNameFromID(1), "Ann Smith");
    EXPECT_EQ(store.GetLanguageFromID(1), "eng lish");
  }
  log_.Lines().clear();
  GameRMS store(StorePath());
  EXPECT_TRUE(log_.At(MSG_WARNING).empty()) << log_.Text();
  EXPECT_EQ(store.GetNameFromID(0), split.substr(0, 23));
  EXPECT_EQ(store.GetNameFromID(1), "Ann Smith");
}

// An unreadable store whose copy the disk cannot take is never saved over,
// though the reset store would fit: not at the load, nor when asked, nor at
// the end. The session runs on a reset store and says so once; the file stays
// byte for byte with nothing beside it. The next start, with room, keeps it
// beside and saves the reset store.
TEST_F(RecordFileTest, AnUnreadableStoreWhoseCopyCannotBeMadeIsNeverSavedOver) {
  const std::string foreign(100000, 'x');
  for (const DiskFault fault : kDiskFaults) {
    SCOPED_TRACE(NameOf(fault));
    std::filesystem::remove(StorePath() + ".bad");
    std::ofstream(StorePath(), std::ios::binary) << foreign;
    log_.Lines().clear();
    {
      const FullDisk disk(fault, foreign.size() / 2);
      GameRMS store(StorePath());
      EXPECT_EQ(store.GetProfileC(), 0);
      ASSERT_TRUE(store.AddProfile("Ann", "english", "home"));
      store.Save();
    }
    ASSERT_EQ(log_.At(MSG_WARNING).size(), 1u) << log_.Text();
    EXPECT_NE(log_.At(MSG_WARNING)[0].find("The unreadable file " + StorePath() +
                                           " is left as it is: this session runs on the defaults and saves none "
                                           "of them over it"),
              std::string::npos);
    EXPECT_EQ(ReadFile(StorePath()), foreign);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vantor.rms"});
    { GameRMS store(StorePath()); }
    EXPECT_EQ(ReadFile(StorePath() + ".bad"), foreign);
    EXPECT_EQ(RunRecordFileTool("check-reset '" + StorePath() + "'"), 0);
  }
}

// A store the game may not even open (another user's, say) cannot be copied
// either: it is held as an unreadable one is, never replaced by a reset one.
TEST_F(RecordFileTest, AStoreThatCannotBeOpenedIsNeverSavedOver) {
  {
    GameRMS store(StorePath());
    ASSERT_TRUE(store.AddProfile("Ann", "english", "home"));
  }
  const std::string saved = ReadFile(StorePath());
  std::filesystem::permissions(StorePath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::permissions(folder_.Path(), std::filesystem::perms::all);
  log_.Lines().clear();
  {
    // Root opens any file: the checks are then made as another user's.
    const bool asRoot = geteuid() == 0;
    if (asRoot) setfsuid(65534);
    if (!asRoot) std::filesystem::permissions(StorePath(), std::filesystem::perms::none);
    {
      GameRMS store(StorePath());
      EXPECT_EQ(store.GetProfileC(), 0);
      store.Save();
    }
    if (asRoot) setfsuid(0);
    std::filesystem::permissions(StorePath(), std::filesystem::perms::owner_read);
  }
  EXPECT_TRUE(log_.Has("The unreadable file " + StorePath() + " is left as it is")) << log_.Text();
  EXPECT_TRUE(log_.Has("cannot read " + StorePath() + ": Permission denied")) << log_.Text();
  EXPECT_TRUE(ReadFile(StorePath()) == saved);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vantor.rms"});
}

// What stands at the store's name and is no plain file (a FIFO nobody writes
// to, a link to a device that reads without end) is never read, nor waited
// at: the session runs on a reset store, one line says what stands there,
// one that it is held, and it stays as it was, never saved over.
TEST_F(RecordFileTest, WhatIsNoPlainFileAtTheStoresNameIsHeldUnread) {
  for (const auto kind : {NoPlainFileAt::Kind::kFifo, NoPlainFileAt::Kind::kDevice}) {
    std::filesystem::remove(StorePath());
    const NoPlainFileAt there(kind, StorePath());
    SCOPED_TRACE(there.What());
    ASSERT_TRUE(there.Made());
    log_.Lines().clear();
    {
      GameRMS store(StorePath());
      EXPECT_TRUE(store.IsLoaded());
      EXPECT_EQ(store.GetProfileC(), 0);
      ASSERT_TRUE(store.AddProfile("Ann", "english", "home"));
      store.Save();
    }
    EXPECT_FALSE(there.ReaderWaited());
    ASSERT_EQ(log_.At(MSG_ERROR).size(), 1u) << log_.Text();
    EXPECT_NE(log_.At(MSG_ERROR)[0].find("Unable to load RMS.. cannot read " + StorePath() + ": " + there.What() +
                                         " stands there, not a plain file"),
              std::string::npos)
        << log_.Text();
    ASSERT_EQ(log_.At(MSG_WARNING).size(), 1u) << log_.Text();
    EXPECT_TRUE(log_.Has("The unreadable file " + StorePath() + " is left as it is")) << log_.Text();
    EXPECT_EQ(std::filesystem::symlink_status(StorePath()).type(), there.Type());
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vantor.rms"});
  }
}

// A store the player keeps behind a link (a synced folder) is saved to the
// file the link leads to, made there on a first start, and the link stays:
// the next start reads the profiles saved through it.
TEST_F(RecordFileTest, AStoreBehindALinkIsSavedWhereItLeads) {
  const std::filesystem::path synced = folder_.Path() / "synced";
  std::filesystem::create_directory(synced);
  std::filesystem::create_symlink("synced/vantor.rms", StorePath());
  for (const bool fileThere : {false, true}) {
    SCOPED_TRACE(fileThere ? "a store there" : "nothing there yet");
    {
      GameRMS store(StorePath());
      EXPECT_EQ(store.GetProfileC(), fileThere ? 1 : 0);
      if (!fileThere) {
        ASSERT_TRUE(store.AddProfile("Ann", "english", "home"));
      }
      store.Save();
    }
    ASSERT_TRUE(std::filesystem::is_symlink(StorePath()));
    EXPECT_EQ(std::filesystem::read_symlink(StorePath()), "synced/vantor.rms");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"synced", "vantor.rms"}));
    EXPECT_EQ(FilesIn(synced.string()), std::vector<std::string>{"vantor.rms"});
    EXPECT_EQ(log_.At(MSG_ERROR).size(), 0u) << log_.Text();
  }
  GameRMS store((synced / "vantor.rms").string());
  EXPECT_EQ(store.GetProfileC(), 1);
}

// The disk takes half of the store, or none of it: a write that starts at
// the file-size limit, where the system would raise SIGXFSZ.
TEST_F(RecordFileTest, FailedSaveLeavesTheOldStoreWhole) {
  GameRMS store(StorePath());
  store.AddProfile("Ann", "english", "home");
  store.Save();
  const std::string before = ReadFile(StorePath());
  store.AddProfile("Bob", "english", "home");
  for (const size_t limitBytes : {before.size() / 2, size_t{0}}) {
    log_.Lines().clear();
    {
      const FileSizeLimit limit(limitBytes);
      store.Save();
    }
    EXPECT_EQ(ReadFile(StorePath()), before) << limitBytes;
    ASSERT_EQ(log_.At(MSG_ERROR).size(), 1u) << limitBytes;
    EXPECT_NE(log_.At(MSG_ERROR)[0].find("Unable to save RMS.. cannot write"), std::string::npos);
    EXPECT_NE(log_.At(MSG_ERROR)[0].find(StorePath()), std::string::npos);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vantor.rms"}) << limitBytes;
  }
}

TEST_F(RecordFileTest, StoreThatCannotBeReplacedLeavesNoTemporaryFile) {
  // A folder in the store's place is not read and cannot be replaced by the
  // reset store.
  std::filesystem::create_directory(StorePath());
  GameRMS store(StorePath());
  EXPECT_TRUE(log_.Has("Unable to load RMS.. cannot read " + StorePath() + ": a folder stands there"));
  EXPECT_TRUE(log_.Has("Unable to save RMS.. cannot replace " + StorePath()));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vantor.rms"});
  EXPECT_TRUE(std::filesystem::is_directory(StorePath()));
}

}  // namespace

// A file given a name nothing holds yet (CommitNew), on the file systems the
// game may meet; the permissions a replacing file keeps; the part files of
// other writers; links followed to the file they lead to.
#include "platform/files/replacing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "full_disk.h"
#include "platform/files/replacing_file_testing.h"
#include "read_file.h"
#include "temp_folder.h"

namespace {

using platform::testing::NewNameWay;

// While it lives, CommitNew meets a file system that lacks the ways of naming
// a new file before `first`.
class FileSystemOffering {
 public:
  explicit FileSystemOffering(NewNameWay first) { platform::testing::OfferNewNameWaysFrom(first); }
  ~FileSystemOffering() { platform::testing::OfferNewNameWaysFrom(NewNameWay::kRenameWithoutReplacing); }
  FileSystemOffering(const FileSystemOffering&) = delete;
  FileSystemOffering& operator=(const FileSystemOffering&) = delete;
};

// Whatever the file system offers (a rename that refuses to replace, hard
// links, or neither, as on exFAT or some network shares), a free name gets
// the file whole, and a name already held by a file, a link to one or a link
// to nothing is refused and stays as it was. No part file is left either way.
TEST(ReplacingFileTest, ANewFileTakesOnlyAFreeNameOnEveryFileSystem) {
  const struct {
    NewNameWay first;
    const char* lacking;
  } systems[] = {{NewNameWay::kRenameWithoutReplacing, "nothing"},
                 {NewNameWay::kHardLink, "the rename that refuses to replace"},
                 {NewNameWay::kClaimAndRename, "that rename and hard links"}};
  enum class Held { kNothing, kFile, kLink, kLinkToNothing };
  for (const auto& system : systems) {
    for (const Held held : {Held::kNothing, Held::kFile, Held::kLink, Held::kLinkToNothing}) {
      SCOPED_TRACE(std::string("lacking ") + system.lacking + ", name held " + std::to_string(static_cast<int>(held)));
      TempFolder folder;
      const std::string path = (folder.Path() / "vantor.lua.bad").string();
      const std::string other = (folder.Path() / "earlier").string();
      std::ofstream(other, std::ios::binary) << "earlier copy";
      if (held == Held::kFile) std::filesystem::copy_file(other, path);
      if (held == Held::kLink) std::filesystem::create_symlink(other, path);
      if (held == Held::kLinkToNothing) std::filesystem::create_symlink(folder.Path() / "none", path);
      const std::string text = "the new copy";
      platform::ReplacingFile file;
      bool made = false;
      {
        const FileSystemOffering offering(system.first);
        ASSERT_TRUE(file.Open(path));
        file.Write(text.data(), text.size());
        made = file.CommitNew();
      }
      EXPECT_FALSE(file.IsOpen());
      EXPECT_EQ(FilesIn(folder.Path().string()), (std::vector<std::string>{"earlier", "vantor.lua.bad"}));
      EXPECT_EQ(ReadFile(other), "earlier copy");
      if (held == Held::kNothing) {
        EXPECT_TRUE(made) << file.Error();
        EXPECT_EQ(ReadFile(path), text);
        continue;
      }
      EXPECT_FALSE(made);
      EXPECT_EQ(file.Error(), "cannot make " + path + ": File exists");
      const auto target = [&path] {
        return std::filesystem::is_symlink(path) ? std::filesystem::read_symlink(path).filename().string() : "";
      };
      EXPECT_EQ(target(), held == Held::kLink ? "earlier" : held == Held::kLinkToNothing ? "none" : "");
      EXPECT_EQ(ReadFile(path), held == Held::kLinkToNothing ? "" : "earlier copy");
    }
  }
}

}  // namespace

namespace {

// A save keeps who may read the file: the part file, made afresh, takes the
// permission bits of the plain file it replaces (of the file a link there
// leads to), so a player's private settings stay private. A file new to its
// name gets the usual bits, or those asked for (a copy keeping its
// original's).
TEST(ReplacingFileTest, TheFileKeepsThePermissionsOfTheFileItReplaces) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    int old;  // the replaced file's bits; -1: no file there
    bool throughLink;
    int asked;  // -1: none asked for
    bool isNew;
    fs::perms expected;  // the new file's
  } cases[] = {
      {"private file", 0600, false, -1, false, fs::perms(0600)},
      {"file the group may read", 0640, false, -1, false, fs::perms(0640)},
      {"link to a private file", 0600, true, -1, false, fs::perms(0600)},
      {"no file yet", -1, false, -1, false, fs::perms(0644)},
      {"new copy of a private file", -1, false, 0600, true, fs::perms(0600)},
  };
  const mode_t umaskBefore = umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = (folder.Path() / "vantor.rms").string();
    const std::string target = c.throughLink ? (folder.Path() / "elsewhere").string() : path;
    if (c.old >= 0) {
      std::ofstream(target, std::ios::binary) << "old";
      fs::permissions(target, fs::perms(c.old));
    }
    if (c.throughLink) fs::create_symlink(target, path);
    platform::ReplacingFile file;
    ASSERT_TRUE(file.Open(path));
    if (c.asked >= 0) file.SetPermissions(static_cast<mode_t>(c.asked));
    file.Write("new", 3);
    ASSERT_TRUE(c.isNew ? file.CommitNew() : file.Commit()) << file.Error();
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(static_cast<unsigned>(fs::status(path).permissions()), static_cast<unsigned>(c.expected));
  }
  umask(umaskBefore);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The part files beside `path`.
std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  const fs::path file(path);
  for (const std::string& name : FilesIn(file.parent_path().string()))
    if (platform::ReplacingFile::IsPartName(name, file.filename().string())) parts.push_back(name);
  return parts;
}

bool Save(const std::string& path, const std::string& text) {
  platform::ReplacingFile file;
  if (!file.Open(path)) return false;
  file.Write(text.data(), text.size());
  return file.Commit();
}

// Another process holding the lock on a file, as a writer at work in it
// does, until the object goes.
class LockingProcess {
 public:
  explicit LockingProcess(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(release_[1]);  // else the release never comes
      const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
      char released;
      if (::write(ready[1], &locked, 1) == 1) (void)!::read(release_[0], &released, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char answer = 'n';
    locked_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~LockingProcess() {
    ::close(release_[1]);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  LockingProcess(const LockingProcess&) = delete;
  LockingProcess& operator=(const LockingProcess&) = delete;
  bool Locked() const { return locked_; }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool locked_ = false;
};

// While it lives, files are opened with the rights of a user owning none of
// them: a root process would open any file whatever its bits.
class AsAnotherUser {
 public:
  AsAnotherUser() : root_(::geteuid() == 0) {
    if (root_) ::setfsuid(65534);
  }
  ~AsAnotherUser() {
    if (root_) ::setfsuid(0);
  }
  AsAnotherUser(const AsAnotherUser&) = delete;
  AsAnotherUser& operator=(const AsAnotherUser&) = delete;

 private:
  bool root_;
};

// A good commit removes the part files its path's writers left when they
// ended before their commit (a process ended in a save), and no part of a
// writer still at work, in this process or another: that writer's commit
// goes through after it, and once it has gone, its part goes with the next.
// A part its bits keep from being written (a copy keeping a read-only
// original's) goes or stays as any other.
TEST(ReplacingFileTest, ACommitRemovesOnlyThePartsOfWritersGone) {
  enum class Writer { kGone, kAtWorkHere, kAtWorkInAnotherProcess };
  const struct {
    const char* what;
    Writer writer;
    bool readOnly;
  } cases[] = {{"writer gone", Writer::kGone, false},
               {"writer at work here", Writer::kAtWorkHere, false},
               {"writer at work in another process", Writer::kAtWorkInAnotherProcess, false},
               {"read-only part, writer gone", Writer::kGone, true},
               {"read-only part, writer at work in another process", Writer::kAtWorkInAnotherProcess, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    fs::permissions(folder.Path(), fs::perms::all);
    const std::string path = (folder.Path() / "zev.arc").string();
    const std::string left = path + ".0123456789ab.part";
    platform::ReplacingFile other;
    if (c.writer == Writer::kAtWorkHere) {
      ASSERT_TRUE(other.Open(path));
      other.Write("other's", 7);
    } else {
      std::ofstream(left, std::ios::binary) << "cut sho";
    }
    const std::vector<std::string> before = PartsOf(path);
    ASSERT_EQ(before.size(), 1u);
    {
      std::optional<LockingProcess> process;
      if (c.writer != Writer::kAtWorkHere) {
        ASSERT_TRUE(process.emplace(left).Locked());
      }
      if (c.writer == Writer::kGone) process.reset();
      if (c.readOnly) fs::permissions(left, fs::perms(0444));
      std::optional<AsAnotherUser> another;
      if (c.readOnly) another.emplace();
      ASSERT_TRUE(Save(path, "this"));
      another.reset();
      EXPECT_EQ(ReadFile(path), "this");
      EXPECT_EQ(PartsOf(path), c.writer == Writer::kGone ? std::vector<std::string>{} : before);
    }
    if (c.writer == Writer::kAtWorkHere) {
      ASSERT_TRUE(other.Commit()) << other.Error();
      EXPECT_EQ(ReadFile(path), "other's");
    }
    ASSERT_TRUE(Save(path, "next"));
    EXPECT_EQ(FilesIn(folder.Path().string()), std::vector<std::string>{"zev.arc"});
  }
}

// Another writer's commit may come at any moment of a part's life: between
// its creation and its lock, where that writer's cleaning takes the part for
// stale and removes it (this writer then makes its part afresh), or between
// its close and its rename, where the part must still tell that its writer
// lives. Either way both commits go through, the later one's file stays and
// no part is left.
TEST(ReplacingFileTest, AnotherWritersCommitAtAnyMomentOfAPartLeavesBothWhole) {
  using platform::testing::PartMoment;
  for (const PartMoment moment : {PartMoment::kMade, PartMoment::kClosed}) {
    SCOPED_TRACE(moment == PartMoment::kMade ? "made, not locked" : "closed, not renamed");
    TempFolder folder;
    static std::string path;
    static int calls;
    static bool otherSaved;
    path = (folder.Path() / "vantor.rms").string();
    calls = 0;
    otherSaved = false;
    platform::testing::AtPartMoment(moment, [](const std::string&) {
      if (calls++ == 0) otherSaved = Save(path, "other's");
    });
    platform::ReplacingFile file;
    const bool opened = file.Open(path);
    if (opened) file.Write("this", 4);
    const bool saved = opened && file.Commit();
    platform::testing::AtPartMoment(moment, nullptr);
    EXPECT_TRUE(otherSaved);
    ASSERT_TRUE(saved) << file.Error();
    EXPECT_EQ(ReadFile(path), "this");
    EXPECT_EQ(FilesIn(folder.Path().string()), std::vector<std::string>{"vantor.rms"});
  }
}

// A followed link (a player's file kept in a synced folder) stays: the plain
// file it leads to, through any links on the way, is replaced whole beside
// itself, keeping its bits, or made there when nothing stands there yet. A
// link that leads to anything else, or in a loop, is refused with nothing
// changed; a path that holds no link is saved as any other.
TEST(ReplacingFileTest, AFollowedLinkStaysAndTheFileItLeadsToIsReplaced) {
  enum class At { kNothing, kFile, kLinkToFile, kLinkToLinkToFile, kLinkToNothing, kLinkIntoNoFolder,
                  kLinkToFifo, kLinkToFolder, kLinkLoop };
  const struct {
    const char* what;
    At at;
    const char* refusal;  // {link}: the path, {folder}: its folder; null: saved
  } cases[] = {
      {"link to a FIFO", At::kLinkToFifo,
       "cannot replace {folder}/synced/vantor.lua, where the link {link} leads: no plain file stands there"},
      {"link to a folder", At::kLinkToFolder,
       "cannot replace {folder}/synced/vantor.lua, where the link {link} leads: no plain file stands there"},
      {"links in a loop", At::kLinkLoop, "cannot follow the link {link}: Too many levels of symbolic links"},
      {"link into no folder", At::kLinkIntoNoFolder,
       "cannot create {folder}/none/vantor.lua.000000000abc.part: No such file or directory"},
      {"nothing", At::kNothing, nullptr},
      {"plain file", At::kFile, nullptr},
      {"link to a file", At::kLinkToFile, nullptr},
      {"link to a link to a file", At::kLinkToLinkToFile, nullptr},
      {"link to nothing yet", At::kLinkToNothing, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path path = folder.Path() / "vantor.lua";
    const fs::path synced = folder.Path() / "synced";
    fs::create_directory(synced);
    const bool linked = c.at != At::kNothing && c.at != At::kFile;
    const fs::path target = linked ? synced / "vantor.lua" : path;
    const bool old = c.at == At::kFile || c.at == At::kLinkToFile || c.at == At::kLinkToLinkToFile;
    if (old) {
      std::ofstream(target, std::ios::binary) << "old";
      fs::permissions(target, fs::perms(0600));
    }
    if (c.at == At::kLinkToFifo) {
      ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    }
    if (c.at == At::kLinkToFolder) fs::create_directory(target);
    const char* leadsTo = c.at == At::kLinkToLinkToFile ? "middle"
                          : c.at == At::kLinkIntoNoFolder ? "none/vantor.lua"
                          : c.at == At::kLinkLoop         ? "vantor.lua"
                                                          : "synced/vantor.lua";
    if (c.at == At::kLinkToLinkToFile) fs::create_symlink(synced / "vantor.lua", folder.Path() / "middle");
    if (linked) fs::create_symlink(leadsTo, path);
    const std::vector<std::string> here = FilesIn(folder.Path().string()), there = FilesIn(synced.string());
    const fs::file_type targetType = fs::symlink_status(target).type();

    platform::ReplacingFile file;
    platform::testing::FixNextPartTag(0xabc);
    const bool opened = file.Open(path.string(), platform::ReplacingFile::Link::kFollowed);
    if (opened) file.Write("new", 3);
    const bool saved = opened && file.Commit();
    if (c.refusal) {
      EXPECT_FALSE(saved);
      std::string refusal = c.refusal;
      for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{link}", path.string()},
                                        {"{folder}", folder.Path().string()}})
        if (refusal.find(mark) != std::string::npos) refusal.replace(refusal.find(mark), mark.size(), value);
      EXPECT_EQ(file.Error(), refusal);
      EXPECT_EQ(fs::symlink_status(target).type(), targetType);
    } else {
      EXPECT_TRUE(saved) << file.Error();
      EXPECT_EQ(ReadFile(target.string()), "new");
      if (old) {
        EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));
      }
    }
    if (linked) {
      ASSERT_TRUE(fs::is_symlink(path));
      EXPECT_EQ(fs::read_symlink(path), leadsTo);
    }
    const std::vector<std::string> made = {"synced", "vantor.lua"}, madeThere = {"vantor.lua"};
    EXPECT_EQ(FilesIn(folder.Path().string()), c.at == At::kNothing ? made : here);
    EXPECT_EQ(FilesIn(synced.string()), c.at == At::kLinkToNothing ? madeThere : there);
  }
}

}  // namespace

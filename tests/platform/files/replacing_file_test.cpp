// A file given a name nothing holds yet (CommitNew), on the file systems the
// game may meet; the permissions a replacing file keeps.
#include "platform/files/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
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

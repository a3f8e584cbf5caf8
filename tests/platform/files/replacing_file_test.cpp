// A file given a name nothing holds yet (CommitNew), on the file systems the
// game may meet.
#include "platform/files/replacing_file.h"

#include <gtest/gtest.h>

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

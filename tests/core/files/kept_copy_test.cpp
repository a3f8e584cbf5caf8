#include "core/files/kept_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/script/lua_test_support.h"
#include "full_disk.h"
#include "log_capture.h"
#include "read_file.h"

namespace {

using testsupport::ScratchDir;

// The copy of an unreadable file is there whole or not at all: a disk that
// takes only a third of it leaves no copy, cut or part, and one line says
// why; with room, the copy is the file byte for byte.
TEST(KeptCopyTest, TheCopyIsWholeOrAbsent) {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "Config = { Line = " + std::to_string(i) + " }\n";
  const struct {
    size_t limit;  // of a file's size; 0: none
    bool kept;
  } cases[] = {{100000, false}, {0, true}};
  for (const auto& c : cases) {
    ScratchDir dir;
    const std::string path = dir.Write("vantor.lua", text);
    LogCapture log;
    std::string kept;
    {
      std::optional<FileSizeLimit> limit;
      if (c.limit) limit.emplace(c.limit);
      kept = vfs::KeepUnreadableCopy(path);
    }
    EXPECT_EQ(ReadFile(path), text) << c.limit;
    if (c.kept) {
      EXPECT_EQ(kept, path + ".bad");
      EXPECT_EQ(ReadFile(path + ".bad"), text);
      EXPECT_EQ(FilesIn(dir.Path("")), (std::vector<std::string>{"vantor.lua", "vantor.lua.bad"}));
      EXPECT_TRUE(log.Has("The unreadable file " + path + " is kept as " + path + ".bad before defaults replace it"));
    } else {
      EXPECT_EQ(kept, "");
      EXPECT_EQ(FilesIn(dir.Path("")), std::vector<std::string>{"vantor.lua"});
      ASSERT_EQ(LogCapture::At(MSG_ERROR).size(), 1u) << log.Text();
      EXPECT_NE(LogCapture::At(MSG_ERROR)[0].find("Unable to keep the unreadable file " + path +
                                                  " beside it: cannot write all of " + path + ".bad."),
                std::string::npos)
          << log.Text();
    }
  }
}

}  // namespace

namespace {

// The copy of a private file is as private as the file: made afresh, it
// takes its original's permission bits, not the usual ones.
TEST(KeptCopyTest, TheCopyOfAPrivateFileIsPrivate) {
  namespace fs = std::filesystem;
  ScratchDir dir;
  const std::string path = dir.Write("vantor.rms", "profiles");
  for (const fs::perms bits : {fs::perms(0600), fs::perms(0640)}) {
    fs::permissions(path, bits);
    const std::string kept = vfs::KeepUnreadableCopy(path);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(ReadFile(kept), "profiles");
    EXPECT_EQ(static_cast<unsigned>(fs::status(kept).permissions()), static_cast<unsigned>(bits));
  }
}

}  // namespace

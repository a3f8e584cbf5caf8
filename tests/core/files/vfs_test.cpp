/*
 * Exercises vfs::VFS reading loose files from disk, lookups that ignore case and accept
 * backslashes and redundant path parts, and archives mounted with AddArchive. It also checks
 * refusals of folders, short reads and FIFOs. Each test builds files in a ScratchDir, often with
 * archives from CraftedArchive. It then calls LoadFile, LoadLocal, GetFilePath or the free
 * functions ResolveLoosePath and GetFileExtension, and compares names and bytes. LogCapture checks
 * the exact error lines each failure must produce.
 */
#include "core/files/vfs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "core/files/loose_path.h"
#include "core/files/vfs_test_support.h"
#include "core/text/strman.h"
#include "fifo_watch.h"

namespace {
using namespace vfs_test;

// Copies a loaded file's bytes out so they can be compared with expected Bytes.
Bytes Content(const vfs::FileData& file) { return Bytes(file.data, file.data + file.size); }

TEST(VfsTest, LoadsLooseFilesWhole) {
  ScratchDir dir;
  const std::string text = dir.Write("notes.txt", Text("line one\nline two"));
  const std::string empty = dir.Write("empty.txt", {});
  vfs::VFS vfs;
  vfs::FileData file;
  ASSERT_TRUE(vfs.LoadFile(text, file));
  EXPECT_EQ(file.name, text);
  EXPECT_EQ(Content(file), Text("line one\nline two"));
  ASSERT_TRUE(vfs.LoadFile(empty, file));
  EXPECT_EQ(file.size, 0u);
  // An empty file still loads with non-null data, which the failure tests below need, since they
  // expect null data after a refused load.
  EXPECT_NE(file.data, nullptr);
}

TEST(VfsTest, MissingFileLogsOneErrorAndLeavesTheRecord) {
  ScratchDir dir;
  const std::string kept = dir.Write("kept.txt", Text("kept"));
  const std::string missing = dir.Path() + "/missing.lua";
  vfs::VFS vfs;
  vfs::FileData file;
  ASSERT_TRUE(vfs.LoadFile(kept, file));
  LogCapture log;
  EXPECT_FALSE(vfs.LoadFile(missing, file));
  ASSERT_EQ(log.Lines().size(), 1u);
  // A missing loose path logs exactly one line, and the line still uses the not-found-in-archives
  // wording with the MSG_ERROR tag.
  EXPECT_NE(log.Lines()[0].find("Couldn't find file " + missing + " in archives  [MSG_ERROR]"), std::string::npos);
  // A failed load leaves the record from the previous successful load untouched.
  EXPECT_EQ(file.name, kept);
  EXPECT_EQ(Content(file), Text("kept"));
}

TEST(VfsTest, LooseReadsIgnoreCaseAndAcceptBackslashes) {
  ScratchDir dir;
  dir.Write("Scripts/Sub/Console.LUA", Text("lua"));
  const std::string base = dir.Path() + "/";
  // Each spelling differs from the file on disk by case, separator, a doubled slash or a ./ part,
  // yet each must load that file.
  const std::string found[] = {"Scripts/Sub/Console.LUA", "scripts/sub/console.lua", "SCRIPTS\\SUB\\CONSOLE.lua",
                               "scripts//Sub/./console.lua", "scripts\\sub/CONSOLE.LUA"};
  vfs::VFS vfs;
  for (const std::string& name : found) {
    SCOPED_TRACE(name);
    vfs::FileData file;
    ASSERT_TRUE(vfs.LoadLocal(base + name, file));
    // file.name keeps the name as it was asked for, while GetFilePath returns the spelling found
    // on disk.
    EXPECT_EQ(file.name, base + name);
    EXPECT_EQ(Content(file), Text("lua"));
    EXPECT_EQ(vfs.GetFilePath(base + name), base + "Scripts/Sub/Console.LUA");
  }
  // These three fail: a name that skips the subfolder, a path continuing through the file, and a
  // shortened extension. GetFilePath then returns the input unchanged.
  for (const std::string name : {"scripts/console.lua", "scripts/sub/console.lua/x", "scripts/sub/console.lu"}) {
    SCOPED_TRACE(name);
    vfs::FileData file;
    EXPECT_FALSE(vfs.LoadLocal(base + name, file));
    EXPECT_EQ(vfs.GetFilePath(base + name), base + name);
  }
}

TEST(VfsTest, ResolverPrefersTheExactNameThenTheSmallestVariant) {
  ScratchDir dir;
  for (const char* name : {"b.txt", "B.txt", "b.TXT"}) dir.Write(name, Text(name));
  const std::string base = dir.Path() + "/";
  // An exact match wins even when case variants exist. For B.TXT, the candidates b.txt, B.txt and
  // b.TXT sort with B.txt first in byte order, since 'B' (0x42) precedes 'b' (0x62).
  EXPECT_EQ(vfs::ResolveLoosePath(base + "b.TXT"), base + "b.TXT");
  EXPECT_EQ(vfs::ResolveLoosePath(base + "B.TXT"), base + "B.txt");
}

TEST(VfsTest, ResolvesRelativeToTheCurrentFolder) {
  ScratchDir dir;
  dir.Write("Ui/Loading.ui", Text("Panel = {}"));
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  // The working folder is changed only for the two lookups and restored before any EXPECT, so a
  // failed expectation cannot leave later tests running in the scratch folder.
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  vfs::FileData file;
  const bool loaded = vfs::VFS().LoadFile("ui\\loading.UI", file);
  const std::string path = vfs::ResolveLoosePath("UI/LOADING.UI");
  ASSERT_EQ(::chdir(previous), 0);
  EXPECT_TRUE(loaded);
  // A relative input resolves to a relative result carrying the on-disk spelling.
  EXPECT_EQ(path, "Ui/Loading.ui");
}

TEST(VfsTest, RefusesWhatIsNotARegularFileReadWhole) {
  ScratchDir dir;
  dir.Write("folder/inside.txt", Text("x"));
  vfs::VFS vfs;
  vfs::FileData file;
  // A folder is refused, and the record's data stays null.
  EXPECT_FALSE(vfs.LoadLocal(dir.Path() + "/folder", file));
  EXPECT_EQ(file.data, nullptr);

  // Kernel attribute files claim a page but hold a few bytes: a short read.
  const char* shortFile = "/sys/kernel/mm/transparent_hugepage/enabled";
  // The test is skipped where this file is absent, after the folder check above has already run.
  if (!std::ifstream(shortFile)) GTEST_SKIP() << "no short-reading file here";
  LogCapture log;
  // The mismatch between the size the file claims and the bytes read must count as failure: data
  // stays null and exactly one error names the path.
  EXPECT_FALSE(vfs.LoadLocal(shortFile, file));
  EXPECT_EQ(file.data, nullptr);
  ASSERT_EQ(log.At(MSG_ERROR).size(), 1u);
  EXPECT_NE(log.At(MSG_ERROR)[0].find("Unable to read file " + std::string(shortFile) + " whole"),
            std::string::npos);
}

// A FIFO at a name the data gives (a script, the archive, a language file)
// is never waited at: each reader refuses it at once with one error line
// saying what stands there, and none claims that nothing was found.
TEST(VfsTest, AFifoAtADataNameIsRefusedAtOnce) {
  // Each reader is a captureless lambda stored as a function pointer, one per way a data name
  // reaches the file system.
  const struct {
    const char* reader;
    void (*read)(const std::string& path);
  } readers[] = {
      {"loose file", [](const std::string& path) {
         vfs::FileData file;
         EXPECT_FALSE(vfs::VFS().LoadFile(path, file));
         EXPECT_EQ(file.data, nullptr);
       }},
      {"archive", [](const std::string& path) { vfs::VFS().AddArchive(path); }},
      {"language file", [](const std::string& path) { lang::StrMan().LoadLangBin(path); }},
  };
  for (const auto& reader : readers) {
    SCOPED_TRACE(reader.reader);
    ScratchDir dir;
    const std::string path = dir.Path() + "/scripts/console.lua";
    dir.Write("scripts/other.lua", Text("x"));
    // The FIFO takes the script's name while a plain file sits beside it in the same folder.
    FifoWatch fifo(path);
    ASSERT_TRUE(fifo.Made());
    LogCapture log;
    reader.read(path);
    EXPECT_FALSE(fifo.ReaderWaited());
    // Besides not waiting, the reader must not log the not-found wording and must log exactly one
    // error describing the FIFO.
    EXPECT_EQ(log.Text().find("Couldn't find"), std::string::npos) << log.Text();
    ASSERT_EQ(log.At(MSG_ERROR).size(), 1u) << log.Text();
    EXPECT_NE(log.At(MSG_ERROR)[0].find("cannot read " + path + ": a FIFO stands there, not a plain file"),
              std::string::npos)
        << log.Text();
  }
}

TEST(VfsTest, MountedArchivesComeFirstInMountingOrder) {
  ScratchDir dir;
  const std::string shared = dir.Write("Scripts/Shared.lua", Text("loose shared"));
  const std::string loose = dir.Write("loose.lua", Text("loose only"));
  // Entry names in the crafted archives are full scratch-folder paths, so LoadFile receives the
  // same strings as for loose files.
  const std::string first = dir.Write(
      "first.arc", CraftedArchive{{Plain(shared, Text("first shared")), Packed(dir.Path() + "/one.lua", Text("one"))}}
                       .Build());
  const std::string second = dir.Write(
      "second.arc", CraftedArchive{{Plain(shared, Text("second shared")), Plain(dir.Path() + "/two.lua", Text("two"))}}
                        .Build());
  vfs::VFS vfs;
  // first is mounted before second, so its entry for the shared name wins over second's and over
  // the loose file.
  vfs.AddArchive(first);
  vfs.AddArchive(second);
  const std::pair<std::string, std::string> cases[] = {
      {shared, "first shared"},
      {dir.Path() + "/SCRIPTS/SHARED.LUA", "first shared"},  // archive keys ignore case
      {dir.Path() + "/two.lua", "two"},
      {loose, "loose only"},
  };
  for (const auto& [path, content] : cases) {
    SCOPED_TRACE(path);
    vfs::FileData file;
    ASSERT_TRUE(vfs.LoadFile(path, file));
    // file.name is the name as asked, even for the upper-case spelling served from the archive.
    EXPECT_EQ(file.name, path);
    EXPECT_EQ(Content(file), Text(content));
  }
}

TEST(VfsTest, BackslashNamesADifferentArchiveEntry) {
  ScratchDir dir;
  vfs::VFS vfs;
  vfs.AddArchive(dir.Write("a.arc", CraftedArchive{{Plain("scripts/x.lua", Text("x"))}}.Build()));
  vfs::FileData file;
  EXPECT_TRUE(vfs.LoadFile("SCRIPTS/X.LUA", file));
  LogCapture log;
  // Unlike loose lookups, archive keys do not treat a backslash as a slash, so this spelling finds
  // nothing.
  EXPECT_FALSE(vfs.LoadFile("scripts\\x.lua", file));
}

TEST(VfsTest, FileExtensionIsTheLowerCasedThreeCharactersAfterTheLastDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"music/theme.ogg", "ogg"}, {"ui_img/Title.JPEG", "jpe"}, {"scripts/readme", ""},
      {"data.old/readme", "old"}, {"a.B", "b"},                 {"trailing.", ""},
  };
  // Title.JPEG gives jpe because only three characters are kept; data.old/readme gives old because
  // the last dot may sit in a folder name; a trailing dot gives an empty result.
  for (const auto& [path, extension] : cases) EXPECT_EQ(vfs::GetFileExtension(path), extension) << path;
}

}  // namespace

/*
 * Checks that archives written through vfs::ArchiveWriter's Open, Add, Finish sequence load back
 * through vfs::Archive with the same entries and bytes. Each case opens a writer on a path in a
 * ScratchDir, adds entries one at a time and finishes it. A separate Archive then loads that path
 * and looks up each entry by num::NameKey. Further cases cover names Add refuses with one error
 * line, an Add that fails mid-write under a file-size cap, and an existing file at the path
 * staying unchanged until Finish. The last case checks an archive with no entries.
 */
#include "core/files/archive_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/archive.h"
#include "core/text/crc32.h"
#include "core/files/vfs.h"
#include "core/files/vfs_test_support.h"
#include "full_disk.h"

namespace {
using namespace vfs_test;

TEST(ArchiveWriterTest, WritesWhatTheReaderServes) {
  // The four entries are a body expected to be stored packed, one expected stored raw, a
  // zero-length body, and a 255-character name, which the refusal test shows is the longest name
  // Add accepts.
  const std::pair<std::string, Bytes> files[] = {
      {"scripts/console.lua", Text(std::string(2000, 'l'))},  // packs well
      {"img/noise.png", Noise(20000, 9)},                     // does not
      {"empty.txt", {}},
      {std::string(255, 'n'), Text("longest name")},
  };
  ScratchDir dir;
  const std::string path = dir.Path() + "/w.arc";
  vfs::ArchiveWriter writer;
  ASSERT_TRUE(writer.Open(path));
  // The name is streamed into the assertion message so a failure names the entry that was refused.
  for (const auto& [name, bytes] : files) ASSERT_TRUE(writer.Add(name, bytes.data(), bytes.size())) << name;
  ASSERT_TRUE(writer.Finish());

  vfs::Archive archive;
  ASSERT_TRUE(archive.LoadArchive(path));
  // Counting the entries as well as looking each one up shows that no extra entry was written.
  EXPECT_EQ(archive.Entries().size(), std::size(files));
  for (const auto& [name, bytes] : files) {
    vfs::FileData file;
    ASSERT_TRUE(archive.GetFile(num::NameKey(name), file)) << name;
    EXPECT_EQ(Bytes(file.data, file.data + file.size), bytes) << name;
  }
  for (const vfs::ArchiveEntry* entry : archive.Entries()) {
    SCOPED_TRACE(entry->name);
    // Only the repetitive script may be stored packed; every other entry, including the empty one,
    // must be stored raw with storedSize equal to size.
    EXPECT_EQ(entry->IsPacked(), entry->name == "scripts/console.lua");
    if (!entry->IsPacked()) {
      EXPECT_EQ(entry->storedSize, entry->size);
    }
  }
}

TEST(ArchiveWriterTest, RefusesNamesTheReaderCouldNotServe) {
  ScratchDir dir;
  vfs::ArchiveWriter writer;
  ASSERT_TRUE(writer.Open(dir.Path() + "/r.arc"));
  const unsigned char byte = 1;
  // A mixed-case name is accepted first so that the upper-cased variant below collides with it.
  ASSERT_TRUE(writer.Add("Ui/Loading.ui", &byte, 1));
  // The refused names are an empty name, 256 characters, a case variant of the entry already
  // added, and one with an embedded NUL; the explicit length 10 keeps the NUL and the text after
  // it.
  for (const std::string& name : {std::string(), std::string(256, 'n'), std::string("ui/LOADING.UI"),
                                  std::string("nul\0inside", 10)}) {
    LogCapture log;
    EXPECT_FALSE(writer.Add(name, &byte, 1)) << name;
    EXPECT_EQ(log.At(MSG_ERROR).size(), 1u);
  }
  ASSERT_TRUE(writer.Finish());
  vfs::Archive archive;
  ASSERT_TRUE(archive.LoadArchive(dir.Path() + "/r.arc"));
  // Only the first entry reaches the file, so the refused Adds wrote nothing into it.
  EXPECT_EQ(archive.Entries().size(), 1u);
}

TEST(ArchiveWriterTest, AnEntryThatFailsToWriteLeavesNoTrace) {
  ScratchDir dir;
  const std::string path = dir.Path() + "/f.arc";
  const Bytes big = Noise(200000, 4), small = Text("small");
  {
    // The cap of 65536 bytes holds while this block runs; the 200000-byte entry cannot fit under
    // it, so its Add fails.
    const FileSizeLimit cap(65536);
    vfs::ArchiveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    LogCapture log;
    ASSERT_FALSE(writer.Add("big.bin", big.data(), static_cast<uint32_t>(big.size())));
    ASSERT_EQ(log.At(MSG_ERROR).size(), 1u);
    // The single error line must name the entry whose write failed.
    EXPECT_NE(log.At(MSG_ERROR)[0].find("write failed at big.bin"), std::string::npos);
    // The failed name is free again, and the archive holds only what was written.
    ASSERT_TRUE(writer.Add("BIG.bin", small.data(), static_cast<uint32_t>(small.size())));
    // Finish still succeeds after a failed Add, as long as the later entries fit under the cap.
    ASSERT_TRUE(writer.Finish());
  }
  vfs::Archive archive;
  ASSERT_TRUE(archive.LoadArchive(path));
  ASSERT_EQ(archive.Entries().size(), 1u);
  vfs::FileData file;
  // big.bin finds the entry added as BIG.bin because name keys ignore case, and its body is the
  // small one, so nothing of the failed write remains.
  ASSERT_TRUE(archive.GetFile(num::NameKey("big.bin"), file));
  EXPECT_EQ(Bytes(file.data, file.data + file.size), small);
}

// A game reads its archive while a pack of the same folder runs: it keeps
// the archive it opened, and the new one takes the name only whole.
TEST(ArchiveWriterTest, ANewArchiveTakesTheNameWholeAndTheOldOneStaysReadable) {
  ScratchDir dir;
  const std::string path = dir.Path() + "/zev.arc";
  const Bytes old = Noise(30000, 1), fresh = Noise(20000, 2);
  {
    vfs::ArchiveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    ASSERT_TRUE(writer.Add("a.bin", old.data(), static_cast<uint32_t>(old.size())));
    ASSERT_TRUE(writer.Finish());
  }
  // This byte copy of the first archive is compared after each later step to show the path's
  // contents do not change before Finish.
  const Bytes first = ReadWhole(path);
  vfs::Archive running;
  // running keeps the first archive loaded across both rewrites and must still serve the old bytes
  // at the end.
  ASSERT_TRUE(running.LoadArchive(path));

  {
    vfs::ArchiveWriter abandoned;  // given up half way, as a killed packer is
    ASSERT_TRUE(abandoned.Open(path));
    ASSERT_TRUE(abandoned.Add("a.bin", fresh.data(), static_cast<uint32_t>(fresh.size())));
    EXPECT_EQ(ReadWhole(path), first);
  }
  // Destroying a writer without calling Finish leaves the file at the path as it was.
  EXPECT_EQ(ReadWhole(path), first);

  vfs::ArchiveWriter writer;
  ASSERT_TRUE(writer.Open(path));
  ASSERT_TRUE(writer.Add("a.bin", fresh.data(), static_cast<uint32_t>(fresh.size())));
  EXPECT_EQ(ReadWhole(path), first) << "the archive's name holds a half-written file";
  ASSERT_TRUE(writer.Finish());
  // After Finish the folder holds exactly one entry, the archive itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "a part file is left";

  vfs::FileData file;
  ASSERT_TRUE(running.GetFile(num::NameKey("a.bin"), file));
  // The archive loaded before the rewrite still returns the old body, while a fresh load below
  // sees the new one.
  EXPECT_EQ(Bytes(file.data, file.data + file.size), old);
  vfs::Archive next;
  ASSERT_TRUE(next.LoadArchive(path));
  ASSERT_TRUE(next.GetFile(num::NameKey("a.bin"), file));
  EXPECT_EQ(Bytes(file.data, file.data + file.size), fresh);
}

// An archive finished with no Add still loads, with an empty entry list.
TEST(ArchiveWriterTest, EmptyArchiveMounts) {
  ScratchDir dir;
  vfs::ArchiveWriter writer;
  ASSERT_TRUE(writer.Open(dir.Path() + "/e.arc"));
  ASSERT_TRUE(writer.Finish());
  vfs::Archive archive;
  EXPECT_TRUE(archive.LoadArchive(dir.Path() + "/e.arc"));
  EXPECT_TRUE(archive.Entries().empty());
}

}  // namespace

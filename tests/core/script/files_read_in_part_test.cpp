#include "core/script/files_read_in_part.h"

#include <unistd.h>

#include <filesystem>

#include "core/script/lua_test_support.h"
#include "core/script/lua_writer.h"
#include "core/script/script_helper.h"
#include "core/warning_budget.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

// Writes a one-table file at the path through the writer, as the savers do.
bool SaveAt(const std::string& path, const script::FilesReadInPart& madeFrom) {
  WriteLua writer;
  if (!writer.Open(path, madeFrom)) return false;
  writer.BeginTable("Saved");
  writer.WriteInt("Value", 2);
  writer.EndTable(false);
  return writer.Close();
}

// A file read in part is never replaced by what was made of it, whichever
// way the path names it: through "." and "..", doubled slashes, a link, or
// its letters in another case (the game reads names without regard to it).
// The refusal is one error line and leaves the file byte for byte; any other
// file takes the save.
TEST(FilesReadInPartTest, AFileReadInPartIsNeverSavedOverByAnyNameForIt) {
  ScratchDir dir;
  const std::string room = dir.Write("rooms/room.lua", "Saved = { Value = 1 }\n");
  std::filesystem::create_symlink(room, dir.Path("link.lua"));
  script::FilesReadInPart readInPart;
  {
    // Said once, at the reading, before any save is tried.
    LogCapture log;
    readInPart.Add(room, "976 decorations past the 1024 a board shows");
    ASSERT_EQ(log.At(MSG_WARNING).size(), 1u) << log.Text();
    EXPECT_TRUE(log.Has("Read in part: " + room +
                        " (left out: 976 decorations past the 1024 a board shows); a save over it is refused, under "
                        "another name it goes through  [MSG_WARNING]"))
        << log.Text();
  }
  ASSERT_FALSE(readInPart.Empty());

  const struct {
    std::string path;
    bool saved;
  } cases[] = {
      {room, false},
      {dir.Path("rooms/./room.lua"), false},
      {dir.Path("rooms//room.lua"), false},
      {dir.Path("rooms/../rooms/room.lua"), false},
      {dir.Path("link.lua"), false},
      {dir.Path("Rooms/ROOM.lua"), false},
      {dir.Path("rooms/room2.lua"), true},
      {dir.Path("room.lua"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(SaveAt(c.path, readInPart), c.saved);
    EXPECT_EQ(ReadFile(room), "Saved = { Value = 1 }\n");
    if (c.saved) {
      EXPECT_EQ(ReadFile(c.path).find("Saved = "), 0u);
      continue;
    }
    ASSERT_EQ(log.At(MSG_ERROR).size(), 1u) << log.Text();
    EXPECT_TRUE(log.Has("Not saved over " + c.path +
                        ": what is saved was read from that file in part (left out: 976 decorations past the 1024 a "
                        "board shows), and would replace all of it; it is saved under another name only; the file "
                        "is left as it was  [MSG_ERROR]"))
        << log.Text();
  }
  // A relative path to it, from its folder.
  const std::string folder = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(dir.Path("rooms").c_str()), 0);
  EXPECT_FALSE(SaveAt("room.lua", readInPart));
  ASSERT_EQ(chdir(folder.c_str()), 0);
  EXPECT_EQ(ReadFile(room), "Saved = { Value = 1 }\n");
}

// A reading that left nothing out, or a file that is not there (a missing
// file holds nothing to lose), marks nothing: the save makes the file.
TEST(FilesReadInPartTest, AWholeReadingOrAMissingFileMarksNothing) {
  ScratchDir dir;
  const std::string whole = dir.Write("whole.lua", "Saved = { Value = 1 }\n");
  const std::string missing = dir.Path("missing.lua");
  script::FilesReadInPart readInPart;
  LogCapture log;
  readInPart.Add(whole, "");
  readInPart.Add(missing, "all of it, as it does not load");
  EXPECT_TRUE(readInPart.Empty());
  EXPECT_EQ(log.Text(), "");
  EXPECT_TRUE(SaveAt(whole, readInPart));
  EXPECT_TRUE(SaveAt(missing, readInPart));
  EXPECT_EQ(ReadFile(missing).find("Saved = "), 0u);
}

// What a reading leaves out is its own file's: a file read within it (a
// sprite set a panel's picture names, say) notes into a budget of its own.
// A file name outside the game's data, which every reader refuses, is
// something left out; the first thing noted is the one kept.
TEST(FilesReadInPartTest, TheInnermostReadingKeepsWhatWasLeftOutOfItsFile) {
  ScratchDir dir;
  const std::string file =
      dir.Write("names.lua", "Names = { Inside = 'img/a.png', Outside = '/etc/passwd', Climbing = '../b.png' }\n");
  LogCapture log;
  WarningBudget outer(file);
  {
    WarningBudget inner("inner.lua");
    WarningBudget::NoteLeftOut("an entry of the inner file");
    EXPECT_EQ(inner.LeftOut(), "an entry of the inner file");
  }
  EXPECT_EQ(outer.LeftOut(), "");
  LuaPlus::LuaState* state = script::CreateDataState();
  EXPECT_TRUE(script::LoadDataScript(state, file));
  {
    const LuaPlus::LuaObject names = script::GetGlobalObject(state, "Names");
    EXPECT_EQ(script::ReadDataName(names, "Inside", ""), "img/a.png");
    EXPECT_EQ(outer.LeftOut(), "");
    EXPECT_EQ(script::ReadDataName(names, "Outside", ""), "");
    EXPECT_EQ(script::ReadDataName(names, "Climbing", ""), "");
  }
  LuaPlus::LuaState::Destroy(state);
  EXPECT_EQ(outer.LeftOut(), "the file name /etc/passwd, outside the game's data");
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "well/decoration.h"
#include "board_test_support.h"
#include "full_disk.h"
#include "core/script/lua_test_support.h"
#include "core/script/script_helper.h"
#include "core/script/lua_writer.h"
#include "platform/files/replacing_file_testing.h"
#include "render/recording_graphics.h"

namespace {

using board_testing::StubBlock;
using board_testing::StubWell;
using testsupport::RunStockLua;
using testsupport::ScratchDir;

const std::string kData = VANTOR_TEST_DATA;

// Boards whose blocks and decorations have images, on a renderer that
// makes them up.
class BoardFileTest : public ::testing::Test {
 protected:
  void Make(StubWell& board) {
    board.image = "block_45x45.png";
    board.CreateCells(3, 2);
  }
  RecordingGraphics graphics_;
  ScratchDir scratch_;
};

// The board that saved_board.lua holds.
void Fill(StubWell& board) {
  board.Put("normal", 0, 0);
  board.Put("plain", 0, 1)->GetSprite().Invalidate();  // no image: not saved
  board.Put("say \"hi\"\\there", 1, 0, 2, 2)->SetColor(well::kColorNone);
  board.AddDecoration("sun.png", 0, 1, 0, 0, {0.0f, 0.0f}, 0, 0);
  board.AddDecoration("torch.png", 2, 1, 1, 1, {0.0f, 0.0f}, 3, 3);
  board.AddDecoration("img\\vine \"left\".png", 1, 0, 0, 0, {0.0125f, -0.025f}, 2, 1);
  board.AddDecoration("moon.png", 2, 0, 0, 0, {0.1f, 0.0f}, 0, 2);
  board.SetBackgroundName("temple");
  board.SetEffectName("sand");
}

TEST_F(BoardFileTest, ABoardSavesToItsTextByteForByteAndStockLuaReadsIt) {
  StubWell board;
  Make(board);
  Fill(board);
  const std::string path = scratch_.Path("board.lua");
  ASSERT_TRUE(board.Save(path));
  EXPECT_EQ(ReadFile(path), ReadFile(kData + "/saved_board.lua"));
  EXPECT_EQ(RunStockLua(path,
                        "print(#Blocks, Blocks[2].Type, Blocks[2].Color, Blocks[2].Height, #Decorations, "
                        "Decorations[2].Image, Decorations[2].OffsetY, Decorations[4].Rotation, Info.Background, "
                        "Info.Effect)"),
            "2\tsay \"hi\"\\there\tnone\t2\t4\timg\\vine \"left\".png\t-0.025\t2\ttemple\tsand\n");
}

TEST_F(BoardFileTest, LoadingAndSavingAgainGivesTheSameBytes) {
  StubWell board;
  Make(board);
  ASSERT_TRUE(board.Load(kData + "/saved_board.lua", -1.0f));
  EXPECT_EQ(board.GetFileName(), kData + "/saved_board.lua");
  ASSERT_NE(board.GetBlock(1, 0), nullptr);
  EXPECT_EQ(board.GetBlock(1, 0)->GetColor(), well::kColorUnnamed);  // 27 came back as 24
  EXPECT_EQ(board.GetBlock(1, 0)->GetHeight(), 2);
  ASSERT_EQ(board.GetDecorations().size(), 4u);
  EXPECT_EQ(board.GetDecorations()[1]->GetImageName(), "img\\vine \"left\".png");
  EXPECT_FLOAT_EQ(board.GetDecorations()[1]->GetOffset().x, 0.0125f);
  EXPECT_EQ(board.GetBackgroundName(), "temple");
  const std::string again = scratch_.Path("again.lua");
  ASSERT_TRUE(board.Save(again));
  EXPECT_EQ(ReadFile(again), ReadFile(kData + "/saved_board.lua"));
}

TEST_F(BoardFileTest, FieldsOutOfShapeReadAsTheirDefaults) {
  LogCapture log;
  StubWell board;
  Make(board);
  board.SetBackgroundName("mine");
  board.SetEffectName("kept");
  ASSERT_TRUE(board.Load(kData + "/board_cases.lua", 0.0f));
  EXPECT_EQ(board.created,
            (std::vector<std::string>{"normal GREEN", "refused red", "normal red"}));
  well::Block* green = board.GetBlock(1, 0);
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->GetColor(), well::kColorGreen);
  EXPECT_EQ(green->GetWidth(), 0);  // no Width or Height: 0 reaches CreateBlock
  EXPECT_EQ(board.GetBlock(0, 1)->GetColor(), well::kColorRed);
  EXPECT_EQ(board.GetBlock(0, 0), nullptr);  // CreateBlock refused it, which one line says
  // X of -1 lies off the board: the block is never made, and one line says
  // so; as for the two decorations whose images lie outside the game's data.
  EXPECT_TRUE(board.GetGraveyard().empty());
  EXPECT_TRUE(log.Has("holds blocks the board did not make (over another block, or of no kind it has); left out: 1"))
      << log.Text();
  EXPECT_TRUE(log.Has("places blocks outside its 3 x 2 board; left out: 1")) << log.Text();
  EXPECT_TRUE(log.Has("Refused the file name /tmp/outside.png")) << log.Text();
  EXPECT_TRUE(log.Has("Refused the file name ../outside.png")) << log.Text();
  EXPECT_TRUE(log.Has("Read in part: ")) << log.Text();
  EXPECT_EQ(log.At(MSG_WARNING).size(), 5u);

  const std::vector<well::Decoration*>& decorations = board.GetDecorations();
  ASSERT_EQ(decorations.size(), 3u);
  const struct {
    const char* image;
    int32_t layer, rotation;
  } expected[] = {{"c.png", 3, 2}, {"a.png", 2, 1}, {"b.png", 0, 3}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(decorations[i]->GetImageName(), expected[i].image);
    EXPECT_EQ(decorations[i]->GetLayer(), expected[i].layer) << expected[i].image;
    EXPECT_EQ(decorations[i]->GetRotation(), expected[i].rotation) << expected[i].image;
  }
  EXPECT_EQ(decorations[0]->GetCell(), (well::Cell{1, 1}));
  EXPECT_FLOAT_EQ(decorations[0]->GetOffset().x, 0.25f);
  EXPECT_FLOAT_EQ(decorations[0]->GetOffset().y, 0.0f);
  // No Info: both names keep their values.
  EXPECT_EQ(board.GetBackgroundName(), "mine");
  EXPECT_EQ(board.GetEffectName(), "kept");
}

// The blocks are read by index from 1 up to the table's count of entries:
// any entry keyed outside that order is never read, the room's entrance as
// well as any other, and one warning line counts them.
TEST_F(BoardFileTest, BlocksKeyedOutOfTheListsOrderAreCountedInOneWarning) {
  const struct {
    const char* blocks;
    int leftOut;
  } cases[] = {
      {"{ { Type = 'a', X = 1 }, [2^53] = { Type = 'entrance', X = 2 } }", 1},
      {"{ [0] = { Type = 'entrance', X = 2 }, door = { Type = 'b', X = 2 }, { Type = 'a', X = 1 } }", 2},
      {"{ { Type = 'a', X = 1 }, [4] = { Type = 'entrance', X = 2 } }", 1},
      {"{ { Type = 'a', X = 1 }, { Type = 'entrance', X = 2 } }", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocks);
    const std::string path = scratch_.Path("unordered.lua");
    std::ofstream(path) << "Blocks = " << c.blocks << "\n";
    LogCapture log;
    StubWell board;
    Make(board);
    ASSERT_TRUE(board.Load(path, -1.0f));
    const std::string line = "keys blocks out of its list's order (1, 2, 3...); left out: ";
    const std::vector<std::string> warnings = log.At(MSG_WARNING);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [&line](const std::string& warning) { return warning.find(line) != std::string::npos; }),
              c.leftOut > 0 ? 1 : 0)
        << log.Text();
    EXPECT_EQ(log.Has(line + std::to_string(c.leftOut) + "  [MSG_WARNING]"), c.leftOut > 0) << log.Text();
    ASSERT_NE(board.GetBlock(1, 0), nullptr);
    EXPECT_EQ(board.GetBlock(1, 0)->GetTypeName(), "a");
    EXPECT_EQ(board.GetBlock(2, 0) != nullptr, c.leftOut == 0);
  }
}

TEST_F(BoardFileTest, APositiveDelayQueuesTheBlocksAndDecorationsCanBeSkipped) {
  struct PlainWell : StubWell {
    bool SkipDecorationsOnLoad() override { return true; }
  };
  PlainWell board;
  Make(board);
  ASSERT_TRUE(board.Load(kData + "/saved_board.lua", 0.5f));
  EXPECT_EQ(board.GetPlacementQueue().size(), 2u);
  EXPECT_EQ(board.GetBlock(0, 0), nullptr);
  EXPECT_TRUE(board.GetDecorations().empty());
  EXPECT_EQ(board.GetBackgroundName(), "random");  // Info goes with the decorations
}

// Records its hooks, refuses the load when told to, and adds tables of its own.
class HookedWell : public StubWell {
 public:
  bool BeforeLoad(LuaPlus::LuaState* state) override {
    hooks.push_back("before load");
    version = script::ReadInt(script::GetGlobalObject(state, "Header"), "Version", 0);
    return !refuse;
  }
  void AfterLoad(LuaPlus::LuaState*) override { hooks.push_back("after load"); }
  void BeforeSave(WriteLua& writer) override {
    writer.BeginTable("Header");
    writer.WriteInt("Version", 7);
    writer.EndTable(false);
  }
  void SaveExtra(WriteLua& writer) override {
    writer.BeginTable("Extra");
    writer.EndTable(false);
  }
  std::vector<std::string> hooks;
  int version = 0;
  bool refuse = false;
};

TEST_F(BoardFileTest, DerivedBoardsAddTheirTablesAroundTheBaseTablesAndMayRefuseALoad) {
  HookedWell saved;
  Make(saved);
  Fill(saved);
  const std::string path = scratch_.Path("hooked.lua");
  ASSERT_TRUE(saved.Save(path));
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.find("Header = \n"), 0u);
  EXPECT_LT(text.find("Decorations = \n"), text.find("Extra = \n"));
  EXPECT_LT(text.find("Extra = \n"), text.find("Info = \n"));

  HookedWell loaded;
  Make(loaded);
  ASSERT_TRUE(loaded.Load(path, -1.0f));
  EXPECT_EQ(loaded.hooks, (std::vector<std::string>{"before load", "after load"}));
  EXPECT_EQ(loaded.version, 7);

  // A refusing BeforeLoad: true, with nothing read.
  HookedWell refusing;
  Make(refusing);
  refusing.refuse = true;
  EXPECT_TRUE(refusing.Load(path, -1.0f));
  EXPECT_EQ(refusing.hooks, std::vector<std::string>{"before load"});
  EXPECT_TRUE(refusing.created.empty());
  EXPECT_TRUE(refusing.GetDecorations().empty());
  EXPECT_EQ(refusing.GetBackgroundName(), "random");
}

TEST_F(BoardFileTest, FilesThatDoNotRunLeaveTheBoardAsItWas) {
  for (const std::string name : {"/no_such_board.lua", "/broken_board.lua"}) {
    LogCapture log;
    StubWell board;
    Make(board);
    board.Put("kept", 0, 0);
    const std::string path = kData + name;
    EXPECT_FALSE(board.Load(path, -1.0f));
    const std::vector<std::string> errors = log.At(MSG_ERROR);
    ASSERT_FALSE(errors.empty()) << name;
    EXPECT_NE(errors.back().find("> Unable to load well from file " + path + "!  [MSG_ERROR]"), std::string::npos)
        << errors.back();
    EXPECT_EQ(board.GetFileName(), path);
    EXPECT_EQ(board.GetBlock(0, 0)->GetTypeName(), "kept");
    EXPECT_TRUE(board.created.empty());
  }

  // A file without any of the tables loads and leaves the board empty.
  StubWell empty;
  Make(empty);
  EXPECT_TRUE(empty.Load(kData + "/no_tables.lua", -1.0f));
  EXPECT_TRUE(empty.created.empty());
  EXPECT_TRUE(empty.GetDecorations().empty());
  EXPECT_EQ(empty.GetBackgroundName(), "random");
  EXPECT_EQ(empty.GetEffectName(), "none");

  // A path that cannot be written.
  EXPECT_FALSE(empty.Save(scratch_.Path("no/such/folder/board.lua")));
}

// A save the disk cannot take whole (here a file-size limit of the process,
// as a full disk would: one the write crosses, and one it starts at, where
// the system would raise SIGXFSZ) answers false and leaves the board's old
// file as it was, with nothing beside it.
TEST_F(BoardFileTest, ASaveThatCannotBeWrittenWholeLeavesTheOldFileAsItWas) {
  StubWell board;
  Make(board);
  board.Put("kept", 0, 0);
  const std::string path = scratch_.Path("board.lua");
  ASSERT_TRUE(board.Save(path));
  const std::string before = ReadFile(path);
  ASSERT_FALSE(before.empty());
  for (int32_t x = 1; x < 8; ++x) board.Put("more", x, 1);

  for (const size_t limitBytes : {before.size() / 2, size_t{0}}) {
    LogCapture log;
    bool saved = true;
    {
      const FileSizeLimit limit(limitBytes);
      saved = board.Save(path);
    }
    EXPECT_FALSE(saved) << limitBytes;
    EXPECT_TRUE(log.Has("Unable to write all of WriteLua file at " + path + ": ")) << log.Text();
    EXPECT_EQ(ReadFile(path), before) << limitBytes;
    EXPECT_EQ(FilesIn(scratch_.Path("")), std::vector<std::string>{"board.lua"}) << limitBytes;
  }
}

// A board keeps in its file as many decorations as a load takes back, all of
// them; one more is refused with one line, and the file saved before is left
// as it was.
TEST_F(BoardFileTest, ABoardOfMoreDecorationsThanALoadKeepsIsNotSaved) {
  StubWell board;
  Make(board);
  for (size_t i = 0; i < well::BaseWell::kMaxDecorations; ++i)
    board.AddDecoration("sun.png", static_cast<int32_t>(i % 3), 0, 0, 0, {0.0f, 0.0f}, 0, 0);
  const std::string path = scratch_.Path("board.lua");
  ASSERT_TRUE(board.Save(path));
  StubWell loaded;
  Make(loaded);
  ASSERT_TRUE(loaded.Load(path, 0.0f));
  EXPECT_EQ(loaded.GetDecorations().size(), well::BaseWell::kMaxDecorations);

  const std::string saved = ReadFile(path);
  board.AddDecoration("moon.png", 1, 1, 0, 0, {0.0f, 0.0f}, 0, 0);
  LogCapture log;
  EXPECT_FALSE(board.Save(path));
  EXPECT_TRUE(log.Has("Well file " + path + " not saved: its 1025 decorations are more than the 1024 a board "
                      "shows; the file is left as it was  [MSG_ERROR]"))
      << log.Text();
  EXPECT_EQ(ReadFile(path), saved);
}

// A decoration's picture or a background name that a load refuses (outside
// the game's data; a decoration's empty picture too) keeps the board from
// being saved, with one line, the file saved before left as it was. An empty
// background name loads back as it is.
TEST_F(BoardFileTest, ABoardNamingAFileALoadLeavesOutIsNotSaved) {
  const std::string path = scratch_.Path("board.lua");
  const struct {
    const char* what;
    std::string name;
    bool saved;
  } cases[] = {
      {"a decoration's picture", "/tmp/outside.png", false}, {"a decoration's picture", "../outside.png", false},
      {"a decoration's picture", "", false},                 {"the background name", "/tmp/outside.jpg", false},
      {"the background name", "img/../../outside.jpg", false}, {"the background name", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " \"" + c.name + "\"");
    StubWell board;
    Make(board);
    board.AddDecoration("sun.png", 0, 0, 0, 0, {0.0f, 0.0f}, 0, 0);
    ASSERT_TRUE(board.Save(path));
    const std::string saved = ReadFile(path);
    if (std::string(c.what) == "the background name") {
      board.SetBackgroundName(c.name);
    } else {
      board.AddDecoration(c.name, 1, 0, 0, 0, {0.0f, 0.0f}, 0, 0);
    }
    LogCapture log;
    EXPECT_EQ(board.Save(path), c.saved);
    EXPECT_EQ(log.Has("Well file " + path + " not saved: " + c.what + " " + c.name +
                      " names no file inside the game's data, which a load leaves out; the file is left as it "
                      "was  [MSG_ERROR]"),
              !c.saved)
        << log.Text();
    if (c.saved) {
      StubWell loaded;
      Make(loaded);
      ASSERT_TRUE(loaded.Load(path, 0.0f));
      EXPECT_EQ(loaded.GetBackgroundName(), c.name);
    } else {
      EXPECT_EQ(ReadFile(path), saved);
    }
  }
}

// A save writes through no name it did not make: a link to a file outside,
// left at the very name the save's part file would take or in the board's
// own place, leads nowhere. The part file is made under another name; the
// save, whole or failed, leaves none behind and the stale link as it was,
// and a link in the board's place is replaced by the board.
TEST_F(BoardFileTest, ASaveWritesThroughNoLinkAndLeavesNoPartFile) {
  StubWell board;
  Make(board);
  board.Put("kept", 0, 0);
  TempFolder outside;
  const std::string outsideFile = (outside.Path() / "outside.txt").string();
  std::ofstream(outsideFile) << "outside\n";
  const std::string path = scratch_.Path("board.lua");
  constexpr uint64_t kTag = 0xabcde;
  const std::string link = "board.lua.0000000abcde.part";
  std::filesystem::create_symlink(outsideFile, scratch_.Path(link));
  const std::vector<std::string> besides = {"board.lua", link};

  platform::testing::FixNextPartTag(kTag);
  ASSERT_TRUE(board.Save(path));
  const std::string saved = ReadFile(path);
  EXPECT_NE(saved.find("kept"), std::string::npos);
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  {
    const FileSizeLimit limit(saved.size() / 2);
    platform::testing::FixNextPartTag(kTag);
    EXPECT_FALSE(board.Save(path));
  }
  EXPECT_EQ(ReadFile(path), saved);
  EXPECT_EQ(ReadFile(outsideFile), "outside\n");
  EXPECT_EQ(std::filesystem::read_symlink(scratch_.Path(link)), outsideFile);
  EXPECT_EQ(FilesIn(scratch_.Path("")), besides);

  std::filesystem::remove(path);
  std::filesystem::create_symlink(outsideFile, path);
  platform::testing::FixNextPartTag(kTag);
  ASSERT_TRUE(board.Save(path));
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadFile(path), saved);
  EXPECT_EQ(ReadFile(outsideFile), "outside\n");
  EXPECT_EQ(std::filesystem::read_symlink(scratch_.Path(link)), outsideFile);
  EXPECT_EQ(FilesIn(scratch_.Path("")), besides);
}

// The part files of saves that never came to their end (the game killed in
// the middle) go with the next good save of the same board: plain files
// named as the writer names them, and nothing else. A link of that name
// stays, as it leads elsewhere; so do names of other files and names the
// writer never gives; a failed save removes nothing.
TEST_F(BoardFileTest, AGoodSaveRemovesTheStalePartFilesOfItsBoard) {
  StubWell board;
  Make(board);
  board.Put("kept", 0, 0);
  const std::string path = scratch_.Path("board.lua");
  ASSERT_TRUE(board.Save(path));
  const std::string saved = ReadFile(path);
  TempFolder outside;
  const std::string outsideFile = (outside.Path() / "outside.txt").string();
  std::ofstream(outsideFile) << "outside\n";
  enum Kind { kFile, kLink, kFolder };
  const struct {
    const char* name;
    Kind kind;
    bool removed;
  } cases[] = {
      {"board.lua.0123456789ab.part", kFile, true},
      {"board.lua.ffffffffffff.part", kFile, true},
      {"board.lua.abcdefabcdef.part", kLink, false},
      {"board.lua.000000000000.part", kFolder, false},
      {"board.lua.0123456789AB.part", kFile, false},
      {"board.lua.0123456789a.part", kFile, false},
      {"board.lua.0123456789abc.part", kFile, false},
      {"board.lua.0123456789gh.part", kFile, false},
      {"board.lua.0123456789ab.part.old", kFile, false},
      {"board.lua.0123456789ab-part", kFile, false},
      {"board.lua.part", kFile, false},
      {"board.lua.bad.0123456789ab.part", kFile, false},
      {"other.lua.0123456789ab.part", kFile, false},
      {"xboard.lua.0123456789ab.part", kFile, false},
  };
  std::vector<std::string> all = {"board.lua"}, staying = {"board.lua"};
  for (const auto& c : cases) {
    const std::string at = scratch_.Path(c.name);
    if (c.kind == kFile) std::ofstream(at) << "cut sho";
    if (c.kind == kLink) std::filesystem::create_symlink(outsideFile, at);
    if (c.kind == kFolder) std::filesystem::create_directory(at);
    all.push_back(c.name);
    if (!c.removed) staying.push_back(c.name);
  }
  std::sort(all.begin(), all.end());
  std::sort(staying.begin(), staying.end());
  for (int32_t x = 1; x < 3; ++x) board.Put("more", x, 1);
  {
    const FileSizeLimit limit(saved.size() / 2);
    EXPECT_FALSE(board.Save(path));
  }
  EXPECT_EQ(FilesIn(scratch_.Path("")), all);
  ASSERT_TRUE(board.Save(path));
  EXPECT_NE(ReadFile(path), saved);
  EXPECT_EQ(FilesIn(scratch_.Path("")), staying);
  EXPECT_EQ(ReadFile(outsideFile), "outside\n");
  EXPECT_EQ(ReadFile(scratch_.Path("board.lua.0123456789AB.part")), "cut sho");
}


// A board file that its load took in part (entries past a cap, entries
// outside the board or refused, keyed out of the list's order, a file name
// outside the game's data, what it never reads or reads as another type, a
// colour of no name, a decoration's layer or turn it does not keep) or
// not at all (a file that does not run, a
// derived board's refusal) is never saved over by that board: one line says
// why, and the file stays byte for byte. The board saves under any other
// name, and a file read whole is saved over as ever.
TEST_F(BoardFileTest, AFileReadInPartOrNotAtAllIsNeverSavedOverButElsewhere) {
  std::string pastTheCap = "Decorations = {\n";
  for (size_t i = 0; i <= well::BaseWell::kMaxDecorations; ++i) pastTheCap += "{ Image = 'sun.png' },\n";
  pastTheCap += "}\n";
  const struct {
    const char* name;
    std::string text;
    const char* leftOut;  // null: read whole
    bool refuse = false;
  } cases[] = {
      {"whole", "Blocks = { { Type = 'a', X = 1 } }\n", nullptr},
      {"understood values",
       "Blocks = { { Type = 'a', Color = 'none', X = 1 }, { Type = 'b', Color = 'Turqoise', X = 2 } }\n"
       "Decorations = { { Image = 'sun.png', Layer = 0, Rotation = 3 } }\n",
       nullptr},
      {"colour", "Blocks = { { Type = 'a', Color = 'bleu', X = 1 } }\n", "the Color bleu, which names no colour"},
      {"layer", "Decorations = { { Image = 'sun.png', Layer = -1 } }\n", "the Layer -1, below 0"},
      {"rotation", "Decorations = { { Image = 'sun.png', Rotation = 5 } }\n", "the Rotation 5, outside 0 to 3"},
      {"past the cap", pastTheCap, "1 decorations past the 1024 a board shows"},
      {"outside", "Blocks = { { Type = 'a', X = 1 }, { Type = 'b', X = 7 } }\n", "1 blocks outside the board"},
      {"refused", "Blocks = { { Type = 'refused', X = 1 } }\n", "1 blocks the board did not make"},
      {"out of order", "Blocks = { { Type = 'a', X = 1 }, [3] = { Type = 'b', X = 2 } }\n",
       "1 blocks keyed out of the list's order"},
      {"name outside", "Decorations = { { Image = '../outside.png' } }\n",
       "the file name ../outside.png, outside the game's data"},
      {"broken", "Blocks = {\n", "all of it, as it does not load"},
      {"refused by the board", "Blocks = { { Type = 'a', X = 1 } }\n", "all of its tables, as the board read none"},
      {"keyed decoration", "Decorations = { { Image = 'sun.png' }, carved = { Image = 'moon.png' } }\n",
       "the key Decorations.carved, which the board does not read"},
      {"own table", "Blocks = { { Type = 'a', X = 1 } }\nNotes = { 'drawn by hand' }\n",
       "the key Notes, which the board does not read"},
      {"unread key", "Info = { Background = 'sky.jpg', Music = 'song.ogg' }\n",
       "the key Info.Music, which the board does not read"},
      {"wrong type", "Blocks = { { Type = 'a', X = 'one' } }\n", "the key Blocks[1].X, which the board does not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch_.Path(std::string(c.name) + ".lua");
    std::ofstream(path) << c.text;
    HookedWell board;
    Make(board);
    board.refuse = std::string(c.name) == "refused by the board";
    board.Load(path, -1.0f);
    board.Put("drawn", 0, 1);
    EXPECT_EQ(board.GetFilesReadInPart().Empty(), c.leftOut == nullptr);
    LogCapture log;
    EXPECT_EQ(board.Save(path), c.leftOut == nullptr);
    if (c.leftOut) {
      EXPECT_EQ(ReadFile(path), c.text);
      EXPECT_TRUE(log.Has("Not saved over " + path + ": what is saved was read from that file in part (left out: " +
                          c.leftOut + "), and would replace all of it"))
          << log.Text();
    }
    const std::string elsewhere = scratch_.Path(std::string(c.name) + " elsewhere.lua");
    ASSERT_TRUE(board.Save(elsewhere)) << log.Text();
    StubWell reloaded;
    Make(reloaded);
    ASSERT_TRUE(reloaded.Load(elsewhere, -1.0f));
    ASSERT_NE(reloaded.GetBlock(0, 1), nullptr);
    EXPECT_EQ(reloaded.GetBlock(0, 1)->GetTypeName(), "drawn");
  }
}

// A board whose loads add to what it holds (the well's own) keeps what each
// left out: another file read whole, or the same read again, gives it back
// nothing of the file read in part.
TEST_F(BoardFileTest, ABoardKeepsTheFilesItReadInPartAcrossLoads) {
  const std::string part = scratch_.Path("part.lua");
  std::ofstream(part) << "Blocks = { { Type = 'a', X = 1 }, { Type = 'b', X = 7 } }\n";
  const std::string whole = scratch_.Path("whole.lua");
  std::ofstream(whole) << "Blocks = { { Type = 'c', X = 2 } }\n";
  StubWell board;
  Make(board);
  board.Load(part, -1.0f);
  board.ClearWell();
  ASSERT_TRUE(board.Load(whole, -1.0f));
  EXPECT_FALSE(board.Save(part));
  EXPECT_TRUE(board.Save(whole));
}

}  // namespace

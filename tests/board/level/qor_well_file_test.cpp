#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "board/game_board_support.h"
#include "board/walkers/qor_shady.h"
#include "board/walkers/qor_spider.h"
#include "well/decoration.h"
#include "core/script/lua_test_support.h"
#include "core/script/script_helper.h"
#include "log_capture.h"
#include "read_file.h"

namespace {

using board_testing::GameBoardTest;
using board_testing::TestWell;
using testsupport::RunStockLua;

class GameBoardFileTest : public GameBoardTest {
 protected:
  // Saved under a folder "level", so that its level id is the file's name.
  std::string SavePath(const std::string& name) { return scratch_.Path("level/" + name); }
  void SetUp() override {
    GameBoardTest::SetUp();
    scratch_.Write("level/.keep", "");
  }

  testsupport::ScratchDir scratch_;
};

TEST_F(GameBoardFileTest, SavedSizeCoversTheUsedArea) {
  struct Case {
    uint32_t width, height;
    int32_t tileX, tileY;
    const char* expected;
  } cases[] = {
      {80, 12, 70, 3, "71 4"},
      {80, 80, 59, 59, "60 60"},
      {8, 6, 2, 1, "3 2"},
      // No floor at all: the one cell a level's header asks for at least.
      {8, 6, -1, -1, "1 1"},
  };
  for (const Case& c : cases) {
    TestWell board;
    uint8_t flags[QORWell::kColorCount] = {};
    board.Setup(c.width, c.height, flags);
    if (QORTile* tile = board.GetTile(c.tileX, c.tileY)) tile->type = kTileSand;
    const std::string path = SavePath("sized.lua");
    ASSERT_TRUE(board.Save(path));
    EXPECT_EQ(RunStockLua(path, "print(QOR.Width .. ' ' .. QOR.Height)"), std::string(c.expected) + "\n");
    // The size a level file keeps is one its loader takes.
    TestWell loaded;
    EXPECT_TRUE(loaded.LoadLevel(path)) << c.expected << "\n" << LogCapture::Text();
    EXPECT_EQ(std::to_string(loaded.GetWidth()) + " " + std::to_string(loaded.GetHeight()), c.expected);
  }
}

// A room as large as a level file may ask for, floor and a block on every
// cell, saves at its own size and loads back with all its floor and blocks.
// A board wider or taller than a level file keeps is refused with one line,
// and the file saved before is left as it was.
TEST_F(GameBoardFileTest, ARoomOfTheLargestSizeReloadsWithEveryBlockAndALargerOneIsRefused) {
  const int32_t side = QORWell::kMaxLevelSide;
  TestWell first;
  uint8_t flags[QORWell::kColorCount] = {};
  first.Setup(side, side, flags);
  for (int32_t x = 0; x < side; ++x) {
    for (int32_t y = 0; y < side; ++y) {
      first.GetTile(x, y)->type = kTileSand;
      first.Put("stone", x, y);
    }
  }
  const std::string path = SavePath("largest.lua");
  ASSERT_TRUE(first.Save(path)) << LogCapture::Text();

  LogCapture loadLog;
  TestWell second;
  ASSERT_TRUE(second.LoadLevel(path)) << loadLog.Text();
  EXPECT_EQ(second.GetWidth(), static_cast<uint32_t>(side));
  EXPECT_EQ(second.GetHeight(), static_cast<uint32_t>(side));
  int placed = 0;
  for (int32_t x = 0; x < side; ++x)
    for (int32_t y = 0; y < side; ++y) placed += second.GetBlock(x, y) && second.GetBlock(x, y)->GetTypeName() == "stone";
  EXPECT_EQ(placed, side * side);
  EXPECT_EQ(second.GetTileTotal(), side * side);
  EXPECT_TRUE(loadLog.At(MSG_WARNING).empty()) << loadLog.Text();

  const std::string saved = ReadFile(path);
  const struct {
    uint32_t width, height;
    int32_t x, y;  // the stone past the largest size
    const char* size;
  } larger[] = {{side + 1, 4, side, 2, "257 x 3"},
                {4, side + 1, 2, side, "3 x 257"},
                {side + 1, side + 1, side, side, "257 x 257"}};
  for (const auto& c : larger) {
    TestWell board;
    board.Setup(c.width, c.height, flags);
    board.Put("stone", c.x, c.y);
    LogCapture log;
    EXPECT_FALSE(board.Save(path)) << c.size;
    EXPECT_TRUE(log.Has("Level " + path + " not saved: its " + c.size + " cells are out of the 1 to 256 a side a " +
                        "level file keeps; the file is left as it was  [MSG_ERROR]"))
        << log.Text();
    EXPECT_TRUE(ReadFile(path) == saved) << c.size;
  }
}

TEST_F(GameBoardFileTest, TheLayoutsRecordsWidenTheSavedArea) {
  TestWell board;
  uint8_t flags[QORWell::kColorCount] = {};
  board.Setup(20, 20, flags);
  board.GetTile(1, 1)->type = kTileMetal;
  board.Put("tomb", 6, 3, 2, 2);
  board.RecordLayout();
  ASSERT_TRUE(board.Save(SavePath("records.lua")));
  EXPECT_EQ(RunStockLua(SavePath("records.lua"), "print(QOR.Width .. ' ' .. QOR.Height)"), "8 5\n");
}

TEST_F(GameBoardFileTest, HeaderWritesTheBoardsOwnColours) {
  TestWell board;
  ASSERT_TRUE(board.LoadLevel("level/red_only.lua"));
  const std::string path = SavePath("colours.lua");
  ASSERT_TRUE(board.Save(path));
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.rfind("QOR = \n{ \n   Width = 1,\n   Height = 1,\n   Background = \"img/red_room.jpg\",\n", 0), 0u)
      << text;
  EXPECT_EQ(RunStockLua(path,
                        "local on = {} for name, v in pairs(QOR.Colors) do if v == 1 then on[#on + 1] = name end end "
                        "local n = 0 for _ in pairs(QOR.Colors) do n = n + 1 end "
                        "print(table.concat(on, ','), n)"),
            "red\t24\n");
}

TEST_F(GameBoardFileTest, SaveThenLoadKeepsFloorWebsAndBarriers) {
  TestWell first;
  ASSERT_TRUE(first.LoadLevel("level/floor.lua"));
  const std::string path = SavePath("floor.lua");
  ASSERT_TRUE(first.Save(path));
  EXPECT_EQ(RunStockLua(path, "print(QOR.Width, QOR.Height, #BackgroundTiles, #Barriers, Barriers[1].From[2], "
                              "BackgroundTiles[3].Webbed, BackgroundTiles[5].Index, Spiders)"),
            "6\t2\t12\t2\t0.2\t1\t2\tnil\n");

  TestWell second;
  ASSERT_TRUE(second.LoadLevel(path));
  for (int32_t x = 0; x < 6; ++x) {
    for (int32_t y = 0; y < 2; ++y) {
      const QORTile* a = first.GetTile(x, y);
      const QORTile* b = second.GetTile(x, y);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(a->type, b->type) << x << "," << y;
      EXPECT_EQ(a->crackVariant, b->crackVariant) << x << "," << y;
      EXPECT_EQ(a->webbed, b->webbed) << x << "," << y;
    }
  }
  ASSERT_EQ(second.GetBarriers().size(), 2u);
  EXPECT_FLOAT_EQ(second.GetBarriers()[0].to.y, 0.4f);
  EXPECT_FLOAT_EQ(second.GetBarriers()[1].from.y, 0.25f);
  // The saved area lists its void cells too, and they count.
  EXPECT_EQ(first.GetTileTotal(), 6);
  EXPECT_EQ(second.GetTileTotal(), 10);
}

// The worst a saved level holds: the whole 60 x 60 area of floor and blocks
// and as many barriers as a level file keeps, no two ends alike. It loads
// back as saved within a data file's memory and instructions (the wall clock
// aside, which a busy machine stretches). One barrier more is refused, and
// the file saved before is left as it was.
TEST_F(GameBoardFileTest, ALevelKeepsAsManyBarriersAsItsFileLoadsBackAndRefusesMore) {
  struct WallClockAside {
    int seconds = script::DataFileLimits::seconds;
    WallClockAside() { script::DataFileLimits::seconds = 600; }
    ~WallClockAside() { script::DataFileLimits::seconds = seconds; }
  } wallClockAside;
  TestWell first;
  uint8_t flags[QORWell::kColorCount] = {};
  first.Setup(QORWell::kEditorSide, QORWell::kEditorSide, flags);
  for (int32_t x = 0; x < QORWell::kEditorSide; ++x) {
    for (int32_t y = 0; y < QORWell::kEditorSide; ++y) {
      first.GetTile(x, y)->type = kTileSand;
      first.Put("stone", x, y);
    }
  }
  std::vector<QORBarrier>& barriers = first.GetBarriers();
  for (size_t i = 0; i < QORWell::kMaxSavedBarriers; ++i) {
    const float step = static_cast<float>(i) * 1e-5f;
    barriers.push_back({{step, 1.0f + step}, {2.0f + step, 3.0f + step}});
  }
  const std::string path = SavePath("barriers.lua");
  ASSERT_TRUE(first.Save(path));

  TestWell second;
  ASSERT_TRUE(second.LoadLevel(path));
  EXPECT_EQ(second.GetWidth(), static_cast<uint32_t>(QORWell::kEditorSide));
  EXPECT_EQ(second.GetTileTotal(), QORWell::kEditorSide * QORWell::kEditorSide);
  ASSERT_NE(second.GetBlock(59, 59), nullptr);
  EXPECT_EQ(second.GetBlock(59, 59)->GetTypeName(), "stone");
  const std::vector<QORBarrier>& loaded = second.GetBarriers();
  ASSERT_EQ(loaded.size(), barriers.size());
  for (size_t i : {size_t{0}, size_t{12345}, barriers.size() - 1}) {
    EXPECT_NEAR(loaded[i].from.x, barriers[i].from.x, 1e-6f) << i;
    EXPECT_NEAR(loaded[i].to.y, barriers[i].to.y, 1e-6f) << i;
  }

  const std::string saved = ReadFile(path);
  barriers.push_back({{0.0f, 0.0f}, {1.0f, 1.0f}});
  LogCapture log;
  EXPECT_FALSE(first.Save(path));
  EXPECT_TRUE(log.Has("Level " + path + " not saved: its 60001 barriers are more than the 60000 a level file keeps; "
                      "the file is left as it was  [MSG_ERROR]"))
      << log.Text();
  EXPECT_TRUE(ReadFile(path) == saved);
}

TEST_F(GameBoardFileTest, TheEditingBoardIsSixtyCellsASideAndKeepsItsLastColumn) {
  TestWell board;
  board.editing = true;
  ASSERT_TRUE(board.LoadLevel("level/red_only.lua"));
  EXPECT_EQ(board.GetWidth(), 60u);
  EXPECT_EQ(board.GetHeight(), 60u);
  board.GetTile(59, 2)->type = kTileEditOnly;
  board.RefreshTile(*board.GetTile(59, 2));
  EXPECT_EQ(board.GetTile(59, 2)->sprite.GetName(), "tile_edit_only");
  const std::string path = SavePath("edited.lua");
  ASSERT_TRUE(board.Save(path));
  EXPECT_EQ(RunStockLua(path, "local t = BackgroundTiles[#BackgroundTiles] print(QOR.Width, t.X, t.Y, t.Type)"),
            "60\t59\t2\t6\n");
}

// The editing board is 60 x 60 whatever a file asks for: a level of more
// cells a side is refused there as a size out of range is in play, and
// nothing of it is read; a level board takes it.
TEST_F(GameBoardFileTest, TheEditingBoardOpensNoLevelOfMoreThanSixtyCellsASide) {
  const struct {
    int32_t width, height;
    bool editing, opened;
  } cases[] = {
      {60, 60, true, true}, {61, 4, true, false}, {4, 61, true, false}, {256, 256, true, false}, {61, 4, false, true},
  };
  for (const auto& c : cases) {
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
    SCOPED_TRACE(size + (c.editing ? " on the editing board" : " on a level board"));
    const std::string path = scratch_.Write(
        "level/sized.lua", "QOR = { Width = " + std::to_string(c.width) + ", Height = " + std::to_string(c.height) +
                               " }\nBlocks = { { Type = 'stone', X = 1, Y = 1, Width = 1, Height = 1 } }\n");
    LogCapture log;
    TestWell board;
    board.editing = c.editing;
    EXPECT_EQ(board.LoadLevel(path), c.opened);
    EXPECT_EQ(board.IsSizeRefused(), !c.opened);
    EXPECT_EQ(board.GetBlock(1, 1) != nullptr, c.opened);
    EXPECT_EQ(log.Has("Level size " + size + " in " + path +
                      " is out of range (1 to 60 cells a side on the level editor's board); the level is not opened "
                      "there  [MSG_ERROR]"),
              !c.opened)
        << log.Text();
  }
}

// A board that read none of its level file's tables (a file that does not
// run, one without a header, a size refused) stands in for the level, and
// one that read it in part (floor tiles of no known type, tiles
// outside the board, the rival's start outside it or his turn, a second
// rival, a walker other than the rival, a block's colour of no name, entries
// keyed by name or no table, a key it does not read) holds less than the file: neither is
// ever saved over that file, which one line says and which stays byte for
// byte. Each is saved under another name, with what was drawn on it.
// The colours a board draws its tokens from, by name.
std::string ColoursOn(QORWell& board) {
  std::string on;
  for (int i = 0; i < QORWell::kColorCount; ++i)
    if (board.GetColorWeights().weights[i] != 0.0f) on += std::string(well::ColorToName(i)) + " ";
  return on;
}

TEST_F(GameBoardFileTest, ABoardThatReadItsLevelInPartOrNotAtAllIsSavedOnlyElsewhere) {
  const struct {
    const char* name;
    const char* text;
    bool editing;
    const char* leftOut;
  } files[] = {
      {"broken.lua", "QOR = { Width = 4, Height = 4 }\nBlocks = {\n", false, "all of it, as it does not load"},
      {"headless.lua", "Blocks = { { Type = 'stone', X = 1, Y = 1 } }\n", false,
       "all of its tables, as the board read none"},
      {"huge.lua", "QOR = { Width = 300, Height = 4 }\n", false, "all of its tables, as the board read none"},
      {"large.lua", "QOR = { Width = 61, Height = 61 }\nBlocks = { { Type = 'stone', X = 1, Y = 1 } }\n", true,
       "all of its tables, as the board read none"},
      {"floor.lua", "QOR = { Width = 4, Height = 4 }\nBackgroundTiles = { { X = 1, Y = 1, Type = 9 } }\n", false,
       "1 floor tiles of no known type"},
      {"beyond.lua", "QOR = { Width = 4, Height = 4 }\nBackgroundTiles = { { X = 6, Y = 1, Type = 2 } }\n", false,
       "1 floor tiles outside the board"},
      {"rival.lua", "QOR = { Width = 4, Height = 4 }\nSpiders = { { ID = 1, X = 9, Y = 1 } }\n", false,
       "the rival's start outside the board"},
      {"keyed_tile.lua",
       "QOR = { Width = 4, Height = 4 }\nBackgroundTiles = { { X = 1, Y = 1, Type = 2 }, corner = { X = 0, Y = 0, "
       "Type = 2 } }\n",
       false, "the key BackgroundTiles.corner, which the board does not read"},
      {"keyed_barrier.lua",
       "QOR = { Width = 4, Height = 4 }\nBarriers = { gate = { From = { 0, 0 }, To = { 1, 1 } } }\n", false,
       "the key Barriers.gate, which the board does not read"},
      {"no_barrier.lua", "QOR = { Width = 4, Height = 4 }\nBarriers = { 5, { From = { 0, 0 }, To = { 1, 1 } } }\n",
       false, "the key Barriers[1], which the board does not read"},
      {"short.lua", "QOR = { Width = 4, Height = 4 }\nBarriers = { { From = { 0.5 }, To = { 1, 1 } } }\n", false,
       "the key Barriers[1].From[1], which the board does not read"},
      {"keyed_spider.lua", "QOR = { Width = 4, Height = 4 }\nSpiders = { boss = { ID = 1, X = 1, Y = 1 } }\n",
       false, "the key Spiders.boss, which the board does not read"},
      {"second_rival.lua",
       "QOR = { Width = 4, Height = 4 }\nSpiders = { { ID = 1, X = 1, Y = 1 }, { ID = 1, X = 2, Y = 1 } }\n", false,
       "1 rivals past the one the board keeps"},
      {"turn.lua", "QOR = { Width = 4, Height = 4 }\nSpiders = { { ID = 1, X = 1, Y = 1, Dir = -1 } }\n", false,
       "the rival's turn -1, as he starts with 1"},
      {"spider.lua", "QOR = { Width = 4, Height = 4 }\nSpiders = { { ID = 2, X = 1, Y = 1 } }\n", false,
       "the Spiders entry of ID 2, which the board does not place"},
      {"block_colour.lua", "QOR = { Width = 4, Height = 4 }\nBlocks = { { Type = 'qor_block', Color = 'bleu', X = 1, "
       "Y = 1, Width = 1, Height = 1 } }\n",
       false, "the Color bleu, which names no colour"},
      {"colour.lua", "QOR = { Width = 4, Height = 4, Colors = { red = 1, mauve = 1 } }\n", false,
       "the key QOR.Colors.mauve, which the board does not read"},
      {"notes.lua", "QOR = { Width = 4, Height = 4 }\nNotes = { Author = 'me' }\n", false,
       "the key Notes, which the board does not read"},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const std::string path = scratch_.Write(std::string("level/") + file.name, file.text);
    const std::string elsewhere = SavePath(std::string("elsewhere_") + file.name);
    TestWell board;
    board.editing = file.editing;
    board.LoadLevel(path);
    board.GetTile(2, 2)->type = kTileSand;
    LogCapture log;
    EXPECT_FALSE(board.Save(path));
    EXPECT_TRUE(log.Has("Not saved over " + path + ": what is saved was read from that file in part (left out: " +
                        file.leftOut + "), and would replace all of it; it is saved under another name only; the "
                        "file is left as it was  [MSG_ERROR]"))
        << log.Text();
    EXPECT_EQ(ReadFile(path), file.text);
    ASSERT_TRUE(board.Save(elsewhere)) << log.Text();
    TestWell reloaded;
    ASSERT_TRUE(reloaded.LoadLevel(elsewhere));
    EXPECT_EQ(reloaded.GetTile(2, 2)->type, kTileSand);
    // A board that read nothing is saved as it plays, and its copy plays
    // the same.
    if (std::string(file.leftOut).rfind("all of", 0) == 0) {
      EXPECT_EQ(ColoursOn(reloaded), ColoursOn(board));
      EXPECT_EQ(reloaded.GetBackgroundImage(), board.GetBackgroundImage());
    }
  }
}

// The background picture a script sets is kept by a save only where a load
// takes it back: inside the game's data.
TEST_F(GameBoardFileTest, ABackgroundOutsideTheGamesDataIsNotSaved) {
  TestWell board;
  ASSERT_TRUE(board.LoadLevel("level/red_only.lua"));
  const std::string path = SavePath("background.lua");
  ASSERT_TRUE(board.Save(path));
  const std::string saved = ReadFile(path);
  for (const std::string& picture : {std::string("/tmp/outside.jpg"), std::string("../outside.jpg")}) {
    board.SetBackground(picture);
    LogCapture log;
    EXPECT_FALSE(board.Save(path)) << picture;
    EXPECT_TRUE(log.Has("Well file " + path + " not saved: the background picture " + picture +
                        " names no file inside the game's data, which a load leaves out; the file is left as it "
                        "was  [MSG_ERROR]"))
        << log.Text();
    EXPECT_EQ(ReadFile(path), saved) << picture;
  }
  board.SetBackground("img/plain.jpg");
  ASSERT_TRUE(board.Save(path));
  EXPECT_EQ(RunStockLua(path, "print(QOR.Background)"), "img/plain.jpg\n");
}

TEST_F(GameBoardFileTest, ARoomWithoutFloorSavesASizeThatReloadsItsBlocks) {
  const std::string source =
      scratch_.Write("level/floorless_source.lua",
                     "QOR = { Width = 8, Height = 6 }\n"
                     "Blocks = { { Type = 'stone', X = 5, Y = 3, Width = 1, Height = 1 },\n"
                     "           { Type = 'tomb', X = 1, Y = 1, Width = 2, Height = 2 } }\n");
  TestWell first;
  ASSERT_TRUE(first.LoadLevel(source));
  const std::string path = SavePath("floorless.lua");
  ASSERT_TRUE(first.Save(path));
  EXPECT_EQ(RunStockLua(path, "print(QOR.Width, QOR.Height, #Blocks)"), "6\t4\t2\n");

  TestWell second;
  ASSERT_TRUE(second.LoadLevel(path)) << LogCapture::Text();
  ASSERT_NE(second.GetBlock(5, 3), nullptr);
  EXPECT_EQ(second.GetBlock(5, 3)->GetTypeName(), "stone");
  ASSERT_NE(second.GetBlock(2, 2), nullptr);
  EXPECT_EQ(second.GetBlock(2, 2)->GetTypeName(), "tomb");
}

TEST_F(GameBoardFileTest, AFileWithoutHeaderIsPlayedOnTheFallBackBoardWithAWarning) {
  const std::string empty = scratch_.Write("level/empty.lua", "");
  for (const std::string& path : {std::string("level/no_header.lua"), empty}) {
    LogCapture log;
    TestWell board;
    EXPECT_TRUE(board.LoadLevel(path)) << path;
    EXPECT_TRUE(board.IsHeaderMissing()) << path;
    EXPECT_EQ(board.GetWidth(), QORWell::kFallbackWidth) << path;
    // Nothing else of the file is read: its stone is not made.
    for (const std::string& made : board.created) EXPECT_EQ(made.find("stone"), std::string::npos) << made;
    ASSERT_EQ(log.At(MSG_WARNING).size(), 2u) << log.Text();
    EXPECT_NE(log.At(MSG_WARNING)[0].find(path + " has no QOR table"), std::string::npos) << log.Text();
    EXPECT_NE(log.At(MSG_WARNING)[1].find("Read in part: " + path + " (left out: "), std::string::npos)
        << log.Text();
  }
  TestWell board;
  ASSERT_TRUE(board.LoadLevel("level/red_only.lua"));
  EXPECT_FALSE(board.IsHeaderMissing());
}

TEST_F(GameBoardFileTest, ARoomThatLoopsForeverFailsToLoadAndTheBoardFallsBack) {
  const std::string path = scratch_.Write("level/loop.lua", "QOR = { Width = 4, Height = 4 }\nwhile true do end\n");
  LogCapture log;
  TestWell board;
  EXPECT_FALSE(board.LoadLevel(path));
  EXPECT_TRUE(log.Has("ran past the")) << log.Text();
  EXPECT_TRUE(log.Has("Unable to parse script file " + path));
  EXPECT_TRUE(log.Has("Failed to load level! " + path));
  EXPECT_EQ(board.GetWidth(), QORWell::kFallbackWidth);
  // The board goes on: it ticks and takes another level.
  board.Tick(0.05f);
  EXPECT_TRUE(board.LoadLevel("level/red_only.lua"));
}

// What a file places off its board, floor tiles of no known type and a
// background outside the game's data are left out with one warning line each
// kind; the rest of the room loads.
TEST_F(GameBoardFileTest, WhatAFileCannotPlaceIsLeftOutWithOneLineEachKind) {
  const std::string path = scratch_.Write(
      "level/outside.lua",
      "QOR = { Width = 5, Height = 4 }\n"
      "Info = { Background = '../../outside.jpg' }\n"
      "Blocks = { { Type = 'stone', X = 9, Y = 1 }, { Type = 'stone', X = -2, Y = 0 },\n"
      "           { Type = 'qor_spidernest', X = 4, Y = 1, Width = 2, Height = 2 },\n"
      "           { Type = 'stone', X = 1, Y = 1, Width = 1, Height = 1 } }\n"
      "BackgroundTiles = { { X = 0, Y = 0, Type = 2147483647 }, { X = 1, Y = 0, Type = -3 },\n"
      "                    { X = 2, Y = 0, Type = 7 }, { X = 3, Y = 0, Type = 2 } }\n"
      "Spiders = { { ID = 1, X = 12, Y = 2 } }\n");
  LogCapture log;
  TestWell board;
  ASSERT_TRUE(board.LoadLevel(path));
  for (const char* line : {"places blocks outside its 5 x 4 board; left out: 3",
                           "holds floor tiles of no known type; left without floor: 3",
                           "the rival's cell (12, 2) lies outside the board",
                           "Refused the file name ../../outside.jpg",
                           "Read in part: "})
    EXPECT_TRUE(log.Has(line)) << line << "\n" << log.Text();
  EXPECT_EQ(log.At(MSG_WARNING).size(), 5u) << log.Text();
  ASSERT_NE(board.GetBlock(1, 1), nullptr);
  EXPECT_EQ(board.GetBlock(1, 1)->GetTypeName(), "stone");
  for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(board.GetTile(x, 0)->type, kTileVoid) << x;
  EXPECT_EQ(board.GetTile(3, 0)->type, kTileSand);
}

// The game's own board: blocks of a name of no type are made tokens, and
// blocks on a cell already taken are left out, each kind counted in one
// warning line however many there are; the named kinds load without a word.
// The file is marked read in part.
TEST_F(GameBoardFileTest, BlocksOfNoKnownTypeAndBlocksOverOthersAreCountedInOneLineEachAndMarkTheFile) {
  constexpr int kEach = 20000;
  std::ostringstream text;
  text << "QOR = { Width = 200, Height = 200 }\nBlocks = {\n";
  for (int i = 0; i < kEach; ++i)
    text << "{ Type = 'no_such_kind', X = " << i % 200 << ", Y = " << i / 200 << " },\n";
  for (int i = 0; i < kEach; ++i) text << "{ Type = 'qor_rock', X = 0, Y = 0 },\n";
  text << "{ Type = 'qor_rock', X = 5, Y = 150 }, { Type = 'qor_milestone[3]', X = 8, Y = 150 },\n"
          "{ Type = 'QOR_Exit', X = 12, Y = 150 } }\n";
  const std::string path = scratch_.Write("level/unknown.lua", text.str());
  LogCapture log;
  QORWell board(nullptr);
  ASSERT_TRUE(board.LoadLevel(path));
  const std::vector<std::string> warnings = log.At(MSG_WARNING);
  ASSERT_EQ(warnings.size(), 3u) << log.Text().substr(0, 4000);
  EXPECT_NE(warnings[0].find(path + " holds blocks of no known type; made the board's plain block: 20000"),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find(path + " holds blocks the board did not make (over another block, or of no kind it "
                                    "has); left out: 20000"),
            std::string::npos)
      << warnings[1];
  EXPECT_NE(warnings[2].find("Read in part: " + path + " (left out: the types of 20000 blocks"), std::string::npos)
      << warnings[2];
  ASSERT_NE(board.GetBlock(199, 99), nullptr);
  EXPECT_EQ(board.GetBlock(199, 99)->GetTypeName(), "qor_block");
  ASSERT_NE(board.GetBlock(12, 150), nullptr);
  EXPECT_EQ(board.GetBlock(12, 150)->GetTypeName(), "qor_exit");
  // A save would write the plain block in place of each name.
  EXPECT_NE(board.GetFilesReadInPart().WhyNotSavedAt(path).find("left out: the types of 20000 blocks of no known type"),
            std::string::npos);
}

// A room of 200,000 decorations loads within seconds: the first a board can
// show are kept, highest layer first and equal layers in the file's order,
// and the rest are left out with one warning line.
TEST_F(GameBoardFileTest, AFileOfTooManyDecorationsLoadsInSecondsAndKeepsTheFirstInLayerOrder) {
  constexpr int kInFile = 200000;
  const int kept = static_cast<int>(well::BaseWell::kMaxDecorations);
  // Each entry's cell tells its place in the file; its layer runs 0 to 5
  // out of step with the file's order.
  std::ostringstream text;
  text << "QOR = { Width = 4, Height = 4 }\nDecorations = {\n";
  for (int i = 0; i < kInFile; ++i)
    text << "{ Image = 'img/ornament_8x8.png', X = " << i % 64 << ", Y = " << i / 64 % 64
         << ", Layer = " << i * 7 % 6 << " },\n";
  text << "}\n";
  const std::string path = scratch_.Write("level/ornate.lua", text.str());
  LogCapture log;
  TestWell board;
  const std::clock_t start = std::clock();  // processor time: a busy machine stretches the wall clock
  ASSERT_TRUE(board.LoadLevel(path)) << log.Text();
  EXPECT_LT(std::clock() - start, 5 * CLOCKS_PER_SEC);

  const std::vector<well::Decoration*>& decorations = board.GetDecorations();
  ASSERT_EQ(decorations.size(), well::BaseWell::kMaxDecorations);
  std::vector<int> listed;  // file places, in list order
  for (const well::Decoration* decoration : decorations) {
    const well::Cell cell = decoration->GetCell();
    listed.push_back(cell.x + cell.y * 64);
  }
  std::vector<int> expected(kept);
  std::iota(expected.begin(), expected.end(), 0);
  std::stable_sort(expected.begin(), expected.end(), [](int a, int b) { return a * 7 % 6 > b * 7 % 6; });
  EXPECT_EQ(listed, expected);
  ASSERT_EQ(log.At(MSG_WARNING).size(), 2u) << log.Text();
  EXPECT_TRUE(log.Has("left out: " + std::to_string(kInFile - kept))) << log.Text();
  EXPECT_TRUE(log.Has("Read in part: " + path)) << log.Text();
}

// Rooms that would hold the game (a finalizer that never ends, a search that
// backtracks for hours, a string of gigabytes) are refused within seconds,
// with one line saying why, and the board falls back.
TEST_F(GameBoardFileTest, RoomsThatWouldHoldTheGameAreRefusedInSeconds) {
  const std::string finalizer = "setmetatable({}, { __gc = function() while true do end end })";
  const struct {
    const char* file;
    std::string text;
    const char* why;
  } cases[] = {
      {"level/collected.lua", finalizer + "\ncollectgarbage()", "attempt to call global 'setmetatable'"},
      {"level/at_close.lua", "Held = " + finalizer, "attempt to call global 'setmetatable'"},
      {"level/search.lua", "local s = ('a'):upper() for i = 1, 17 do s = s .. s end\nstring.find(s, '.-.-.-.-b')",
       "attempt to call field 'find'"},
      {"level/repeated.lua", "local s = string.rep('x', 2^20)\ns = string.rep(s, 1024)\ns = s .. s .. s",
       "attempt to call field 'rep'"},
      {"level/doubled.lua", "local s = 'x'\nwhile true do s = s .. s end",
       "needed more than the 64 MB of memory a data file may take"},
  };
  for (const auto& c : cases) {
    const std::string path = scratch_.Write(c.file, "QOR = { Width = 4, Height = 4 }\n" + c.text);
    LogCapture log;
    const std::clock_t start = std::clock();  // processor time: a busy machine stretches the wall clock
    TestWell board;
    EXPECT_FALSE(board.LoadLevel(path));
    EXPECT_LT(std::clock() - start, 3 * CLOCKS_PER_SEC) << path;
    EXPECT_TRUE(log.Has(c.why)) << log.Text();
    EXPECT_TRUE(log.Has("Failed to load level! " + path)) << log.Text();
    EXPECT_EQ(board.GetWidth(), QORWell::kFallbackWidth);
  }
}

// Every walker is written with its kind, cell and turn sense; loaded back,
// the rival's entry gives the level its rival's start.
TEST_F(GameBoardFileTest, TheWalkersAreSavedAsSpidersAndTheRivalComesBack) {
  TestWell board;
  uint8_t flags[QORWell::kColorCount] = {};
  board.Setup(8, 6, flags);
  for (int32_t x = 0; x < 8; ++x)
    for (int32_t y = 0; y < 6; ++y) board.GetTile(x, y)->type = kTileMetal;
  auto* spider = new QORSpider(&board, nullptr);
  spider->PlaceAt(2, 4);
  spider->SetTurnSense(-1);
  ASSERT_TRUE(board.AddWalker(spider));
  auto* rival = new QORShady(&board);
  rival->PlaceAt(6, 1);
  ASSERT_TRUE(board.AddWalker(rival));
  const std::string path = SavePath("walkers.lua");
  ASSERT_TRUE(board.Save(path));
  EXPECT_EQ(RunStockLua(path, "for _, s in ipairs(Spiders) do print(s.ID, s.X, s.Y, s.Dir) end"),
            "0\t2\t4\t-1\n1\t6\t1\t1\n");

  TestWell loaded;
  ASSERT_TRUE(loaded.LoadLevel(path));
  EXPECT_TRUE(loaded.IsShadyLevel());
  int32_t x = -1, y = -1;
  loaded.GetShadyStart(x, y);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 1);
}

}  // namespace

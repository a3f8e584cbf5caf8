// The level editor opened from the title as a player opens it: its colour
// panel, its drag, its Load and its mode list.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include <fstream>
#include "game/tour_fixture.h"
#include "board/qor_tile.h"
#include "board/walkers/qor_walker.h"
#include "core/text/utf.h"
#include "game/qor_editor_well.h"
#include "platform/window/win32_testing.h"
#include "render/fonts/font.h"
#include "render/fonts/font_manager.h"
#include "temp_folder.h"
#include "ui/text_fit.h"
#include "ui/widgets/kinds/ui_check_box.h"
#include "ui/widgets/kinds/ui_drop_down.h"
#include "ui/widgets/ui_text.h"
#include "well/block_names.h"

namespace {

using namespace tour;

// The colours some shipped room plays with, as the level data names them.
std::set<std::string> ShippedColours() {
  std::set<std::string> colours;
  lua_State* lua = luaL_newstate();
  if (luaL_dofile(lua, VANTOR_SOURCE_DIR "/data/level/level_data.lua") != 0) {
    ADD_FAILURE() << lua_tostring(lua, -1);
  } else {
    lua_pushglobaltable(lua);
    lua_pushnil(lua);
    while (lua_next(lua, -2) != 0) {
      if (lua_istable(lua, -1)) {
        lua_pushnil(lua);
        while (lua_next(lua, -2) != 0) {
          const std::string key = lua_type(lua, -2) == LUA_TSTRING ? lua_tostring(lua, -2) : "";
          const int32_t colour = well::NameToColor(key);
          if (colour < QORWell::kColorCount && well::ColorToName(colour) == key) colours.insert(key);
          lua_pop(lua, 1);
        }
      }
      lua_pop(lua, 1);
    }
  }
  lua_close(lua);
  return colours;
}

// Blue, green, red, yellow and purple: every level the level data does not
// list plays them, whatever its file says.
constexpr int32_t kStandardColours = 5;

// The title's Editor: a new level plays with the shipped rooms' colours and
// the standard ones only, ticked so on the colour panel, where every colour
// has its name, each name fits its own box on one line, no two boxes overlap
// and all lie inside the panel and the screen.
TEST_F(TourTest, TheEditorStartsWithTheShippedRoomsColoursUnderLegibleLabels) {
  LogCapture log;
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  QORWell* board = game_->GetBoard();
  Tick(0.2f);
  const std::set<std::string> shipped = ShippedColours();
  EXPECT_GE(shipped.size(), 5u);
  struct Box {
    std::string name;
    math::Vec2 min, max;
  };
  std::vector<Box> boxes;
  int labels = 0;
  for (int32_t colour = 0; colour < QORWell::kColorCount; ++colour) {
    const std::string name = well::ColorToName(colour);
    const bool used = shipped.count(name) > 0 || colour < kStandardColours;
    EXPECT_EQ(board->GetColorWeights().weights[colour] > 0.0f, used) << name;
    auto* box = dynamic_cast<ui::UICheckBox*>(Widget("editor_3", ("check_" + name).c_str()));
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->IsChecked(), used) << name;
    for (const char* part : {"check_", "stone_"}) {
      ui::UIWidget* widget = Widget("editor_3", (part + name).c_str());
      ASSERT_NE(widget, nullptr) << part << name;
      boxes.push_back({part + name, widget->GetPosition(), widget->GetPosition() + widget->GetSize()});
    }
    // Its name on one line inside its box's borders.
    ui::UIWidget* label = Widget("editor_3", ("pick_" + name).c_str());
    ASSERT_NE(label, nullptr) << name;
    EXPECT_FALSE(label->GetText().empty()) << name;
    ++labels;
    boxes.push_back({"pick_" + name, label->GetPosition(), label->GetPosition() + label->GetSize()});
    Font* font = GetFontManager()->Find(label->GetFont());
    ASSERT_NE(font, nullptr) << label->GetFont();
    math::Vec2 at = label->GetPosition(), inked;
    font->GetTextRect(label->GetText(), {10.0f, 10.0f}, at, inked, ui::UIText::kNoJustification);
    const math::Vec2 room = label->GetSize() - label->GetTextBlock().border * 2.0f;
    EXPECT_LE(inked.x, room.x) << name << ": " << label->GetText();
    EXPECT_LE(inked.y, label->GetSize().y) << name << ": " << label->GetText();
  }
  EXPECT_EQ(labels, QORWell::kColorCount);
  const ui::UIWidget* panel = GetUIMan()->GetPanel("editor_3");
  ASSERT_NE(panel, nullptr);
  const math::Vec2 panelMax = panel->GetPosition() + panel->GetSize();
  EXPECT_LE(panelMax.x, 1.0f);
  EXPECT_LE(panelMax.y, 1.0f);
  for (const Box& box : boxes) {
    EXPECT_TRUE(box.min.x >= panel->GetPosition().x && box.min.y >= panel->GetPosition().y &&
                box.max.x <= panelMax.x && box.max.y <= panelMax.y)
        << box.name << " lies outside its panel";
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const bool apart = boxes[i].max.x <= boxes[j].min.x || boxes[j].max.x <= boxes[i].min.x ||
                         boxes[i].max.y <= boxes[j].min.y || boxes[j].max.y <= boxes[i].min.y;
      EXPECT_TRUE(apart) << boxes[i].name << " overlaps " << boxes[j].name;
    }
  }
  ExpectCleanLog("editor");
  Lua("EditorBack()");
  Settle();
}

// A press held from the first cell to the last, as the mouse device reports
// each frame: the move, the drag, then the button; `cells` of a cell a frame.
void HeldDrag(QORGameState& game, well::Cell first, well::Cell last, float cells, std::function<void()> frame) {
  QORWell* board = game.GetBoard();
  const math::Vec2 half = board->GetCellSize() * 0.5f;
  const math::Vec2 start = board->CellToScreen(first.x, first.y) + half;
  const math::Vec2 end = board->CellToScreen(last.x, last.y) + half;
  const input::MouseButton left = input_testing::Button(0);
  math::Vec2 at = start;
  game.OnMouseMove(&at, &at);
  game.OnMouseDown(&left, &at);
  game.OnMouseHeld(&left, &at);
  const float length = std::max(std::abs(last.x - first.x), std::abs(last.y - first.y));
  const int frames = static_cast<int>(std::ceil(length / cells));
  for (int i = 1; i <= frames; ++i) {
    math::Vec2 next = start + (end - start) * (static_cast<float>(i) / static_cast<float>(frames));
    game.OnMouseMove(&at, &next);
    game.OnMouseDrag(&start, &next);
    at = next;
    const input::MouseButton held = input_testing::Button(0, true);
    game.OnMouseHeld(&held, &at);
    frame();
  }
}

// Every text of the editor's main panel and tool panels stands, as drawn, on
// one line inside its own box, clear of the others: a longer one wraps onto
// a line below its box, into the next text.
TEST_F(TourTest, EveryTextOfTheEditorsPanelsFitsItsBoxOnOneLine) {
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  int texts = 0;
  for (int index = 1; index <= 13; ++index) {
    const std::string name = index == 1 ? "editor" : "editor_" + std::to_string(index);
    ui::UIWidget* panel = GetUIMan()->GetPanel(name);
    ASSERT_NE(panel, nullptr) << name;
    texts += ui_testing::ExpectTextsWholeInTheirBoxes(panel, name, true);
  }
  EXPECT_GE(texts, 30);
  Lua("EditorBack()");
  Settle();
}

// The editor as its panels set it up: the held button repeats the press, so
// that a drag with the floor tool paints every cell it crosses, and no cell
// beside the way, however far the pointer goes between two frames; a new
// press starts a stroke of its own.
TEST_F(TourTest, TheEditorsDragPaintsEveryCellItCrosses) {
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  QORWell* board = game_->GetBoard();
  Lua("GetGame():SetEditorCurrentTile('Tile_Normal_Gold')");
  const struct {
    const char* name;
    well::Cell first, last;
    float cells;  // a frame
  } drags[] = {
      {"a third of a cell a frame", {3, 8}, {12, 8}, 1.0f / 3.0f},
      {"slow frames along a row", {2, 5}, {13, 5}, 2.5f},
      {"slow frames back along a row", {13, 5}, {1, 5}, 4.0f},
      {"slow frames up a column", {6, 11}, {6, 1}, 3.0f},
  };
  for (const auto& drag : drags) {
    SCOPED_TRACE(drag.name);
    const well::Cell low{std::min(drag.first.x, drag.last.x), std::min(drag.first.y, drag.last.y)};
    const well::Cell high{std::max(drag.first.x, drag.last.x), std::max(drag.first.y, drag.last.y)};
    // Sand around the way, left from the drags before.
    for (int32_t x = low.x - 1; x <= high.x + 1; ++x) {
      for (int32_t y = low.y - 1; y <= high.y + 1; ++y) board->GetTile(x, y)->type = kTileSand;
    }
    HeldDrag(*game_, drag.first, drag.last, drag.cells, [this] { Tick(0.05f); });
    for (int32_t x = low.x - 1; x <= high.x + 1; ++x) {
      for (int32_t y = low.y - 1; y <= high.y + 1; ++y) {
        const bool crossed = x >= low.x && x <= high.x && y >= low.y && y <= high.y;
        EXPECT_EQ(board->GetTile(x, y)->type == kTileGold, crossed) << "cell " << x << ", " << y;
      }
    }
  }
  // Two presses, each held still: the cells between stay as they were.
  for (int32_t x = 2; x <= 9; ++x) board->GetTile(x, 10)->type = kTileSand;
  for (int32_t x : {2, 9}) HeldDrag(*game_, {x, 10}, {x, 10}, 1.0f, [this] { Tick(0.05f); });
  for (int32_t x = 2; x <= 9; ++x) EXPECT_EQ(board->GetTile(x, 10)->type == kTileGold, x == 2 || x == 9) << x;
  Lua("EditorBack()");
  Settle();
}

// The repeat stops for barrier mode, one point a press, and its box says
// so; it comes back, ticked, once barrier mode ends or a tool is chosen,
// and a drag then paints every cell again. Unticked, the choice holds for
// the next board the editor opens.
TEST_F(TourTest, TheEditorsRepeatComesBackAfterABarrierAndItsBoxShowsIt) {
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  auto* box = dynamic_cast<ui::UICheckBox*>(Widget("editor_12", "repeat"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(game_->GetAutoTrigger());
  EXPECT_TRUE(box->IsChecked());
  constexpr int kKeyC = 46, kKeySpace = 57, kKeyA = 30;
  const struct {
    const char* name;
    std::function<void()> end;
  } ends[] = {
      {"Space", [this] { input_testing::PressKey(*game_, kKeySpace); }},
      {"a floor tool", [this] { Lua("GetGame():SetEditorCurrentTile('Tile_Normal_Gold')"); }},
      {"the rival's key", [this] { input_testing::PressKey(*game_, kKeyA); }},
  };
  int32_t row = 2;
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    input_testing::PressKey(*game_, kKeyC);
    HeldDrag(*game_, {5, 5}, {5, 5}, 1.0f, [] {});
    EXPECT_FALSE(game_->GetAutoTrigger());
    EXPECT_FALSE(box->IsChecked());
    end.end();
    EXPECT_TRUE(game_->GetAutoTrigger());
    EXPECT_TRUE(box->IsChecked());
    input_testing::PressKey(*game_, kKeySpace);
    Lua("GetGame():SetEditorCurrentTile('Tile_Normal_Gold')");
    HeldDrag(*game_, {3, row}, {9, row}, 0.5f, [this] { Tick(0.05f); });
    for (int32_t x = 3; x <= 9; ++x) EXPECT_EQ(game_->GetBoard()->GetTile(x, row)->type, kTileGold) << x;
    row += 4;
  }
  for (bool repeats : {false, true}) {
    SCOPED_TRACE(repeats ? "ticked" : "unticked");
    Lua("EditorKey11()");
    if (box->IsChecked() != repeats) Click(box);
    ASSERT_EQ(box->IsChecked(), repeats);
    EXPECT_EQ(game_->GetAutoTrigger(), repeats);
    Lua("EditorBack()");
    Settle();
    game_->SetAutoTrigger(!repeats);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    Tick(0.2f);
    EXPECT_EQ(game_->GetAutoTrigger(), repeats);
    EXPECT_EQ(box->IsChecked(), repeats);
  }
  Lua("EditorBack()");
  Settle();
}

// A click as the mouse device reports it: the press and, in the same frame,
// the button held; then `frames` frames more with the button held still.
void HeldClick(QORGameState& game, well::Cell cell, int button, int frames, const std::function<void()>& frame) {
  math::Vec2 at = game.GetBoard()->CellToScreen(cell.x, cell.y) + game.GetBoard()->GetCellSize() * 0.5f;
  const input::MouseButton pressed = input_testing::Button(button);
  game.OnMouseMove(&at, &at);
  game.OnMouseDown(&pressed, &at);
  for (int i = 0; i <= frames; ++i) {
    game.OnMouseHeld(&pressed, &at);
    frame();
  }
}

// With the held button's repeat on, as the editor starts, a click does what
// a click does without it, however long the button is held still: it places
// one decoration, which the saved level keeps once; a right click takes one
// of two lying together away; a click picks one up and keeps it in hand; a
// treasure is placed once, with the index it showed in hand. A drag places
// one on every cell it crosses. In play nothing repeats.
TEST_F(TourTest, AClickOfTheRepeatingButtonActsOnce) {
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  ASSERT_TRUE(game_->GetAutoTrigger());
  QORWell* board = game_->GetBoard();
  for (int32_t x = 2; x <= 12; ++x) {
    for (int32_t y = 2; y <= 12; ++y) {
      board->GetTile(x, y)->type = kTileSand;
      board->RefreshTile(*board->GetTile(x, y));
    }
  }
  const auto frame = [this] { Tick(0.05f); };
  constexpr int kLeft = 0, kRight = 1, kSpace = 57;
  for (int frames : {0, 10}) {
    SCOPED_TRACE("held " + std::to_string(frames) + " frames more");
    Lua("GetGame():SetEditorCurrentDecoration('deco_vase')");
    HeldClick(*game_, {5, 5}, kLeft, frames, frame);
    ASSERT_EQ(board->GetDecorations().size(), 1u);
    TempFolder folder;
    const std::string path = (folder.Path() / "vase.lua").string();
    Lua("GetGame():SaveWell('" + path + "')");
    std::ifstream in(path);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t vases = 0;
    for (size_t at = saved.find("deco_vase"); at != std::string::npos; at = saved.find("deco_vase", at + 1)) ++vases;
    EXPECT_EQ(vases, 1u) << saved;
    // A second click there lays a second one; a right click takes one.
    HeldClick(*game_, {5, 5}, kLeft, frames, frame);
    ASSERT_EQ(board->GetDecorations().size(), 2u);
    input_testing::PressKey(*game_, kSpace);
    HeldClick(*game_, {5, 5}, kRight, frames, frame);
    EXPECT_EQ(board->GetDecorations().size(), 1u);
    // With nothing in hand a click takes the last one up, and holds it.
    HeldClick(*game_, {5, 5}, kLeft, frames, frame);
    EXPECT_TRUE(board->GetDecorations().empty());
    EXPECT_NE(static_cast<QOREditorWell*>(board)->GetDecorationInHand(), nullptr);
    input_testing::PressKey(*game_, kSpace);

    Lua("GetGame():SetEditorCurrentBlock('qor_milestone')");
    const std::string inHand = static_cast<QOREditorWell*>(board)->GetBlockInHand()->GetTypeName();
    HeldClick(*game_, {8, 8}, kLeft, frames, frame);
    ASSERT_NE(board->GetBlock(8, 8), nullptr);
    EXPECT_EQ(board->GetBlock(8, 8)->GetTypeName(), inHand);
    input_testing::PressKey(*game_, kSpace);
    HeldClick(*game_, {8, 8}, kRight, frames, frame);
    ASSERT_EQ(board->GetBlock(8, 8), nullptr);
  }
  Lua("GetGame():SetEditorCurrentDecoration('deco_vase')");
  HeldDrag(*game_, {3, 11}, {9, 11}, 1.0f / 3.0f, frame);
  EXPECT_EQ(board->GetDecorations().size(), 7u);
  input_testing::PressKey(*game_, kSpace);

  // In play a held button is a press held, as on any level: a slow click
  // that swaps two stones in vain leaves none selected once they are back.
  Lua("EditorNew()");
  Settle();
  board = game_->GetBoard();
  const char* const colours[] = {"red", "green", "blue"};
  for (int32_t x = 3; x <= 9; ++x) {
    board->GetTile(x, 4)->type = kTileSand;
    board->RefreshTile(*board->GetTile(x, 4));
    Lua(std::string("GetGame():SetEditorCurrentColor('") + colours[x % 3] + "')");
    Lua("GetGame():SetEditorCurrentBlock('qor_block')");
    HeldClick(*game_, {x, 4}, kLeft, 0, frame);
  }
  Lua("GetGame():SetEditorCurrentMode('PLAY_arcade')");
  ASSERT_FALSE(board->IsEditing());
  Tick(0.5f);
  well::Block* stone = board->GetBlock(5, 4);
  ASSERT_NE(stone, nullptr);
  HeldClick(*game_, {5, 4}, kLeft, 0, frame);
  ASSERT_EQ(board->GetSelectedA(), stone);
  HeldClick(*game_, {6, 4}, kLeft, 20, frame);
  EXPECT_EQ(board->GetBlock(5, 4), stone);
  EXPECT_EQ(board->GetSelectedA(), nullptr);
  Lua("GetGame():SetEditorCurrentMode('edit_normal')");
  Lua("EditorBack()");
  Settle();
}

// A new level's colour boxes are what it plays and what its file keeps:
// PLAY deals the ticked colours, a save writes them, and after playing a
// tick more keeps every colour the boxes show.
TEST_F(TourTest, ANewLevelsColourTicksAreWhatItPlaysAndSaves) {
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  QORWell* board = game_->GetBoard();
  Lua("GetGame():SetEditorCurrentTile('Tile_Normal_Sand1')");
  ClickCell(4, 4);
  auto ticked = [this](int32_t colour) {
    auto* box = dynamic_cast<ui::UICheckBox*>(Widget("editor_3", ("check_" + well::ColorToName(colour)).c_str()));
    return box && box->IsChecked();
  };
  bool ticks[QORWell::kColorCount];
  for (int32_t colour = 0; colour < QORWell::kColorCount; ++colour) ticks[colour] = ticked(colour);
  TempFolder folder;
  const std::string path = (folder.Path() / "new.lua").string();
  Lua("GetGame():SaveWell('" + path + "')");
  std::ifstream in(path);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Lua("GetGame():SetEditorCurrentMode('PLAY_arcade')");
  ASSERT_FALSE(board->IsEditing());
  for (int32_t colour = 0; colour < QORWell::kColorCount; ++colour) {
    const std::string name = well::ColorToName(colour);
    EXPECT_EQ(board->GetColorWeights().weights[colour] > 0.0f, ticks[colour]) << name << " in play";
    EXPECT_NE(saved.find(name + " = " + (ticks[colour] ? "1" : "0") + ","), std::string::npos) << name << saved;
  }
  // Purple unticked is dealt in play all the same: back in the edit mode its
  // box shows it, and ticking black keeps it.
  auto* purple = dynamic_cast<ui::UICheckBox*>(Widget("editor_3", "check_purple"));
  auto* black = dynamic_cast<ui::UICheckBox*>(Widget("editor_3", "check_black"));
  ASSERT_TRUE(purple && black);
  Lua("GetGame():SetEditorCurrentMode('edit_normal')");
  purple->SetChecked(false);
  Lua("EditorColourChecked('purple')");
  Lua("GetGame():SetEditorCurrentMode('PLAY_arcade')");
  Lua("GetGame():SetEditorCurrentMode('edit_normal')");
  EXPECT_TRUE(purple->IsChecked());
  black->SetChecked(true);
  Lua("EditorColourChecked('black')");
  EXPECT_TRUE(purple->IsChecked());
  EXPECT_GT(board->GetColorWeights().weights[4], 0.0f);
  Lua("EditorBack()");
  Settle();
}

// A level loaded by the editor's Load button, or by the scripts' LoadWell
// into the board in hand: its colour boxes are ticked as the level plays its
// colours, with every colour its file switches on, and a tick more keeps
// them; and it holds the walkers its file holds, none of the rival placed
// on the board before.
TEST_F(TourTest, TheEditorsLoadShowsTheFilesColoursAndWalkersOnly) {
  LogCapture log;
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  TempFolder folder;
  const struct {
    const char* name;
    const char* text;
    std::set<std::string> colours;
    size_t walkers;
  } files[] = {
      {"purple.lua",
       "QOR = { Width = 8, Height = 5, Colors = { blue = 1, purple = 1, orange = 1, green = 0 } }\n"
       "BackgroundTiles = { { Type = 2, Index = 1, Webbed = 0, X = 2, Y = 2 } }\n",
       {"blue", "purple", "orange"}, 0},
      {"rival.lua",
       "QOR = { Width = 8, Height = 5, Colors = { red = 1, violet = 1, yellow = 1 } }\n"
       "BackgroundTiles = { { Type = 2, Index = 1, Webbed = 1, X = 3, Y = 2 } }\n"
       "Spiders = { { ID = 1, X = 3, Y = 2, Dir = 1 } }\n",
       {"red", "violet", "yellow"}, 1},
  };
  const struct {
    const char* name;
    std::function<void(const std::string&)> load;
  } ways[] = {
      {"Load button",
       [this](const std::string& path) {
         platform::testing::SetFileDialogAnswerer(
             [&](const platform::testing::FileDialogRequest&, std::string& chosen) {
               chosen = path;
               return true;
             });
         Lua("EditorLoad()");
         platform::testing::SetFileDialogAnswerer(nullptr);
         Settle();
       }},
      {"LoadWell", [this](const std::string& path) { Lua("GetGame():LoadWell('" + path + "')"); }},
  };
  for (const auto& way : ways) {
    for (const auto& file : files) {
      SCOPED_TRACE(std::string(way.name) + ": " + file.name);
      // A rival placed on the board before the load.
      Lua("GetGame():SetEditorCurrentTile('Tile_Normal_Sand1')");
      const math::Vec2 cell = game_->GetBoard()->CellToScreen(4, 4) + math::Vec2(0.02f, 0.03f);
      ClickAt(cell);
      Lua("GetGame():SetEditorCurrentWalker('shady')");
      ClickAt(cell);
      ASSERT_FALSE(game_->GetBoard()->GetWalkers().empty());
      const std::string path = (folder.Path() / file.name).string();
      std::ofstream(path) << file.text;
      way.load(path);
      Tick(0.2f);
      QORWell* board = game_->GetBoard();
      ASSERT_TRUE(board && board->IsEditorWell());
      EXPECT_EQ(board->GetWalkers().size(), file.walkers);
      for (const QORWalker* walker : board->GetWalkers()) {
        EXPECT_EQ(walker->GetCell().x, 3);
        EXPECT_EQ(walker->GetCell().y, 2);
      }
      // One colour more, ticked on the panel as a designer ticks it.
      std::set<std::string> colours = file.colours;
      colours.insert("black");
      auto* black = dynamic_cast<ui::UICheckBox*>(Widget("editor_3", "check_black"));
      ASSERT_NE(black, nullptr);
      for (const auto& wanted : {file.colours, colours}) {
        for (int32_t colour = 0; colour < QORWell::kColorCount; ++colour) {
          const std::string name = well::ColorToName(colour);
          // What the level plays with: the file's colours, and the five
          // standard ones for a level the level data does not list.
          const bool on = board->GetColorWeights().weights[colour] > 0.0f;
          if (wanted.count(name)) {
            EXPECT_TRUE(on) << name;
          }
          auto* box = dynamic_cast<ui::UICheckBox*>(Widget("editor_3", ("check_" + name).c_str()));
          ASSERT_NE(box, nullptr) << name;
          EXPECT_EQ(box->IsChecked(), on) << name;
          EXPECT_EQ(game_->GetColorSwitches()[colour] != 0, on) << name;
        }
        black->SetChecked(true);
        Lua("EditorColourChecked('black')");
      }
    }
  }
  ExpectCleanLog("editor load");
  Lua("EditorBack()");
  Settle();
}

// The mode list, opened, hangs over the tool panel below the editor's main
// panel, its frame past the panel's edge: no panel shown in that column is
// drawn in front of it; and each of its rows is tall enough for its entry,
// descenders and underscores included. Each entry, chosen, stands whole on
// one line left of the list's button.
TEST_F(TourTest, TheEditorsModeListShowsEveryEntryWhole) {
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  ui::UIWidget* main = GetUIMan()->GetPanel("editor");
  ui::UIWidget* modes = Widget("editor", "ModeDrop");
  ASSERT_TRUE(main && modes);
  const math::Vec2 top = modes->GetPosition() + math::Vec2(0.0f, modes->GetSize().y);
  const math::Vec2 bottom(top.x + modes->GetSize().x, 1.0f);
  bool inFront = false;
  GetUIMan()->ForEachPanel([&](ui::UIWidget* panel) {
    if (panel == main) {
      inFront = true;
      return;
    }
    if (!inFront || !panel->IsVisible()) return;
    const math::Vec2 min = panel->GetPosition(), max = min + panel->GetSize();
    const bool apart = max.x <= top.x || bottom.x <= min.x || max.y <= top.y || bottom.y <= min.y;
    EXPECT_TRUE(apart) << panel->GetName() << " covers the mode list";
  });
  auto* list = dynamic_cast<ui::UIDropDown*>(modes);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetOptionCount(), 4u);
  Font* font = GetFontManager()->Find(modes->GetFont());
  ASSERT_NE(font, nullptr) << modes->GetFont();
  for (size_t i = 0; i < list->GetOptionCount(); ++i) {
    const ui::UIText& option = list->GetOption(i);
    math::Vec2 at = modes->GetPosition(), inked;
    font->GetTextRectW(option.GetDisplayed(), {10.0f, 10.0f}, at, inked, ui::UIText::kNoJustification);
    EXPECT_LE(inked.y, modes->GetSize().y - option.border.y * 2.0f) << "option " << i;
    list->SelectOption(static_cast<int>(i), false);
    ASSERT_EQ(list->GetText(), lang::WideToUTF8(option.GetDisplayed()));
    ui_testing::ExpectTextsWholeInTheirBoxes(main, "editor with " + list->GetText(), true);
  }
  list->SelectOption(0, false);
  Lua("EditorBack()");
  Settle();
}


}  // namespace

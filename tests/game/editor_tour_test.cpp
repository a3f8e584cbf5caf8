// The level editor opened from the title as a player opens it: its colour
// panel, its drag, its Load and its mode list.
#include <set>
#include <vector>

#include <fstream>
#include "game/tour_fixture.h"
#include "board/qor_tile.h"
#include "board/walkers/qor_walker.h"
#include "platform/window/win32_testing.h"
#include "render/fonts/font.h"
#include "render/fonts/font_manager.h"
#include "temp_folder.h"
#include "ui/widgets/kinds/ui_check_box.h"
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

// The title's Editor: a new level plays with the shipped rooms' colours
// only, ticked so on the colour panel, whose every name fits its own box on
// one line and no two of whose boxes overlap.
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
    const bool used = shipped.count(name) > 0;
    EXPECT_EQ(board->GetColorWeights().weights[colour] > 0.0f, used) << name;
    auto* box = dynamic_cast<ui::UICheckBox*>(Widget("editor_3", ("check_" + name).c_str()));
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->IsChecked(), used) << name;
    for (const char* part : {"check_", "stone_"}) {
      ui::UIWidget* widget = Widget("editor_3", (part + name).c_str());
      ASSERT_NE(widget, nullptr) << part << name;
      boxes.push_back({part + name, widget->GetPosition(), widget->GetPosition() + widget->GetSize()});
    }
    // A name, where there is one, on one line inside its box's borders.
    ui::UIWidget* label = Widget("editor_3", ("pick_" + name).c_str());
    if (!label) continue;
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
  EXPECT_GE(labels, 12);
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

// The editor as its panels set it up: the held button repeats the press, so
// that a drag with the floor tool paints every cell it crosses, and no cell
// beside the way.
TEST_F(TourTest, TheEditorsDragPaintsEveryCellItCrosses) {
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  QORWell* board = game_->GetBoard();
  Lua("GetGame():SetEditorCurrentTile('Tile_Normal_Gold')");
  constexpr int32_t kRow = 8, kFirst = 3, kLast = 12;
  const math::Vec2 half = board->GetCellSize() * 0.5f;
  const math::Vec2 start = board->CellToScreen(kFirst, kRow) + half;
  const math::Vec2 end = board->CellToScreen(kLast, kRow) + half;
  // As the mouse device reports a frame: the move, the drag, then the button.
  const input::MouseButton left = input_testing::Button(0);
  math::Vec2 at = start;
  game_->OnMouseMove(&at, &at);
  game_->OnMouseDown(&left, &at);
  game_->OnMouseHeld(&left, &at);
  // A third of a cell a frame.
  const math::Vec2 step(board->GetCellSize().x / 3.0f, 0.0f);
  while (at.x < end.x) {
    math::Vec2 next = at + step;
    game_->OnMouseMove(&at, &next);
    game_->OnMouseDrag(&start, &next);
    at = next;
    const input::MouseButton held = input_testing::Button(0, true);
    game_->OnMouseHeld(&held, &at);
    Tick(0.05f);
  }
  for (int32_t x = kFirst - 1; x <= kLast + 1; ++x) {
    const bool crossed = x >= kFirst && x <= kLast;
    EXPECT_EQ(board->GetTile(x, kRow)->type == kTileGold, crossed) << "cell " << x;
    EXPECT_NE(board->GetTile(x, kRow + 1)->type, kTileGold) << "below " << x;
  }
  Lua("EditorBack()");
  Settle();
}

// A level loaded by the editor's Load button: its colour boxes are ticked as
// the level plays its colours, with every colour its file switches on, and a
// tick more keeps them; and it holds the walkers its file holds, no other.
TEST_F(TourTest, TheEditorsLoadShowsTheFilesColoursAndWalkersOnly) {
  LogCapture log;
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  // A rival placed on the board before the load.
  Lua("GetGame():SetEditorCurrentTile('Tile_Normal_Sand1')");
  const math::Vec2 cell = game_->GetBoard()->CellToScreen(4, 4) + math::Vec2(0.02f, 0.03f);
  ClickAt(cell);
  Lua("GetGame():SetEditorCurrentWalker('shady')");
  ClickAt(cell);
  ASSERT_FALSE(game_->GetBoard()->GetWalkers().empty());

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
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const std::string path = (folder.Path() / file.name).string();
    std::ofstream(path) << file.text;
    platform::testing::SetFileDialogAnswerer([&](const platform::testing::FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    });
    Lua("EditorLoad()");
    platform::testing::SetFileDialogAnswerer(nullptr);
    Settle();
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
  ExpectCleanLog("editor load");
  Lua("EditorBack()");
  Settle();
}

// The mode list, opened, hangs over the tool panel below the editor's main
// panel, its frame past the panel's edge: no panel shown in that column is
// drawn in front of it.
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
  Lua("EditorBack()");
  Settle();
}


}  // namespace

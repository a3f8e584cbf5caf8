// The level editor in the running game, driven as a designer drives it:
// through the playing state's clicks and keys and the "GameState" methods
// its panels call.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <luabind/luabind.hpp>

#include "app/game_rms.h"
#include "board/blocks/qor_block.h"
#include "board/game_variables.h"
#include "board/hud/qor_well_ui.h"
#include "board/walkers/qor_walker.h"
#include "core/input/input.h"
#include "core/input/keyboard.h"
#include "core/input/mouse.h"
#include "core/script/console.h"
#include "core/script/lua_test_support.h"
#include "core/text/utf.h"
#include "game/game_test_support.h"
#include "game/qor_editor_ui.h"
#include "game/qor_editor_well.h"
#include "game/qor_game_state.h"
#include "render/dx8/dx8_graphics.h"
#include "log_capture.h"
#include "platform/d3d8/d3d8_testing.h"
#include "platform/input/dinput.h"
#include "platform/input/dinput_testing.h"
#include "platform/window/win32_testing.h"
#include "temp_folder.h"
#include "ui/hidden_panels.h"
#include "ui/input_test_support.h"
#include "ui/manager/ui_manager.h"
#include "ui/text_fit.h"
#include "ui/widgets/kinds/ui_check_box.h"
#include "ui/widgets/kinds/ui_drop_down.h"
#include "ui/widgets/ui_widget.h"
#include "well/decoration.h"

namespace {

using testsupport::RunStockLua;

constexpr int kLeft = 0;
constexpr int kRight = 1;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = game_test::StartedGame();
    ASSERT_NE(app_, nullptr);
    // The per-user folder, where the temporary level goes; the system's
    // temporary folder, where no file of the editor's goes.
    for (const auto& [name, folder] : {std::pair{"XDG_DATA_HOME", &folder_}, std::pair{"TMPDIR", &systemTemp_}}) {
      const char* value = std::getenv(name);
      oldEnvironment_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      setenv(name, folder->Path().c_str(), 1);
    }
    state_ = std::make_unique<QORGameState>(app_->GetCamera());
    state_->SetName("game");
    lua_ = GetConsole()->GetState()->GetCState();
    luabind::globals(lua_)["Room"] = state_.get();
    hidden_.emplace();
    Lua("Room:StartEditor()");
    state_->OnEnter();
    editor_ = state_->GetEditor();
    ASSERT_NE(editor_, nullptr);
    // The editor's panels would take the clicks made over them.
    ASSERT_NE(editor_->GetHud(), nullptr);
    editor_->GetHud()->Hide();
  }
  void TearDown() override {
    ReleaseCtrl();
    if (GetConsole()->IsOpen()) ToggleConsole();
    luabind::globals(lua_)["Room"] = luabind::object();
    if (state_ && state_->IsActive()) state_->OnExit();
    state_.reset();
    hidden_.reset();
    for (const auto& [name, value] : oldEnvironment_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  void Lua(const std::string& script) { GetConsole()->Do(script); }
  // An editor script's function, as the editor's panels run it on this state.
  void RunEditorScript(const std::string& function) {
    Lua("local getGame = GetGame GetGame = function() return Room end " + function + "() GetGame = getGame");
  }
  // The centre of a cell on the screen.
  math::Vec2 At(int32_t x, int32_t y) const {
    return editor_->CellToScreen(x, y) + editor_->GetCellSize() * 0.5f;
  }
  void Click(int button, const math::Vec2& point) {
    math::Vec2 moved = point;
    state_->OnMouseMove(&moved, &moved);
    input_testing::Press(*state_, button, moved);
  }
  void Key(int code) { input_testing::PressKey(*state_, code); }
  void FeedCtrl(bool down) {
    platform::testing::FeedKey(SDL_SCANCODE_LCTRL, down);
    now_ += 0.1f;
    input::GetInput().GetKeyboard()->Update(false, 0.1f, now_);
  }
  void ReleaseCtrl() {
    if (input::GetInput().GetKeyboard()->GetKeyState(DIK_LCONTROL).down) FeedCtrl(false);
  }
  void ToggleConsole() { input_testing::PressKey(*GetConsole(), 41); }
  std::string Save(const std::string& name) {
    const std::string path = (folder_.Path() / name).string();
    Lua("Room:SaveWell('" + path + "')");
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Floor under a rectangle of cells, inclusive.
  void PaintSand(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Lua("Room:SetEditorCurrentTile('Tile_Normal_Sand2')");
    for (int32_t x = x0; x <= x1; ++x) {
      for (int32_t y = y0; y <= y1; ++y) Click(kLeft, At(x, y));
    }
  }
  int32_t TileType(int32_t x, int32_t y) { return editor_->GetTile(x, y)->type; }

  game_test::HeadlessGame* app_ = nullptr;
  // How many pixels of the widget's rectangle its text changes in a frame
  // drawn with the panel shown: few or none for a text the player cannot
  // see (transparent, hidden, covered, drawn elsewhere).
  int PixelsOfShownText(ui::UIWidget* panel, ui::UIWidget* widget) {
    const bool shown = panel->IsVisible();
    panel->SetIsVisible(true);
    const std::string text = widget->GetText();
    std::vector<uint32_t> frames[2];
    uint32_t w = 0, h = 0;
    for (int i = 0; i < 2; ++i) {
      widget->SetText(i == 0 ? text : "");
      EXPECT_TRUE(state_->Render());
      EXPECT_TRUE(platform::testing::ReadBackFrame(GetDx8Graphics()->GetDevice(), frames[i], w, h));
    }
    widget->SetText(text);
    panel->SetIsVisible(shown);
    if (frames[0].size() != frames[1].size() || frames[0].empty()) return -1;
    const math::Vec2 from = widget->GetPosition(), to = from + widget->GetSize();
    int changed = 0;
    for (uint32_t y = static_cast<uint32_t>(from.y * h); y < std::min(h, static_cast<uint32_t>(to.y * h)); ++y)
      for (uint32_t x = static_cast<uint32_t>(from.x * w); x < std::min(w, static_cast<uint32_t>(to.x * w)); ++x)
        changed += frames[0][y * w + x] != frames[1][y * w + x];
    return changed;
  }
  // A line of a few words in the small font.
  static constexpr int kLeastTextPixels = 100;

  // The temporary level as the per-user folder keeps it.
  std::filesystem::path TemporaryLevel() const { return folder_.Path() / "Quorvel" / "temp_level.lua"; }

  TempFolder folder_;
  TempFolder systemTemp_;
  std::vector<std::pair<std::string, std::optional<std::string>>> oldEnvironment_;
  std::unique_ptr<QORGameState> state_;
  QOREditorWell* editor_ = nullptr;
  lua_State* lua_ = nullptr;
  std::optional<ui_testing::HiddenPanels> hidden_;
  float now_ = 1000.0f;
};

// First in the file: in a run of the whole program the count starts at 0.
TEST_F(EditorTest, MilestonesAreNumberedOverTheWholeRun) {
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    Lua("Room:SetEditorCurrentBlock('qor_milestone')");
    ASSERT_NE(editor_->GetBlockInHand(), nullptr);
    names.push_back(editor_->GetBlockInHand()->GetTypeName());
  }
  int first = -1;
  ASSERT_EQ(std::sscanf(names[0].c_str(), "qor_milestone[%d]", &first), 1) << names[0];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(names[i], "qor_milestone[" + std::to_string(first + i) + "]");
  // A milestone lies 2 x 2 and may stand without floor; a token may not.
  Click(kLeft, At(10, 10));
  EXPECT_EQ(state_->GetBoard()->GetBlockType(editor_->GetBlock(11, 11)), QORBlock::kMilestone);
  Lua("Room:SetEditorCurrentBlock('qor_block')");
  Click(kLeft, At(20, 20));
  EXPECT_EQ(state_->GetBoard()->GetBlockType(editor_->GetBlock(20, 20)), QORBlock::kInvisible);
}

TEST_F(EditorTest, TheTileToolPaintsKindsAndKeepsOneEditOnlyTile) {
  struct Case {
    const char* tile;
    int32_t type;
    int32_t variant;
  };
  const Case cases[] = {{"Tile_Normal_Sand3", kTileSand, 3}, {"Tile_Crack_Sand1", kTileCracked, 1},
                        {"Tile_normal_metal", kTileMetal, 1}, {"Tile_Normal_Gold", kTileGold, 1}};
  for (const Case& c : cases) {
    Lua(std::string("Room:SetEditorCurrentTile('") + c.tile + "')");
    Click(kLeft, At(5, 5));
    EXPECT_EQ(TileType(5, 5), c.type) << c.tile;
    EXPECT_EQ(editor_->GetTile(5, 5)->crackVariant, c.variant) << c.tile;
  }
  Lua("Room:SetEditorCurrentTile('tile_edit_only')");
  Click(kLeft, At(3, 3));
  Click(kLeft, At(4, 7));
  EXPECT_EQ(TileType(3, 3), kTileVoid);
  EXPECT_EQ(TileType(4, 7), kTileEditOnly);
  // No floor again: the token there goes, an invisible block fills the cell.
  PaintSand(8, 8, 8, 8);
  Lua("Room:SetEditorCurrentBlock('qor_block')");
  Click(kLeft, At(8, 8));
  ASSERT_EQ(state_->GetBoard()->GetBlockType(editor_->GetBlock(8, 8)), QORBlock::kToken);
  Lua("Room:SetEditorCurrentTile('Tile_None')");
  Click(kLeft, At(8, 8));
  EXPECT_EQ(TileType(8, 8), kTileVoid);
  EXPECT_EQ(state_->GetBoard()->GetBlockType(editor_->GetBlock(8, 8)), QORBlock::kInvisible);
}

TEST_F(EditorTest, PlayingAndGoingBackGivesBackTheLayoutByteForByte) {
  PaintSand(2, 2, 9, 9);
  Lua("Room:SetEditorCurrentBlock('qor_entrance')");
  Click(kLeft, At(2, 2));
  Lua("Room:SetEditorCurrentBlock('qor_exit')");
  Click(kLeft, At(8, 8));
  Lua("Room:SetEditorCurrentBlock('qor_rock')");
  Click(kLeft, At(5, 5));
  Lua("Room:SetEditorCurrentDecoration('deco_vase')");
  Click(kLeft, At(6, 3));
  const std::string before = Read(Save("before.lua"));
  ASSERT_FALSE(before.empty());

  Lua("Room:SetEditorCurrentMode('PLAY_track')");
  EXPECT_EQ(editor_->GetEditMode(), QOREditorWell::kPlay);
  EXPECT_FALSE(editor_->IsEditing());
  EXPECT_TRUE(std::filesystem::is_regular_file(TemporaryLevel()));
  // Only this user's game writes there; the system's temporary folder is
  // every user's.
  EXPECT_TRUE(std::filesystem::is_empty(systemTemp_.Path()));
  for (int i = 0; i < 20; ++i) state_->Tick(0.05f);
  // A save while it plays writes the layout the play started from, over
  // the room or elsewhere, the play going on; the played board is thrown
  // away.
  EXPECT_EQ(Read(Save("before.lua")), before);
  EXPECT_EQ(Read(Save("during.lua")), before);
  EXPECT_EQ(editor_->GetEditMode(), QOREditorWell::kPlay);
  for (int i = 0; i < 20; ++i) state_->Tick(0.05f);
  Lua("Room:SetEditorCurrentMode('PLAY_arcade')");
  EXPECT_EQ(Read(Save("during.lua")), before);

  Lua("Room:SetEditorCurrentMode('edit_normal')");
  EXPECT_EQ(editor_->GetEditMode(), QOREditorWell::kEditNormal);
  EXPECT_EQ(Read(Save("after.lua")), before);
  EXPECT_TRUE(std::filesystem::is_regular_file(TemporaryLevel()));

  Lua("Room:SetEditorCurrentMode('EDIT_FROZEN')");
  EXPECT_EQ(editor_->GetEditMode(), QOREditorWell::kEditFrozen);
  EXPECT_FALSE(editor_->HasGravity());
}

// A back decoration on bare floor is drawn over the floor in play as in the
// editor: the paving play lays on bare floor lies under it.
TEST_F(EditorTest, ABackDecorationOnBareFloorShowsInPlayAsInTheEditor) {
  PaintSand(2, 2, 2, 2);
  PaintSand(8, 8, 8, 8);
  Lua("Room:SetEditorCurrentBlock('qor_entrance')");
  Click(kLeft, At(2, 2));
  Lua("Room:SetEditorCurrentBlock('qor_exit')");
  Click(kLeft, At(8, 8));
  // Bare floor under the whole decoration, as a level file gives it.
  for (int32_t x = 4; x <= 7; ++x) {
    for (int32_t y = 4; y <= 7; ++y) {
      QORTile* bare = editor_->GetTile(x, y);
      bare->type = kTileBare;
      editor_->RefreshTile(*bare);
    }
  }
  Dx8Graphics* graphics = GetDx8Graphics();
  auto drawn = [&]() {
    std::vector<uint32_t> pixels;
    uint32_t w = 0, h = 0;
    editor_->SetScroll(math::Vec2(0.0f, 0.0f));
    graphics->Clear(0xFF000000u, 1, 0, 1, 0, 0);
    EXPECT_TRUE(graphics->BeginScene());
    graphics->SetDefaultRenderStates();
    editor_->DrawBackground();
    EXPECT_TRUE(platform::testing::ReadBackFrame(graphics->GetDevice(), pixels, w, h));
    graphics->EndScene();
    return pixels;
  };
  const std::vector<uint32_t> floor = drawn();
  editor_->AddDecoration("deco_vase", 5, 5, 1, 1, math::Vec2(), 0, 0);
  ASSERT_LT(editor_->GetDecorations().front()->GetLayer(), well::Decoration::kFrontLayer);
  const std::vector<uint32_t> edited = drawn();
  Lua("Room:SetEditorCurrentMode('PLAY_arcade')");
  ASSERT_EQ(editor_->GetEditMode(), QOREditorWell::kPlay);
  ASSERT_EQ(editor_->GetTile(5, 5)->type, kTileBare);
  const std::vector<uint32_t> played = drawn();
  ASSERT_EQ(edited.size(), floor.size());
  ASSERT_EQ(played.size(), floor.size());
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>(a >> shift & 0xFFu) - static_cast<int>(b >> shift & 0xFFu)) > 8) return false;
    return true;
  };
  // The decoration's pixels: those it changes in the editor.
  int decoration = 0, same = 0;
  for (size_t i = 0; i < floor.size(); ++i) {
    if (near(edited[i], floor[i])) continue;
    ++decoration;
    same += near(played[i], edited[i]);
  }
  ASSERT_GT(decoration, 100);
  EXPECT_GT(same, decoration * 9 / 10) << same << " of " << decoration;
}

// A switch to play whose layout cannot be written keeps the layout and the
// edit mode, and says so where the designer looks: the mode list shows the
// edit mode again and the main panel a line, which a switch that goes
// through clears.
TEST_F(EditorTest, AnUnwritableTemporaryLevelKeepsTheLayoutAndTheEditModeAndSaysSo) {
  PaintSand(4, 4, 6, 6);
  Lua("Room:SetEditorCurrentBlock('qor_rock')");
  Click(kLeft, At(5, 5));
  RunEditorScript("EditorStart");
  ui::UIWidget* main = GetUIMan()->GetPanel("editor");
  ASSERT_NE(main, nullptr);
  ui::UIDropDown* list = main->GetDropDownByName("ModeDrop");
  ui::UIWidget* status = main->GetWidgetByName("SaveStatus");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(status, nullptr);
  // As the designer picks it; its script's GetGame answers this state.
  auto choose = [&](const std::string& mode) {
    Lua("EditorTestGetGame = GetGame GetGame = function() return Room end");
    for (size_t i = 0; i < list->GetOptionCount(); ++i)
      if (lang::WideToUTF8(list->GetOption(i).GetSource()) == mode) list->SelectOption(static_cast<int>(i), true);
    Lua("GetGame = EditorTestGetGame EditorTestGetGame = nil");
  };
  std::filesystem::create_directories(TemporaryLevel());
  LogCapture log;
  choose("PLAY_arcade");
  const std::vector<std::string> errors = LogCapture::At(MSG_ERROR);
  ASSERT_EQ(errors.size(), 1u) << LogCapture::Text();
  EXPECT_NE(errors[0].find(TemporaryLevel().string()), std::string::npos) << errors[0];
  EXPECT_EQ(editor_->GetEditMode(), QOREditorWell::kEditNormal);
  EXPECT_EQ(TileType(4, 4), kTileSand);
  EXPECT_EQ(state_->GetBoard()->GetBlockType(editor_->GetBlock(5, 5)), QORBlock::kRock);
  EXPECT_EQ(list->GetOriginalSelectedText(), "edit_normal");
  EXPECT_EQ(status->GetText(), "NOT saved for play!");
  EXPECT_GT(PixelsOfShownText(main, status), kLeastTextPixels);

  // Without a per-user folder there is nowhere to write it.
  const char* home = std::getenv("HOME");
  oldEnvironment_.emplace_back("HOME", home ? std::optional<std::string>(home) : std::nullopt);
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  LogCapture noFolder;
  choose("PLAY_arcade");
  EXPECT_EQ(editor_->GetEditMode(), QOREditorWell::kEditNormal);
  EXPECT_TRUE(noFolder.Has("The editor has no per-user folder to write its layout to; it stays in the edit mode"))
      << noFolder.Text();
  EXPECT_EQ(list->GetOriginalSelectedText(), "edit_normal");
  setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);

  std::filesystem::remove(TemporaryLevel());
  choose("PLAY_arcade");
  EXPECT_EQ(editor_->GetEditMode(), QOREditorWell::kPlay);
  EXPECT_EQ(list->GetOriginalSelectedText(), "PLAY_arcade");
  EXPECT_EQ(status->GetText(), "");
}

TEST_F(EditorTest, CtrlWithTheArrowsMovesOnlyTheViewFrame) {
  Lua("Room:SetEditorCurrentDecoration('deco_palm')");
  well::Decoration* palm = editor_->GetDecorationInHand();
  ASSERT_NE(palm, nullptr);
  const int32_t layer = palm->GetLayer();
  FeedCtrl(true);
  for (int code : {DIK_UP, DIK_UP, DIK_LEFT, DIK_RIGHT, DIK_RIGHT, DIK_DOWN}) Key(code);
  EXPECT_EQ(editor_->GetFrameX(), 31);
  EXPECT_EQ(editor_->GetFrameY(), 29);
  EXPECT_EQ(palm->GetLayer(), layer);
  EXPECT_EQ(palm->GetRotation(), 0);
  FeedCtrl(false);
  // Without Ctrl they set the decoration's layer and turn it.
  for (int code : {DIK_UP, DIK_UP, DIK_DOWN, DIK_LEFT}) Key(code);
  EXPECT_EQ(palm->GetLayer(), layer + 1);
  EXPECT_EQ(palm->GetRotation(), 3);
  for (int32_t i = 0; i <= layer + 1; ++i) Key(DIK_DOWN);
  EXPECT_EQ(palm->GetLayer(), 0);
  EXPECT_EQ(editor_->GetFrameX(), 31);
}

TEST_F(EditorTest, SpaceDropsTheDecorationAndTheNextClickPicksOneUp) {
  Lua("Room:SetEditorCurrentDecoration('deco_column')");
  Click(kLeft, At(6, 6));
  ASSERT_EQ(editor_->GetDecorations().size(), 1u);
  EXPECT_EQ(editor_->GetDecorations()[0]->GetTint(), 0xFFFFFFFFu);
  Key(57);
  EXPECT_EQ(editor_->GetDecorationInHand(), nullptr);
  Click(kLeft, At(6, 6));
  ASSERT_NE(editor_->GetDecorationInHand(), nullptr);
  EXPECT_EQ(editor_->GetDecorationInHand()->GetImageName(), "deco_column");
  EXPECT_TRUE(editor_->GetDecorations().empty());
}

// A board that holds as many decorations as a level keeps places no more:
// the next stays in hand, with a line saying why, and the level saved loads
// back with every decoration the board showed.
TEST_F(EditorTest, ADecorationPastWhatALevelKeepsStaysInHand) {
  for (size_t i = 0; i < well::BaseWell::kMaxDecorations; ++i)
    editor_->AddDecoration("deco_column", static_cast<int32_t>(i % 20), static_cast<int32_t>(i / 20 % 20), 1, 1,
                           math::Vec2(), 0, 0);
  Lua("Room:SetEditorCurrentDecoration('deco_column')");
  LogCapture log;
  Click(kLeft, At(6, 6));
  EXPECT_EQ(editor_->GetDecorations().size(), well::BaseWell::kMaxDecorations);
  EXPECT_NE(editor_->GetDecorationInHand(), nullptr);
  EXPECT_TRUE(log.Has("decorations a level keeps: no more is placed")) << log.Text();

  PaintSand(0, 0, 19, 19);
  ASSERT_TRUE(state_->LoadLevel(Save("full.lua")));
  EXPECT_EQ(state_->GetBoard()->GetDecorations().size(), well::BaseWell::kMaxDecorations);
  EXPECT_FALSE(log.Has("left out")) << log.Text();
}

// At the cap a held press, repeated each frame, says why once; the next
// press says it again.
TEST_F(EditorTest, APressHeldAtTheDecorationCapSaysWhyOnce) {
  for (size_t i = 0; i < well::BaseWell::kMaxDecorations; ++i)
    editor_->AddDecoration("deco_column", static_cast<int32_t>(i % 20), static_cast<int32_t>(i / 20 % 20), 1, 1,
                           math::Vec2(), 0, 0);
  Lua("Room:SetEditorCurrentDecoration('deco_column')");
  Lua("Room:SetAutoTrigger(true)");
  LogCapture log;
  const input::MouseButton held = input_testing::Button(kLeft);
  for (int press = 1; press <= 2; ++press) {
    math::Vec2 point = At(6, 6);
    Click(kLeft, point);
    for (int frame = 0; frame < 60; ++frame) state_->OnMouseHeld(&held, &point);
    size_t lines = 0;
    for (const std::string& line : log.Lines()) lines += line.find("no more is placed") != std::string::npos;
    EXPECT_EQ(lines, static_cast<size_t>(press)) << log.Text();
  }
  EXPECT_EQ(editor_->GetDecorations().size(), well::BaseWell::kMaxDecorations);
}

// A picture that is missing is reported once, however many decorations
// name it, the one in hand too.
TEST_F(EditorTest, AMissingDecorationPictureIsReportedOnce) {
  const std::string picture = "img/no_such_decoration.png";
  LogCapture log;
  for (size_t i = 0; i < well::BaseWell::kMaxDecorations; ++i)
    editor_->AddDecoration(picture, static_cast<int32_t>(i % 20), static_cast<int32_t>(i / 20 % 20), 1, 1,
                           math::Vec2(), 0, 0);
  Lua("Room:SetEditorCurrentDecoration('" + picture + "')");
  Click(kLeft, At(30, 30));
  std::vector<std::string> naming;
  for (const std::string& line : log.Lines())
    if (line.find(picture) != std::string::npos) naming.push_back(line);
  // The file system's, the surface's, the resource manager's and the sprite's.
  ASSERT_EQ(naming.size(), 4u) << log.Text().substr(0, 4000);
  EXPECT_NE(naming[3].find("Unable to load image " + picture + " into the UI sprite"), std::string::npos);
}

// A save that fails leaves the player a line on the editor's main panel;
// a save that succeeds, or a new board, clears it.
TEST_F(EditorTest, ASaveThatFailsSaysSoOnTheEditorsPanel) {
  ui::UIWidget* main = GetUIMan()->GetPanel("editor");
  ASSERT_NE(main, nullptr);
  ui::UIWidget* status = main->GetWidgetByName("SaveStatus");
  ASSERT_NE(status, nullptr);
  struct Case {
    std::string path;
    const char* shown;
  } cases[] = {
      {(folder_.Path() / "no such folder" / "lost.lua").string(), "Level NOT saved!"},
      {(folder_.Path() / "kept.lua").string(), ""},
      {(folder_.Path() / "no such folder" / "lost.lua").string(), "Level NOT saved!"},
  };
  for (const Case& c : cases) {
    platform::testing::SetFileDialogAnswerer([&c](const platform::testing::FileDialogRequest&, std::string& chosen) {
      chosen = c.path;
      return true;
    });
    RunEditorScript("EditorSave");
    platform::testing::SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(status->GetText(), c.shown) << c.path;
    if (*c.shown) {
      EXPECT_GT(PixelsOfShownText(main, status), kLeastTextPixels) << c.path;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(cases[1].path));
  RunEditorScript("EditorStart");
  EXPECT_EQ(status->GetText(), "");
}

// C starts a chain of barrier lines: the first click starts it, each further
// click ends a line there and starts the next. Space ends the chain, and the
// next C starts one that takes nothing from the last.
TEST_F(EditorTest, TheBarrierToolDrawsEachChainFromItsFirstClick) {
  constexpr int kKeyC = 46, kSpace = 57;
  const math::Vec2 a{0.2f, 0.2f}, b{0.4f, 0.2f}, c{0.4f, 0.4f}, d{0.6f, 0.3f}, e{0.7f, 0.5f};
  Key(kKeyC);
  ASSERT_TRUE(editor_->IsBarrierMode());
  for (const math::Vec2& point : {a, b, c}) Click(kLeft, point);
  Key(kSpace);
  EXPECT_FALSE(editor_->IsBarrierMode());
  Key(kKeyC);
  for (const math::Vec2& point : {d, e}) Click(kLeft, point);
  const math::Vec2 scroll = editor_->GetScroll();
  const std::vector<std::pair<math::Vec2, math::Vec2>> lines = {{a, b}, {b, c}, {d, e}};
  const std::vector<QORBarrier>& barriers = editor_->GetBarriers();
  ASSERT_EQ(barriers.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NEAR(barriers[i].from.x, lines[i].first.x + scroll.x, 1e-5f) << i;
    EXPECT_NEAR(barriers[i].from.y, lines[i].first.y + scroll.y, 1e-5f) << i;
    EXPECT_NEAR(barriers[i].to.x, lines[i].second.x + scroll.x, 1e-5f) << i;
    EXPECT_NEAR(barriers[i].to.y, lines[i].second.y + scroll.y, 1e-5f) << i;
  }
}

// W webs the cell under the pointer or takes its web off; metal floor never
// takes one.
TEST_F(EditorTest, WWebsTheCellUnderThePointerButNeverMetal) {
  constexpr int kKeyW = 17;
  const struct {
    int32_t tile;
    int webbed;  // after the first W; the second takes it off again
  } cases[] = {{kTileSand, 1}, {kTileGold, 1}, {kTileMetal, 0}, {kTileCracked, 1}};
  for (const auto& c : cases) {
    QORTile* tile = editor_->GetTile(7, 6);
    tile->type = c.tile;
    tile->webbed = 0;
    math::Vec2 point = At(7, 6);
    state_->OnMouseMove(&point, &point);
    Key(kKeyW);
    EXPECT_EQ(tile->webbed, c.webbed) << c.tile;
    Key(kKeyW);
    EXPECT_EQ(tile->webbed, 0) << c.tile;
    EXPECT_EQ(editor_->GetTile(7, 5)->webbed, 0) << c.tile;
  }
}

TEST_F(EditorTest, NumberKeysRunTheirScriptsButNoKeyActsWhileTheConsoleIsOpen) {
  Key(4);
  ui::UIWidget* third = GetUIMan()->GetPanel("editor_4");
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->IsVisible());
  EXPECT_FALSE(GetUIMan()->GetPanel("editor_2")->IsVisible());

  Lua("Room:SetEditorCurrentDecoration('deco_torch')");
  ToggleConsole();
  ASSERT_TRUE(GetConsole()->IsOpen());
  input::KeyState space;
  space.code = 57;
  space.down = 1;
  editor_->OnKey(&space);
  input::KeyState five;
  five.code = 6;
  five.down = 1;
  editor_->OnKey(&five);
  EXPECT_NE(editor_->GetDecorationInHand(), nullptr);
  EXPECT_TRUE(third->IsVisible());
  ToggleConsole();
}

// Keys 1 to 7 arm the powers of their numbers, and a second press puts the
// power away; 8 and 9 arm none, though their powers have charges too.
TEST_F(EditorTest, OnlyKeysOneToSevenArmPowers) {
  constexpr int32_t kPowers = 9;
  // The counts are the current profile's.
  GameRMS* store = GetRMS();
  ASSERT_NE(store, nullptr);
  const bool added = store->GetCurrentProfileRecord() == nullptr;
  if (added) store->AddProfile("Keys", "english", "home");
  ASSERT_NE(store->GetCurrentProfileRecord(), nullptr);
  std::vector<int32_t> counts;
  for (int32_t i = 0; i < kPowers; ++i) {
    counts.push_back(GetInt(game_var::kFirstPowerCount + i));
    SetInt(game_var::kFirstPowerCount + i, 1);
  }
  QORWellUI* hud = editor_->GetHud();
  for (int32_t number = 1; number <= kPowers; ++number) {
    const int code = number + 1;
    QORPower* power = number <= 7 ? hud->GetPower(number - 1) : nullptr;
    if (number <= 7) {
      ASSERT_NE(power, nullptr) << number;
    }
    Key(code);
    EXPECT_EQ(hud->GetArmedPower(), power) << "key " << number;
    Key(code);
    EXPECT_EQ(hud->GetArmedPower(), nullptr) << "key " << number;
  }
  for (int32_t i = 0; i < kPowers; ++i) SetInt(game_var::kFirstPowerCount + i, counts[i]);
  if (added) store->DeleteProfile(store->GetProfileC() - 1);
}

TEST_F(EditorTest, ARightClickOffTheBoardErasesNoBlockYetRemovesADecorationThere) {
  // The cell a careless index of (-1, 6) would reach: (59, 5).
  editor_->SetScroll(editor_->CellsToSize(50, 0));
  PaintSand(59, 5, 59, 5);
  Lua("Room:SetEditorCurrentBlock('qor_rock')");
  Click(kLeft, At(59, 5));
  ASSERT_EQ(state_->GetBoard()->GetBlockType(editor_->GetBlock(59, 5)), QORBlock::kRock);
  // Just past the board's right edge, beside the centre of (59, 6).
  const math::Vec2 off = editor_->CellToScreen(60, 6) + math::Vec2(0.005f, editor_->GetCellSize().y * 0.5f);
  ASSERT_FALSE(editor_->IsInside(editor_->ScreenToCell(off).x, 6));
  Key(57);
  Click(kRight, off);
  EXPECT_EQ(state_->GetBoard()->GetBlockType(editor_->GetBlock(59, 5)), QORBlock::kRock);
  EXPECT_EQ(TileType(59, 5), kTileSand);

  // A decoration hanging over the edge is still taken away there.
  Lua("Room:SetEditorCurrentDecoration('deco_palm')");
  Click(kLeft, At(59, 6));
  ASSERT_EQ(editor_->GetDecorations().size(), 1u);
  Key(57);
  Click(kRight, off);
  EXPECT_TRUE(editor_->GetDecorations().empty());
  EXPECT_EQ(state_->GetBoard()->GetBlockType(editor_->GetBlock(59, 5)), QORBlock::kRock);
  // On the board the block goes first, then the floor.
  Click(kRight, At(59, 5));
  EXPECT_EQ(editor_->GetBlock(59, 5), nullptr);
  EXPECT_EQ(TileType(59, 5), kTileSand);
  Click(kRight, At(59, 5));
  EXPECT_EQ(TileType(59, 5), kTileVoid);
}

TEST_F(EditorTest, ARightClickOnAWalkerRemovesIt) {
  PaintSand(12, 12, 12, 12);
  Lua("Room:SetEditorCurrentWalker('SHADY')");
  EXPECT_TRUE(editor_->HasRivalInHand());
  Click(kLeft, At(12, 12));
  ASSERT_EQ(editor_->GetWalkers().size(), 1u);
  Key(57);
  Click(kRight, At(12, 12));
  EXPECT_TRUE(editor_->GetWalkers().empty());
  EXPECT_EQ(TileType(12, 12), kTileSand);
}

TEST_F(EditorTest, ASavedLevelRunsInStockLuaAndLoadsBackAsALevel) {
  PaintSand(59, 10, 59, 12);
  Lua("Room:SetEditorCurrentTile('Tile_Crack_Sand2')");
  Click(kLeft, At(0, 0));
  Lua("Room:SetEditorColor('orange', true)");
  const std::string path = Save("painted.lua");
  EXPECT_EQ(std::system(("lua5.2 " + path).c_str()), 0) << Read(path);
  EXPECT_NE(Read(path).find("Width = 60"), std::string::npos) << Read(path);

  LogCapture log;
  ASSERT_TRUE(state_->LoadLevel(path));
  QORWell* level = state_->GetBoard();
  EXPECT_FALSE(level->IsEditorWell());
  ASSERT_NE(level->GetTile(59, 11), nullptr);
  EXPECT_EQ(level->GetTile(59, 11)->type, kTileSand);
  EXPECT_EQ(level->GetTile(0, 0)->type, kTileCracked);
  EXPECT_EQ(level->GetTile(0, 0)->crackVariant, 2);

  // Back into the editor: 60 x 60 whatever the header says, colours ticked.
  const std::string small = (folder_.Path() / "small.lua").string();
  std::ofstream(small) << "QOR = { Width = 8, Height = 5, Colors = { blue = 1, orange = 1 } }\n";
  {
    LogCapture again;
    Lua("Room:LoadEditor('" + small + "')");
    EXPECT_TRUE(LogCapture::Has("Level loaded successfully!"));
  }
  ASSERT_NE(state_->GetEditor(), nullptr);
  EXPECT_EQ(state_->GetEditor()->GetWidth(), 60u);
  EXPECT_EQ(state_->GetEditor()->GetHeight(), 60u);
  {
    LogCapture missing;
    Lua("Room:LoadEditor('" + (folder_.Path() / "none.lua").string() + "')");
    EXPECT_FALSE(LogCapture::Has("Level loaded successfully!"));
  }
}

// The rival room opened in the editor, by either way in, shows the treasure
// token on its exit, as in play.
TEST_F(EditorTest, TheRivalRoomsExitShowsTheTreasureTokenInTheEditor) {
  const std::string room = std::string(VANTOR_SOURCE_DIR) + "/data/level/temple_1_level_5.lua";
  for (const char* call : {"LoadEditor", "LoadWell"}) {
    SCOPED_TRACE(call);
    Lua(std::string("Room:") + call + "('" + room + "')");
    QOREditorWell* editor = state_->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsShadyLevel());
    std::set<const well::Block*> exits;
    for (int32_t x = 0; x < static_cast<int32_t>(editor->GetWidth()); ++x) {
      for (int32_t y = 0; y < static_cast<int32_t>(editor->GetHeight()); ++y) {
        const well::Block* block = editor->GetBlock(x, y);
        if (!block || editor->GetBlockType(block) != QORBlock::kExit || !exits.insert(block).second) continue;
        EXPECT_EQ(block->GetSprite().GetName(), "subgoal_token");
      }
    }
    EXPECT_EQ(exits.size(), 1u);
  }
}

// A room the editor's board cannot hold whole, opened by either way in, is
// never saved over: one of more cells a side than the editor's 60 x 60
// (nothing opened), one that does not load or lacks its header (nothing
// read), one of more decorations than a board shows (read in part). The
// main panel says so as the board opens, in a line that fits it, and again
// when a Save over the room's file is refused, which leaves the file byte
// for byte. What the designer draws on the board is played and saved under
// another name. A new board clears the line.
TEST_F(EditorTest, ARoomTheBoardCannotHoldWholeIsSavedOnlyUnderAnotherName) {
  std::string ornate = "QOR = { Width = 20, Height = 20, Colors = { blue = 1 } }\nDecorations = {\n";
  for (int i = 0; i < 2000; ++i)
    ornate += "{ Image = 'deco_palm', X = " + std::to_string(i % 20) + ", Y = " + std::to_string(i / 20 % 20) +
              " },\n";
  ornate += "}\n";
  const struct {
    const char* name;
    std::string text;
    const char* shown;
    size_t decorations;
  } rooms[] = {
      {"vast.lua",
       "QOR = { Width = 256, Height = 256, Colors = { blue = 1 } }\n"
       "BackgroundTiles = { { X = 10, Y = 10, Type = 2 }, { X = 200, Y = 200, Type = 2 } }\n"
       "Blocks = { { Type = 'qor_rock', X = 10, Y = 10, Width = 1, Height = 1 },\n"
       "           { Type = 'qor_rock', X = 100, Y = 100, Width = 1, Height = 1 } }\n",
       "Too big: NOT opened!", 0},
      {"broken.lua", "QOR = { Width = 20, Height = 20 }\nBlocks = {\n", "NOT read: new name!", 0},
      {"headless.lua", "Blocks = { { Type = 'qor_rock', X = 1, Y = 1 } }\n", "NOT read: new name!", 0},
      {"ornate.lua", ornate, "Part read: new name!", well::BaseWell::kMaxDecorations},
  };
  ui::UIWidget* main = GetUIMan()->GetPanel("editor");
  ui::UIWidget* status = main->GetWidgetByName("SaveStatus");
  ASSERT_NE(status, nullptr);
  auto saveWithTheButton = [&](const std::string& path) {
    platform::testing::SetFileDialogAnswerer([&path](const platform::testing::FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    });
    RunEditorScript("EditorSave");
    platform::testing::SetFileDialogAnswerer(nullptr);
  };
  for (const auto& room : rooms) {
    const std::string path = (folder_.Path() / room.name).string();
    std::ofstream(path, std::ios::binary) << room.text;
    for (const char* call : {"LoadEditor", "LoadWell"}) {
      SCOPED_TRACE(std::string(room.name) + " by " + call);
      LogCapture log;
      Lua(std::string("Room:") + call + "('" + path + "')");
      QOREditorWell* editor = editor_ = state_->GetEditor();
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->GetWidth(), 60u);
      EXPECT_EQ(editor->GetDecorations().size(), room.decorations);
      RunEditorScript("EditorStart");
      EXPECT_EQ(status->GetText(), room.shown);
      EXPECT_GT(PixelsOfShownText(main, status), kLeastTextPixels);
      ui_testing::ExpectTextsWholeInTheirBoxes(main, "editor", true);

      // The designer draws, saves over the room, is refused and told why.
      if (editor->GetHud()) editor->GetHud()->Hide();
      PaintSand(3, 3, 4, 4);
      status->SetText("");
      saveWithTheButton(path);
      EXPECT_EQ(status->GetText(), room.shown);
      EXPECT_EQ(Read(path), room.text);
      EXPECT_TRUE(log.Has("Not saved over " + path + ": what is saved was read from that file in part")) << log.Text();

      // Played and back, the layout stays and is still not saved over the room.
      Lua("Room:SetEditorCurrentMode('PLAY_arcade')");
      EXPECT_EQ(editor->GetEditMode(), QOREditorWell::kPlay);
      status->SetText("");
      saveWithTheButton(path);
      EXPECT_EQ(status->GetText(), room.shown);
      EXPECT_EQ(Read(path), room.text);
      Lua("Room:SetEditorCurrentMode('edit_normal')");
      EXPECT_EQ(TileType(3, 3), kTileSand);
      saveWithTheButton(path);
      EXPECT_EQ(status->GetText(), room.shown);
      EXPECT_EQ(Read(path), room.text);

      // Under another name it is saved, what was drawn and what was read.
      const std::string copy = (folder_.Path() / ("copy of " + std::string(room.name))).string();
      saveWithTheButton(copy);
      EXPECT_EQ(status->GetText(), "");
      EXPECT_EQ(RunStockLua(copy, "local sand = 0 for _, t in ipairs(BackgroundTiles) do "
                                  "if t.X == 3 and t.Y == 3 and t.Type == 2 then sand = sand + 1 end end "
                                  "print(sand, Decorations and #Decorations or 0)"),
                "1\t" + std::to_string(room.decorations) + "\n");
      std::filesystem::remove(copy);
      Lua("Room:StartEditor()");
      editor_ = state_->GetEditor();
      if (editor_->GetHud()) editor_->GetHud()->Hide();
    }
  }
  RunEditorScript("EditorStart");
  EXPECT_EQ(status->GetText(), "");
  EXPECT_FALSE(state_->IsLevelSizeRefused());
  EXPECT_FALSE(state_->IsLevelReadInPart());
  // The boards made meanwhile have no HUD to take down the panels their
  // scripts showed, which would take the next test's clicks.
  GetUIMan()->ForEachPanel([](ui::UIWidget* panel) {
    if (panel->GetName().rfind("editor", 0) == 0) panel->SetIsVisible(false);
  });
}

// A rival the designer stands off the floor, beyond it or on a void cell
// within it, is on the editor's board: the save sizes the room to hold him
// and writes him, and he comes back by either way in, stays through a play
// and back, and is saved again as he was.
TEST_F(EditorTest, ARivalOffTheFloorIsKeptThroughSavesAndLoads) {
  const struct {
    const char* name;
    well::Cell rival;
    const char* size;
  } cases[] = {
      {"beyond.lua", {12, 9}, "13\t10"},
      {"void.lua", {5, 4}, "9\t7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lua("Room:StartEditor()");
    editor_ = state_->GetEditor();
    if (editor_->GetHud()) editor_->GetHud()->Hide();
    PaintSand(2, 2, 8, 3);
    PaintSand(2, 5, 8, 6);
    Lua("Room:SetEditorCurrentWalker('SHADY')");
    Click(kLeft, At(c.rival.x, c.rival.y));
    Key(57);
    ASSERT_EQ(editor_->GetWalkers().size(), 1u);
    const std::string path = Save(c.name);
    const std::string saved = Read(path);
    EXPECT_EQ(RunStockLua(path, "print(QOR.Width, QOR.Height, #Spiders, Spiders[1].ID, Spiders[1].X, Spiders[1].Y)"),
              std::string(c.size) + "\t1\t1\t" + std::to_string(c.rival.x) + "\t" + std::to_string(c.rival.y) + "\n")
        << saved;
    for (const char* call : {"LoadEditor", "LoadWell"}) {
      SCOPED_TRACE(call);
      Lua(std::string("Room:") + call + "('" + path + "')");
      editor_ = state_->GetEditor();
      ASSERT_NE(editor_, nullptr);
      if (editor_->GetHud()) editor_->GetHud()->Hide();
      EXPECT_FALSE(state_->IsLevelReadInPart());
      Lua("Room:SetEditorCurrentMode('PLAY_arcade')");
      Lua("Room:SetEditorCurrentMode('edit_normal')");
      ASSERT_EQ(editor_->GetWalkers().size(), 1u);
      EXPECT_EQ(editor_->GetWalkers()[0]->GetCell(), c.rival);
      Save(c.name);
      EXPECT_EQ(Read(path), saved);
    }
  }
}

// What the board says of the room it read speaks of the room it holds: a
// room loaded whole on the board after one read in part is saved over as
// any room, and the main panel says nothing of the room before; one read in
// part after a whole one is marked as ever.
TEST_F(EditorTest, ALoadOnTheSameBoardReplacesWhatItSaysOfTheRoomBefore) {
  std::string ornate = "QOR = { Width = 20, Height = 20, Colors = { blue = 1 } }\nDecorations = {\n";
  for (size_t i = 0; i <= well::BaseWell::kMaxDecorations; ++i) ornate += "{ Image = 'deco_palm', X = 1, Y = 1 },\n";
  ornate += "}\n";
  const std::string partly = (folder_.Path() / "ornate.lua").string();
  const std::string whole = (folder_.Path() / "plain.lua").string();
  std::ofstream(partly) << ornate;
  std::ofstream(whole) << "QOR = { Width = 8, Height = 5, Colors = { blue = 1 } }\n";
  ui::UIWidget* status = GetUIMan()->GetPanel("editor")->GetWidgetByName("SaveStatus");
  ASSERT_NE(status, nullptr);
  const struct {
    std::string first, second;
    const char* shown;
    bool ornateMarked;  // and the second room not saved over
  } cases[] = {
      {partly, whole, "", false},
      {whole, partly, "Part read: new name!", true},
      {partly, partly, "Part read: new name!", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + " then " + c.second);
    Lua("Room:LoadWell('" + c.first + "')");
    Lua("Room:LoadWell('" + c.second + "')");
    RunEditorScript("EditorStart");
    EXPECT_EQ(status->GetText(), c.shown);
    EXPECT_EQ(state_->IsReadInPartAt(partly), c.ornateMarked);
    LogCapture log;
    EXPECT_EQ(state_->SaveWell(c.second), !c.ornateMarked) << log.Text();
  }
  Lua("Room:StartEditor()");
  RunEditorScript("EditorStart");
  GetUIMan()->ForEachPanel([](ui::UIWidget* panel) {
    if (panel->GetName().rfind("editor", 0) == 0) panel->SetIsVisible(false);
  });
}

// A background a script sets outside the game's data, which a load would
// refuse, keeps the level from being saved; the file keeps what it held.
TEST_F(EditorTest, ABackgroundSetFromLuaOutsideTheGamesDataIsNotSaved) {
  PaintSand(2, 2, 4, 4);
  const std::string path = Save("background.lua");
  const std::string saved = Read(path);
  ASSERT_FALSE(saved.empty());
  Lua("Room:SetBackground('/tmp/outside.jpg')");
  LogCapture log;
  Lua("Written = Room:SaveWell('" + path + "')");
  EXPECT_FALSE(luabind::object_cast<bool>(luabind::globals(lua_)["Written"]));
  EXPECT_TRUE(log.Has("the background picture /tmp/outside.jpg names no file inside the game's data")) << log.Text();
  EXPECT_EQ(Read(path), saved);
  Lua("Room:SetBackground('img/Background_2.jpg')");
  Lua("Written = Room:SaveWell('" + path + "')");
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(lua_)["Written"]));
  EXPECT_EQ(RunStockLua(path, "print(QOR.Background)"), "img/Background_2.jpg\n");
}

// The editor's Save button, as its panel runs it: the chooser's path gets a
// level that the stock interpreter reads, every table of it.
TEST_F(EditorTest, TheSaveButtonWritesALevelStockLuaReadsTableByTable) {
  PaintSand(2, 2, 8, 6);
  Lua("Room:SetEditorCurrentBlock('qor_exit')");
  Click(kLeft, At(2, 2));
  Lua("Room:SetEditorCurrentWalker('SHADY')");
  Click(kLeft, At(7, 5));
  Lua("Room:SetEditorCurrentDecoration('deco_palm')");
  Click(kLeft, At(5, 3));
  Key(57);
  editor_->GetBarriers().push_back({{0.25f, 0.5f}, {0.75f, 0.5f}});
  const std::string path = (folder_.Path() / "saved by the button.lua").string();
  platform::testing::SetFileDialogAnswerer([&](const platform::testing::FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  });
  RunEditorScript("EditorSave");
  platform::testing::SetFileDialogAnswerer(nullptr);

  EXPECT_EQ(RunStockLua(path, "print(QOR.Width, QOR.Height, #BackgroundTiles, Blocks[1].Type, "
                              "Decorations[1].Image, Barriers[1].From[1], Barriers[1].To[1], #Spiders)"),
            "9\t7\t63\tqor_exit\tdeco_palm\t0.25\t0.75\t" + std::to_string(editor_->GetWalkers().size()) + "\n")
      << Read(path);
}

TEST_F(EditorTest, TheColourBoxesFollowTheBoardAndAreWhatASaveKeeps) {
  auto* hud = dynamic_cast<QOREditorUI*>(editor_->GetHud());
  ASSERT_NE(hud, nullptr);
  for (int colour = 0; colour < QORWell::kColorCount; ++colour) ASSERT_NE(hud->GetColourBox(colour), nullptr);
  Lua("Room:SetEditorColor('green', false)");
  Lua("Room:SetEditorColor('generic12', true)");
  EXPECT_FALSE(hud->GetColourBox(1)->IsChecked());
  EXPECT_TRUE(hud->GetColourBox(23)->IsChecked());
  const std::string saved = Read(Save("colours.lua"));
  EXPECT_NE(saved.find("generic12 = 1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("green = 0"), std::string::npos) << saved;
}

}  // namespace

// The tour's fixture: the started game, its flow ticked as the main loop
// ticks it, and a player's clicks, typing and reading of the console's values.
#pragma once

#include <gtest/gtest.h>

#include <SDL_scancode.h>
#include <lua.hpp>

#include <cctype>
#include <string>

#include "board/help/qor_game_help.h"
#include "board/help/qor_hint_step.h"
#include "board/qor_well.h"
#include "core/frame_timer.h"
#include "core/input/input.h"
#include "core/input/keyboard.h"
#include "core/script/console.h"
#include "game/game_test_support.h"
#include "game/qor_game_state.h"
#include "log_capture.h"
#include "platform/input/dinput_testing.h"
#include "ui/gameflow/game_flow_manager.h"
#include "ui/input_test_support.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/ui_widget.h"
#include "well/help/hand_hold.h"
#include "well/help/help_panel.h"

namespace tour {


using input_testing::Click;
using input_testing::Stroke;

// What no step of the tour may write into the log.
const char* const kFailures[] = {"Unable to load",  "Missing Sprite",  "Error loading Particle system object",
                                 "Unable to dataset!", "attempt to call", "Failed to load level!"};

class TourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(game_test::StartedGame(), nullptr);
    game_ = dynamic_cast<QORGameState*>(flow().FindState("game"));
    ASSERT_NE(game_, nullptr);
  }
  static gameflow::GameFlowManager& flow() { return gameflow::GetGameFlowManager(); }

  // The state change the scripts asked for, made as the next frame makes it.
  void Settle() {
    if (flow().GetPendingState()) flow().SetState(flow().GetPendingState());
  }
  // Frames of 0.05 s: the frame clock advances as the main loop advances it,
  // and the flow runs the scripts that fall due.
  void Tick(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      GetFrameTimer().frameDelta = 0.05f;
      GetFrameTimer().totalTime += 0.05f;
      flow().Tick();
    }
  }
  std::string CurrentState() { return flow().GetCurrentState() ? flow().GetCurrentState()->GetName() : ""; }
  void Lua(const std::string& text) { GetConsole()->Do(text); }
  // The console's global as text (tostring).
  std::string Global(const std::string& expression) {
    Lua("TourValue = tostring(" + expression + ")");
    lua_State* lua = GetConsole()->GetState()->GetCState();
    lua_getglobal(lua, "TourValue");
    const std::string value = lua_tostring(lua, -1) ? lua_tostring(lua, -1) : "";
    lua_pop(lua, 1);
    return value;
  }
  ui::UIWidget* Widget(const char* panel, const char* name) {
    ui::UIWidget* p = GetUIMan()->GetPanel(panel);
    return p ? p->GetWidgetByName(name) : nullptr;
  }
  // A left press on a cell of the room, through the playing state.
  void ClickCell(int32_t x, int32_t y) {
    ClickAt(game_->GetBoard()->CellToScreen(x, y) + math::Vec2(0.02f, 0.03f));
  }
  void ClickAt(math::Vec2 point, int button = 0) { input_testing::Press(*game_, button, point); }
  // A left click as a player's reaches the game: the press goes to the UI
  // and to the playing state, which also hears the button held in that
  // frame; the release goes to the UI, whose buttons act on it.
  void PlayerClick(math::Vec2 point) {
    input_testing::LeftButton(true, point);
    ClickAt(point);
    const input::MouseButton held = input_testing::Button(0);
    game_->OnMouseHeld(&held, &point);
    input_testing::LeftButton(false, point);
  }
  void PlayerClick(const ui::UIWidget* widget) {
    ASSERT_NE(widget, nullptr);
    PlayerClick(widget->GetPosition() + widget->GetSize() * 0.5f);
  }
  // The game's own scripts with no profile left but a new one of the name.
  void StartAsNewPlayer(const std::string& name) {
    Lua("dofile('scripts/console.lua')");
    Lua("while GetRMS():GetProfileC() > 0 do GetRMS():DeleteProfile(0) end");
    Lua("UseProfile('" + name + "')");
    ASSERT_EQ(Global("GetRMS():GetName()"), name);
  }
  // A new player, after any setup lines of its own, enters the second room.
  void EnterTheSecondRoom(const std::string& name, const std::string& setup = "") {
    ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(name));
    Lua("SetupLanguage('english')");
    if (!setup.empty()) Lua(setup);
    Lua("GetRMS():SetOpen(1, 1)");
    Lua("PlayRoom(1)");
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    ASSERT_EQ(game_->GetBoard()->GetLevelId(), "temple_1_level_2");
  }
  // A first start: the game's own scripts, no profile yet, and Play pressed
  // on the title, which asks for a name in the welcome box.
  void OpenWelcomeBox() {
    Lua("dofile('scripts/console.lua')");
    Lua("while GetRMS():GetProfileC() > 0 do GetRMS():DeleteProfile(0) end");
    Lua("JumpState('title')");
    Settle();
    Click(Widget("title", "play"));
    ASSERT_NE(GetUIMan()->GetPanel("profile"), nullptr);
    ASSERT_TRUE(GetUIMan()->GetPanel("profile")->IsVisible());
  }
  // The title's Editor pressed: the level editor's board in play.
  void OpenEditor() {
    Lua("JumpState('title')");
    Settle();
    Click(Widget("title", "editor"));
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    ASSERT_NE(game_->GetBoard(), nullptr);
    ASSERT_TRUE(game_->GetBoard()->IsEditorWell());
  }
  // A player's typing into the box: a click in it, its text erased, the
  // text's keys (shifted for capitals) and Enter, through the keyboard.
  void TypeAndEnter(ui::UIWidget* box, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(Type(box, text));
    Stroke(SDL_SCANCODE_RETURN);
  }
  // The same, without Enter.
  void Type(ui::UIWidget* box, const std::string& text) {
    Click(box);
    ASSERT_EQ(GetUIMan()->GetEditTextBox(), &box->GetTextBlock());
    Stroke(SDL_SCANCODE_END);
    for (size_t i = box->GetText().size(); i > 0; --i) Stroke(SDL_SCANCODE_BACKSPACE);
    ASSERT_EQ(box->GetText(), "");
    for (char c : text) {
      const bool capital = c >= 'A' && c <= 'Z';
      if (capital) HoldShift(true);
      if (c == ' ') {
        Stroke(SDL_SCANCODE_SPACE);
      } else {
        ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << c;
        Stroke(static_cast<SDL_Scancode>(SDL_SCANCODE_A + std::tolower(static_cast<unsigned char>(c)) - 'a'));
      }
      if (capital) HoldShift(false);
    }
    ASSERT_EQ(box->GetText(), text);
  }
  static void HoldShift(bool down) {
    platform::testing::FeedKey(SDL_SCANCODE_LSHIFT, down);
    input::GetInput().GetKeyboard()->Update(false, GetFrameTimer().frameDelta, GetFrameTimer().totalTime);
  }
  // The hint the room's help box shows, by its name; "" with the box closed.
  std::string ShownHint() {
    QORGameHelp* help = game_->GetBoard()->GetHelp();
    return help && help->IsHintOpen() && help->GetPanel() ? help->GetPanel()->GetTextId() : "";
  }
  void ExpectCleanLog(const char* step) {
    for (const char* failure : kFailures) EXPECT_FALSE(LogCapture::Has(failure)) << step << ": " << LogCapture::Text();
    EXPECT_TRUE(LogCapture::At(MSG_ERROR).empty()) << step << ": " << LogCapture::Text();
  }
  // The room's tutorial done as a player does it: each hint read a while,
  // then the press it asks for made inside the rectangle it points at.
  void PlayTheTutorial() {
    QORWell* board = game_->GetBoard();
    for (int frame = 0; frame < 2000 && board->GetHandHold(); ++frame) {
      const auto* step = dynamic_cast<const QORHintStep*>(board->GetHandHold()->GetCurrentStep());
      if (step && !ShownHint().empty()) {
        Tick(1.2f);
        const int button = (step->GetButtonMask() & well::HandHoldStep::kRightButton) ? 1 : 0;
        ClickAt((step->GetRectMin() + step->GetRectMax()) * 0.5f, button);
      }
      Tick(0.05f);
    }
    ASSERT_EQ(board->GetHandHold(), nullptr) << "the tutorial is over";
  }
  // Ticks the room until its end screen is up and shown; a hint that opens
  // on the way (it holds the room still) is closed with a press.
  void PlayToTheEnd(float seconds) {
    for (float t = 0.0f; t < seconds && !game_->GetBoard()->GetGameEnd(); t += 0.05f) {
      if (game_->GetBoard()->GetHelp()->IsHintOpen()) ClickAt(math::Vec2(0.3f, 0.3f));
      Tick(0.05f);
    }
    ASSERT_NE(game_->GetBoard()->GetGameEnd(), nullptr);
    Tick(8.0f);
  }
  // The room in play won with the key Q, its summary's total counted, and
  // CONTINUE pressed: back on the map.
  void WinToTheMap() {
    ASSERT_EQ(CurrentState(), "game");
    Tick(0.5f);
    Stroke(SDL_SCANCODE_Q);
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(10.0f));
    for (int frame = 0; frame < 300 && !Widget("score_summary", "CONTINUE")->IsVisible(); ++frame) Tick(0.05f);
    Click(Widget("score_summary", "CONTINUE"));
    Tick(0.4f);
    Settle();
    ASSERT_EQ(CurrentState(), "map");
  }

  QORGameState* game_ = nullptr;
};

}  // namespace tour

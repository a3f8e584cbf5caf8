// A player's tour of the whole game, headless, through its scripts, panels
// and input devices: a new profile, the map, the first room with its
// tutorial won with the key Q, its summary and the second room opened; the
// rival's room lost; the race, the picture puzzle, the credits and the
// level editor. No step may leave a load failure or a script error in the
// log.
#include <gtest/gtest.h>

#include <SDL_scancode.h>
#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/hud/qor_well_ui.h"
#include "board/qor_game_won.h"
#include "board/explorer/qor_explorer.h"
#include "board/explorer/qor_goal_map.h"
#include "board/qor_well.h"
#include "board/walkers/qor_walker.h"
#include "board/qor_tile.h"
#include "board/game_variables.h"
#include "well/block_names.h"
#include "well/help/help_panel.h"
#include "board/help/qor_game_help.h"
#include "core/frame_timer.h"
#include "core/input/input.h"
#include "core/input/keyboard.h"
#include "core/input/mouse.h"
#include "core/script/console.h"
#include "core/text/strman.h"
#include "core/text/utf.h"
#include "render/fonts/font.h"
#include "render/fonts/font_manager.h"
#include "game/game_test_support.h"
#include "game/qor_game_state.h"
#include "game/qor_race_scarab.h"
#include "game/qor_race_well.h"
#include "game/swap_player.h"
#include "log_capture.h"
#include "temp_folder.h"
#include "text_contrast.h"
#include "platform/input/dinput_testing.h"
#include "platform/window/win32_testing.h"
#include "ui/gameflow/game_flow_manager.h"
#include "ui/input_test_support.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/kinds/ui_check_box.h"
#include "ui/widgets/kinds/ui_multi_line.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/ui_widget.h"

namespace {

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
    Stroke(SDL_SCANCODE_RETURN);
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

  QORGameState* game_ = nullptr;
};

// The welcome box has the keyboard as it opens: the first letters typed are
// the name's.
TEST_F(TourTest, TheWelcomeBoxTakesTheNameTypedAsItOpens) {
  ASSERT_NO_FATAL_FAILURE(OpenWelcomeBox());
  for (SDL_Scancode key : {SDL_SCANCODE_T, SDL_SCANCODE_A, SDL_SCANCODE_M}) Stroke(key);
  EXPECT_EQ(Widget("profile", "name")->GetText(), "tam");
  Stroke(SDL_SCANCODE_RETURN);
  Settle();
  EXPECT_EQ(Global("GetRMS():GetName()"), "tam");
}

TEST_F(TourTest, ANewPlayerWinsTheFirstRoomLosesToTheRivalRacesPlaysThePuzzleSeesTheCreditsAndOpensTheEditor) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(OpenWelcomeBox());
  Widget("profile", "name")->SetText("Tamsin");
  Click(Widget("profile", "ok"));
  EXPECT_EQ(Global("GetRMS():GetName()"), "Tamsin");
  EXPECT_EQ(Global("IsHintEnabled()"), "true");
  Settle();
  ASSERT_EQ(CurrentState(), "map");
  Lua("DisableHint()");
  Tick(0.1f);
  // Only the first room is open.
  ASSERT_NE(Widget("map", "room_1"), nullptr);
  EXPECT_TRUE(Widget("map", "room_1")->IsVisible());
  EXPECT_FALSE(Widget("map", "room_2")->IsVisible());
  EXPECT_FALSE(Widget("map", "room_6")->IsVisible());
  ExpectCleanLog("map");

  // Room 1 and its tutorial, won with the key Q.
  Click(Widget("map", "temple_1"));
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  ASSERT_NE(game_->GetBoard(), nullptr);
  EXPECT_EQ(game_->GetBoard()->GetLevelId(), "temple_1_level_1");
  // The tutorial points at two tokens to swap, then at the run they make.
  Tick(2.0f);
  EXPECT_NE(game_->GetBoard()->GetHandHold(), nullptr);
  ClickCell(31, 31);
  Tick(0.1f);
  ClickCell(32, 31);
  Tick(2.5f);
  ClickCell(20, 20);
  Tick(0.1f);
  EXPECT_EQ(game_->GetBoard()->GetHandHold(), nullptr);
  Stroke(SDL_SCANCODE_Q);
  // A first-time hint that opens holds the explorer until a press closes it.
  // Queued hints open one after another; each stays at least a second.
  for (int i = 0; i < 20 && game_->GetBoard()->GetHelp()->IsHintOpen(); ++i) {
    ClickAt(math::Vec2(0.3f, 0.3f));
    Tick(0.5f);
  }
  ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(10.0f));
  ui::UIWidget* summary = GetUIMan()->GetPanel("score_summary");
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(summary->IsVisible());
  EXPECT_GT(std::stoi(Global("GetRMS():GetRank(0)")), 0);
  EXPECT_EQ(Global("GetRMS():IsOpen(1)"), "1");
  // CONTINUE waits for the summary's total, which is the score kept.
  EXPECT_FALSE(Widget("score_summary", "CONTINUE")->IsVisible());
  EXPECT_EQ(Global("GetRMS():GetScore(0)"), "0");
  // The total stands after ten seconds; other scripts due may hold the
  // flow's queue a few frames longer.
  for (int frame = 0; frame < 100 && !Widget("score_summary", "CONTINUE")->IsVisible(); ++frame) Tick(0.05f);
  EXPECT_TRUE(Widget("score_summary", "CONTINUE")->IsVisible());
  const int32_t total = game_->GetBoard()->GetHud()->GetScore();
  EXPECT_GT(total, 0);
  EXPECT_EQ(Global("GetRMS():GetScore(0)"), std::to_string(total));
  Click(Widget("score_summary", "CONTINUE"));
  // The room stays a moment after the press, so that its release does not
  // reach the map's buttons.
  Settle();
  EXPECT_EQ(CurrentState(), "game");
  Tick(0.4f);
  Settle();
  ASSERT_EQ(CurrentState(), "map");
  EXPECT_TRUE(Widget("map", "room_2")->IsVisible());
  ExpectCleanLog("room 1");

  // Room 5, where the rival reaches the exit while the explorer stands.
  Lua("GetRMS():SetOpen(4, 1)");
  Lua("ShowMapRooms()");
  Click(Widget("map", "room_5"));
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  ASSERT_TRUE(game_->GetBoard()->IsShadyLevel());
  ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(game_->GetBoard()->GetTimeLimit()));
  ui::UIWidget* defeat = GetUIMan()->GetPanel("qor_defeat");
  ASSERT_NE(defeat, nullptr);
  EXPECT_TRUE(defeat->IsVisible());
  Click(Widget("qor_defeat", "CONTINUE"));
  Tick(0.4f);
  Settle();
  ASSERT_EQ(CurrentState(), "map");
  // The map offers the room again; the player stays on the map.
  ASSERT_NE(GetUIMan()->GetPanel("yesno"), nullptr);
  EXPECT_TRUE(GetUIMan()->GetPanel("yesno")->IsVisible());
  Click(Widget("yesno", "no"));
  EXPECT_FALSE(GetUIMan()->GetPanel("yesno")->IsVisible());
  ExpectCleanLog("room 5");

  // The race, its bet taken from the gold.
  Lua("SetGold(100)");
  Click(Widget("map", "Race"));
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  Tick(0.5f);
  Lua("SetRaceBet(50)");
  Lua("StartRace()");
  EXPECT_EQ(Global("GetGold()"), "50");
  Tick(10.0f);
  Lua("EndRace()");
  Tick(0.4f);
  Settle();
  ASSERT_EQ(CurrentState(), "map");
  ExpectCleanLog("race");

  // The picture puzzle and the credits.
  Click(Widget("map", "Puzzle"));
  Settle();
  ASSERT_EQ(CurrentState(), "minigame");
  Tick(3.0f);
  Lua("GoState('map', 0.3)");
  Settle();
  Click(Widget("map", "Credits"));
  Settle();
  ASSERT_EQ(CurrentState(), "credits");
  Tick(3.0f);
  ExpectCleanLog("puzzle and credits");

  // The level editor, from the title.
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(1.0f);
  ExpectCleanLog("editor");
  Lua("EditorBack()");
  Settle();
  EXPECT_EQ(CurrentState(), "title");
}

// Room 2's tutorial pressed through as a player presses: each step's text
// says what ends it, and only that ends it.
TEST_F(TourTest, EachStepOfTheSecondRoomsTutorialEndsAsItsTextSays) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(EnterTheSecondRoom("Ismay"));
  QORWell* board = game_->GetBoard();
  ASSERT_NE(board->GetHandHold(), nullptr);
  const well::Block* stone = board->GetBlock(23, 44);
  ASSERT_NE(stone, nullptr);
  // Where a press lands: the stone as the view shows it then, inside the
  // mini-map but left of its framed part (where the help box points), inside
  // that part, or elsewhere on the board.
  enum Where { kOnStone, kMapLeft, kInFrame, kElsewhere };
  auto pointOf = [&](Where where) {
    switch (where) {
      case kOnStone: return stone->GetScreenPosition() + stone->GetDrawSize() * 0.5f;
      case kMapLeft: return math::Vec2(QORGoalMap::kPanelLeft + 0.04f, 0.9f);
      case kInFrame: return math::Vec2(0.875f, 0.9f);
      default: return math::Vec2(0.3f, 0.3f);
    }
  };
  constexpr int kLeft = 0, kRight = 1;
  struct Press {
    Where at;
    int button;
  };
  const struct {
    const char* hint;
    const char* says;
    std::vector<Press> refused;
    Press ends;
  } steps[] = {
      {"HINT_RIGHT_CLICK_1", "Right-click this treasure", {{kOnStone, kLeft}, {kElsewhere, kRight}}, {kOnStone, kRight}},
      {"HINT_RIGHT_CLICK_2", "Click anywhere", {}, {kElsewhere, kRight}},
      {"HINT_MAP_1", "Click inside the framed part of the map", {{kMapLeft, kLeft}, {kOnStone, kLeft}},
       {kInFrame, kLeft}},
      {"HINT_MAP_2", "Click inside the framed part of the map", {{kOnStone, kLeft}, {kMapLeft, kLeft}},
       {kInFrame, kLeft}},
  };
  for (const auto& step : steps) {
    for (int frame = 0; frame < 200 && ShownHint() != step.hint; ++frame) Tick(0.05f);
    ASSERT_EQ(ShownHint(), step.hint);
    std::string text;
    for (char16_t c : lang::GetStrMan().Lookup(step.hint)) text += static_cast<char>(c);
    EXPECT_NE(text.find(step.says), std::string::npos) << step.hint << ": " << text;
    for (const Press& press : step.refused) {
      ClickAt(pointOf(press.at), press.button);
      Tick(0.1f);
      EXPECT_EQ(ShownHint(), step.hint) << "refused: press " << press.at << " with button " << press.button;
      EXPECT_EQ(board->GetSelectedA(), nullptr) << step.hint << ": no stone taken up";
    }
    const int32_t mapClicks = board->GetGoalMap()->GetClicks();
    ClickAt(pointOf(step.ends.at), step.ends.button);
    Tick(0.1f);
    EXPECT_NE(ShownHint(), step.hint);
    if (std::string(step.hint) == "HINT_MAP_1") {
      // The text promises that the explorer heads for the spot clicked.
      EXPECT_EQ(board->GetGoalMap()->GetClicks(), mapClicks + 1);
      EXPECT_EQ(board->GetExplorer()->GetGoal().x, board->GetGoalMap()->GetTargetX());
    }
  }
  EXPECT_EQ(board->GetHandHold(), nullptr) << "the tutorial is over";
  ExpectCleanLog("room 2's tutorial");
  Lua("QuitRoom()");
  Settle();
}

// Room 2 from its start, with the gold the first room paid, played through
// the board's click path by a player who does what each hint asks as it
// shows: every request can be done then, and doing it closes the hint. A
// hint that asks nothing is closed with a press.
TEST_F(TourTest, EveryHintOfTheSecondRoomAsksOnlyWhatCanBeDoneWhenItShows) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(EnterTheSecondRoom("Ysolde", "SetGold(50)"));
  QORWell* board = game_->GetBoard();
  const math::Vec2 elsewhere(0.3f, 0.3f);
  // What a hint asks, in its words; the press that does it, over the
  // rectangle the hint points at; and whether it was done.
  const struct Request {
    const char* words;
    std::function<void(math::Vec2 min, math::Vec2 max)> press;
    std::function<bool(math::Vec2 min, math::Vec2 max)> done;
  } requests[] = {
      {"Right-click this",
       [&](math::Vec2 min, math::Vec2 max) { ClickAt((min + max) * 0.5f, 1); },
       [&](math::Vec2 min, math::Vec2 max) {
         const well::Cell cell = board->ScreenToCell((min + max) * 0.5f);
         const well::Block* block = board->GetBlock(cell.x, cell.y);
         return block && board->GetGoalMap()->GetTargetX() == block->GetCell().x &&
                board->GetGoalMap()->GetTargetY() == block->GetCell().y;
       }},
      {"Click inside the framed part of the map",
       [&](math::Vec2, math::Vec2) { ClickAt(math::Vec2(0.875f, 0.9f)); },
       [&, clicks = int32_t{-1}](math::Vec2, math::Vec2) mutable {
         const bool more = clicks >= 0 && board->GetGoalMap()->GetClicks() > clicks;
         clicks = board->GetGoalMap()->GetClicks();
         return more;
       }},
      {"Click one to use it",
       [&](math::Vec2, math::Vec2) { Click(Widget("GameScreen", "Special_1")); },
       [&](math::Vec2, math::Vec2) { return board->GetHud()->GetArmedPower() != nullptr; }},
      {"Click anywhere", [&](math::Vec2, math::Vec2) { ClickAt(elsewhere); },
       [](math::Vec2, math::Vec2) { return true; }},
  };
  game_test::SwapPlayer player(*board, 2.0f);
  // A frame of the room, the player moving only while no hint shows; the
  // frame clock runs as the main loop runs it, for the hints' least time open.
  auto frame = [&](bool play) {
    GetFrameTimer().totalTime += 0.05f;
    // The player's frame ticks the board itself: the flow's then draws it.
    if (play) player.Play(0.05f);
    GetFrameTimer().frameDelta = play ? 0.0f : 0.05f;
    flow().Tick();
  };
  std::vector<std::string> shown;
  for (float t = 0.0f; t < board->GetTimeLimit() && !board->GetGameEnd(); t += 0.05f) {
    const std::string hint = ShownHint();
    if (hint.empty()) {
      frame(true);
      continue;
    }
    shown.push_back(hint);
    // Read before a press, while a treasure's popup goes.
    for (int i = 0; i < 60; ++i) frame(false);
    const std::string text = lang::WideToUTF8(lang::GetStrMan().Lookup(hint));
    const math::Vec2 min = board->GetHelp()->GetPanel()->GetRectMin();
    const math::Vec2 max = board->GetHelp()->GetPanel()->GetRectMax();
    bool asked = false;
    for (const Request& request : requests) {
      if (text.find(request.words) == std::string::npos) continue;
      asked = true;
      request.done(min, max);
      request.press(min, max);
      frame(false);
      EXPECT_TRUE(request.done(min, max)) << hint << " asks what cannot be done now: " << text;
    }
    if (!asked) ClickAt(elsewhere);
    // The box folds away within a second.
    for (int i = 0; i < 20 && ShownHint() == hint; ++i) frame(false);
    if (ShownHint() == hint) {
      ADD_FAILURE() << hint << " stays open after what it asks was done: " << text;
      board->GetHelp()->CloseHint();
    }
    if (board->GetHud()->GetArmedPower()) board->GetHud()->CancelPower(elsewhere);
  }
  for (const char* hint : {"HINT_RIGHT_CLICK_1", "HINT_RIGHT_CLICK_2", "HINT_MAP_1", "HINT_MAP_2", "HINT_SPECIAL_USE"}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), hint), shown.end()) << hint << " never showed";
  }
  ExpectCleanLog("room 2's hints");
  Lua("QuitRoom()");
  Settle();
}

// The rival's room won: its summary lights a star for each grade, as the map
// then shows under the room's button.
TEST_F(TourTest, TheRivalRoomsSummaryShowsTheStarsTheMapShows) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Corvin"));
  Lua("SetHintEnabled(false)");
  Lua("GetRMS():SetOpen(4, 1)");
  Lua("PlayRoom(4)");
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  ASSERT_TRUE(game_->GetBoard()->IsShadyLevel());
  Tick(0.5f);
  Stroke(SDL_SCANCODE_Q);
  ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(10.0f));
  for (int frame = 0; frame < 300 && !Widget("score_summary", "CONTINUE")->IsVisible(); ++frame) Tick(0.05f);
  auto lit = [&](const char* panel, const std::string& prefix) {
    int stars = 0;
    for (int star = 1; star <= 5; ++star) {
      ui::UIWidget* widget = Widget(panel, (prefix + std::to_string(star)).c_str());
      if (widget && widget->IsVisible()) ++stars;
    }
    return stars;
  };
  const int grade = std::stoi(Global("GetRMS():GetRank(4)"));
  EXPECT_GT(grade, 0);
  EXPECT_EQ(lit("score_summary", "Stamp_Star_"), grade);
  Click(Widget("score_summary", "CONTINUE"));
  Tick(0.4f);
  Settle();
  ASSERT_EQ(CurrentState(), "map");
  EXPECT_EQ(lit("map", "room_5_star_"), grade);
  // The first temple cleared offers the puzzle: not now.
  Click(Widget("yesno", "no"));
  ExpectCleanLog("the rival's room");
}

// The last room of the last temple won the first time ends the game: the
// closing word on the map, then the credits, whose Back leads to the map,
// which stays playable. Won again, the room ends nothing.
TEST_F(TourTest, TheLastRoomWonEndsTheGameOnceAndTheMapPlaysOn) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Aurel"));
  Lua("SetHintEnabled(false)");
  Lua("for room = 0, 6 do GetRMS():SetOpen(room, 2) end GetRMS():SetOpen(7, 1) SetTempleOpen(2, true)");
  Lua("JumpState('map')");
  Settle();
  ui::UIWidget* ending = nullptr;
  int endings = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "won the first time" : "won again");
    ASSERT_TRUE(Widget("map", "room_8")->IsVisible());
    Click(Widget("map", "room_8"));
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    ASSERT_EQ(game_->GetBoard()->GetLevelId(), "temple_2_level_3");
    Tick(0.5f);
    Stroke(SDL_SCANCODE_Q);
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(10.0f));
    for (int frame = 0; frame < 300 && !Widget("score_summary", "CONTINUE")->IsVisible(); ++frame) Tick(0.05f);
    Click(Widget("score_summary", "CONTINUE"));
    Tick(0.4f);
    Settle();
    ASSERT_EQ(CurrentState(), "map");
    Tick(0.5f);
    ending = GetUIMan()->GetPanel("ending");
    if (!ending || !ending->IsVisible()) continue;
    ++endings;
    Click(Widget("ending", "credits"));
    EXPECT_FALSE(ending->IsVisible());
    Settle();
    ASSERT_EQ(CurrentState(), "credits");
    Tick(3.0f);
    Click(Widget("credits", "Back"));
    Settle();
    ASSERT_EQ(CurrentState(), "map");
    EXPECT_FALSE(ending->IsVisible()) << "the closing word shows once";
  }
  EXPECT_EQ(endings, 1);
  EXPECT_TRUE(Global("GetRMS():IsCleared(7)") == "true");
  ExpectCleanLog("the ending");
}

// A won room pays gold by its grade: enough for the race, which then takes a
// bet of it.
TEST_F(TourTest, AWonRoomPaysGoldThatTheRaceThenTakesAsABet) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Odile"));
  Lua("SetHintEnabled(false)");
  EXPECT_EQ(Global("GetGold()"), "0");
  Lua("PlayRoom(0)");
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  Tick(0.5f);
  Stroke(SDL_SCANCODE_Q);
  ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(10.0f));
  const int gold = std::stoi(Global("GetGold()"));
  EXPECT_GE(gold, 50) << "the race's smallest bet";
  EXPECT_EQ(Global("GetRMS():IsOpen(1)"), "1");
  Lua("LeaveRoom()");
  Settle();
  ASSERT_EQ(CurrentState(), "map");

  Click(Widget("map", "Race"));
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  Tick(0.5f);
  Click(Widget("betting", "Bet_50"));
  Click(Widget("betting", "Start"));
  ASSERT_NE(game_->GetRace(), nullptr);
  EXPECT_EQ(game_->GetRace()->GetBet(), 50);
  EXPECT_EQ(Global("GetGold()"), std::to_string(gold - 50));
  ExpectCleanLog("gold");
  Lua("EndRace()");
  Tick(0.4f);
  Settle();
}

// The rules of the rooms, the race and the profiles as the game's scripts
// make them, met as a player meets them.
class RoomRulesTest : public TourTest {
 protected:
  void SetUp() override {
    TourTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Perpetua"));
    Lua("SetHintEnabled(false)");
  }
  void TearDown() override {
    if (CurrentState() == "game") Lua("LeaveRoom()");
    Settle();
  }
  int Number(const std::string& expression) { return std::stoi(Global(expression)); }
  // The room played and won with the key Q, up to its summary's total;
  // with `late`, the key W first spends the room's time.
  void WinRoom(int index, bool late = false) {
    Lua("GetRMS():SetOpen(" + std::to_string(index) + ", math.max(1, GetRMS():IsOpen(" + std::to_string(index) +
        ")))");
    Lua("PlayRoom(" + std::to_string(index) + ")");
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    Tick(0.5f);
    if (late) Stroke(SDL_SCANCODE_W);
    Stroke(SDL_SCANCODE_Q);
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(10.0f));
    for (int frame = 0; frame < 300 && !Widget("score_summary", "CONTINUE")->IsVisible(); ++frame) Tick(0.05f);
    ASSERT_TRUE(Widget("score_summary", "CONTINUE")->IsVisible());
  }
  // The grade the room's end screen gave.
  int WonGrade() {
    auto* won = dynamic_cast<QORGameWon*>(game_->GetBoard()->GetGameEnd());
    return won ? won->GetGrade() : -1;
  }
  // The console's lines since the mark that begin with the call.
  static int RunsSince(const std::string& mark, const std::string& call) {
    const std::deque<std::string>& history = GetConsole()->GetHistory();
    int runs = 0;
    for (auto line = history.rbegin(); line != history.rend() && *line != mark; ++line)
      if (line->rfind(call, 0) == 0) ++runs;
    return runs;
  }
  static std::string Mark() {
    static int marks = 0;
    const std::string mark = "-- room rules mark " + std::to_string(++marks);
    GetConsole()->Do(mark);
    return mark;
  }
  // The map's Race with the gold given, the bet button pressed, Start
  // pressed and the lights waited out.
  void EnterRace(int gold, const char* betButton) {
    Lua("SetGold(" + std::to_string(gold) + ")");
    Lua("JumpState('map')");
    Settle();
    Click(Widget("map", "Race"));
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    ASSERT_NE(game_->GetRace(), nullptr);
    Tick(0.5f);
    Click(Widget("betting", betButton));
    Click(Widget("betting", "Start"));
    for (int frame = 0; frame < 400 && !game_->GetRace()->HasStarted(); ++frame) Tick(0.05f);
    ASSERT_TRUE(game_->GetRace()->HasStarted());
  }
  // Rivals flown home first, one by one, then the player's scarab: he
  // finishes behind them.
  void FinishRaceBehind(size_t rivals) {
    QORRaceWell* race = game_->GetRace();
    ASSERT_GT(race->GetRacers().size(), rivals);
    std::vector<QORRaceScarab*> order(race->GetRacers().begin() + 1, race->GetRacers().begin() + 1 + rivals);
    order.push_back(race->GetPlayerRacer());
    for (QORRaceScarab* racer : order) {
      for (int guard = 0; guard < 1000 && !racer->IsPastLastWaypoint(); ++guard) {
        racer->Position() = racer->GetWaypoints()[racer->GetNextWaypoint()];
        Tick(0.05f);
      }
      ASSERT_TRUE(racer->IsPastLastWaypoint());
    }
    for (int frame = 0; frame < 100 && !race->IsFinished(); ++frame) Tick(0.05f);
    ASSERT_TRUE(race->IsFinished());
  }
  static bool SameScroll(const math::Vec2& a, const math::Vec2& b) { return a.x == b.x && a.y == b.y; }
  void LeaveRace() {
    Lua("EndRace()");
    Tick(0.4f);
    Settle();
    ASSERT_EQ(CurrentState(), "map");
  }
};

// A room won again with a lower grade and score, its time spent first,
// keeps the best of each: the map shows the best grade's stars.
TEST_F(RoomRulesTest, ARoomReplayedWorseKeepsItsBestGradeAndScore) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(WinRoom(0));
  const int grade = WonGrade();
  const int score = Number("GetRMS():GetScore(0)");
  ASSERT_GT(grade, 0);
  EXPECT_EQ(Number("GetRMS():GetRank(0)"), grade);
  EXPECT_EQ(score, game_->GetBoard()->GetHud()->GetScore());
  Lua("LeaveRoom()");
  Settle();
  ASSERT_NO_FATAL_FAILURE(WinRoom(0, true));
  ASSERT_GT(WonGrade(), 0);
  ASSERT_LT(WonGrade(), grade);
  ASSERT_LT(game_->GetBoard()->GetHud()->GetScore(), score);
  EXPECT_EQ(Number("GetRMS():GetRank(0)"), grade);
  EXPECT_EQ(Number("GetRMS():GetScore(0)"), score);
  Lua("LeaveRoom()");
  Settle();
  ASSERT_EQ(CurrentState(), "map");
  Tick(0.1f);
  int stars = 0;
  for (int star = 1; star <= 6; ++star) {
    ui::UIWidget* widget = Widget("map", ("room_1_star_" + std::to_string(star)).c_str());
    stars += widget && widget->IsVisible();
  }
  EXPECT_EQ(stars, std::min(grade, 5));
  ExpectCleanLog("replayed");
}

// A won room pays the gold its grade earns, twice as much against the rival.
TEST_F(RoomRulesTest, ARoomWonAgainstTheRivalPaysDoubleGold) {
  LogCapture log;
  const struct {
    int room;
    int factor;
  } rooms[] = {{0, 1}, {4, 2}};
  for (const auto& r : rooms) {
    const int gold = Number("GetGold()");
    ASSERT_NO_FATAL_FAILURE(WinRoom(r.room));
    EXPECT_EQ(game_->GetBoard()->IsShadyLevel(), r.factor == 2) << r.room;
    const int grade = WonGrade();
    ASSERT_GT(grade, 0) << r.room;
    EXPECT_EQ(Number("GetGold()") - gold,
              r.factor * Number("RoomGoldByGrade[" + std::to_string(std::min(grade, 5)) + "]"))
        << r.room;
    Lua("LeaveRoom()");
    Settle();
  }
  ExpectCleanLog("rival's gold");
}

// CONTINUE pressed twice before the room has gone leaves it once.
TEST_F(RoomRulesTest, ASummarysContinuePressedTwiceLeavesTheRoomOnce) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(WinRoom(0));
  const std::string mark = Mark();
  Click(Widget("score_summary", "CONTINUE"));
  Click(Widget("score_summary", "CONTINUE"));
  for (int i = 0; i < 4; ++i) {
    Tick(0.25f);
    Settle();
  }
  EXPECT_EQ(CurrentState(), "map");
  EXPECT_EQ(RunsSince(mark, "LeaveRoom()"), 1);
  ExpectCleanLog("continue");
}

// A bet never takes more than the gold there is; each place pays what the
// race's scripts give it for the place and the bet.
TEST_F(RoomRulesTest, ABetTakesAtMostTheGoldAndEachPlacePaysWhatTheScriptsGiveIt) {
  LogCapture log;
  const struct {
    int gold;
    const char* button;
    int bet;
    size_t ahead;  // rivals home before the player
  } races[] = {
      {70, "Bet_250", 70, 0}, {300, "Bet_100", 100, 1}, {300, "Bet_100", 100, 2}, {300, "Bet_50", 50, 3},
  };
  for (const auto& r : races) {
    SCOPED_TRACE("place " + std::to_string(r.ahead + 1));
    ASSERT_NO_FATAL_FAILURE(EnterRace(r.gold, r.button));
    EXPECT_EQ(game_->GetRace()->GetBet(), r.bet);
    EXPECT_EQ(Widget("betting", "BET")->GetText(), std::to_string(r.bet));
    EXPECT_EQ(Number("GetGold()"), r.gold - r.bet);
    ASSERT_NO_FATAL_FAILURE(FinishRaceBehind(r.ahead));
    EXPECT_EQ(game_->GetRace()->GetPlace(), static_cast<int32_t>(r.ahead + 1));
    const std::string grade = std::to_string(QORRaceWell::GradeOfPlace(static_cast<int32_t>(r.ahead + 1)));
    const int paid = r.bet * Number("RacePayout[" + grade + "] or 0") + Number("RacePrizeGold[" + grade + "] or 0");
    EXPECT_EQ(Number("GetGold()"), r.gold - r.bet + paid);
    ASSERT_NO_FATAL_FAILURE(LeaveRace());
  }
  ExpectCleanLog("race");
}

// A name typed into the title's box keeps its first 24 characters.
TEST_F(RoomRulesTest, AProfileNameIsCutAtTwentyFourCharacters) {
  LogCapture log;
  Lua("JumpState('title')");
  Settle();
  Tick(0.1f);
  const std::string typed = "Maximiliana Wolterstorff";  // 24, and more
  ASSERT_NO_FATAL_FAILURE(TypeAndEnter(Widget("title", "name_box"), typed + "berg"));
  EXPECT_EQ(Global("GetRMS():GetName()"), typed);
  ExpectCleanLog("name");
}

// A temple's button plays its first open room not yet cleared: a room only
// opened does not count as cleared.
TEST_F(RoomRulesTest, ATemplesButtonPlaysItsFirstRoomNotYetCleared) {
  LogCapture log;
  const struct {
    std::vector<int> open;  // of rooms 1 to 3: 0 shut, 1 open, 2 cleared
    const char* played;
  } cases[] = {
      {{1, 0, 0}, "temple_1_level_1"},
      {{2, 1, 0}, "temple_1_level_2"},
      {{2, 2, 1}, "temple_1_level_3"},
  };
  for (const auto& c : cases) {
    for (size_t room = 0; room < c.open.size(); ++room)
      Lua("GetRMS():SetOpen(" + std::to_string(room) + ", " + std::to_string(c.open[room]) + ")");
    Lua("JumpState('map')");
    Settle();
    Lua("DisableHint()");
    Tick(0.1f);
    Click(Widget("map", "temple_1"));
    Settle();
    ASSERT_EQ(CurrentState(), "game") << c.played;
    EXPECT_EQ(game_->GetBoard()->GetLevelId(), c.played);
    Lua("LeaveRoom()");
    Settle();
  }
  ExpectCleanLog("temple");
}

// An open hint holds the view still: in play, with the pointer at the edge
// of the screen, and while a won room's view glides back to the entrance.
TEST_F(RoomRulesTest, AnOpenHintHoldsTheViewStill) {
  LogCapture log;
  Lua("PlayRoom(0)");
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  Tick(1.0f);
  QORWell* board = game_->GetBoard();
  auto openHint = [&](int32_t id) {
    SetInt(game_var::kHintsEnabled, 1);
    SetInt(id, 0);
    board->GetHelp()->TriggerHint(id, math::Vec2(0.4f, 0.4f), math::Vec2(0.5f, 0.5f));
    ASSERT_TRUE(board->GetHelp()->IsHintOpen());
  };
  ASSERT_NO_FATAL_FAILURE(openHint(kHintFirstRock));
  const math::Vec2 held = board->GetScroll();
  math::Vec2 edge(0.999f, 0.5f);
  game_->OnMouseMove(&edge, &edge);
  Tick(1.0f);
  EXPECT_TRUE(SameScroll(board->GetScroll(), held)) << "in play";
  board->GetHelp()->CloseHint();
  SetInt(game_var::kHintsEnabled, 0);
  math::Vec2 middle(0.5f, 0.5f);
  game_->OnMouseMove(&middle, &middle);

  Stroke(SDL_SCANCODE_Q);
  for (int frame = 0; frame < 200 && !board->GetGameEnd(); ++frame) Tick(0.05f);
  ASSERT_NE(board->GetGameEnd(), nullptr);
  // Held open through the glide: the view stays; once the hint is closed
  // the view goes where the glide has got to.
  ASSERT_NO_FATAL_FAILURE(openHint(kHintFirstWeb));
  const math::Vec2 gliding = board->GetScroll();
  for (int frame = 0; frame < 120; ++frame) {
    Tick(0.05f);
    ASSERT_TRUE(SameScroll(board->GetScroll(), gliding)) << "gliding back, frame " << frame;
  }
  board->GetHelp()->CloseHint();
  Tick(0.3f);
  EXPECT_FALSE(SameScroll(board->GetScroll(), gliding)) << "the view follows the glide once the hint has closed";
  ExpectCleanLog("hints");
}

// Each hint of the first room's tutorial shows once the pause before it has
// run out: the first a moment after the room starts, the one after the
// swap a while after the swap.
TEST_F(RoomRulesTest, ATutorialsHintShowsOnlyOnceItsPauseHasRunOut) {
  LogCapture log;
  Lua("SetHintEnabled(true)");
  Lua("PlayRoom(0)");
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  ASSERT_NE(game_->GetBoard()->GetHandHold(), nullptr);
  // Seconds ticked until a hint other than the one shown before opens.
  auto secondsToNextHint = [&] {
    const std::string before = ShownHint();
    float seconds = 0.0f;
    while (seconds < 5.0f && (ShownHint().empty() || ShownHint() == before)) {
      Tick(0.05f);
      seconds += 0.05f;
    }
    return seconds;
  };
  const float first = secondsToNextHint();
  EXPECT_GE(first, 1.5f - 1e-3f);
  EXPECT_LE(first, 1.5f + 0.15f);
  ClickCell(31, 31);
  const float second = secondsToNextHint();
  EXPECT_LE(second, 0.15f) << "the hint on the stone to swap with follows at once";
  ClickCell(32, 31);
  const float third = secondsToNextHint();
  EXPECT_GE(third, 2.0f - 1e-3f);
  EXPECT_LE(third, 2.0f + 0.15f);
  ExpectCleanLog("tutorial");
}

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

// The title's name box shows who plays; a name entered there picks that
// player's profile, or adds one for a new name, and renames none.
TEST_F(TourTest, TheTitlesNameBoxShowsThePlayerAndTakesAnotherByName) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Ismay"));
  Lua("JumpState('title')");
  Settle();
  Tick(0.1f);
  ui::UIWidget* box = Widget("title", "name_box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetText(), "Ismay");
  const struct {
    const char* typed;
    const char* player;
    const char* profiles;
  } entries[] = {
      {"Bertil", "Bertil", "2"},
      {"  Ismay ", "Ismay", "2"},
      {"", "Ismay", "2"},
      {"Bertil", "Bertil", "2"},
  };
  for (const auto& entry : entries) {
    ASSERT_NO_FATAL_FAILURE(TypeAndEnter(box, entry.typed));
    EXPECT_EQ(Global("GetRMS():GetName()"), entry.player) << "typed '" << entry.typed << "'";
    EXPECT_EQ(Global("GetRMS():GetProfileC()"), entry.profiles) << entry.typed;
    EXPECT_EQ(box->GetText(), entry.player) << entry.typed;
  }
  EXPECT_EQ(Global("GetRMS():GetNameFromID(0)"), "Ismay");
  EXPECT_EQ(Global("GetRMS():GetNameFromID(1)"), "Bertil");
  ExpectCleanLog("title");
}

// The texts a newcomer found hard to read, on the game's own screenshots:
// the welcome box with a name typed in, a yes/no question, the armed
// power's line over the stones and the editor's colour names. Each reads at
// 4.5:1 or better against what lies behind it.
class TextContrastTest : public TourTest {
 protected:
  static constexpr double kLeastContrast = 4.5;
  // The test game's window.
  static constexpr float kScreenWidth = 800.0f, kScreenHeight = 600.0f;

  // The next frame as the game saves a screenshot, in the folder.
  std::string Screenshot(const char* name) {
    const std::string path = (shots_.Path() / name).string();
    Lua("TakeScreenshot([[" + path + "]], false) ForceRedraw()");
    return path + ".bmp";
  }
  // The named text of a shown panel reads at the least contrast on the shot.
  void ExpectReadable(const std::string& shot, const char* panel, const std::string& name) {
    ui::UIWidget* widget = Widget(panel, name.c_str());
    ASSERT_NE(widget, nullptr) << panel << "/" << name;
    EXPECT_TRUE(GetUIMan()->GetPanel(panel)->IsVisible() && widget->IsVisible()) << panel << "/" << name;
    // A text of several lines is drawn in the widget's colour.
    auto* lines = dynamic_cast<ui::UIMultiLine*>(widget);
    EXPECT_FALSE(lines ? lines->GetStoredText().empty() : widget->GetText().empty()) << panel << "/" << name;
    const uint32_t colour = lines ? widget->GetColor() : widget->GetTextBlock().colour;
    const math::Vec2 at = widget->GetPosition(), size = widget->GetSize();
    const double contrast =
        TextContrast(shot, static_cast<int>(at.x * kScreenWidth), static_cast<int>(at.y * kScreenHeight),
                     static_cast<int>(size.x * kScreenWidth), static_cast<int>(size.y * kScreenHeight), colour);
    EXPECT_GE(contrast, kLeastContrast) << panel << "/" << name;
  }

  TempFolder shots_;
};

TEST_F(TextContrastTest, TheWelcomeBoxAndAYesNoQuestionRead) {
  ASSERT_NO_FATAL_FAILURE(OpenWelcomeBox());
  Widget("profile", "name")->SetText("Tamsin");
  const std::string welcome = Screenshot("welcome");
  for (const char* name : {"heading", "message", "name"}) ExpectReadable(welcome, "profile", name);
  Click(Widget("profile", "ok"));
  Settle();
  // Past the map's fade-in, whose shade would darken the question.
  Lua("DisableHint()");
  Tick(2.0f);

  Lua("AskYesNo('Leave the room? The treasures found in it are lost.', '', '')");
  const std::string question = Screenshot("yesno");
  ExpectReadable(question, "yesno", "question");
  Lua("AnswerYesNo(false)");
}

TEST_F(TextContrastTest, TheArmedPowersLineReadsOverTheStones) {
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Halvard"));
  Lua("SetHintEnabled(false)");
  Lua("GetRMS():SetOpen(2, 1)");
  SetInt(game_var::kFirstPowerCount, 1);
  Lua("PlayRoom(2)");
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  Tick(4.0f);
  Click(Widget("GameScreen", "Special_1"));
  ASSERT_NE(game_->GetBoard()->GetHud()->GetArmedPower(), nullptr);
  ExpectReadable(Screenshot("power"), "GameScreen", "INSTRUCTIONS");
  Lua("LeaveRoom()");
  Settle();
}

TEST_F(TextContrastTest, TheEditorsColourNamesRead) {
  Lua("dofile('scripts/console.lua')");
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Tick(0.2f);
  Lua("EditorKey2()");
  const std::string shot = Screenshot("editor");
  int labels = 0;
  for (int32_t colour = 0; colour < QORWell::kColorCount; ++colour) {
    const std::string name = "pick_" + well::ColorToName(colour);
    if (!Widget("editor_3", name.c_str())) continue;
    ++labels;
    ExpectReadable(shot, "editor_3", name);
  }
  EXPECT_GE(labels, 12);
  Lua("EditorBack()");
  Settle();
}

}  // namespace

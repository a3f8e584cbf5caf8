// A player's tour of the whole game, headless, through its scripts, panels
// and input devices: a new profile, the map, the first room with its
// tutorial won with the key Q, its summary and the second room opened; the
// rival's room lost; the race, the picture puzzle, the credits and the
// level editor. No step may leave a load failure or a script error in the
// log.
#include <algorithm>
#include <functional>
#include <vector>

#include "game/tour_fixture.h"
#include "board/explorer/qor_explorer.h"
#include "board/explorer/qor_goal_map.h"
#include "board/hud/qor_well_ui.h"
#include "core/text/strman.h"
#include "core/text/utf.h"
#include "game/qor_mini_game_state.h"
#include "game/qor_race_scarab.h"
#include "game/qor_race_well.h"
#include "game/swap_player.h"

namespace {

using namespace tour;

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

// A name typed on the title counts when Play follows it without Enter: on a
// first start the welcome box shows it as the profile keeps it, cut between
// characters; later, Play takes that player's profile, or adds one.
TEST_F(TourTest, PlayTakesTheNameTypedOnTheTitle) {
  LogCapture log;
  Lua("dofile('scripts/console.lua')");
  Lua("while GetRMS():GetProfileC() > 0 do GetRMS():DeleteProfile(0) end");
  Lua("JumpState('title')");
  Settle();
  Tick(0.1f);
  ui::UIWidget* box = Widget("title", "name_box");
  ASSERT_NE(box, nullptr);
  // Pasted, as a name the keys cannot type: 24 bytes end inside its last "o".
  const std::string pasted = "S\xC3\xB8ren \xC3\x91\xC3\xBA\xC3\xB1" "ez \xC3\x93lafsd\xC3\xB3ttir";
  const std::string kept = pasted.substr(0, 23);
  ASSERT_EQ(static_cast<unsigned char>(pasted[24]) & 0xC0, 0x80);
  Click(box);
  ASSERT_TRUE(input::GetInput().GetKeyboard()->SetClipboardText(lang::UTF8ToWide(pasted)));
  HoldShift(true);
  Stroke(SDL_SCANCODE_INSERT);
  HoldShift(false);
  ASSERT_EQ(box->GetText(), pasted);
  Click(Widget("title", "play"));
  ASSERT_TRUE(GetUIMan()->GetPanel("profile")->IsVisible());
  ui::UIWidget* name = Widget("profile", "name");
  EXPECT_EQ(name->GetText(), kept);
  EXPECT_EQ(GetUIMan()->GetEditTextBox(), &name->GetTextBlock()) << "the keyboard goes on with the name";
  Stroke(SDL_SCANCODE_RETURN);
  Settle();
  EXPECT_EQ(CurrentState(), "map");
  EXPECT_EQ(Global("GetRMS():GetName()"), kept);

  Lua("JumpState('title')");
  Settle();
  Tick(0.1f);
  EXPECT_EQ(box->GetText(), kept);
  for (const char* player : {"Bertil", "Ismay", "Bertil"}) {
    ASSERT_NO_FATAL_FAILURE(Type(box, player));
    Click(Widget("title", "play"));
    Settle();
    EXPECT_EQ(CurrentState(), "map") << player;
    EXPECT_EQ(Global("GetRMS():GetName()"), player);
    Lua("JumpState('title')");
    Settle();
    Tick(0.1f);
  }
  EXPECT_EQ(Global("GetRMS():GetProfileC()"), "3");
  ExpectCleanLog("names typed on the title");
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
  // The pieces dropped in, the puzzle left as it stands.
  auto* puzzle = dynamic_cast<QORMiniGameState*>(flow().FindState("minigame"));
  ASSERT_NE(puzzle, nullptr);
  for (int frame = 0; frame < 200 && puzzle->GetOpeningWave(); ++frame) Tick(0.05f);
  EXPECT_EQ(puzzle->GetOpeningWave(), nullptr);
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
      {"HINT_RIGHT_CLICK_2", "Click anywhere on the board", {}, {kElsewhere, kRight}},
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

// In the first two rooms, after the tutorial, a press that closes a hint
// which is no tutorial step ends there: it picks up no stone, and the next
// press picks up the stone it lands on.
TEST_F(TourTest, APressThatClosesAHintAfterTheTutorialPicksUpNoStone) {
  LogCapture log;
  const struct {
    int index;
    const char* level;
  } rooms[] = {{0, "temple_1_level_1"}, {1, "temple_1_level_2"}};
  for (const auto& room : rooms) {
    SCOPED_TRACE(room.level);
    ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Odile"));
    Lua("SetupLanguage('english')");
    Lua("GetRMS():SetOpen(" + std::to_string(room.index) + ", 1)");
    Lua("PlayRoom(" + std::to_string(room.index) + ")");
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    QORWell* board = game_->GetBoard();
    ASSERT_EQ(board->GetLevelId(), room.level);
    ASSERT_NE(board->GetHandHold(), nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorial());
    for (int frame = 0; frame < 400 && ShownHint().empty(); ++frame) Tick(0.05f);
    const std::string hint = ShownHint();
    ASSERT_NE(hint, "");
    Tick(1.2f);
    const well::Block* held = board->GetSelectedA();
    well::Block* stone = nullptr;
    for (int32_t x = 0; x < static_cast<int32_t>(board->GetWidth()) && !stone; ++x)
      for (int32_t y = 0; y < static_cast<int32_t>(board->GetHeight()) && !stone; ++y) {
        well::Block* block = board->GetBlock(x, y);
        const math::Vec2 at = block ? block->GetScreenPosition() + block->GetDrawSize() * 0.5f : math::Vec2();
        if (block && board->CanMoveBlock(block) && at.x > 0.05f && at.x < 0.5f && at.y > 0.1f && at.y < 0.7f &&
            board->GetBlockAtPoint(at) == block)
          stone = block;
      }
    ASSERT_NE(stone, nullptr);
    const math::Vec2 onStone = stone->GetScreenPosition() + stone->GetDrawSize() * 0.5f;
    ClickAt(onStone);
    Tick(0.05f);
    EXPECT_NE(ShownHint(), hint) << "closed by the press";
    EXPECT_EQ(board->GetSelectedA(), held) << hint << ": the press that closed it picked up a stone";
    EXPECT_EQ(board->GetSelectedB(), nullptr) << hint << ": the press that closed it picked up a stone";
    for (int frame = 0; frame < 40 && !ShownHint().empty(); ++frame) Tick(0.05f);

    Lua("QuitRoom()");
    Settle();
  }
  ExpectCleanLog("a hint closed after the tutorial");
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
      {"Click on the board", [&](math::Vec2, math::Vec2) { ClickAt(elsewhere); },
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
    ASSERT_NO_FATAL_FAILURE(WinToTheMap());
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


bool Inside(math::Vec2 point, math::Vec2 min, math::Vec2 max) {
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

// A new player wins the first two rooms, their tutorials done as asked, and
// goes from the map to the race: the betting hint closed with a click, a bet
// of 100 and Start pressed, then no click. The steering hint shows once the
// race is started and stays until a press; the next race shows neither hint.
TEST_F(TourTest, AFirstRaceAfterTwoWonRoomsShowsTheSteeringHintOnceTheBetIsPlaced) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(OpenWelcomeBox());
  Widget("profile", "name")->SetText("Berenike");
  Click(Widget("profile", "ok"));
  Settle();
  ASSERT_EQ(CurrentState(), "map");
  ASSERT_EQ(Global("IsHintEnabled()"), "true");
  Lua("DisableHint()");
  for (const char* room : {"room_1", "room_2"}) {
    SCOPED_TRACE(room);
    Click(Widget("map", room));
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    Tick(0.5f);
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorial());
    ASSERT_NO_FATAL_FAILURE(WinToTheMap());
  }
  ASSERT_EQ(Global("GetRMS():IsCleared(1)"), "true");
  ASSERT_GE(std::stoi(Global("GetGold()")), 100);
  ExpectCleanLog("rooms 1 and 2");

  for (int race = 1; race <= 2; ++race) {
    SCOPED_TRACE("race " + std::to_string(race));
    Click(Widget("map", "Race"));
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    ASSERT_NE(game_->GetRace(), nullptr);
    Tick(2.0f);
    if (race == 1) {
      ASSERT_EQ(ShownHint(), "HINT_FIRST_RACE");
      const well::HelpPanel* box = game_->GetBoard()->GetHelp()->GetPanel();
      PlayerClick(box->GetBoxPosition() + box->GetBoxSize() * 0.5f);
      Tick(1.5f);
    }
    EXPECT_EQ(ShownHint(), "") << "nothing over the betting";
    PlayerClick(Widget("betting", "Bet_100"));
    Tick(1.5f);
    EXPECT_EQ(game_->GetRace()->GetBet(), 100);
    PlayerClick(Widget("betting", "Start"));
    // Two seconds on, and through the countdown: no click.
    Tick(2.0f);
    if (race == 1) {
      ASSERT_EQ(ShownHint(), "HINT_FIRST_SCARAB_TIPS");
      // It points at the player's scarab, which waits in view beside the box.
      const well::HelpPanel* box = game_->GetBoard()->GetHelp()->GetPanel();
      const math::Vec2 scarab = game_->GetRace()->GetPlayerRacer()->GetPosition() - game_->GetRace()->GetScroll();
      EXPECT_TRUE(Inside(scarab, box->GetRectMin(), box->GetRectMax()));
      EXPECT_TRUE(Inside(scarab, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f)));
      EXPECT_FALSE(Inside(scarab, box->GetBoxPosition(), box->GetBoxPosition() + box->GetBoxSize()));
      Tick(10.0f);
      EXPECT_EQ(ShownHint(), "HINT_FIRST_SCARAB_TIPS") << "open until a press";
      PlayerClick(math::Vec2(0.7f, 0.5f));
      Tick(1.0f);
    }
    Tick(4.0f);
    EXPECT_EQ(ShownHint(), "");
    EXPECT_TRUE(game_->GetRace()->HasStarted());
    Lua("EndRace()");
    Tick(0.4f);
    Settle();
    ASSERT_EQ(CurrentState(), "map");
  }
  ExpectCleanLog("races");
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


}  // namespace

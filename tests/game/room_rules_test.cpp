// The rules of the rooms, the race and the profiles as the game's scripts
// make them, met as a player meets them.
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "game/tour_fixture.h"
#include "app/game_rms.h"
#include "board/explorer/qor_explorer.h"
#include "board/game_variables.h"
#include "board/hud/qor_well_ui.h"
#include "board/qor_game_won.h"
#include "game/qor_race_scarab.h"
#include "game/qor_race_well.h"
#include "core/text/strman.h"
#include "core/text/utf.h"

namespace {

using namespace tour;

// A new player's profile, with the game's hints off.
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

// A won room pays the gold its grade earns (50, 60, 75, 100 and 150 for one
// to five stars), twice as much against the rival.
TEST_F(RoomRulesTest, ARoomWonAgainstTheRivalPaysDoubleGold) {
  LogCapture log;
  const int goldByGrade[] = {0, 50, 60, 75, 100, 150};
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
    EXPECT_EQ(Number("GetGold()") - gold, r.factor * goldByGrade[std::min(grade, 5)]) << r.room;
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

// A bet never takes more than the gold there is. The betting panel shows
// the gold and the bet; the place pays back the bet three, two or one times
// for first, second and third, and 100, 50 or 25 gold of its own; the
// summary says so.
TEST_F(RoomRulesTest, ABetTakesAtMostTheGoldAndEachPlacePaysTheGoldTheSummarySays) {
  LogCapture log;
  const struct {
    int gold;
    const char* button;
    int bet;
    size_t ahead;  // rivals home before the player
    int goldAfter;
    const char* summary;
  } races[] = {
      {70, "Bet_250", 70, 0, 310, "Your bet of 70 gold paid 210. The place wins 100 gold."},
      {300, "Bet_100", 100, 1, 450, "Your bet of 100 gold paid 200. The place wins 50 gold."},
      {300, "Bet_100", 100, 2, 325, "Your bet of 100 gold paid 100. The place wins 25 gold."},
      {300, "Bet_50", 50, 3, 250, "Your bet of 50 gold is lost."},
      {40, "Bet_0", 0, 0, 140, "No bet. The place wins 100 gold."},
  };
  for (const auto& r : races) {
    SCOPED_TRACE("place " + std::to_string(r.ahead + 1) + ", " + r.button);
    ASSERT_NO_FATAL_FAILURE(EnterRace(r.gold, r.button));
    EXPECT_EQ(game_->GetRace()->GetBet(), r.bet);
    EXPECT_EQ(Widget("betting", "GOLD")->GetText(), std::to_string(r.gold));
    EXPECT_EQ(Widget("betting", "BET")->GetText(), std::to_string(r.bet));
    EXPECT_EQ(Number("GetGold()"), r.gold - r.bet);
    ASSERT_NO_FATAL_FAILURE(FinishRaceBehind(r.ahead));
    EXPECT_EQ(game_->GetRace()->GetPlace(), static_cast<int32_t>(r.ahead + 1));
    EXPECT_EQ(Number("GetGold()"), r.goldAfter);
    EXPECT_EQ(Widget("race_summary", "GOLD_RESULT")->GetText(), r.summary);
    ASSERT_NO_FATAL_FAILURE(LeaveRace());
  }
  ExpectCleanLog("race");
}

// What a race takes and pays is in the store on disk at once, as a won
// room's gold is: the bet as the race starts, the payout, the place's gold
// and its trophy as it ends, won or lost. A game killed then keeps them.
TEST_F(RoomRulesTest, ARacesBetAndResultAreInTheStoreOnDiskAtOnce) {
  LogCapture log;
  // The game's variables of the current profile as the store's file holds them.
  auto stored = [] {
    GameRMS onDisk(GetRMS()->GetFileName());
    const RMSProfile* profile = onDisk.GetCurrentProfileRecord();
    return profile ? profile->gameVariables : decltype(profile->gameVariables){};
  };
  const auto& held = GetRMS()->GetCurrentProfileRecord()->gameVariables;
  const struct {
    const char* button;
    size_t ahead;
    int goldAfter;
  } races[] = {{"Bet_100", 1, 450}, {"Bet_50", 3, 250}, {"Bet_0", 2, 325}};
  for (const auto& r : races) {
    SCOPED_TRACE(std::string(r.button) + ", place " + std::to_string(r.ahead + 1));
    ASSERT_NO_FATAL_FAILURE(EnterRace(300, r.button));
    EXPECT_EQ(stored()[game_var::kGold], Number("GetGold()"));
    ASSERT_NO_FATAL_FAILURE(FinishRaceBehind(r.ahead));
    EXPECT_EQ(stored()[game_var::kGold], r.goldAfter);
    EXPECT_EQ(stored(), held);
    ASSERT_NO_FATAL_FAILURE(LeaveRace());
  }
  ExpectCleanLog("race kept");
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

// The first room's hints on its floor and its way out, met as the explorer
// nears the exit: each box says that a click on the board goes on, and so it
// is: a right click or a click on the HUD's power button leaves it open, a
// click on the board away from the box closes it.
TEST_F(RoomRulesTest, TheFirstRoomsFloorAndExitHintsSayAClickOnTheBoardClosesThem) {
  LogCapture log;
  Lua("SetupLanguage('english')");
  // Hints on once the room is in play: no tutorial.
  Lua("PlayRoom(0)");
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  QORWell* board = game_->GetBoard();
  ASSERT_EQ(board->GetHandHold(), nullptr);
  Lua("SetHintEnabled(true)");
  ASSERT_NE(board->GetExplorer(), nullptr);
  const ui::UIWidget* powerButton = Widget("GameScreen", "Special_1");
  ASSERT_NE(powerButton, nullptr);
  // The board's corner the box keeps clear of.
  const math::Vec2 onBoard(0.2f, 0.15f);
  std::vector<std::string> met;
  for (int frame = 0; frame < 400 && met.size() < 3; ++frame) {
    // The floor's hints are met at the entrance; then he is put near the exit.
    if (met.size() == 2) board->GetExplorer()->PlaceAt(31, 31);
    Tick(0.05f);
    const std::string hint = ShownHint();
    if (hint.empty() || (!met.empty() && met.back() == hint)) continue;
    met.push_back(hint);
    const std::string text = lang::WideToUTF8(lang::GetStrMan().Lookup(hint));
    EXPECT_NE(text.find("Click on the board to go on."), std::string::npos) << hint << ": " << text;
    Tick(1.1f);
    ClickAt(onBoard, 1);
    ClickAt(powerButton->GetPosition() + powerButton->GetSize() * 0.5f);
    Tick(1.0f);
    EXPECT_EQ(ShownHint(), hint) << hint << " closes on a right click or a click on the HUD";
    ClickAt(onBoard);
    // The box folds away.
    Tick(1.0f);
    EXPECT_NE(ShownHint(), hint) << hint << " stays open after a click on the board";
  }
  std::sort(met.begin(), met.end());
  EXPECT_EQ(met, (std::vector<std::string>{"HINT_EXIT", "HINT_FIRST_2_CLICK_TILE", "HINT_FIRST_3_CLICK_TILE"}));
  ExpectCleanLog("first room's hints");
}

// The tutorial's hints over an area, the one after the first swap and the
// one after the first right click: each box says that a click anywhere on
// the board goes on, and so it is: a click on the HUD's power button leaves
// it open, a right click on the board far from the box closes it.
TEST_F(RoomRulesTest, TheTutorialsAreaHintsSayAClickAnywhereOnTheBoardClosesThem) {
  LogCapture log;
  Lua("SetupLanguage('english')");
  Lua("SetHintEnabled(true)");
  const auto rightClickCell = [this](int32_t x, int32_t y) {
    ClickAt(game_->GetBoard()->CellToScreen(x, y) + math::Vec2(0.02f, 0.03f), 1);
  };
  const struct {
    int room;
    const char* hint;
    std::function<void()> leadIn;
  } steps[] = {
      {0, "HINT_CLICK_3",
       [&] {
         ClickCell(31, 31);
         Tick(0.2f);
         ClickCell(32, 31);
       }},
      {1, "HINT_RIGHT_CLICK_2", [&] { rightClickCell(23, 44); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.hint);
    Lua("GetRMS():SetOpen(" + std::to_string(step.room) + ", 1)");
    Lua("PlayRoom(" + std::to_string(step.room) + ")");
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    ASSERT_NE(game_->GetBoard()->GetHandHold(), nullptr);
    Tick(2.0f);
    step.leadIn();
    for (int frame = 0; frame < 200 && ShownHint() != step.hint; ++frame) Tick(0.05f);
    ASSERT_EQ(ShownHint(), step.hint);
    const std::string text = lang::WideToUTF8(lang::GetStrMan().Lookup(step.hint));
    EXPECT_NE(text.find("Click anywhere on the board to go on."), std::string::npos) << text;
    const ui::UIWidget* powerButton = Widget("GameScreen", "Special_1");
    ASSERT_NE(powerButton, nullptr);
    Tick(1.1f);
    ClickAt(powerButton->GetPosition() + powerButton->GetSize() * 0.5f);
    Tick(0.5f);
    EXPECT_EQ(ShownHint(), step.hint) << "closes on a click on the HUD";
    ClickAt(math::Vec2(0.2f, 0.15f), 1);
    Tick(1.0f);
    EXPECT_NE(ShownHint(), step.hint) << "stays open after a right click on the board";
    Lua("LeaveRoom()");
    Settle();
  }
  ExpectCleanLog("tutorial's area hints");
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


}  // namespace

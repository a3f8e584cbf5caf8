// The map and the rooms as a player meets them, through the game's scripts
// and panels: a room won again, the closing word as the map is left, and the
// room's power buttons.
#include <string>

#include "game/tour_fixture.h"
#include "board/game_variables.h"
#include "board/hud/qor_well_ui.h"
#include "board/powers/qor_power.h"
#include "board/powers/qor_power_table.h"

namespace {

using namespace tour;

// A new player's profile, with the game's hints off; the game is left on its
// title without a profile, as a first start finds it.
class MapAndRoomTest : public TourTest {
 protected:
  void SetUp() override {
    TourTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Leontyne"));
    Lua("SetHintEnabled(false)");
  }
  void TearDown() override {
    if (CurrentState() == "game") Lua("LeaveRoom()");
    Settle();
    Lua("while GetRMS():GetProfileC() > 0 do GetRMS():DeleteProfile(0) end");
    Lua("JumpState('title')");
    Settle();
  }
  std::string Open(int room) { return Global("GetRMS():IsOpen(" + std::to_string(room) + ")"); }
  void SetOpen(int room, int open) {
    Lua("GetRMS():SetOpen(" + std::to_string(room) + ", " + std::to_string(open) + ")");
  }
};

// A won room opens the next one; won again, it leaves the next one as it
// was, and a cleared one stays cleared: the temple's button plays on past it.
TEST_F(MapAndRoomTest, ARoomWonAgainLeavesTheNextRoomAsItWas) {
  LogCapture log;
  // Of the room won, the next and the one after: 0 shut, 1 open, 2 cleared.
  const struct {
    int room;
    int before[3];
    int after[3];
    const char* temple;
    const char* played;
  } cases[] = {
      {0, {1, 0, 0}, {2, 1, 0}, "temple_1", "temple_1_level_2"},
      {0, {2, 2, 1}, {2, 2, 1}, "temple_1", "temple_1_level_3"},
      {4, {2, 2, 1}, {2, 2, 1}, "temple_2", "temple_2_level_2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("room " + std::to_string(c.room) + " won, the next one " + std::to_string(c.before[1]));
    for (int room = 0; room < c.room; ++room) SetOpen(room, 2);
    for (int i = 0; i < 3; ++i) SetOpen(c.room + i, c.before[i]);
    Lua(std::string("SetTempleOpen(2, ") + (c.room + 1 >= 5 ? "true" : "false") + ")");
    Lua("PlayRoom(" + std::to_string(c.room) + ")");
    Settle();
    ASSERT_NO_FATAL_FAILURE(WinToTheMap());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Open(c.room + i), std::to_string(c.after[i])) << "room " << c.room + i;
    Click(Widget("map", c.temple));
    Settle();
    ASSERT_EQ(CurrentState(), "game");
    EXPECT_EQ(game_->GetBoard()->GetLevelId(), c.played);
    Lua("LeaveRoom()");
    Settle();
  }
  ExpectCleanLog("rooms won again");
}

// The closing word belongs to the map: whichever way the player leaves the
// map, the word goes with it.
TEST_F(MapAndRoomTest, TheClosingWordGoesWhenTheMapIsLeft) {
  LogCapture log;
  const struct {
    const char* button;
    const char* state;
  } ways[] = {{"Back", "title"}, {"room_1", "game"}, {"Race", "game"}};
  for (const auto& way : ways) {
    Lua("AfterRoom = 'ending' JumpState('map')");
    Settle();
    Tick(0.1f);
    ui::UIWidget* ending = GetUIMan()->GetPanel("ending");
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(ending->IsVisible()) << way.button;
    Click(Widget("map", way.button));
    Settle();
    ASSERT_EQ(CurrentState(), way.state) << way.button;
    EXPECT_FALSE(ending->IsVisible()) << "left by " << way.button;
    if (CurrentState() == "game") Lua("LeaveRoom()");
    Settle();
  }
  ExpectCleanLog("the closing word");
}

// Each of the room's nine power buttons arms its own power when the player
// holds a charge of it; pressed again, it disarms it.
TEST_F(MapAndRoomTest, EachPowerButtonArmsItsOwnPower) {
  LogCapture log;
  for (int number = 1; number <= QORPowerTable::kPowerCount; ++number)
    SetInt(game_var::kFirstPowerCount + number - 1, 1);
  Lua("PlayRoom(0)");
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  Tick(0.5f);
  QORWellUI* hud = game_->GetBoard()->GetHud();
  ASSERT_NE(hud, nullptr);
  for (int number = 1; number <= QORPowerTable::kPowerCount; ++number) {
    SCOPED_TRACE("power " + std::to_string(number));
    ui::UIWidget* button = Widget("GameScreen", ("Special_" + std::to_string(number)).c_str());
    Click(button);
    ASSERT_NE(hud->GetArmedPower(), nullptr);
    EXPECT_EQ(hud->GetArmedPower()->GetIndex(), number);
    Click(button);
    EXPECT_EQ(hud->GetArmedPower(), nullptr);
  }
  for (int number = 1; number <= QORPowerTable::kPowerCount; ++number)
    SetInt(game_var::kFirstPowerCount + number - 1, 0);
  ExpectCleanLog("the power buttons");
}

}  // namespace

// The texts seen running out of their boxes, each checked as it is drawn
// in the game: the armed powers' lines in their strip over the stones.
#include "game/tour_fixture.h"
#include "board/game_variables.h"
#include "board/hud/qor_well_ui.h"
#include "board/powers/qor_power_table.h"
#include "core/text/strman.h"
#include "core/text/utf.h"
#include "ui/text_fit.h"

namespace {

using namespace tour;

// Each power armed in turn: its line, and every other text of the game
// screen's panel, stands whole in its box, the line in its strip.
TEST_F(TourTest, EveryArmedPowersLineStandsWholeInItsStrip) {
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Halvard"));
  Lua("SetHintEnabled(false)");
  Lua("GetRMS():SetOpen(2, 1)");
  for (int32_t i = 0; i < QORPowerTable::kPowerCount; ++i) SetInt(QORPowerTable::At(i).variable, 1);
  Lua("PlayRoom(2)");
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  Tick(4.0f);
  QORWellUI* hud = game_->GetBoard()->GetHud();
  ui::UIWidget* panel = GetUIMan()->GetPanel("GameScreen");
  ASSERT_NE(panel, nullptr);
  for (int32_t number = 1; number <= QORPowerTable::kPowerCount; ++number) {
    SCOPED_TRACE("power " + std::to_string(number));
    ui::UIWidget* button = Widget("GameScreen", ("Special_" + std::to_string(number)).c_str());
    ASSERT_NE(button, nullptr);
    Click(button);
    ASSERT_NE(hud->GetArmedPower(), nullptr);
    Tick(0.1f);
    const std::string line = lang::WideToUTF8(lang::GetStrMan().Lookup("HELP_SPECIAL_" + std::to_string(number)));
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(Widget("GameScreen", "INSTRUCTIONS")->GetText(), line);
    ui_testing::ExpectTextsWholeInTheirBoxes(panel, "GameScreen", false);
    Click(button);
    ASSERT_EQ(hud->GetArmedPower(), nullptr);
  }
  Lua("LeaveRoom()");
  Settle();
}

}  // namespace

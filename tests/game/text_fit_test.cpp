// The texts seen running out of their boxes, each checked as it is drawn
// in the game: the armed powers' lines in their strip over the stones, and
// every hint in the help box that sizes itself to it.
#include "game/tour_fixture.h"
#include "board/game_variables.h"
#include "board/hud/qor_well_ui.h"
#include "board/powers/qor_power_table.h"
#include "core/text/strman.h"
#include "core/text/utf.h"
#include "well/help/well_dynamic_help.h"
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

// Each hint opened in the room's help box: its text, as the box draws it,
// lies whole inside the box's frame.
TEST_F(TourTest, EveryHintStandsWholeInItsHelpBox) {
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer("Halvard"));
  Lua("SetupLanguage('english')");
  Lua("SetHintEnabled(false)");
  Lua("GetRMS():SetOpen(2, 1)");
  Lua("PlayRoom(2)");
  Settle();
  ASSERT_EQ(CurrentState(), "game");
  Lua("SetHintEnabled(true)");
  QORGameHelp* help = game_->GetBoard()->GetHelp();
  ASSERT_NE(help, nullptr);
  int shown = 0;
  for (int32_t id = QORGameHelp::kFirstId; id <= QORGameHelp::kLastId; ++id) {
    const std::string key = help->GetHintTextId(id);
    if (key == QORGameHelp::kUnknownHint) continue;
    help->TriggerHint(id, {0.4f, 0.4f}, {0.45f, 0.45f});
    ASSERT_TRUE(help->IsHintOpen()) << key;
    well::WellDynamicHelp* box = help->GetDynamicPanel();
    box->Draw({0.0f, 0.0f});
    math::Vec2 corner, size;
    box->GetText().GetDrawnRect(corner, size);
    const math::Vec2 boxMin = box->GetBoxPosition(), boxMax = boxMin + box->GetBoxSize();
    EXPECT_GT(size.y, 0.0f) << key;
    EXPECT_GE(corner.x, boxMin.x) << key;
    EXPECT_GE(corner.y, boxMin.y) << key;
    EXPECT_LE(corner.x + size.x, boxMax.x) << key;
    EXPECT_LE(corner.y + size.y, boxMax.y) << key;
    help->CloseHint();
    ++shown;
  }
  EXPECT_EQ(shown, 39);
  Lua("LeaveRoom()");
  Settle();
}

}  // namespace

// The texts a newcomer found hard to read, read on the game's own screenshots.
#include "game/tour_fixture.h"
#include "board/game_variables.h"
#include "board/hud/qor_well_ui.h"
#include "temp_folder.h"
#include "text_contrast.h"
#include "ui/widgets/kinds/ui_multi_line.h"
#include "well/block_names.h"

namespace {

using namespace tour;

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

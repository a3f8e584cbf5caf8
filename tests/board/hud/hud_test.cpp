/*
 * Tests the board's HUD, QORWellUI, on a 20 x 20 board, with the game's panels and number font
 * loaded by HudDataTest. graphics_.drawn holds one vertex list per draw call, and Drawn reduces
 * one of them to its pixel extent on the 800 x 600 screen. TestHud lets a test put TestPower
 * objects in the power slots; they count their clicks and report acting or not, and HudWell
 * exposes SetMoving. The tests cover the widgets Init finds, the refresh and capping of power
 * counts, the time's colour, the numbers' layout on their plates, arming and using powers,
 * awarded-power flights and the treasure popup, and how the board feeds the HUD score, gold, time
 * and cleared blocks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "board/game_board_support.h"
#include "board/explorer/qor_explorer.h"
#include "board/game_variables.h"
#include "board/help/qor_game_help.h"
#include "board/hud/qor_power_flight.h"
#include "board/hud/qor_well_ui.h"
#include "board/hud_test_support.h"
#include "board/powers/qor_power.h"
#include "core/input/keyboard.h"
#include "log_capture.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/ui_widget.h"
#include "well/help/help_panel.h"

namespace {

// Checked at compile time, so that deleting a derived HUD through a QORWellUI pointer runs the
// whole destructor chain.
static_assert(std::has_virtual_destructor_v<QORWellUI>, "derived HUDs are deleted through the base");

// The profile slot of the first power's count; power i's count is kCount1 + i throughout.
constexpr int32_t kCount1 = game_var::kFirstPowerCount;

// Records its clicks; acts as told.
class TestPower : public QORPower {
 public:
  TestPower(QORBoardView* board, int32_t number) : QORPower(board, number) {}
  // Counts every click and returns `acts`. Setting `acts` to false lets a test check what happens
  // when a power does nothing.
  bool OnClick(const math::Vec2&) override {
    ++clicks;
    return acts;
  }
  int clicks = 0;
  bool acts = true;
};

// A HUD whose powers the test puts in.
class TestHud : public QORWellUI {
 public:
  using QORWellUI::QORWellUI;
  // The power gets number index + 1. powers_ owns it through reset, dropping whatever held the
  // slot before, and Init runs once it is in place. The returned pointer stays owned by the HUD.
  TestPower* Give(int32_t index) {
    auto* power = new TestPower(board_, index + 1);
    powers_[index].reset(power);
    power->Init();
    return power;
  }
};

class HudWell : public board_testing::TestWell {
 public:
  using well::BaseWell::SetMoving;
};

// The game's own panels and number font, loaded in a scratch folder.
class HudTest : public hud_testing::HudDataTest {
 protected:
  // InitUI gives the board its own HUD and help, which some tests read through board_->GetHud().
  // hud_ is a second, separate HUD on the same board.
  void SetUp() override {
    HudDataTest::SetUp();
    board_ = std::make_unique<HudWell>();
    uint8_t flags[QORWell::kColorCount] = {};
    board_->Setup(20, 20, flags);
    board_->InitUI();
    hud_ = std::make_unique<TestHud>(board_.get());
    hud_->Init();
  }
  // hud_ holds a pointer to the board, so it is dropped first.
  void TearDown() override {
    hud_.reset();
    board_.reset();
    HudDataTest::TearDown();
  }

  // The colour the time is drawn in: the third of the numbers drawn.
  uint32_t TimeColourAt(int32_t seconds) {
    hud_->SetElapsedSeconds(seconds);
    graphics_.drawn.clear();
    hud_->Draw();
    EXPECT_EQ(graphics_.drawn.size(), 3u) << seconds;
    return graphics_.drawn.size() < 3 ? 0 : graphics_.drawn[2].front().diffuse;
  }

  // The pixel rectangle the draw's quads cover: left, top, right, bottom.
  struct Extent {
    // Starts inverted, so the first vertex sets all four sides.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  };
  // at() throws if the draw index is out of range, rather than reading past the end.
  Extent Drawn(size_t draw) const {
    Extent extent;
    for (const Vertex2D& vertex : graphics_.drawn.at(draw)) {
      extent.left = std::min(extent.left, vertex.x);
      extent.right = std::max(extent.right, vertex.x);
      extent.top = std::min(extent.top, vertex.y);
      extent.bottom = std::max(extent.bottom, vertex.y);
    }
    return extent;
  }

  LogCapture log_;
  std::unique_ptr<HudWell> board_;
  std::unique_ptr<TestHud> hud_;
};

TEST_F(HudTest, InitFindsTheWidgetsOfTheGamesPanels) {
  ASSERT_NE(hud_->GetPanel(), nullptr);
  EXPECT_TRUE(hud_->GetPanel()->IsVisible());
  ASSERT_NE(hud_->GetPopup(), nullptr);
  EXPECT_FALSE(hud_->GetPopup()->IsVisible());
  for (int32_t i = 0; i < QORPowerTable::kPowerCount; ++i) {
    ASSERT_NE(hud_->GetButton(i), nullptr) << i;
    ASSERT_NE(hud_->GetCountWidget(i), nullptr) << i;
    // No power owned: greyed, inactive, no badge.
    EXPECT_FALSE(hud_->GetButton(i)->IsActive()) << i;
    // A button with no power owned is tinted this grey; an owned one is white.
    EXPECT_EQ(hud_->GetButton(i)->GetColor(), 0xFF4C4C4Cu) << i;
    EXPECT_FALSE(hud_->GetCountWidget(i)->IsVisible()) << i;
    // The goal map's corner stays free.
    const math::Vec2 right = hud_->GetButton(i)->GetPosition() + hud_->GetButton(i)->GetSize();
    // Every button ends left of 0.72875, leaving the corner beyond it to the goal map.
    EXPECT_LT(right.x, 0.72875f) << i;
  }
  EXPECT_NEAR(hud_->GetButton(0)->GetPosition().x, 0.2325f, 1e-4f);
  EXPECT_NEAR(hud_->GetButton(0)->GetPosition().y, 0.8983f, 1e-3f);
  ui::UIWidget* panel = hud_->GetPanel();
  for (const char* name : {"ScoreBox", "TimeBox", "GoldBox", "INSTRUCTIONS"})
    ASSERT_NE(panel->GetWidgetByName(name), nullptr) << name;
  EXPECT_NE(panel->GetWidgetOfType("SandTimerTop", ui::UIWidget::kTypeProgress), nullptr);
  EXPECT_NE(panel->GetWidgetOfType("SandTimerBottom", ui::UIWidget::kTypeProgress), nullptr);
  EXPECT_NE(panel->GetWidgetOfType("emitter_sand", ui::UIWidget::kTypePart2D), nullptr);
  EXPECT_FALSE(panel->GetWidgetByName("INSTRUCTIONS")->IsVisible());
  EXPECT_NE(hud_->GetPopup()->GetWidgetByName("TreasureIMAGE"), nullptr);
  EXPECT_NE(hud_->GetPopup()->GetWidgetByName("TEXT"), nullptr);
}

TEST_F(HudTest, ButtonsFollowTheCountsWhichAreCutAtNine) {
  SetInt(kCount1, 3);
  SetInt(kCount1 + 4, 12);
  // The counts are set, but the buttons stay unchanged until RequestRefresh.
  hud_->Tick(0.0f);
  EXPECT_FALSE(hud_->GetButton(0)->IsActive()) << "only once asked to refresh";
  hud_->RequestRefresh();
  hud_->Tick(0.0f);
  const struct {
    int32_t index;
    bool owned;
    const char* badge;
  } cases[] = {{0, true, "power_3"}, {4, true, "power_9"}, {1, false, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(hud_->GetButton(c.index)->IsActive(), c.owned) << c.index;
    EXPECT_EQ(hud_->GetButton(c.index)->GetColor(), c.owned ? 0xFFFFFFFFu : 0xFF4C4C4Cu) << c.index;
    EXPECT_EQ(hud_->GetCountWidget(c.index)->IsVisible(), c.owned) << c.index;
    if (c.owned) {
      EXPECT_EQ(hud_->GetCountWidget(c.index)->GetImage(0).GetName(), c.badge) << c.index;
    }
  }
  // The cap is written back to the profile, not just shown.
  EXPECT_EQ(GetInt(kCount1 + 4), 9) << "cut back in the profile";
}

TEST_F(HudTest, TheTimeTurnsFromRedToWhiteOverTheFirstTenSeconds) {
  // The time fades from red to white: red at 0 s, half-way at 5 s (0x7F in green and blue), white
  // from 10 s on.
  EXPECT_EQ(TimeColourAt(0), 0xFFFF0000u);
  EXPECT_EQ(TimeColourAt(5), 0xFFFF7F7Fu);
  EXPECT_EQ(TimeColourAt(10), 0xFFFFFFFFu);
  EXPECT_EQ(TimeColourAt(75), 0xFFFFFFFFu);
  // The number font is in clock mode only during the time's draw, and is out of it once Draw
  // returns.
  EXPECT_FALSE(hud_->GetNumberFont().IsClock()) << "the clock only while the time is drawn";
  // 1:15: four cells (one a narrow colon) of six vertices.
  EXPECT_EQ(graphics_.drawn[2].size(), 24u);
}

// The score and the gold stand centred on their plates at full size, however
// many figures they have: a five-figure score fits its plate as it is.
TEST_F(HudTest, ScoreAndGoldAreDrawnCentredAtFullSize) {
  const struct {
    int32_t score, gold;
  } cases[] = {{10850, 7}, {3, 123456789}};
  ui::UIWidget* plates[] = {hud_->GetPanel()->GetWidgetByName("ScoreBox"),
                            hud_->GetPanel()->GetWidgetByName("GoldBox")};
  for (const auto& c : cases) {
    hud_->SetScore(c.score);
    hud_->SetGold(c.gold);
    // A negative time draws no time, so only the score and gold are drawn.
    hud_->SetElapsedSeconds(-1);
    graphics_.drawn.clear();
    hud_->Draw();
    ASSERT_EQ(graphics_.drawn.size(), 2u);
    const int32_t values[] = {c.score, c.gold};
    for (int i = 0; i < 2; ++i) {
      const Extent drawn = Drawn(i);
      const math::Vec2 size = hud_->GetNumberFont().MeasureWidth(values[i], true);
      const math::Vec2 centre = plates[i]->GetPosition() + plates[i]->GetSize() * 0.5f;
      // Normalised sizes are converted to pixels on the 800 x 600 screen. The digits must span
      // exactly MeasureWidth, so they are not scaled down to fit.
      EXPECT_NEAR(drawn.right - drawn.left, size.x * 800.0f, 1.0f) << values[i];
      EXPECT_NEAR(drawn.bottom - drawn.top, size.y * 600.0f, 1.0f) << values[i];
      EXPECT_NEAR((drawn.left + drawn.right) * 0.5f, centre.x * 800.0f, 1.0f) << values[i];
      EXPECT_NEAR((drawn.top + drawn.bottom) * 0.5f, centre.y * 600.0f, 1.0f) << values[i];
    }
  }
}

// Every number a player reaches, drawn in the game's number font, stays on
// its own plate clear of the plate's rim and rounded corners: the score and
// the gold up to 99,999, the time up to 99:59. The plates lie apart and
// left of the power buttons.
TEST_F(HudTest, EveryNumberAPlayerReachesStaysOnItsOwnPlate) {
  ui::UIWidget* panel = hud_->GetPanel();
  ui::UIWidget* plates[] = {panel->GetWidgetByName("ScoreBox"), panel->GetWidgetByName("GoldBox"),
                            panel->GetWidgetByName("TimeBox")};
  // The plate's picture, 128 x 32, has a rim 2 pixels wide with corners
  // rounded 8 pixels in.
  const math::Vec2 rim(8.0f / 128.0f, 2.0f / 32.0f);
  const struct {
    int32_t score, gold, seconds;
  } cases[] = {{0, 0, 0}, {7, 50, 59}, {1150, 1150, 600}, {13448, 1150, 3599}, {99999, 99999, 99 * 60 + 59}};
  for (const auto& c : cases) {
    hud_->SetScore(c.score);
    hud_->SetGold(c.gold);
    hud_->SetElapsedSeconds(c.seconds);
    graphics_.drawn.clear();
    hud_->Draw();
    ASSERT_EQ(graphics_.drawn.size(), 3u);
    const int32_t values[] = {c.score, c.gold, c.seconds};
    for (int i = 0; i < 3; ++i) {
      const Extent drawn = Drawn(i);
      const math::Vec2 at = plates[i]->GetPosition(), size = plates[i]->GetSize();
      const math::Vec2 inset(size.x * rim.x, size.y * rim.y);
      EXPECT_GE(drawn.left, (at.x + inset.x) * 800.0f) << plates[i]->GetName() << " " << values[i];
      EXPECT_LE(drawn.right, (at.x + size.x - inset.x) * 800.0f) << plates[i]->GetName() << " " << values[i];
      EXPECT_GE(drawn.top, (at.y + inset.y) * 600.0f) << plates[i]->GetName() << " " << values[i];
      EXPECT_LE(drawn.bottom, (at.y + size.y - inset.y) * 600.0f) << plates[i]->GetName() << " " << values[i];
    }
  }
  for (int i = 0; i < 3; ++i) {
    const math::Vec2 at = plates[i]->GetPosition(), end = at + plates[i]->GetSize();
    EXPECT_LT(end.x, hud_->GetButton(0)->GetPosition().x) << plates[i]->GetName();
    for (int j = i + 1; j < 3; ++j) {
      const math::Vec2 other = plates[j]->GetPosition(), otherEnd = other + plates[j]->GetSize();
      // The usual test for two open rectangles intersecting: they overlap only if they overlap on
      // both axes.
      const bool overlap = at.x < otherEnd.x && other.x < end.x && at.y < otherEnd.y && other.y < end.y;
      EXPECT_FALSE(overlap) << plates[i]->GetName() << " and " << plates[j]->GetName();
    }
  }
}

TEST_F(HudTest, ThePowerArmedIsTheOneSelectedWithACountAndAgainDisarmsIt) {
  TestPower* first = hud_->Give(0);
  TestPower* second = hud_->Give(1);
  hud_->SelectPower(0);
  // A power with no charge cannot be armed.
  EXPECT_EQ(hud_->GetArmedPower(), nullptr) << "no charge";
  SetInt(kCount1, 1);
  hud_->SelectPower(0);
  EXPECT_EQ(hud_->GetArmedPower(), first);
  // The cursor stays off screen at -1 until the first mouse move.
  EXPECT_EQ(first->GetCursor().position.x, -1.0f) << "off the screen until the mouse moves";
  hud_->SelectPower(1);
  EXPECT_EQ(hud_->GetArmedPower(), first) << "the second has no charge";
  // Slots outside 0 to 8 are ignored and leave the armed power as it is.
  for (int32_t outside : {-1, 9, 100}) hud_->SelectPower(outside);
  EXPECT_EQ(hud_->GetArmedPower(), first);
  // The instructions appear on the next tick, with the power's own help text.
  hud_->Tick(0.1f);
  ui::UIWidget* instructions = hud_->GetPanel()->GetWidgetByName("INSTRUCTIONS");
  EXPECT_TRUE(instructions->IsVisible());
  EXPECT_EQ(instructions->GetText(), "HELP_SPECIAL_1");
  // Selecting the armed power again disarms it and hides the instructions.
  hud_->SelectPower(0);
  EXPECT_EQ(hud_->GetArmedPower(), nullptr);
  EXPECT_FALSE(instructions->IsVisible());
  (void)second;
}

TEST_F(HudTest, APowerIsUsedOnlyWhileTheBoardIsStillAndIsThenDisarmed) {
  TestPower* power = hud_->Give(2);
  SetInt(kCount1 + 2, 2);
  hud_->SelectPower(2);
  hud_->OnMouseMove({0.3f, 0.2f});
  // The mouse x is truncated to a whole cell: 0.3 / 0.05625 = 5.33 gives 5.
  EXPECT_EQ(power->GetMouseX(), static_cast<int32_t>(0.3f / 0.05625f));
  board_->SetMoving();
  // While the board moves, the click is refused entirely: the power gets no click and stays armed.
  hud_->UsePower({0.3f, 0.2f});
  EXPECT_EQ(power->clicks, 0);
  EXPECT_EQ(hud_->GetArmedPower(), power);
  board_->Tick(0.0f);  // the flag falls with the next frame
  hud_->UsePower({0.3f, 0.2f});
  EXPECT_EQ(power->clicks, 1);
  EXPECT_EQ(hud_->GetArmedPower(), nullptr);
  // A power that did nothing is disarmed all the same; so does a cancel.
  power->acts = false;
  hud_->SelectPower(2);
  // The power refuses to act, yet it is disarmed all the same.
  hud_->UsePower({0.3f, 0.2f});
  EXPECT_EQ(hud_->GetArmedPower(), nullptr);
  hud_->SelectPower(2);
  hud_->CancelPower({0.0f, 0.0f});
  EXPECT_EQ(hud_->GetArmedPower(), nullptr);
  EXPECT_FALSE(hud_->GetPanel()->GetWidgetByName("INSTRUCTIONS")->IsVisible());
}

TEST_F(HudTest, AwardedPowersFlyToTheirCountsAndLandOneATick) {
  // Two awards for slot 1, and one for slot 9, which does not exist and adds no flight.
  hud_->AwardPower({0.5f, 0.5f}, 1, false);
  hud_->AwardPower({0.6f, 0.5f}, 1, false);
  hud_->AwardPower({0.6f, 0.5f}, 9, true);  // no such power
  ASSERT_EQ(hud_->GetFlights().size(), 2u);
  const QORPowerFlight& flight = *hud_->GetFlights()[0];
  EXPECT_EQ(flight.GetIcon().GetName(), "2_off");
  const math::Vec2 end = hud_->GetCountWidget(1)->GetPosition();
  EXPECT_FLOAT_EQ(flight.GetEnd().x, end.x);
  // A flight starts at the award point less the scroll, so it starts in screen units.
  EXPECT_FLOAT_EQ(flight.GetStart().x, 0.5f - board_->GetScroll().x);
  // Only an award with the popup flag set starts the popup timer.
  EXPECT_LT(hud_->GetPopupTimer().remaining, 0.0f) << "no popup asked for";

  // Half-way the icon is at its largest, centred on the straight line.
  hud_->Tick(0.5f);
  graphics_.drawn.clear();
  hud_->Draw();
  const std::vector<Vertex2D>& quad = graphics_.drawn.back();
  float left = 1e9f, right = -1e9f;
  for (const Vertex2D& v : quad) {
    left = std::min(left, v.x);
    right = std::max(right, v.x);
  }
  // At 0.5 s the icon is 0.16 wide, 128 pixels, and centred on the midpoint of the second flight's
  // start and its end.
  EXPECT_NEAR(right - left, 0.16f * 800.0f, 1.0f);
  EXPECT_NEAR((left + right) / 2, ((0.6f - board_->GetScroll().x + end.x) / 2) * 800.0f, 1.0f);

  // 0.5 + 0.55 = 1.05 s: both flights have arrived, but only one lands on this tick, and the other
  // lands on the next.
  hud_->Tick(0.55f);
  EXPECT_EQ(GetInt(kCount1 + 1), 1) << "the first landed";
  EXPECT_EQ(hud_->GetFlights().size(), 1u);
  hud_->Tick(0.0f);
  EXPECT_EQ(GetInt(kCount1 + 1), 2);
  EXPECT_TRUE(hud_->GetFlights().empty());
  EXPECT_EQ(GetInt(kCount1 + 8), 0);
  // Slot 8 got nothing, and nothing was written beyond it.
  EXPECT_EQ(GetInt(kCount1 + 9), 0) << "nothing beyond the ninth power";
}

TEST_F(HudTest, ATreasureAwardShowsThePopupForTwoAndAHalfSecondsAndPointsAtTheButton) {
  hud_->AwardPower({0.4f, 0.4f}, 2, true);
  hud_->Tick(0.01f);
  ui::UIWidget* popup = hud_->GetPopup();
  EXPECT_TRUE(popup->IsVisible());
  // Slot 2 shows the third power's picture and text, as numbering starts at 1.
  EXPECT_EQ(popup->GetWidgetByName("TreasureIMAGE")->GetImage(0).GetName(), "3_off");
  EXPECT_EQ(popup->GetWidgetByName("TEXT")->GetText(), "TREASURE_AWARD_3");
  // The power's button hint, over the button.
  QORGameHelp* help = board_->GetHelp();
  ASSERT_TRUE(help->IsHintOpen());
  EXPECT_EQ(help->GetPanel()->GetTextId(), "HINT_SPECIAL_3");
  // The help's hint rectangle starts at button 2's left edge.
  EXPECT_FLOAT_EQ(help->GetPanel()->GetRectMin().x, hud_->GetButton(2)->GetPosition().x);
  // 0.01 + 2.4 = 2.41 s is still under 2.5 s; 0.2 s more passes it.
  hud_->Tick(2.4f);
  EXPECT_TRUE(popup->IsVisible());
  hud_->Tick(0.2f);
  EXPECT_FALSE(popup->IsVisible());
  // A click closes it early.
  hud_->AwardPower({0.4f, 0.4f}, 2, true);
  hud_->Tick(0.01f);
  // Setting the timer below zero stands in for the click that closes the popup early.
  hud_->GetPopupTimer().remaining = -1.0f;
  hud_->Tick(0.01f);
  EXPECT_FALSE(popup->IsVisible());
}

TEST_F(HudTest, CountsChangedWhileAPowerIsArmedReachTheButtonsOnceItIsDisarmed) {
  hud_->Give(0);
  SetInt(kCount1, 1);
  hud_->RequestRefresh();
  hud_->Tick(0.0f);
  hud_->SelectPower(0);
  hud_->AwardPower({0.1f, 0.1f}, 3, false);
  // After 1.1 s the flight has landed and the profile count is 1, but the button is not refreshed
  // while slot 0 is armed.
  hud_->Tick(1.1f);
  EXPECT_EQ(GetInt(kCount1 + 3), 1);
  EXPECT_FALSE(hud_->GetButton(3)->IsActive()) << "waits while armed";
  // Cancelling disarms the power; the next tick refreshes the buttons.
  hud_->CancelPower({0.0f, 0.0f});
  hud_->Tick(0.0f);
  EXPECT_TRUE(hud_->GetButton(3)->IsActive());
  // Outside 0 .. 8 nothing is lowered.
  hud_->DecrementPower(9);
  hud_->DecrementPower(-1);
  hud_->DecrementPower(3);
  EXPECT_EQ(GetInt(kCount1 + 3), 0);
  hud_->DecrementPower(3);
  EXPECT_EQ(GetInt(kCount1 + 3), 0) << "never below 0";
}

TEST_F(HudTest, TheBoardKeepsTheScoreAtZeroOrMoreAndTheGoldAndTimeUpToDate) {
  QORWellUI* hud = board_->GetHud();
  ASSERT_NE(hud, nullptr);
  board_->AddScore(30);
  // 30 - 50 would be -20, so the score stops at 0.
  board_->AddScore(-50);
  EXPECT_EQ(hud->GetScore(), 0);
  board_->AddScore(12);
  EXPECT_EQ(hud->GetScore(), 12);
  SetInt(game_var::kGold, 77);
  // The gold is read from the profile when the overlay is drawn.
  board_->DrawOverlay();
  EXPECT_EQ(hud->GetGold(), 77);
  // The time played, in whole seconds, frame by frame.
  for (int frame = 0; frame < 17; ++frame) board_->Tick(0.2f);
  EXPECT_EQ(hud->GetElapsedSeconds(), 3);
  hud->AddClearedBlock(0);
  hud->AddClearedBlock(23);
  hud->AddClearedBlock(24);
  // Colours 0 to 23 are counted; 24 and -1 are ignored.
  hud->AddClearedBlock(-1);
  EXPECT_EQ(hud->GetClearedOfColor(0), 1);
  EXPECT_EQ(hud->GetClearedOfColor(23), 1);
  EXPECT_EQ(hud->GetClearedOfColor(24), 0);
  // Leaving the level hides the HUD, the popup with it, and drops the help.
  hud->AwardPower({0.1f, 0.1f}, 0, true);
  hud->Tick(0.0f);
  board_->ShutdownUI();
  EXPECT_FALSE(hud->GetPanel()->IsVisible());
  EXPECT_FALSE(hud->GetPopup()->IsVisible());
  EXPECT_EQ(board_->GetHelp(), nullptr);
}

// A pass tells the HUD the blocks it cleared, by colour, and its score.
TEST_F(HudTest, EachMatchPassAddsItsClearedBlocksByColourAndItsScore) {
  for (int32_t x = 0; x < 20; ++x)
    for (int32_t y = 0; y < 20; ++y) board_->GetTile(x, y)->type = kTileMetal;
  const struct {
    int32_t colour, row;
  } lines[] = {{well::kColorRed, 2}, {well::kColorBlue, 5}, {well::kColorRed, 8}};
  for (const auto& line : lines) {
    for (int32_t x = 4; x <= 6; ++x) board_->Put("token", x, line.row)->SetColor(line.colour);
  }
  // Three lines of three: two red and one blue, on rows 2, 5 and 8.
  ASSERT_TRUE(board_->ResolveMatches());
  ASSERT_EQ(board_->GetLastPass().threes, 3);
  QORWellUI* hud = board_->GetHud();
  EXPECT_EQ(hud->GetClearedOfColor(well::kColorRed), 6);
  EXPECT_EQ(hud->GetClearedOfColor(well::kColorBlue), 3);
  EXPECT_EQ(hud->GetClearedOfColor(well::kColorGreen), 0);
  // Each of the three threes adds 3 to the pass score: 3 * 3 = 9.
  EXPECT_EQ(hud->GetPassScoreTotal(), 9);
  // Not on the editing board.
  board_->editing = true;
  for (int32_t x = 10; x <= 12; ++x) board_->Put("token", x, 12)->SetColor(well::kColorGreen);
  ASSERT_TRUE(board_->ResolveMatches());
  EXPECT_EQ(hud->GetClearedOfColor(well::kColorGreen), 0);
  EXPECT_EQ(hud->GetPassScoreTotal(), 9);
}

// The debug key P flies the second power to its button from the explorer.
TEST_F(HudTest, TheKeyPAwardsTheSecondPowerFromTheExplorer) {
  input::KeyState key;
  key.code = 25;
  // Key code 25 is the P key of the comment above.
  board_->OnKey(&key);
  QORWellUI* hud = board_->GetHud();
  ASSERT_EQ(hud->GetFlights().size(), 1u);
  const QORPowerFlight& flight = *hud->GetFlights()[0];
  EXPECT_EQ(flight.GetIcon().GetName(), "2_off");
  ASSERT_NE(board_->GetExplorer(), nullptr);
  const math::Vec2 explorer = board_->GetExplorer()->GetBoardPosition();
  // The flight starts at the explorer's board position less the scroll, in screen units.
  EXPECT_FLOAT_EQ(flight.GetStart().x, explorer.x - board_->GetScroll().x);
  EXPECT_FLOAT_EQ(flight.GetStart().y, explorer.y - board_->GetScroll().y);
}

}  // namespace

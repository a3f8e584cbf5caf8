/*
 * Runs the level HUD over the panels it loads. Init finds the widgets by name and has the board
 * create the nine powers; Tick and Draw then keep them on screen. Power counts live in the game
 * variables that QORPowerTable names, and CountOf and SetCountOf are the only path to them here.
 * refresh_ marks when the buttons must be redrawn from those counts. Clicks and mouse moves reach
 * only the one armed power, and an award starts a flight whose landing is what raises the count by
 * one.
 */
#include "board/hud/qor_well_ui.h"

#include <algorithm>

#include "board/explorer/qor_explorer.h"
#include "board/game_variables.h"
#include "board/hud/qor_power_flight.h"
#include "board/powers/qor_power.h"
#include "board/qor_board_view.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/ui_widget.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Index 0 to 8.
int32_t CountOf(int32_t index) { return GetInt(QORPowerTable::At(index).variable); }
void SetCountOf(int32_t index, int32_t count) { SetInt(QORPowerTable::At(index).variable, count); }
// The power's number, as its widgets and images name it.
std::string NumberOf(int32_t index) { return std::to_string(QORPowerTable::At(index).number); }

}  // namespace

// board_ may be null, and every use below checks it first.
QORWellUI::QORWellUI(QORBoardView* board) : board_(board) {}

QORWellUI::~QORWellUI() = default;

// Null for an index outside 0 .. 8 or for a power the board did not create.
QORPower* QORWellUI::GetPower(int32_t index) const {
  return QORPowerTable::IsIndex(index) ? powers_[index].get() : nullptr;
}

void QORWellUI::Init() {
  numbers_.Load(kNumberFont);
  ui::UIManager* manager = GetUIMan();
  panel_ = manager->AddPanel(kPanel);
  // Without the main panel every widget pointer stays null, and the button refresh and the
  // instruction line skip them.
  if (panel_) {
    panel_->SetIsVisible(true);
    scoreBox_ = panel_->GetWidgetByName("ScoreBox");
    timeBox_ = panel_->GetWidgetByName("TimeBox");
    goldBox_ = panel_->GetWidgetByName("GoldBox");
    instructions_ = panel_->GetWidgetByName("INSTRUCTIONS");
    sandBottom_ = panel_->GetWidgetOfType("SandTimerBottom", ui::UIWidget::kTypeProgress);
    sandTop_ = panel_->GetWidgetOfType("SandTimerTop", ui::UIWidget::kTypeProgress);
    sandEmitter_ = panel_->GetWidgetOfType("emitter_sand", ui::UIWidget::kTypePart2D);
  }
  popup_ = manager->AddPanel(kPopupPanel);
  // The timer starts at -1, so the popup stays hidden until an award.
  if (popup_) popup_->SetIsVisible(popupTimer_.remaining >= 0.0f);
  for (int32_t i = 0; i < QORPowerTable::kPowerCount; ++i) {
    powers_[i].reset(board_ ? board_->CreatePower(i) : nullptr);
  }
  for (int32_t i = 0; i < QORPowerTable::kPowerCount; ++i) {
    if (powers_[i]) powers_[i]->Init();
    if (!panel_) continue;
    buttons_[i] = panel_->GetWidgetByName("Special_" + NumberOf(i));
    counts_[i] = panel_->GetWidgetByName("PowerCount_" + NumberOf(i));
  }
  // Forces the first refresh so the buttons show the stored counts.
  refresh_ = 1;
  RefreshPowerButtons();
  ClearInstructions();
}

void QORWellUI::Hide() {
  if (panel_) panel_->SetIsVisible(false);
  // The popup would otherwise stay up over the next screen: no tick hides it now.
  if (popup_) popup_->SetIsVisible(false);
  EndPopup();
}

void QORWellUI::Tick(float dt) {
  popupTimer_.Tick(dt);
  // The popup shows for as long as the timer's remaining time is not negative.
  if (popup_) popup_->SetIsVisible(popupTimer_.remaining >= 0.0f);
  // Button changes wait while a power is armed.
  if (armed_)
    armed_->Tick(dt);
  else
    RefreshPowerButtons();
  TickPowerFlights(dt);
}

void QORWellUI::Draw() {
  const int32_t s = elapsedSeconds_;
  // Fades with the elapsed seconds. At 4 s fade is 1 - 6 * 0.1 = 0.4, v is 102 and the time is
  // drawn in 0xFFFF6666. At 0 s it is 0xFFFF0000, and from 10 s on it is 0xFFFFFFFF.
  const float fade = s < kTimeFadeSeconds ? 1.0f - static_cast<float>(kTimeFadeSeconds - s) * 0.1f : 1.0f;
  numbers_.DrawInWidget(scoreBox_, 1, score_, 1.0f, true, kWhite);
  numbers_.DrawInWidget(goldBox_, 1, gold_, 1.0f, true, kWhite);
  // A negative time is not drawn, and clock mode is on only around the time so score and gold stay
  // plain numbers.
  if (s >= 0) {
    const uint32_t v = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(fade * 255.0f), 0, 255));
    numbers_.SetClock(true);
    numbers_.DrawInWidget(timeBox_, 1, s, 1.0f, false, 0xFFFF0000u | v << 8 | v);
    numbers_.SetClock(false);
  }
  if (armed_) armed_->Draw();
  DrawPowerFlights();
}

bool QORWellUI::OnMouseMove(const math::Vec2& point) {
  if (armed_) armed_->SetMousePosition(point);
  return true;
}

void QORWellUI::UsePower(const math::Vec2& point) {
  // While the board moves the power stays armed, so the click can be repeated.
  if (!armed_ || (board_ && board_->IsMoving())) return;
  // The explorer animates only when the power reports that it acted.
  if (armed_->OnClick(point) && board_) {
    if (QORExplorer* explorer = board_->GetExplorer()) explorer->PlayPowerAnimation();
  }
  ClearInstructions();
  armed_ = nullptr;
}

void QORWellUI::CancelPower(const math::Vec2&) {
  armed_ = nullptr;
  ClearInstructions();
}

void QORWellUI::SelectPower(int32_t index) {
  if (!QORPowerTable::IsIndex(index) || CountOf(index) < 1 || !powers_[index]) return;
  QORPower* power = powers_[index].get();
  // Choosing another power while one is armed swaps them without touching the instruction line.
  if (armed_ == power) {
    armed_ = nullptr;
    // Its help would stay on the line with nothing armed.
    ClearInstructions();
    return;
  }
  armed_ = power;
  // Off the screen until the mouse moves.
  armed_->SetMousePosition({-1.0f, 0.0f});
}

void QORWellUI::DecrementPower(int32_t index) {
  if (!QORPowerTable::IsIndex(index)) return;
  const int32_t count = CountOf(index);
  // The count never goes below 0, but a refresh is requested either way.
  if (count > 0) SetCountOf(index, count - 1);
  refresh_ = 1;
}

void QORWellUI::AwardPower(const math::Vec2& from, int32_t index, bool popup) {
  if (!QORPowerTable::IsIndex(index)) return;
  // The flight starts at the board point minus the board's scroll, and ends at the count widget,
  // or at 0, 0 when there is none.
  const math::Vec2 start = board_ ? from - board_->GetScroll() : from;
  const math::Vec2 end = counts_[index] ? counts_[index]->GetPosition() : math::Vec2(0.0f, 0.0f);
  flights_.push_back(std::make_unique<QORPowerFlight>(index, start, end));
  const std::string number = NumberOf(index);
  if (popup) {
    // Rewinding the timer to its full period makes the next tick show the popup.
    popupTimer_.remaining = popupTimer_.period;
    if (popup_) {
      if (ui::UIWidget* image = popup_->GetWidgetByName("TreasureIMAGE")) image->SetImage(0, number + "_off");
      if (ui::UIWidget* text = popup_->GetWidgetByName("TEXT")) text->SetText("TREASURE_AWARD_" + number);
    }
  }
  // The power's hint is offered over the button's rectangle.
  if (ui::UIWidget* button = buttons_[index]; button && board_) {
    const math::Vec2 topLeft = button->GetPosition();
    board_->TriggerHint(QORPowerTable::At(index).hint, topLeft, topLeft + button->GetSize());
  }
}

void QORWellUI::RefreshPowerButtons() {
  if (!refresh_) return;
  for (int32_t i = 0; i < QORPowerTable::kPowerCount; ++i) {
    int32_t count = CountOf(i);
    // The cap is written back to the game variable, so a stored 12 becomes 9 even when the power
    // has no widgets.
    if (count > kMaxPowerCount) {
      count = kMaxPowerCount;
      SetCountOf(i, count);
    }
    if (!buttons_[i] || !counts_[i]) continue;
    const bool owned = count > 0;
    buttons_[i]->SetIsActive(owned);
    // A power with no count is greyed to 30% and its count image hidden; otherwise the image is
    // power_N for the count N.
    const float shade = owned ? 1.0f : 0.3f;
    buttons_[i]->SetColor(shade, shade, shade, 1.0f);
    counts_[i]->SetIsVisible(owned);
    if (owned) counts_[i]->SetImage(0, "power_" + std::to_string(count));
  }
  refresh_ = 0;
}

void QORWellUI::ShowInstructions(const std::string& textId) {
  if (!instructions_) return;
  instructions_->SetText(textId);
  instructions_->SetIsVisible(true);
}

void QORWellUI::ClearInstructions() {
  if (!instructions_) return;
  instructions_->SetText("");
  instructions_->SetIsVisible(false);
}

void QORWellUI::AddClearedBlock(int32_t color) {
  if (color >= 0 && color < kColorCount) ++clearedOfColor_[color];
}

int32_t QORWellUI::GetClearedOfColor(int32_t color) const {
  return color >= 0 && color < kColorCount ? clearedOfColor_[color] : 0;
}

void QORWellUI::TickPowerFlights(float dt) {
  for (auto& flight : flights_) flight->Tick(dt);
  // One lands a tick; another that ran out meanwhile lands in the next.
  auto landed = std::find_if(flights_.begin(), flights_.end(), [](const auto& flight) { return flight->HasLanded(); });
  if (landed == flights_.end()) return;
  const int32_t index = (*landed)->GetIndex();
  // The count is credited only here, one flight a tick. A count pushed above 9 is cut back by the
  // next refresh, which waits while a power is armed.
  SetCountOf(index, CountOf(index) + 1);
  flights_.erase(landed);
  refresh_ = 1;
}

void QORWellUI::DrawPowerFlights() {
  for (auto& flight : flights_) flight->Draw();
}

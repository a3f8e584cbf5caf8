/*
 * Shows the end of a level. QORLevelGrade turns a level's counts into points, a maximum, and a
 * grade from 1 to 5 with its stamp picture. QORGameWon pans the camera one path step per beat,
 * from the explorer back to the cell below the entrance. ShowSummary fills the summary panel,
 * whose rows count up one after another, and LightStars reveals stars up to the grade as the
 * screen's time runs. QORMenuCue plays the level-complete music once and then loops the menu
 * music, and QORGameLost only keeps its beat and the music going.
 */
#include "board/qor_game_won.h"

#include <algorithm>
#include <cstdio>

#include "audio/audio.h"
#include "board/qor_tile.h"
#include "board/qor_board_view.h"
#include "board/explorer/qor_explorer.h"
#include "board/hud/qor_well_ui.h"
#include "core/log.h"
#include "render/particles/part2d.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/ui_widget.h"

namespace {

// The summary's rows, each counting from its own second.
constexpr float kTreasureDelay = 1.0f;
constexpr float kCritterDelay = 2.0f;
constexpr float kTileDelay = 3.0f;
constexpr float kTimeDelay = 4.0f;
constexpr float kTotalDelay = 5.0f;
// A row of nothing to count shows through at this alpha.
constexpr float kDimmedAlpha = 0.3f;

// Number, final score, label, icon and column of a row.
constexpr const char* kTreasureRow[5] = {"Score_TREASURE", "Final_Treasure", "TREASURE_TEXT", "TREASURE", "col_1"};
// A level without a nest (flag below 1) shows this row dimmed, with no numbers set.
constexpr const char* kCritterRow[5] = {"Score_CRITTERS", "Final_Critters", "CRITTER_TEXT", "CRITTER", "col_2"};

}  // namespace

// Time uses the fraction clamped to [0, 1], so a negative fraction earns 0 and a fraction above 1
// earns no more than kTimePoints.
QORLevelGrade QORLevelGrade::Of(int32_t crittersKilled, int32_t tilesBroken, int32_t tileTotal,
                                int32_t treasuresFound, int32_t treasureTotal, int32_t nestFlag,
                                float timeFraction) {
  QORLevelGrade g;
  g.time = std::clamp(timeFraction, 0.0f, 1.0f) * kTimePoints;
  g.critters = static_cast<float>(crittersKilled) * kCritterPoints;
  g.tiles = static_cast<float>(tilesBroken) * kTilePoints;
  g.treasures = static_cast<float>(treasuresFound) * kTreasurePoints;
  g.score = g.critters + g.time + g.tiles + g.treasures;
  g.maximum = static_cast<float>(treasureTotal) * kTreasurePoints + static_cast<float>(tileTotal) * 1.25f +
              static_cast<float>(nestFlag) * 1000.0f + 2500.0f;
  // The comparisons are strict against the maximum: with a maximum of 4000, a score of 3000 is
  // 0.75 of it and gets grade 3, and only a score above 4000 gets 5.
  if (g.score > g.maximum) g.grade = 5;
  else if (g.score > 0.85f * g.maximum) g.grade = 4;
  else if (g.score > 0.7f * g.maximum) g.grade = 3;
  else if (g.score > 0.5f * g.maximum) g.grade = 2;
  else g.grade = 1;
  return g;
}

// Grade 1, and any grade outside 2 to 5, gets the lowest stamp.
const char* QORLevelGrade::StampOf(int32_t grade) {
  switch (grade) {
    case 5: return "ui_img/stamp_a.png";
    case 4: return "ui_img/stamp_b.png";
    case 3: return "ui_img/stamp_c.png";
    case 2: return "ui_img/stamp_d.png";
    default: return "ui_img/stamp_f.png";
  }
}

QORWinPath::QORWinPath(QORBoardView* board) : WellPath(board), board_(board) {}

// Any non-void tile costs 2; a void cell, or a cell GetTile returns no tile for, costs 0.
int32_t QORWinPath::GetCellCost(int32_t x, int32_t y) {
  const QORTile* tile = board_->GetTile(x, y);
  return tile && tile->type != kTileVoid ? 2 : 0;
}

QORMenuCue::QORMenuCue() { channel_ = audio::GetAudio().PlayMusic(kLevelComplete, 1.0f, false); }

// Once the one-shot channel has stopped, the menu music starts looping; menuAsked_ keeps this
// switch to a single time.
void QORMenuCue::Tick() {
  if (menuAsked_ || audio::GetAudio().IsChannelPlaying(channel_)) return;
  channel_ = audio::GetAudio().PlayMusic(kMenu, 1.0f, true);
  menuAsked_ = 1;
}

// Without an entrance, an exit or an explorer, no path is built. The first step popped is both
// start and target, so the camera holds still for the first beat.
QORGameWon::QORGameWon(QORBoardView* board) : GameEnd(board, ""), board_(board) {
  SetBeatPeriod(kBeatSeconds);
  cameraPath_ = std::make_unique<QORWinPath>(board);
  cameraPath_->Create();
  const well::Block* entrance = board->GetEntrance();
  const QORExplorer* explorer = board->GetExplorer();
  if (entrance && board->GetExit() && explorer) {
    const well::Cell home{entrance->GetCell().x, entrance->GetCell().y + 1};
    cameraPath_->FloodFill(home.x, home.y);
    cameraPath_->BuildPath(explorer->GetCell().x, explorer->GetCell().y, home.x, home.y);
  }
  int32_t x = 0, y = 0;
  cameraPath_->PopNextStep(x, y);
  cameraStart_ = cameraTarget_ = BoardPositionOf(x, y);
  starParticles_ = std::make_unique<part2d::Part2D>();
  starParticles_->Load("effects/add_star.p2d");
}

QORGameWon::~QORGameWon() = default;

// A cell's position on the whole board, the same space the scroll uses.
math::Vec2 QORGameWon::BoardPositionOf(int32_t x, int32_t y) const {
  return board_->CellToScreen(x, y) + board_->GetScroll();
}

void QORGameWon::ShowSummary(int32_t tilesBroken, int32_t tileTotal, int32_t treasuresFound, int32_t treasureTotal,
                             int32_t crittersKilled, int32_t nestFlag, int32_t grade, float timeBonus,
                             float critterScore, float treasureScore, float tileScore) {
  grade_ = grade;
  const float sum = timeBonus + critterScore + treasureScore + tileScore;
  // Sums below 1, negative ones included, give 0; the cap keeps the conversion to int32_t in
  // range.
  const int32_t total = sum < 1.0f ? 0 : static_cast<int32_t>(std::min(sum, 2147483520.0f));
  if (QORWellUI* hud = board_->GetHud()) hud->SetScore(total);

  ui::UIWidget* panel = GetUIMan()->GetPanel(kSummaryPanel);
  SetPanel(panel);
  if (!panel) {
    LOG_LINE(MSG_ERROR, std::string("Unable to find the panel ") + kSummaryPanel + " for the level's summary!");
    return;
  }
  GetUIMan()->PushPanelToFront(panel);
  panel->SetIsVisible(true);
  // Each star starts hidden for LightStars to reveal; a star the panel lacks stays null and is
  // skipped there.
  for (int32_t i = 0; i < kStarCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "Stamp_Star_%i", i + 1);
    stars_[i] = panel->GetWidgetByName(name);
    if (stars_[i]) stars_[i]->SetIsVisible(false);
  }

  // With no treasure on the level, the row is dimmed and its numbers are never set.
  ShowRow(kTreasureRow, treasureTotal < 1);
  if (treasureTotal >= 1) {
    ui::UIWidget::SetTextFormatted(panel->GetWidgetByName("Score_TREASURE"), "%i/%i", treasuresFound,
                                   treasureTotal);
    SetNumber("Final_Treasure", treasureScore, 0.0f, false, kTreasureDelay);
  }
  ShowRow(kCritterRow, nestFlag < 1);
  if (nestFlag >= 1) {
    SetNumber("Score_CRITTERS", static_cast<float>(crittersKilled), 0.0f, false, kCritterDelay);
    SetNumber("Final_Critters", critterScore, 0.0f, false, kCritterDelay);
  }
  ui::UIWidget::SetTextFormatted(panel->GetWidgetByName("Score_TILES"), "%i/%i", tilesBroken, tileTotal);
  SetNumber("Final_Tiles", tileScore, 0.0f, false, kTileDelay);
  SetNumber("Final_Time", timeBonus, 0.0f, false, kTimeDelay);
  SetNumber("Score_TIME", board_->GetElapsed(), 0.0f, true, kTimeDelay);
  SetNumber("Score_FINAL", static_cast<float>(total), 0.0f, false, kTotalDelay);

  if (ui::UIWidget* stamp = panel->GetWidgetByName("Stamp")) stamp->SetImage(0, QORLevelGrade::StampOf(grade));
  if (ui::UIWidget* next = panel->GetWidgetByName("CONTINUE"))
    next->SetEvent(ui::UIWidget::kLmbClick, board_->IsShadyLevel() ? "DefeatShady()" : "StartArcade()");
}

// Every widget found is shown, and a dimmed row blanks its number and final score. Number, score,
// label and column turn black at the row's alpha, while the icon keeps its colours, tinted at that
// alpha (0.3 when dimmed).
void QORGameWon::ShowRow(const char* const names[5], bool dimmed) {
  ui::UIWidget* panel = GetPanel();
  ui::UIWidget* widgets[5];
  for (int i = 0; i < 5; ++i) {
    widgets[i] = panel->GetWidgetByName(names[i]);
    if (widgets[i]) widgets[i]->SetIsVisible(true);
  }
  const float alpha = dimmed ? kDimmedAlpha : 1.0f;
  if (dimmed) {
    for (int i = 0; i < 2; ++i) {
      if (widgets[i]) widgets[i]->SetText("");
    }
  }
  for (int i : {0, 1, 2, 4}) {
    if (widgets[i]) widgets[i]->SetTextColor(0.0f, 0.0f, 0.0f, alpha);
  }
  if (widgets[3]) widgets[3]->SetColor(1.0f, 1.0f, 1.0f, alpha);
}

void QORGameWon::Tick(float dt) {
  music_.Tick();
  const CountdownTimer& beat = GetBeat();
  // The fraction of the beat gone: with a period of 1 s and 0.75 s left, t is 0.25, so the scroll
  // is a quarter of the way from start to target, less half a unit as OnLevelStart centres the
  // explorer.
  const float t = std::clamp(1.0f - beat.remaining / beat.period, 0.0f, 1.0f);
  board_->SetScroll(cameraStart_ - math::Vec2(0.5f, 0.5f) + (cameraTarget_ - cameraStart_) * t);
  starParticles_->Tick(dt);
  if (!board_->IsShadyLevel()) LightStars();
  GameEnd::Tick(dt);
}

// The k-th star lights at 5 + k seconds, up to the grade.
void QORGameWon::LightStars() {
  // The expression reduces to the elapsed time less 5, truncated. At 7.5 s it is 2, so stars 1 and
  // 2 light when the grade allows; before 6 s it is 0 or less and none lights.
  const int32_t lit = std::min(static_cast<int32_t>((GetElapsed() - 1.0f) * 5.0f * 0.2f - 4.0f), grade_);
  for (int32_t i = 0; i < lit && i < kStarCount; ++i) {
    ui::UIWidget* star = stars_[i];
    // A star that is already visible is skipped, so its burst and sound happen once.
    if (!star || star->IsVisible()) continue;
    star->SetIsVisible(true);
    starParticles_->TriggerParticleSet(kStarBurst, star->GetPosition() + star->GetSize() * 0.5f);
    audio::GetAudio().PlaySound("scarab strike");
  }
}

// Each call moves the camera on by one step, the last target becoming the new start. Once the path
// is used up, the camera rests on its target and Start runs.
void QORGameWon::OnTimer() {
  int32_t x = 0, y = 0;
  if (cameraPath_->PopNextStep(x, y)) {
    cameraStart_ = cameraTarget_;
    cameraTarget_ = BoardPositionOf(x, y);
  } else {
    cameraStart_ = cameraTarget_;
    Start();
  }
}

void QORGameWon::DrawOverlay() {
  starParticles_->Draw(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(1.0f, 1.0f));
}

// Unlike the won screen, it gets its panel file at once and has no camera path or stars.
QORGameLost::QORGameLost(QORBoardView* board) : GameEnd(board, kPanelFile) { SetBeatPeriod(kBeatSeconds); }

void QORGameLost::Tick(float dt) {
  GameEnd::Tick(dt);
  music_.Tick();
}

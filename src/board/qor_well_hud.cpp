// The game board's HUD, help and tutorial: made by InitUI, ticked and drawn
// with the board, and deleted with it.
#include <algorithm>
#include <string>

#include "board/explorer/qor_explorer.h"
#include "board/game_variables.h"
#include "board/help/qor_area_hint_step.h"
#include "board/help/qor_block_hint_step.h"
#include "board/help/qor_game_help.h"
#include "board/help/qor_right_click_step.h"
#include "board/help/qor_screen_hint_step.h"
#include "board/help/qor_wait_step.h"
#include "board/hud/qor_well_ui.h"
#include "board/qor_well.h"
#include "core/log.h"
#include "well/help/hand_hold.h"
#include "well/help/hand_hold_step.h"

namespace {

// The blocks of the first level's tutorial: a row laid out to offer a swap.
struct Recolour {
  // The board cell of one tutorial block and the colour index the tutorial gives it.
  int32_t x, y, color;
};
// Three cells share one colour and the cell at x 31 gets another; the hint steps below point at
// cells 31 and 32 of this row and at its whole span from 29 to 32.
constexpr Recolour kFirstLevelRow[] = {{29, 31, 9}, {30, 31, 9}, {31, 31, 11}, {32, 31, 9}};
// The second level's tutorial points at this block.
constexpr int32_t kSecondLevelX = 23;
constexpr int32_t kSecondLevelY = 44;

}  // namespace

void QORWell::InitUI() {
  // Made again, the interface replaces the old one; a tutorial the scripts
  // built already stays.
  delete hud_;
  DeleteHelp();
  hud_ = new QORWellUI(this);
  hud_->Init();
  // DeleteHelp above has already freed the old help, so only the fresh one stays.
  help_ = new QORGameHelp();
  // A tutorial that already exists marks the new HUD as not done, just as UpdateTutorial does.
  if (handHold_) hud_->SetTutorialDone(false);
}

void QORWell::DeleteInterface() {
  // Unlike InitUI, this also frees the tutorial, so nothing of the interface survives.
  delete handHold_;
  handHold_ = nullptr;
  DeleteHelp();
  delete hud_;
  hud_ = nullptr;
}

void QORWell::AddScore(int32_t points) {
  // The score never drops below zero: a score of 5 given -8 points becomes 0, not -3.
  if (hud_) hud_->SetScore(std::max(0, hud_->GetScore() + points));
}

void QORWell::TickHud(float dt) {
  if (hud_) hud_->Tick(dt);
  if (help_) help_->Tick(dt);
}

// Returns whether the board may run this tick. With no tutorial that is true; otherwise the
// current step decides. Once no step is left, the HUD learns the tutorial is done, the hand-hold
// is freed, and the board runs again.
bool QORWell::TickTutorial(float dt) {
  if (!handHold_) return true;
  handHold_->Tick(dt);
  well::HandHoldStep* step = handHold_->GetCurrentStep();
  if (step) return step->LetsBoardRun();
  if (hud_) hud_->SetTutorialDone(true);
  delete handHold_;
  handHold_ = nullptr;
  return true;
}

void QORWell::DrawHud() {
  if (!hud_) return;
  hud_->Draw();
  hud_->SetGold(GetInt(game_var::kGold));
}

void QORWell::DeleteHelp() {
  delete help_;
  help_ = nullptr;
}

void QORWell::AwardDebugPower() {
  if (hud_ && explorer_) hud_->AwardPower(explorer_->GetBoardPosition(), 1, false);
}

void QORWell::UpdateTutorial() {
  // Only level indexes 0 and 1 get a tutorial, and only while hints are enabled; any earlier
  // tutorial is replaced.
  if (GetInt(game_var::kHintsEnabled) <= 0) return;
  const int32_t level = GetLevelIndex();
  if (level != 0 && level != 1) return;
  delete handHold_;
  auto* tutorial = new well::HandHold(this);
  handHold_ = tutorial;
  // Powers wait until the tutorial is over.
  if (hud_) hud_->SetTutorialDone(false);
  if (level == 0) {
    // A missing block is logged and skipped, so the rest of the row is still recoloured. Each
    // recoloured block is reinitialised.
    for (const Recolour& cell : kFirstLevelRow) {
      well::Block* block = GetBlock(cell.x, cell.y);
      if (!block) {
        LOG_LINE(MSG_WARNING, "The tutorial finds no block on " + std::to_string(cell.x) + ", " +
                                  std::to_string(cell.y) + " to colour");
        continue;
      }
      block->SetColor(cell.color);
      block->Init();
    }
    // Steps run in the order added. The blocks are looked up now, when the tutorial is built.
    tutorial->AddStep(new QORWaitStep(tutorial, 1.5f));
    tutorial->AddStep(new QORBlockHintStep(45, tutorial, this, GetBlock(31, 31)));
    tutorial->AddStep(new QORBlockHintStep(46, tutorial, this, GetBlock(32, 31)));
    tutorial->AddStep(new QORWaitStep(tutorial, 2.0f));
    tutorial->AddStep(new QORAreaHintStep(this, tutorial, 47, GetBlock(29, 31), GetBlock(32, 31)));
    return;
  }
  // This may be null if the cell is empty; it is passed to the steps as it is.
  well::Block* block = GetBlock(kSecondLevelX, kSecondLevelY);
  tutorial->AddStep(new QORWaitStep(tutorial, 1.5f));
  tutorial->AddStep(new QORRightClickStep(tutorial, this, block));
  tutorial->AddStep(new QORWaitStep(tutorial, 4.5f));
  tutorial->AddStep(new QORAreaHintStep(this, tutorial, 53, block));
  tutorial->AddStep(new QORWaitStep(tutorial, 1.5f));
  tutorial->AddStep(new QORScreenHintStep(50, tutorial, this));
  tutorial->AddStep(new QORWaitStep(tutorial, 1.0f));
  tutorial->AddStep(new QORScreenHintStep(51, tutorial, this));
}

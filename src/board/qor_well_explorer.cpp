// The game board's explorer and goal map: made with the board and at level
// start, ticked and drawn with it, and deleted with it.
#include "board/blocks/qor_fixed_blocks.h"
#include "board/explorer/qor_explorer.h"
#include "board/explorer/qor_goal_map.h"
#include "board/hud/qor_well_ui.h"
#include "board/qor_well.h"

void QORWell::CreateExplorer() {
  delete explorer_;
  explorer_ = new QORExplorer(this);
}

void QORWell::DeleteExplorerAndGoalMap() {
  delete goalMap_;
  goalMap_ = nullptr;
  delete explorer_;
  explorer_ = nullptr;
}

void QORWell::CreateGoalMap() {
  delete goalMap_;
  goalMap_ = new QORGoalMap(this);
  goalMap_->Init();
  goalMap_->SetOpen(true);
}

void QORWell::AwardTreasure(const math::Vec2& from, int32_t powerIndex) {
  if (!hud_) return;
  hud_->AddTreasureFound();
  hud_->AwardPower(from, powerIndex, true);
}

void QORWell::OpenExit() {
  if (GetBlockType(exit_) == QORBlock::kExit) static_cast<QORExitBlock*>(exit_)->Open();
}

void QORWell::RestExits() {
  std::vector<well::Block*> blocks;
  CollectAllBlocks(blocks);
  for (well::Block* block : blocks) {
    if (GetBlockType(block) == QORBlock::kExit) block->Init();
  }
}

void QORWell::OpenMilestone(well::Block* milestone) {
  if (GetBlockType(milestone) == QORBlock::kMilestone) static_cast<QORMilestoneBlock*>(milestone)->Open();
}

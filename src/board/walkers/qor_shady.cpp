/*
 * Moves the rival towards the cell just below the board's exit along a path filled once from that
 * goal in the constructor, and loses the game when it stands there. QORShadyPath tells the path
 * which tiles can be walked. Each Think builds the route from the current cell, takes its next
 * step, picks the walk image and strikes an explorer on the same cell. The pace is then reset from
 * how far the rival and the explorer are from the exit.
 */
#include "board/walkers/qor_shady.h"

#include <cstdlib>

#include "board/effects/qor_well_sfx.h"
#include "board/explorer/qor_explorer.h"
#include "board/qor_board_view.h"
#include "core/log.h"
#include "well/effects/part2d_sfx_set.h"

namespace {

// The first-time hint of his attack.
constexpr int32_t kAttackHint = 73;
constexpr float kBurnParticles = 100.0f;

// Manhattan distance: (1,2) to (4,0) is 3 + 2 = 5.
int32_t Distance(const well::Cell& a, const well::Cell& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

}  // namespace

QORShadyPath::QORShadyPath(QORBoardView* board) : well::WellPath(board), board_(board) {}

int32_t QORShadyPath::GetCellCost(int32_t x, int32_t y) {
  const QORTile* tile = board_->GetTile(x, y);
  // Off-board cells (null tile) and void tiles cost 0, and every other tile costs kWalkableCost.
  return tile && tile->type != kTileVoid ? kWalkableCost : 0;
}

QORShady::QORShady(QORBoardView* board) : QORWalker(board, nullptr), path_(std::make_unique<QORShadyPath>(board)) {
  path_->Create();
  well::Cell goal;
  if (GetExitGoal(goal)) {
    path_->FloodFill(goal.x, goal.y);
  } else {
    LOG_LINE(MSG_WARNING, "Unable to find the exit point!");
  }
  SetPace(kFirstStep);
  ShowImage("Shady_Idle");
}

QORShady::~QORShady() = default;

bool QORShady::GetExitGoal(well::Cell& goal) const {
  const well::Block* exit = board_ ? board_->GetExit() : nullptr;
  if (!exit) return false;
  goal = exit->GetCell();
  // Smaller y is up, so this is the cell one row below the exit block.
  ++goal.y;
  return true;
}

void QORShady::Tick(float dt) {
  QORWalker::Tick(dt);
  stunTimer_.Tick(dt);
}

void QORShady::Stun(float seconds) { stunTimer_ = CountdownTimer(seconds, seconds); }

void QORShady::Think() {
  well::Cell goal;
  const QORExplorer* explorer = board_->GetExplorer();
  if (!GetExitGoal(goal) || !explorer) return;
  Arrive();
  if (cell_ == goal) board_->LooseGame();
  path_->BuildPath(cell_.x, cell_.y, goal.x, goal.y);
  // With no step left on the path it stays on its cell.
  if (!path_->PopNextStep(target_.x, target_.y)) target_ = cell_;

  const char* direction = "left";
  // A step towards smaller x keeps the default image name.
  if (target_.x > cell_.x) direction = "Right";
  else if (target_.y < cell_.y) direction = "Up";
  else if (target_.y > cell_.y) direction = "Down";
  if (IsStunned()) {
    target_ = cell_;
    ShowImage("Shady_Idle");
  } else {
    ShowImage(std::string("Shady_Walk_") + direction);
  }
  if (explorer->GetCell() == cell_) TryAttack();

  const well::Cell exitCell = board_->GetExit()->GetCell();
  SetPace(PaceFor(Distance(cell_, exitCell), Distance(explorer->GetCell(), exitCell)));
}

float QORShady::PaceFor(int32_t shadyDistance, int32_t explorerDistance) {
  // When the explorer is on the exit cell, the rival steps once a second, its shortest pace.
  if (explorerDistance == 0) return 1.0f;
  const float ahead = static_cast<float>(shadyDistance) / static_cast<float>(explorerDistance) * 100.0f;
  // Example: the rival 3 cells from the exit and the explorer 6 gives 50, so 3.0 seconds a step.
  // The rival 1 cell away and the explorer 4 gives 25, so 4.0 seconds, the slowest.
  if (ahead < 50.0f) return 4.0f;
  if (ahead < 75.0f) return 3.0f;
  if (ahead < 125.0f) return 2.0f;
  return 1.0f;
}

bool QORShady::TryAttack() {
  const QORExplorer* explorer = board_->GetExplorer();
  if (!explorer || explorer->GetCell() != cell_) return false;
  // An attack puts back the board's cracked tiles. It then bursts the burn particles at the cell's
  // centre, shifted by the board's scroll, and shows the attack hint over the sprite's cell-sized
  // rectangle.
  board_->RestoreCrackedTiles();
  const math::Vec2 cell = GetCellSize();
  if (QORWellSFX* effects = board_->GetGameEffects()) {
    if (well::Part2DSFXSet* burn = effects->GetParticleSet(QORWellSFX::kBurn))
      burn->TriggerCount(kBurnParticles, GetScreenPosition() + cell * 0.5f + board_->GetScroll());
  }
  const math::Vec2 at = GetSpritePosition();
  board_->TriggerHint(kAttackHint, at, at + cell);
  return true;
}

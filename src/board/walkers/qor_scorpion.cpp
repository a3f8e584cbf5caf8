/*
 * A walker that wanders the board in straight runs of random length, hopping when it turns, and
 * stings an explorer beside it once attackClock_ reaches kFirstSting.
 */
#include "board/walkers/qor_scorpion.h"

#include <cmath>
#include <cstdlib>

#include "board/explorer/qor_explorer.h"
#include "board/qor_board_view.h"

namespace {

// The turning jump: its height, over the first half of the step.
constexpr float kJumpHeight = 0.026666667f;
// This is close to 2π, so over the first half of the step the sine rises to 1 at t = 0.25 and
// falls back to 0.
constexpr float kJumpFactor = 6.282f;

}  // namespace

QORScorpion::QORScorpion(QORBoardView* board, QORNest* nest) : QORWalker(board, nest) {
  SetPace(kPace);
  ShowImage("scorpion_walk_left");
}

void QORScorpion::Tick(float dt) {
  // attackClock_ is never reset: once it passes kFirstSting, every Think beside the explorer
  // stings.
  attackClock_ += dt;
  QORWalker::Tick(dt);
}

void QORScorpion::Think() {
  Arrive();
  stepTimer_.remaining = kPace;
  if (TryAttack()) return;
  --stepsLeft_;
  // When the run is spent or the next cell is barred, ChooseWalk sets only a new direction and run
  // length, with no target.
  if (stepsLeft_ >= 0 && CanEnter(cell_.x + dx_, cell_.y + dy_)) {
    target_ = well::Cell{cell_.x + dx_, cell_.y + dy_};
    turning_ = 0;
    ShowImage("scorpion_walk" + Suffix(dx_, dy_));
    return;
  }
  ChooseWalk();
}

void QORScorpion::ChooseWalk() {
  static const well::Cell kDirections[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  // A run lasts 2 to 5 steps; after 10 barred random tries the direction stays (0, 0).
  stepsLeft_ = std::rand() % 4 + 2;
  dx_ = dy_ = 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const well::Cell& d = kDirections[std::rand() % 4];
    if (CanEnter(cell_.x + d.x, cell_.y + d.y)) {
      dx_ = d.x;
      dy_ = d.y;
      break;
    }
  }
  turning_ = 1;
}

std::string QORScorpion::Suffix(int32_t dx, int32_t dy) {
  if (dy > 0) return "_down";
  if (dx < 0) return "_left";
  if (dx > 0) return "_right";
  return "_up";
}

bool QORScorpion::CanEnter(int32_t x, int32_t y) const {
  // Only token cells with usable floor qualify, not the explorer's cell or the one he is heading
  // to, and not a cell holding a walker.
  if (!HasToken(x, y)) return false;
  const QORTile* tile = TileAt(x, y);
  if (!tile || tile->type == kTileVoid || tile->type == kTileBare) return false;
  const QORExplorer* explorer = board_->GetExplorer();
  if (IsExplorerAt(x, y) || (explorer && explorer->GetTargetCell() == well::Cell{x, y})) return false;
  return board_->FindWalkerAt(x, y) == nullptr;
}

bool QORScorpion::TryAttack() {
  QORExplorer* explorer = board_->GetExplorer();
  if (attackClock_ < kFirstSting || !explorer) return false;
  const int32_t ex = explorer->GetCell().x, ey = explorer->GetCell().y;
  const char* image = nullptr;
  // Only orthogonal neighbours are stung.
  if (ey == cell_.y && ex == cell_.x - 1) image = "scorpion_attack_left";
  else if (ey == cell_.y && ex == cell_.x + 1) image = "scorpion_attack_right";
  else if (ex == cell_.x && ey == cell_.y - 1) image = "scorpion_attack_up";
  else if (ex == cell_.x && ey == cell_.y + 1) image = "scorpion_attack_down";
  if (!image) return false;
  ShowImage(image);
  explorer->KnockOut();
  PlaySet("scorpian_strike");
  return true;
}

math::Vec2 QORScorpion::GetDrawOffset() const {
  const float t = stepTimer_.GetProgress();
  // Only a turning step hops, and only in its first half.
  if (!turning_ || t >= 0.5f) return math::Vec2(0.0f, 0.0f);
  return math::Vec2(0.0f, -std::sin(t * kJumpFactor) * kJumpHeight);
}

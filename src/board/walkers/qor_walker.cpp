/*
 * Gives each walker its step loop, sprite and board queries. Tick runs the step timer and, each
 * time it expires, refills it and calls the subclass's Think, which may change the pace or the
 * target.
 */
#include "board/walkers/qor_walker.h"

#include "audio/audio.h"
#include "board/explorer/qor_explorer.h"
#include "board/qor_board_view.h"
#include "board/walkers/qor_nests.h"

namespace {

constexpr float kStepSeconds = 1.0f;

}  // namespace

QORWalker::QORWalker(QORBoardView* board, QORNest* nest)
    : QORStepper(board, kStepSeconds, well::Cell{}), nest_(nest) {}

QORWalker::~QORWalker() = default;

void QORWalker::Tick(float dt) {
  sprite_.Tick(dt);
  stepTimer_.Tick(dt);
  if (!stepTimer_.IsExpired()) return;
  // It is refilled before Think so that Think can set a different remaining time for the coming
  // step.
  stepTimer_.remaining = stepTimer_.period;
  const well::Cell reached = target_;
  Think();
  // Whatever Think did to the current cell, the walker ends on the cell just reached.
  cell_ = reached;
}

void QORWalker::Draw() {
  sprite_.SetRect(GetDrawOffset() + GetSpritePosition(), sprite_.size, 0.0f, 0, GetColour());
  sprite_.Render();
}

void QORWalker::OnRemoved() {
  if (nest_) nest_->ForgetWalker(this);
  // It is cleared so that a second call tells no nest anything.
  nest_ = nullptr;
}

math::Vec2 QORWalker::GetSpritePosition() const {
  const math::Vec2 cell = GetCellSize();
  return GetScreenPosition() +
         math::Vec2((cell.x - sprite_.size.x) * 0.5f, cell.y - sprite_.size.y);
}

void QORWalker::ShowImage(const std::string& name) {
  if (sprite_.HasImage() && sprite_.GetName() == name) return;
  sprite_.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

uint32_t QORWalker::ColourAt(float alpha) {
  // Only the low byte of alpha times 255 is kept. Alpha 0.5 gives 127, so 0x7FFFFFFF.
  const auto byte = static_cast<uint32_t>(static_cast<int32_t>(alpha * 255.0f)) & 0xFFu;
  return byte << 24 | 0x00FFFFFFu;
}

QORTile* QORWalker::TileAt(int32_t x, int32_t y) const { return board_ ? board_->GetTile(x, y) : nullptr; }

bool QORWalker::HasToken(int32_t x, int32_t y) const {
  well::Block* block = board_ ? board_->GetBlock(x, y) : nullptr;
  return block && board_->GetBlockType(block) == 0;
}

bool QORWalker::IsExplorerAt(int32_t x, int32_t y) const {
  const QORExplorer* explorer = board_ ? board_->GetExplorer() : nullptr;
  return explorer && explorer->GetCell() == well::Cell{x, y};
}

math::Vec2 QORWalker::GetCellSize() const { return board_ ? board_->CellsToSize(1, 1) : math::Vec2(0.0f, 0.0f); }

void QORWalker::PlaySet(const char* name) { audio::GetAudio().PlaySound(name); }

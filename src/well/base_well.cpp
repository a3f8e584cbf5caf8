/*
 * Runs the board base's frame loop, maps cells to screen points and back, places blocks on a timer
 * and keeps the decoration list. Each Tick clears the moving flag and ticks the blocks. When the
 * step timer expires, Tick runs Step, which does gravity, places queued blocks whose due time has
 * passed and removes dead blocks, between OnBeforeChange and OnBoardChanged. PlaceBlock either
 * puts a block down at once or queues it and raises the moving flag; a frame in which that flag
 * falls ends with OnSettled. Block storage and lookup come from derived boards through the pure
 * virtual hooks.
 */
#include "well/base_well.h"

#include <algorithm>

#include "core/frame_timer.h"
#include "well/decoration.h"
#include "well/effects/well_sfx.h"
#include "well/game_end.h"

namespace well {

BaseWell::BaseWell(void* owner) : owner_(owner) {}

BaseWell::~BaseWell() {
  restoreRecords_.clear();
  delete effects_;
  delete gameEnd_;
  ClearDecorations();
}

Block* BaseWell::GetBlockAtPoint(const math::Vec2& point) {
  // A point off the grid gives a negative or past-the-edge cell, or -1 from CellsIn; what GetBlock
  // answers for such a cell is up to the derived board.
  const Cell cell = ScreenToCell(point);
  return GetBlock(cell.x, cell.y);
}

void BaseWell::Draw() {
  if (gameEnd_) gameEnd_->Draw();
}

void BaseWell::Tick(float dt) {
  // Read before the reset so that OnSettled fires only on a frame where the flag was up and
  // neither TickBlocks nor Step raised it again.
  const bool wasMoving = moving_ != 0;
  moving_ = 0;
  TickBlocks(dt);
  elapsed_ += dt;
  // At most one step a frame: the overshoot of a long frame is dropped.
  stepTimer_.Tick(dt);
  if (stepTimer_.IsExpired()) {
    stepTimer_.remaining = stepTimer_.period;
    Step();
  }
  // Checked after Step, so a placement or gravity pass that raised the flag during this frame
  // holds off OnSettled.
  if (wasMoving && !moving_) OnSettled();
  if (gameEnd_) gameEnd_->Tick(dt);
  if (effects_) effects_->Tick(dt);
}

// The base board makes no blocks; derived boards that spawn override this.
Block* BaseWell::SpawnRandomBlock(int32_t, int32_t, float) { return nullptr; }

void BaseWell::SaveExtra(WriteLua&) {}

void BaseWell::AfterLoad(LuaPlus::LuaState*) {}

void BaseWell::BeforeSave(WriteLua&) {}

bool BaseWell::BeforeLoad(LuaPlus::LuaState*) { return true; }

// By default a moved block counts as a change of the whole board.
void BaseWell::OnBlockMoved(Block*, int32_t, int32_t, int32_t, int32_t) { OnBoardChanged(); }

// A board with no end screen never reports its end as finished.
bool BaseWell::IsGameEndFinished() { return gameEnd_ && gameEnd_->IsStarted() && !gameEnd_->HasSteps(); }

void BaseWell::AddScore(int32_t) {}

void BaseWell::AddDecoration(const std::string& imageName, int32_t x, int32_t y, int32_t, int32_t,
                             const math::Vec2& offset, int32_t layer, int32_t rotation) {
  Decoration* decoration = new Decoration(this);
  decoration->SetImage(imageName);
  decoration->SetCell(x, y, offset);
  decoration->SetLayer(std::max(layer, 0));
  decoration->SetRotation(rotation);
  InsertDecoration(decoration);
}

// Stores the geometry only; it neither clears nor allocates any cells, which is left to derived
// boards.
void BaseWell::Create(uint32_t width, uint32_t height, const math::Vec2& origin, const math::Vec2& viewSize,
                      const math::Vec2& cellSize) {
  width_ = width;
  height_ = height;
  origin_ = origin;
  viewSize_ = viewSize;
  cellSize_ = cellSize;
}

// Gravity runs before the due placements, so a block placed in this step is not pulled down until
// the next one. Dead blocks are removed last, after both.
void BaseWell::Step() {
  OnBeforeChange();
  if (gravity_) GravityPass();
  PlaceDueBlocks();
  RemoveDeadBlocks();
  OnBoardChanged();
}

void BaseWell::PlaceDueBlocks() {
  if (queue_.empty()) return;
  // The sort is stable and descending, so among equal due times the one queued last sits nearest
  // the back and is placed first. For example, A due 1.0, B due 2.0 and C due 1.0 sort to B, A, C;
  // at time 1.5, C is placed, then A, and B stays.
  if (queueUnsorted_) {
    // Latest first: due entries come off the end.
    std::stable_sort(queue_.begin(), queue_.end(),
                     [](const PlacementEntry& a, const PlacementEntry& b) { return a.dueTime > b.dueTime; });
    queueUnsorted_ = 0;
  }
  const float now = GetFrameTimer().GetTotalTime();
  // The test is strict: an entry due exactly at the current time waits for a later step. Times
  // come from the frame clock, not from the board's elapsed_.
  while (!queue_.empty() && queue_.back().dueTime < now) {
    const PlacementEntry entry = queue_.back();
    // Each placement gets its own change bracket, so hooks see one block land at a time.
    OnBeforeChange();
    queue_.pop_back();
    PutBlock(entry.block, entry.x, entry.y);
    OnBoardChanged();
  }
}

math::Vec2 BaseWell::CellToScreen(int32_t x, int32_t y) const {
  // For example, a cell size of 0.02, an origin of (0.1, 0.1) and no scroll put cell (3, 2) at
  // (0.16, 0.14).
  return {static_cast<float>(x) * cellSize_.x - scroll_.x + origin_.x,
          static_cast<float>(y) * cellSize_.y - scroll_.y + origin_.y};
}

math::Vec2 BaseWell::CellsToSize(int32_t width, int32_t height) const {
  return {static_cast<float>(width) * cellSize_.x, static_cast<float>(height) * cellSize_.y};
}

namespace {

// Truncated toward zero; a quotient that is no int (a zero cell size, a
// point far off) reads as -1, off every board.
int32_t CellsIn(float length, float cell) {
  const float cells = length / cell;
  // A NaN fails both comparisons and so also gives -1.
  if (!(cells > -2147483648.0f && cells < 2147483647.0f)) return -1;
  return static_cast<int32_t>(cells);
}

}  // namespace

Cell BaseWell::ScreenToCell(const math::Vec2& point) const {
  // This is the inverse of CellToScreen. With the numbers given there, the point (0.165, 0.14)
  // becomes board (0.065, 0.04), which is cell (3, 2).
  const math::Vec2 board = point - origin_ + scroll_;
  return {CellsIn(board.x, cellSize_.x), CellsIn(board.y, cellSize_.y)};
}

Cell BaseWell::SizeToCells(const math::Vec2& size) const {
  // Unlike ScreenToCell, this uses no origin or scroll, because a size has no position.
  return {CellsIn(size.x, cellSize_.x), CellsIn(size.y, cellSize_.y)};
}

int32_t BaseWell::GetBlockIndex(const Block* block) const {
  // A null block and a block on cell (0, 0) both give 0. A block never placed has cell (-1, -1),
  // which gives -1 - width, for example -11 on a board 10 wide.
  if (!block) return 0;
  const Cell cell = block->GetOccupiedCell();
  return GetCellIndex(cell.x, cell.y);
}

bool BaseWell::IsAreaFree(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  // Widened so that a huge rectangle cannot wrap around to look inside.
  if (uint64_t{x} + width > width_ || uint64_t{y} + height > height_) return false;
  // After the bound check, x + width is at most width_, so the loop bounds cannot wrap. A zero
  // width or height checks no cell and answers true.
  for (uint32_t column = x; column < x + width; ++column) {
    for (uint32_t row = y; row < y + height; ++row) {
      if (GetBlock(static_cast<int32_t>(column), static_cast<int32_t>(row))) return false;
    }
  }
  return true;
}

void BaseWell::CollectBlocks(int32_t x0, int32_t y0, int32_t x1, int32_t y1, std::vector<Block*>& list) {
  OnBeforeChange();
  // The counters are 64-bit so that a bound of INT32_MAX still ends the loop instead of
  // overflowing.
  for (int64_t x = x0; x <= x1; ++x) {
    for (int64_t y = y0; y <= y1; ++y) {
      Block* block = GetBlock(static_cast<int32_t>(x), static_cast<int32_t>(y));
      if (!block) continue;
      // A block reported on several cells is taken at its own.
      const Cell own = block->GetOccupiedCell();
      // A block is taken where its own cell matches the walked cell on an axis. On an axis where
      // its own cell lies before the rectangle's start, any walked cell counts.
      if ((own.x == x || own.x < x0) && (own.y == y || own.y < y0)) list.push_back(block);
    }
  }
}

void BaseWell::CollectAllBlocks(std::vector<Block*>& list) {
  CollectBlocks(0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_), list);
}

Block* BaseWell::PlaceBlock(Block* block, int32_t x, int32_t y, float delay) {
  // An immediate placement does not raise the moving flag; only a queued one does.
  if (delay <= 0.0f) {
    PutBlock(block, x, y);
    return block;
  }
  queue_.push_back({block, GetFrameTimer().GetTotalTime() + delay, x, y});
  // This marks the queue for a fresh sort in the next PlaceDueBlocks, because the new entry was
  // appended out of order.
  queueUnsorted_ = 1;
  moving_ = 1;
  return block;
}

void BaseWell::SetEffects(WellSFX* effects) {
  // Without this guard, setting the current owner again would delete it and keep a dangling
  // pointer.
  if (effects == effects_) return;
  delete effects_;
  effects_ = effects;
}

void BaseWell::SetGameEnd(GameEnd* gameEnd) {
  if (gameEnd == gameEnd_) return;
  delete gameEnd_;
  gameEnd_ = gameEnd;
}

void BaseWell::DrawDecorations(bool clipX, bool clipY, bool back) {
  const math::Vec2 viewEnd = origin_ + viewSize_;
  const math::Vec2 clipMin{0.0f, 0.0f};
  // An axis that is not clipped gets a fixed upper bound of 1.0, and the lower bound is always (0,
  // 0).
  const math::Vec2 clipMax{clipX ? viewEnd.x : 1.0f, clipY ? viewEnd.y : 1.0f};
  for (Decoration* decoration : decorations_) {
    // In the back pass only layers below kFrontLayer are drawn; in the front pass only the rest.
    // Within a pass the list order holds, highest layer first.
    if ((decoration->GetLayer() < Decoration::kFrontLayer) != back) continue;
    if (clipX || clipY)
      decoration->DrawClipped(clipMin, clipMax);
    else
      decoration->Draw();
  }
}

void BaseWell::InsertDecoration(Decoration* decoration) {
  // After every decoration of its layer or above: a file saved in list order
  // appends each at the end.
  const auto place = std::upper_bound(
      decorations_.begin(), decorations_.end(), decoration,
      [](const Decoration* added, const Decoration* listed) { return added->GetLayer() > listed->GetLayer(); });
  decorations_.insert(place, decoration);
}

Decoration* BaseWell::TakeDecorationAt(const math::Vec2& point) {
  // The search runs from the end, so among overlapping decorations the lowest layer wins, and
  // among equal layers the latest added.
  for (auto it = decorations_.rbegin(); it != decorations_.rend(); ++it) {
    if (!(*it)->HitTest(point)) continue;
    Decoration* found = *it;
    // std::next(it).base() is the forward iterator to the same element. The decoration leaves the
    // list and its ownership passes to the caller.
    decorations_.erase(std::next(it).base());
    return found;
  }
  return nullptr;
}

bool BaseWell::DeleteDecoration(const math::Vec2& point) {
  Decoration* found = TakeDecorationAt(point);
  // Deleting a null pointer does nothing, so a miss needs no separate branch.
  delete found;
  return found != nullptr;
}

void BaseWell::ClearDecorations() {
  for (Decoration* decoration : decorations_) delete decoration;
  decorations_.clear();
}

}  // namespace well

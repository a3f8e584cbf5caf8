/*
 * Keeps a scrolling board's blocks in a flat grid of owning pointers, one entry per cell, with
 * each block stored only at its own top-left cell. Placing, moving, swapping and death update that
 * grid and record the cells above any emptied cells in fallCells_, which GravityPass tests on its
 * next run. Blocks to tick sit in awake_. A block that can rest joins restClocks_ and leaves
 * awake_ until WakeBlock brings it back. Blocks off the grid go to graveyard_ through Bury, and
 * the destructor frees grid, graveyard and queue together.
 */
#include "well/game_scroll_well.h"

#include <algorithm>
#include <functional>

#include "core/log.h"
#include "core/warning_budget.h"
#include "well/effects/well_sfx.h"

namespace well {

namespace {

// Sorts the list and drops null and repeats: a block may be listed more than
// once (put in twice, queued after it was placed) and is deleted once. One
// list, where a set would make a node per block of the board.
void KeepDistinct(std::vector<Block*>& blocks) {
  // Sorting brings equal pointers next to each other for unique. After that at most one null is
  // left, and it sorts to the front.
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  if (!blocks.empty() && !blocks.front()) blocks.erase(blocks.begin());
}

}  // namespace

GameScrollWell::GameScrollWell(void* owner) : BaseWell(owner) {}

GameScrollWell::~GameScrollWell() {
  // A block can be in the grid, the graveyard and the queue at once, so all three are merged and
  // deduplicated before the single delete.
  std::vector<Block*> owned(grid_.begin(), grid_.end());
  owned.insert(owned.end(), graveyard_.begin(), graveyard_.end());
  for (const PlacementEntry& entry : queue_) owned.push_back(entry.block);
  KeepDistinct(owned);
  for (Block* block : owned) delete block;
  grid_.clear();
  graveyard_.clear();
  queue_.clear();
}

bool GameScrollWell::ClearWell() {
  DeleteGridBlocks();
  ClearDecorations();
  return true;
}

void GameScrollWell::DeleteGridBlocks() {
  // The grid is cleared before any delete. The copy is deduplicated so each block is freed once.
  std::vector<Block*> doomed(grid_.begin(), grid_.end());
  std::fill(grid_.begin(), grid_.end(), nullptr);
  KeepDistinct(doomed);
  if (doomed.empty()) return;
  // Nothing may keep a pointer to a deleted block.
  auto gone = [&doomed](Block* block) { return std::binary_search(doomed.begin(), doomed.end(), block); };
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&gone](const PlacementEntry& e) { return gone(e.block); }),
               queue_.end());
  graveyard_.erase(std::remove_if(graveyard_.begin(), graveyard_.end(), gone), graveyard_.end());
  awake_.erase(std::remove_if(awake_.begin(), awake_.end(), gone), awake_.end());
  // The recorded fall cells point at cells that are now empty, so they are dropped.
  fallCells_.clear();
  for (Block* block : doomed) {
    // A resting block still belongs to a rest clock and must leave it before it is freed.
    if (RestClock* clock = block->GetRestClock()) restClocks_.Leave(clock);
    delete block;
  }
}

void GameScrollWell::CollectBlocksOfColor(int32_t color, std::vector<Block*>& list) {
  for (Block* block : grid_) {
    if (block && block->GetColor() == color) list.push_back(block);
  }
}

Block* GameScrollWell::GetBlockByIndex(uint32_t index) { return index < grid_.size() ? grid_[index] : nullptr; }

Block* GameScrollWell::GetBlock(int32_t x, int32_t y) {
  // The grid is empty until Create runs, so the range test alone would not stop an out-of-range
  // index.
  if (!IsInside(x, y) || grid_.empty()) return nullptr;
  return grid_[static_cast<size_t>(GetCellIndex(x, y))];
}

bool GameScrollWell::CanStore(const Block* block, int32_t x, int32_t y, const char* what) const {
  const char* fault = nullptr;
  // A cell that already holds this same block passes the test, so storing a block again at its own
  // cell is allowed.
  if (!IsInside(x, y) || grid_.empty())
    fault = " lies off the board";
  else if (Block* there = grid_[static_cast<size_t>(GetCellIndex(x, y))]; there && there != block)
    fault = " is taken";
  if (!fault) return true;
  LOG_BOUNDED(MSG_WARNING, "blocks taken off the board",
              std::string(what) + ": cell (" + std::to_string(x) + ", " + std::to_string(y) + ")" + fault +
                  "; the block is taken off the board");
  return false;
}

void GameScrollWell::PutBlock(Block* block, int32_t x, int32_t y) {
  if (!block) return;
  // OnBeforeChange is called before anything changes, even when the block is then refused.
  OnBeforeChange();
  if (!CanStore(block, x, y, "Unable to put a block on the well")) {
    // Off the grid for good, wherever it stood before.
    const Cell old = block->GetOccupiedCell();
    // The block is cleared from its old cell only if that cell still holds it. NoteVacated then
    // lets the blocks above fall into the gap.
    if (GetBlock(old.x, old.y) == block) {
      grid_[static_cast<size_t>(GetCellIndex(old.x, old.y))] = nullptr;
      NoteVacated(block, old);
    }
    Bury(block);
    return;
  }
  block->SetCell(x, y);
  grid_[static_cast<size_t>(GetCellIndex(x, y))] = block;
  // widest_ and tallest_ only grow. NoteVacated uses them as bounds on how far a block above can
  // reach over an emptied cell.
  widest_ = std::max(widest_, block->GetWidth());
  tallest_ = std::max(tallest_, block->GetHeight());
  awake_.push_back(block);
  NoteFallCell(x, y);
  block->OnPlaced();
}

Block* GameScrollWell::CreateBlock(const std::string&, const std::string&, int32_t, int32_t, int32_t, int32_t) {
  // This class makes no blocks, so TriggerRestore places nothing unless a derived board answers
  // here.
  return nullptr;
}

void GameScrollWell::Draw() {
  DrawBackDecorations();
  if (effects_) effects_->PreDraw();
  DrawBlocksBatched();
}

void GameScrollWell::Tick(float dt) {
  // Unlike RemoveDeadBlocks, this path calls neither OnDestroyed nor OnBoardChanged.
  BaseWell::Tick(dt);
  // Blocks that died since the step leave the grid with no hook called.
  std::vector<Block*> dead;
  TakeDeadBlocks(dead);
  for (Block* block : dead) Bury(block);
}

bool GameScrollWell::IsOnGrid(const Block* block) const {
  const Cell cell = block->GetOccupiedCell();
  return IsInside(cell.x, cell.y) && !grid_.empty() && grid_[static_cast<size_t>(GetCellIndex(cell.x, cell.y))] == block;
}

void GameScrollWell::CollectAwake(std::vector<IndexedBlock>& list) const {
  list.clear();
  list.reserve(awake_.size());
  for (Block* block : awake_) {
    // Resting blocks and blocks no longer at their own cell are skipped. Sorting by index and
    // deduplicating turns two entries for the same block into one.
    if (!block->GetRestClock() && IsOnGrid(block)) list.emplace_back(GetBlockIndex(block), block);
  }
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

// A resting block never dies unwoken: the awake ones are all there is to look at.
void GameScrollWell::TakeDeadBlocks(std::vector<Block*>& dead) {
  std::vector<IndexedBlock> awake;
  CollectAwake(awake);
  for (const IndexedBlock& entry : awake) {
    if (!entry.second->IsDead()) continue;
    // The grid entry is cleared before NoteVacated so the block cannot be found there again.
    grid_[static_cast<size_t>(entry.first)] = nullptr;
    NoteVacated(entry.second, entry.second->GetOccupiedCell());
    dead.push_back(entry.second);
  }
}

void GameScrollWell::NoteFallCell(int32_t x, int32_t y) {
  if (IsInside(x, y)) fallCells_.push_back(GetCellIndex(x, y));
}

void GameScrollWell::NoteVacated(const Block* block, const Cell& cell) {
  // Any block whose bottom row lies just above the emptied cells.
  for (int32_t x = cell.x - widest_ + 1; x < cell.x + block->GetWidth(); ++x) {
    for (int32_t rise = 1; rise <= tallest_; ++rise) NoteFallCell(x, cell.y - rise);
  }
}

bool GameScrollWell::IsOverHole(Block* block) {
  const Cell cell = block->GetOccupiedCell();
  // The block's own cell is its top-left corner, so the row beneath it is cell.y + height. A block
  // on the bottom row is never over a hole, because that row is off the board.
  const int32_t below = cell.y + block->GetHeight();
  for (int32_t x = cell.x; x < cell.x + block->GetWidth(); ++x) {
    if (IsInside(x, below) && !GetBlock(x, below)) return true;
  }
  return false;
}

void GameScrollWell::WakeBlock(Block* block) {
  RestClock* clock = block->GetRestClock();
  if (!clock) return;
  block->SetRestClock(nullptr);
  restClocks_.Leave(clock);
  const int32_t index = GetBlockIndex(block);
  // A tick is running and has not yet reached this block's index. The block then goes into the
  // min-heap wokenInTick_, and TickBlocks ticks it later in this same pass. Its sprite clock takes
  // the clock's before value, because it will still be ticked.
  if (tickCursor_ >= 0 && index > tickCursor_ && IsOnGrid(block)) {
    block->GetSprite().clock = clock->before;
    wokenInTick_.emplace_back(index, block);
    std::push_heap(wokenInTick_.begin(), wokenInTick_.end(), std::greater<IndexedBlock>());
    return;
  }
  // Otherwise the block is added to awake_, which TickBlocks has already cleared for this pass, so
  // it is ticked on the next pass.
  block->GetSprite().clock = clock->now;
  awake_.push_back(block);
}

void GameScrollWell::OnBlockMoved(Block* block, int32_t oldX, int32_t oldY, int32_t newX, int32_t newY) {
  if (!IsInside(oldX, oldY) || grid_.empty()) return;
  Block*& old = grid_[static_cast<size_t>(GetCellIndex(oldX, oldY))];
  // If the old cell does not hold this block, the grid is left alone. SwapBlocks relies on this
  // while both entries are cleared.
  if (old != block) return;
  old = nullptr;
  NoteVacated(block, {oldX, oldY});
  if (!CanStore(block, newX, newY, "Unable to move a block on the well")) {
    Bury(block);
    return;
  }
  grid_[static_cast<size_t>(GetCellIndex(newX, newY))] = block;
  NoteFallCell(newX, newY);
}

void GameScrollWell::Create(uint32_t width, uint32_t height, const math::Vec2& origin, const math::Vec2& viewSize,
                            const math::Vec2& cellSize) {
  BaseWell::Create(width, height, origin, viewSize, cellSize);
  // The size is multiplied as size_t. As uint32_t, 70000 x 70000 would overflow.
  grid_.assign(static_cast<size_t>(width) * height, nullptr);
  fallCells_.clear();
}

void GameScrollWell::RemoveDeadBlocks() {
  std::vector<Block*> dead;
  TakeDeadBlocks(dead);
  for (Block* block : dead) {
    // Only a block in the destroyed state gets OnDestroyed. Every dead block triggers one
    // OnBoardChanged.
    if (block->GetState() == kStateDestroyed) block->OnDestroyed();
    OnBoardChanged();
    Bury(block);
  }
}

void GameScrollWell::TickBlocks(float dt) {
  // The rest clocks tick first, so a block woken during this pass reads their before value.
  restClocks_.Tick(dt);
  // A block that arrives moves its grid entry, maybe further on in the
  // grid: ticking a list made first ticks each block once.
  CollectAwake(ticking_);
  awake_.clear();
  wokenInTick_.clear();
  const auto later = std::greater<IndexedBlock>();
  for (size_t next = 0;;) {
    Block* block = nullptr;
    // This merges the sorted list with the heap of woken blocks, so blocks are ticked in rising
    // index order. tickCursor_ records the index being ticked, which WakeBlock checks.
    if (!wokenInTick_.empty() && (next == ticking_.size() || wokenInTick_.front() < ticking_[next])) {
      std::pop_heap(wokenInTick_.begin(), wokenInTick_.end(), later);
      tickCursor_ = wokenInTick_.back().first;
      block = wokenInTick_.back().second;
      wokenInTick_.pop_back();
    } else if (next < ticking_.size()) {
      tickCursor_ = ticking_[next].first;
      block = ticking_[next++].second;
    } else {
      break;
    }
    if (block->Tick(dt)) SetMoving();
    // Every ticked block is added to awake_ again, and RestOrKeepAwake then takes out the ones
    // that may rest.
    awake_.push_back(block);
  }
  // A value of -1 marks that no tick is running, so WakeBlock goes back to adding to awake_.
  tickCursor_ = -1;
  ticking_.clear();
  RestOrKeepAwake();
}

void GameScrollWell::RestOrKeepAwake() {
  auto rests = [this](Block* block) {
    if (block->GetRestClock()) return true;  // listed twice
    if (!IsOnGrid(block)) return true;       // placed again, it is listed again
    if (!block->CanRest()) return false;
    const ui::UISprite& sprite = static_cast<const Block*>(block)->GetSprite();
    // Joining the rest clock removes the block from awake_. Its sprite entry and clock are handed
    // over, and WakeBlock gives them back later.
    block->SetRestClock(restClocks_.Join(sprite.GetEntry(), sprite.clock));
    return true;
  };
  awake_.erase(std::remove_if(awake_.begin(), awake_.end(), rests), awake_.end());
}

void GameScrollWell::GravityPass() {
  if (!gravity_) return;
  std::sort(fallCells_.begin(), fallCells_.end());
  fallCells_.erase(std::unique(fallCells_.begin(), fallCells_.end()), fallCells_.end());
  // FallTest may move blocks, and OnBlockMoved then adds to fallCells_. The swap leaves a fresh
  // list for the next pass, so the list being walked is never changed during the loop.
  falling_.swap(fallCells_);
  fallCells_.clear();
  for (int32_t index : falling_) {
    Block* block = grid_[static_cast<size_t>(index)];
    if (!block) continue;
    block->FallTest();
    // What holds a block over a hole may let go later: it is tested again.
    if (!block->IsSliding() && IsOverHole(block)) fallCells_.push_back(index);
  }
  falling_.clear();
}

template <typename Test>
void GameScrollWell::AddCellToBatch(int32_t x, int32_t y, const math::Vec2& clipMin, const math::Vec2& clipMax,
                                    Test test) {
  // The grid entry, not a derived board's GetBlock, which may answer a large
  // block on every cell it covers: each block is added once, at its own cell.
  Block* block = GameScrollWell::GetBlock(x, y);
  if (block && block->HasImage() && test(*block))
    block->AddToBatchClipped(blockBatch_, overlayBatch_, clipMin, clipMax);
}

void GameScrollWell::DrawBlocksBatched() {
  if (grid_.empty()) return;
  // The range adds one extra column and row, so a cell that is only partly scrolled into view is
  // still drawn.
  const CellRange range = GetVisibleRange();
  const math::Vec2 clipMin = origin_;
  const math::Vec2 clipMax = origin_ + viewSize_;
  // Whatever an earlier frame left unflushed is dropped.
  blockBatch_.Clear();
  overlayBatch_.Clear();
  auto any = [](const Block&) { return true; };
  auto tall = [](const Block& block) { return block.GetHeight() > 1; };
  for (int32_t x = range.x0; x < range.x1; ++x) {
    for (int32_t y = range.y0; y < range.y1; ++y) AddCellToBatch(x, y, clipMin, clipMax, any);
  }
  // Larger blocks whose own cell lies just above or left of the window
  // reach into it.
  if (range.y0 > 0) {
    // The row-above loop starts one column left of the window, so it also picks up a tall block at
    // the corner cell.
    for (int32_t x = std::max(range.x0 - 1, 0); x < range.x1; ++x)
      AddCellToBatch(x, range.y0 - 1, clipMin, clipMax, tall);
  }
  if (range.x0 > 0) {
    // The corner block, when tall, came with the row above.
    auto wideNotAdded = [&range, &tall](const Block& block) {
      const bool cameWithRowAbove = range.y0 > 0 && block.GetOccupiedCell().y == range.y0 - 1 && tall(block);
      return block.GetWidth() > 1 && !cameWithRowAbove;
    };
    // This column starts at the row above the window, so the corner cell is tried again here for
    // wide blocks.
    for (int32_t y = std::max(range.y0 - 1, 0); y < range.y1; ++y)
      AddCellToBatch(range.x0 - 1, y, clipMin, clipMax, wideNotAdded);
  }
  blockBatch_.Flush(true);
  overlayBatch_.Flush(true);
  DrawDecorations(true, true, false);
  BaseWell::Draw();
}

void GameScrollWell::DrawBackDecorations() { DrawDecorations(true, true, true); }

void GameScrollWell::RecordLayout() {
  restoreRecords_.clear();
  for (Block* block : grid_) {
    if (!block) continue;
    const Cell cell = block->GetCell();
    // The colour is passed back to CreateBlock as its name. Indexes 24 and 27 both come back as
    // "none".
    restoreRecords_.push_back(
        {cell.x, cell.y, block->GetWidth(), block->GetHeight(), block->GetTypeName(), block->GetColor()});
  }
}

void GameScrollWell::TriggerRestore() {
  // The old blocks are freed first, so the recorded cells are free when each new block is placed.
  DeleteGridBlocks();
  for (const RestoreRecord& record : restoreRecords_) {
    Block* block = CreateBlock(record.typeName, ColorToName(record.color), record.x, record.y, record.width,
                               record.height);
    if (block) PlaceBlock(block, record.x, record.y, 0.0f);
  }
}

void GameScrollWell::SwapBlocks(Block* a, Block* b) {
  if (!a || !b || a == b) return;
  const Cell cellA = a->GetOccupiedCell();
  const Cell cellB = b->GetOccupiedCell();
  // Each block must be at its own cell in the grid. A buried block or a stale pointer is refused
  // here.
  if (GetBlock(cellA.x, cellA.y) != a || GetBlock(cellB.x, cellB.y) != b) {
    LOG_LINE(MSG_WARNING, "Unable to swap blocks that are not on the well");
    return;
  }
  const size_t indexA = static_cast<size_t>(GetBlockIndex(a));
  const size_t indexB = static_cast<size_t>(GetBlockIndex(b));
  grid_[indexA] = nullptr;
  grid_[indexB] = nullptr;
  // Both entries are clear while the blocks move, so the board stores nothing.
  a->SetCell(cellB.x, cellB.y);
  b->SetCell(cellA.x, cellA.y);
  grid_[indexA] = b;
  grid_[indexB] = a;
  NoteFallCell(cellA.x, cellA.y);
  NoteFallCell(cellB.x, cellB.y);
  // OnArrived runs only after both grid entries are final.
  a->OnArrived();
  b->OnArrived();
}

CellRange GameScrollWell::GetVisibleRange() const {
  CellRange range;
  range.x0 = std::max(0, static_cast<int32_t>(scroll_.x / cellSize_.x));
  range.y0 = std::max(0, static_cast<int32_t>(scroll_.y / cellSize_.y));
  // The sum is done as int64_t so a large viewColumns_ cannot overflow. For example, scroll.x 50
  // with cells 32 wide gives x0 = 1, and 10 columns give x1 = 12, capped at width_.
  range.x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{range.x0} + viewColumns_ + 1, width_));
  range.y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{range.y0} + viewRows_ + 1, height_));
  return range;
}

void GameScrollWell::SetScroll(const math::Vec2& scroll) {
  // A board smaller than the view gets a maximum of 0. For example, 20 cells of 32 make 640, and a
  // view of 480 gives maxX 160.
  const float maxX = std::max(0.0f, static_cast<float>(width_) * cellSize_.x - viewSize_.x);
  const float maxY = std::max(0.0f, static_cast<float>(height_) * cellSize_.y - viewSize_.y);
  SetScrollVector({std::clamp(scroll.x, 0.0f, maxX), std::clamp(scroll.y, 0.0f, maxY)});
}

void GameScrollWell::SetViewCells(uint32_t columns, uint32_t rows) {
  // These values only take effect at the next GetVisibleRange call.
  viewColumns_ = columns;
  viewRows_ = rows;
}

}  // namespace well

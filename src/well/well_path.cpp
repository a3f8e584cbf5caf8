#include "well/well_path.h"

#include <algorithm>
#include <deque>

#include "well/base_well.h"

namespace well {

namespace {

// The direction table; ties in the search go to the later entry.
constexpr int32_t kStepX[4] = {1, 0, -1, 0};
constexpr int32_t kStepY[4] = {0, 1, 0, -1};

}  // namespace

WellPath::WellPath(BaseWell* board) : board_(board) {}

WellPath::~WellPath() = default;

void WellPath::Create() {
  width_ = static_cast<int32_t>(board_->GetWidth());
  height_ = static_cast<int32_t>(board_->GetHeight());
  cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), PathCell());
  ++revision_;
  ResetCosts();
}

void WellPath::ResetCosts() {
  bool changed = false;
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int32_t index = static_cast<int32_t>(i);
    const int32_t cost = GetCellCost(index % width_, index / width_);
    changed = changed || cost != cells_[i].cost;
    cells_[i].cost = cost;
    cells_[i].bestDepth = kUnreached;
  }
  if (changed) ++revision_;
}

WellPath::PathCell* WellPath::GetPathCell(int32_t x, int32_t y) {
  ++revision_;
  return CellAt(x, y);
}

bool WellPath::PopNextStep(int32_t& x, int32_t& y) {
  if (path_.empty()) return false;
  const int32_t index = path_.back();
  path_.pop_back();
  x = index % width_;
  y = index / width_;
  return true;
}

// Breadth first: every cell gets its shortest step count at its first
// visit, the same distances a depth-first relaxation ends with.
void WellPath::FloodFill(int32_t goalX, int32_t goalY) {
  const int32_t goalIndex = IsOnBoard(goalX, goalY) ? goalX + goalY * width_ : -1;
  if (floodRevision_ == revision_ && floodGoal_ == goalIndex) return;
  ++revision_;
  floodRevision_ = revision_;
  floodGoal_ = goalIndex;
  for (PathCell& cell : cells_) cell.distance = kUnreached;
  PathCell* goal = CellAt(goalX, goalY);
  if (!goal || goal->cost == 0) return;
  goal->distance = 0;
  std::deque<int32_t> open{goalX + goalY * width_};
  while (!open.empty()) {
    const int32_t index = open.front();
    open.pop_front();
    const int32_t x = index % width_, y = index / width_;
    const int32_t next = cells_[index].distance + 1;
    for (int32_t i = 0; i < 4; ++i) {
      PathCell* cell = CellAt(x + kStepX[i], y + kStepY[i]);
      if (!cell || cell->cost == 0 || cell->distance <= next) continue;
      cell->distance = next;
      open.push_back(x + kStepX[i] + (y + kStepY[i]) * width_);
    }
  }
}

void WellPath::BuildPath(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) {
  goalX_ = goalX;
  goalY_ = goalY;
  startX_ = startX;
  startY_ = startY;
  if (!IsOnBoard(startX, startY)) return;
  const int32_t start = startX + startY * width_;
  if (searchRevision_ != revision_ || searchStart_ != start) {
    Route();
    searchRevision_ = revision_;
    searchStart_ = start;
    answer_ = path_;
  }
  path_ = answer_;
}

void WellPath::Route() {
  ++searches_;
  for (PathCell& cell : cells_) cell.direction = -1;
  const int32_t startDistance = cells_[startX_ + startY_ * width_].distance;
  path_.clear();
  BestRecord best{startX_, startY_, startDistance};
  int32_t result = kUnreached;
  LayOutSearchGrid();
  const bool searched = Search(best, result);
  // The depths the search reached, for the cells it may enter.
  const int32_t stride = width_ + 2;
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int32_t index = static_cast<int32_t>(i);
    const int32_t depth = searchGrid_[index % width_ + 1 + (index / width_ + 1) * stride].depth;
    cells_[i].bestDepth = depth < 0 ? kUnreached : depth;
  }
  if (!searched) {
    RouteBreadthFirst(startDistance);
    return;
  }
  // No move brings the walker nearer.
  if (result == kUnreached || result >= startDistance) return;
  WalkTo(best);
}

void WellPath::LayOutSearchGrid() {
  constexpr SearchCell kClosed{-1, kUnreached};
  const int32_t stride = width_ + 2;
  searchGrid_.assign(static_cast<size_t>(stride) * static_cast<size_t>(height_ + 2), kClosed);
  for (int32_t y = 0; y < height_; ++y) {
    const PathCell* row = &cells_[static_cast<size_t>(y) * width_];
    SearchCell* grid = &searchGrid_[static_cast<size_t>(y + 1) * stride + 1];
    for (int32_t x = 0; x < width_; ++x) {
      if (row[x].cost >= kWalkableCost) grid[x] = SearchCell{kUnreached, row[x].distance};
    }
  }
}

// Each cell answers the smallest distance found through it: its own, or a
// neighbour's searched one level deeper, ties going to the later direction.
// A cell is searched again only from a shallower depth than before.
bool WellPath::Search(BestRecord& best, int32_t& result) {
  struct Frame {
    int32_t at;     // in the search grid
    int32_t cell;   // in the cells
    int32_t depth;
    int32_t score;
    int32_t direction;
    int32_t next;   // the next direction to try
    bool answers;   // false at the start while no neighbour has won
  };
  const int32_t stride = width_ + 2;
  const int32_t gridStep[4] = {kStepX[0] + kStepY[0] * stride, kStepX[1] + kStepY[1] * stride,
                               kStepX[2] + kStepY[2] * stride, kStepX[3] + kStepY[3] * stride};
  const int32_t cellStep[4] = {kStepX[0] + kStepY[0] * width_, kStepX[1] + kStepY[1] * width_,
                               kStepX[2] + kStepY[2] * width_, kStepX[3] + kStepY[3] * width_};
  SearchCell* grid = searchGrid_.data();
  std::vector<Frame> stack;
  // A cell is on the stack at most once: deeper frames have larger depths.
  stack.reserve(cells_.size() + 1);
  int64_t visits = 0;
  bool exhausted = false;
  // Pushes a frame for the cell, or answers at once (false).
  auto enter = [&](int32_t at, int32_t cell, int32_t depth) {
    SearchCell& entered = grid[at];
    result = kUnreached;
    if (entered.depth <= depth) return false;
    entered.depth = depth;
    // Past the budget the search stops at its next step.
    exhausted = ++visits > kSearchBudget;
    if (entered.distance < best.distance) best = {cell % width_, cell / width_, entered.distance};
    stack.push_back({at, cell, depth, entered.distance, -1, 0, depth != 0});
    return true;
  };
  auto take = [&](Frame& frame, int32_t direction) {
    if (result > frame.score) return;
    frame.score = result;
    frame.direction = direction;
    frame.answers = true;
  };
  if (!enter(startX_ + 1 + (startY_ + 1) * stride, startX_ + startY_ * width_, 0)) return true;
  // Tries the frame's next directions, taking the answers of the cells it
  // does not enter; true once it entered one.
  auto descend = [&](Frame& frame) {
    while (frame.next < 4) {
      const int32_t direction = frame.next++;
      if (enter(frame.at + gridStep[direction], frame.cell + cellStep[direction], frame.depth + 1)) return true;
      take(frame, direction);
    }
    return false;
  };
  while (!stack.empty()) {
    if (exhausted) return false;
    Frame& frame = stack.back();
    if (descend(frame)) continue;
    cells_[frame.cell].direction = frame.answers ? frame.direction : -1;
    result = frame.answers ? frame.score : kUnreached;
    stack.pop_back();
    if (!stack.empty()) take(stack.back(), stack.back().next - 1);
  }
  return true;
}

// The chosen directions could in principle run in a circle: the walk takes
// at most one step per cell.
void WellPath::WalkTo(const BestRecord& best) {
  std::vector<int32_t> walked;
  int32_t x = startX_, y = startY_;
  const size_t limit = cells_.size();
  while (walked.size() < limit) {
    walked.push_back(x + y * width_);
    if (x == best.x && y == best.y) break;
    const int32_t direction = cells_[x + y * width_].direction;
    if (direction < 0 || !IsOnBoard(x + kStepX[direction], y + kStepY[direction])) break;
    x += kStepX[direction];
    y += kStepY[direction];
  }
  path_.assign(walked.rbegin(), walked.rend() - 1);
}


void WellPath::RouteBreadthFirst(int32_t startDistance) {
  const int32_t start = startX_ + startY_ * width_;
  std::vector<int32_t> from(cells_.size(), -1);
  from[start] = start;
  std::deque<int32_t> open{start};
  int32_t best = start;
  while (!open.empty()) {
    const int32_t index = open.front();
    open.pop_front();
    if (cells_[index].distance < cells_[best].distance) best = index;
    const int32_t x = index % width_, y = index / width_;
    for (int32_t i = 0; i < 4; ++i) {
      const PathCell* cell = CellAt(x + kStepX[i], y + kStepY[i]);
      const int32_t next = x + kStepX[i] + (y + kStepY[i]) * width_;
      if (!cell || cell->cost < kWalkableCost || from[next] >= 0) continue;
      from[next] = index;
      open.push_back(next);
    }
  }
  if (cells_[best].distance >= startDistance) return;
  for (int32_t index = best; index != start; index = from[index]) path_.push_back(index);
}

}  // namespace well

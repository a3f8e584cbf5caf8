// Shared by the game board's test boards: the explorer stands where a test
// puts him, fresh (neither knocked out nor stopped), or is taken off the
// board, so that the board's parts find no explorer.
#pragma once
#include "board/explorer/qor_explorer.h"
#include "well/block.h"

namespace explorer_testing {

template <typename Board>
class PlacedExplorer : public Board {
 public:
  using Board::Board;

  QORExplorer& PlaceExplorer(const well::Cell& at) {
    this->CreateExplorer();
    this->explorer_->PlaceAt(at.x, at.y);
    return *this->explorer_;
  }
  void RemoveExplorer() { this->DeleteExplorerAndGoalMap(); }
};

}  // namespace explorer_testing

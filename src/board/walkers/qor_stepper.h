// A figure that stands on a board cell and steps to a target cell: while its
// step timer runs it shows between the two by the step's progress. The
// walkers and the mummy step this way.
#pragma once
#include <cstdint>

#include "core/countdown_timer.h"
#include "core/math/vector.h"
#include "well/block.h"

class QORBoardView;

class QORStepper {
 public:
  QORStepper(const QORStepper&) = delete;
  QORStepper& operator=(const QORStepper&) = delete;

  // Stands on the cell: current and target.
  void PlaceAt(int32_t x, int32_t y) { cell_ = target_ = well::Cell{x, y}; }
  const well::Cell& GetCell() const { return cell_; }
  const well::Cell& GetTargetCell() const { return target_; }
  // On the screen: the current cell's position, moved towards the target
  // by the step's progress while the step timer runs; (0, 0) without a board.
  math::Vec2 GetScreenPosition() const;

 protected:
  // A step takes the seconds given; the figure stands on the cell until placed.
  QORStepper(QORBoardView* board, float stepSeconds, const well::Cell& start);
  ~QORStepper() = default;

  // The cell reached becomes the current.
  void Arrive() { cell_ = target_; }

  QORBoardView* board_;
  well::Cell cell_;
  well::Cell target_;
  CountdownTimer stepTimer_;
};

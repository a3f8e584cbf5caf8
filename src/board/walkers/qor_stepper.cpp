/*
 * Keeps a figure's current cell, target cell and step timer, from which it is placed on screen
 * between the two cells.
 */
#include "board/walkers/qor_stepper.h"

#include "board/qor_board_view.h"

QORStepper::QORStepper(QORBoardView* board, float stepSeconds, const well::Cell& start)
    : board_(board), cell_(start), target_(start), stepTimer_(stepSeconds, stepSeconds) {}

math::Vec2 QORStepper::GetScreenPosition() const {
  if (!board_) return math::Vec2(0.0f, 0.0f);
  const math::Vec2 from = board_->CellToScreen(cell_.x, cell_.y);
  // With negative remaining time it shows on its current cell, not between cells.
  if (stepTimer_.remaining < 0.0f) return from;
  const math::Vec2 to = board_->CellToScreen(target_.x, target_.y);
  return from + (to - from) * stepTimer_.GetProgress();
}

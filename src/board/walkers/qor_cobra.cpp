/*
 * A walker that stays on its cell: at each Think it knocks out a nearby explorer, else it idles.
 */
#include "board/walkers/qor_cobra.h"

#include "board/explorer/qor_explorer.h"
#include "board/qor_board_view.h"

QORCobra::QORCobra(QORBoardView* board) : QORWalker(board, nullptr) {
  SetPace(kPace);
  ShowImage("cobra_idle");
}

void QORCobra::Think() {
  Arrive();
  stepTimer_.remaining = kPace;
  const int32_t x = cell_.x, y = cell_.y;
  QORExplorer* explorer = board_->GetExplorer();
  const well::Cell at = explorer ? explorer->GetCell() : well::Cell{};
  // Near spans from one cell left of and above the cobra to two cells right of and below it.
  if (explorer && at.x >= x - 1 && at.x <= x + 2 && at.y >= y - 1 && at.y <= y + 2) {
    ShowImage(at.x <= x ? "cobra_strike_left" : "cobra_strike_right");
    explorer->KnockOut();
    PlaySet("cobra strike");
  } else {
    ShowImage("cobra_idle");
  }
}

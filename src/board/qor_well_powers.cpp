// The game board's side of the powers: made for the HUD, and the walkers
// a power takes off the board.
#include <algorithm>
#include <memory>

#include "board/powers/qor_power_table.h"
#include "board/qor_well.h"

QORPower* QORWell::CreatePower(int32_t index) { return QORPowerTable::Make(index, this); }

bool QORWell::RemoveListedWalker(QORWalker* walker) {
  auto listed = std::find(walkers_.begin(), walkers_.end(), walker);
  if (listed == walkers_.end()) return false;
  RemoveWalker(listed);
  return true;
}

// The game board's side of its walkers: what the board's list logic asks
// of each walker, and the rival it makes.
#include "board/qor_well.h"
#include "board/walkers/qor_shady.h"
#include "board/walkers/qor_walker.h"

void QORWell::DestroyWalker(QORWalker* walker) {
  if (!walker) return;
  walker->OnRemoved();
  delete walker;
}

QORWalker* QORWell::MakeShady(int32_t x, int32_t y) {
  auto* shady = new QORShady(this);
  shady->PlaceAt(x, y);
  return shady;
}


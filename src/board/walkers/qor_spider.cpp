/*
 * A spider that walks over cells holding plain tokens, turning a quarter when its way is blocked,
 * and spins webs. It webs its own cell at random, or, once per spider, the cell of an explorer
 * right beside it. A spun web is drawn over its cell while pending, faded by the step timer's
 * progress. It lands at the start of the next Think, marking the tile webbed and cracking gold.
 */
#include "board/walkers/qor_spider.h"

#include <cstdlib>

#include "board/explorer/qor_explorer.h"
#include "board/qor_board_view.h"

namespace {

// Of 15, the chances of spinning a web on gold and on other floor.
constexpr int kWebChances = 15;
constexpr int kGoldWebs = 5;
constexpr int kOtherWebs = 1;
// Tries at finding an open direction, turning a quarter each time.
constexpr int kTurnTries = 6;

// Void and bare tiles, and cells off the board, take no web and cannot be entered.
bool IsWebbable(const QORTile* tile) { return tile && tile->type != kTileVoid && tile->type != kTileBare; }

}  // namespace

QORSpider::QORSpider(QORBoardView* board, QORNest* nest) : QORWalker(board, nest) {
  webSprite_.Setup("spiderweb", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  ShowImage("spider_down");
}

void QORSpider::Tick(float dt) {
  QORWalker::Tick(dt);
  webSprite_.Tick(dt);
}

void QORSpider::Think() {
  const well::Cell from = cell_;
  Arrive();
  int32_t dx = cell_.x - from.x;
  int32_t dy = cell_.y - from.y;
  // The last horizontal move picks which side the spin image faces.
  lastDx_ = dx;
  if (webPending_) LandWeb();
  if (TryAttack()) return;
  if (WantsToWeb()) {
    SpinWeb(cell_.x, cell_.y);
    // Spinning replaces the step: the spider stays on its cell for kSpinSeconds.
    stepTimer_.remaining = kSpinSeconds;
    return;
  }
  stepTimer_.remaining = kPace;
  // Having stood still, it first tries to walk down.
  if (dx == 0 && dy == 0) dy = 1;
  // There are six checks in all, the first direction and five turns, so each of the four
  // directions is checked. With turn sense 1, right (1,0) turns to up (0,-1); with any other sense
  // it turns to down (0,1).
  for (int tries = 0; !CanEnter(cell_.x + dx, cell_.y + dy); ++tries) {
    if (tries + 1 >= kTurnTries) return;  // boxed in: it stays
    const int32_t old = dx;
    if (turnSense_ == 1) {
      dx = dy;
      dy = -old;
    } else {
      dx = -dy;
      dy = old;
    }
  }
  target_ = well::Cell{cell_.x + dx, cell_.y + dy};
  const char* image = "spider_up";
  if (dx < 0) image = "spider_left";
  if (dx > 0) image = "spider_right";
  // A downward step overrides any horizontal image, and dy < 0 keeps spider_up.
  if (dy > 0) image = "spider_down";
  ShowImage(image);
}

void QORSpider::LandWeb() {
  webPending_ = 0;
  QORTile* tile = TileAt(webCell_.x, webCell_.y);
  // The pending flag is cleared first, so a web over a tile that cannot take one is simply
  // dropped.
  if (!IsWebbable(tile)) return;
  tile->webbed = 1;
  if (tile->type == kTileGold) {
    tile->type = kTileCracked;
    board_->RefreshTile(*tile);
  }
}

bool QORSpider::CanEnter(int32_t x, int32_t y) const {
  const QORTile* tile = TileAt(x, y);
  return HasToken(x, y) && IsWebbable(tile);
}

bool QORSpider::WantsToWeb() const {
  const QORTile* tile = TileAt(cell_.x, cell_.y);
  if (!IsWebbable(tile) || tile->webbed) return false;
  // On gold, rand() % 15 below 5 is a 5-in-15 chance; elsewhere, below 1 is 1 in 15.
  return std::rand() % kWebChances < (tile->type == kTileGold ? kGoldWebs : kOtherWebs);
}

void QORSpider::SpinWeb(int32_t x, int32_t y) {
  ShowImage(lastDx_ == -1 ? "spider_spin_left" : "spider_spin_right");
  webCell_ = well::Cell{x, y};
  webPending_ = 1;
  PlaySet("SPIDER_STRIKE");
}

bool QORSpider::TryAttack() {
  QORExplorer* explorer = board_->GetExplorer();
  // attacked_ is never cleared here, so each spider attacks at most once.
  if (attacked_ || !explorer) return false;
  const int32_t ex = explorer->GetCell().x, ey = explorer->GetCell().y;
  const bool beside = ey == cell_.y && std::abs(ex - cell_.x) == 1;
  const QORTile* tile = TileAt(ex, ey);
  // A web already on the explorer's tile stops an attack from above or below, but not one from
  // beside.
  const bool aboveOrBelow = ex == cell_.x && std::abs(ey - cell_.y) == 1 && !(tile && tile->webbed);
  if (!beside && !aboveOrBelow) return false;
  SpinWeb(ex, ey);
  explorer->SetIdle();
  stepTimer_.remaining = kAttackSeconds;
  attacked_ = 1;
  return true;
}

void QORSpider::Draw() {
  if (webPending_ && board_) {
    webSprite_.SetRect(board_->CellToScreen(webCell_.x, webCell_.y), GetCellSize(), 0.0f, 0,
                       ColourAt(stepTimer_.GetProgress()));
    webSprite_.Render();
  }
  QORWalker::Draw();
}

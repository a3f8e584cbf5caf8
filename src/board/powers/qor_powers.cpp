/*
 * Holds each power's click and highlight. A click turns the screen point into a cell and returns
 * false, spending nothing, when its target is missing. Otherwise it changes tiles, blocks or
 * walkers and plays an overlay and burst through PlayEffects on each cell it changes. It ends
 * through EndUse or UseOn, which take a charge only when something changed. Gild, BugSpray and
 * Unweb always pass true. Each highlight draws, around the cell stored by SetMousePosition, the
 * area that power's click acts on.
 */
#include "board/powers/qor_powers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/blocks/qor_block.h"
#include "board/effects/qor_well_sfx.h"
#include "board/qor_board_view.h"
#include "board/walkers/qor_mummy.h"
#include "board/walkers/qor_walker.h"
#include "well/effects/part2d_sfx_set.h"

namespace {

// Particles of a burst on a cell.
constexpr float kParticles = 30.0f;
// Fewer particles per cell than a single-cell burst, since a line or square bursts on many cells.
constexpr float kLineParticles = 4.0f;
constexpr float kBlastParticles = 10.0f;
// Blocks of these game types (tokens and rocks) break in a blast.
constexpr int32_t kLastBlastType = 4;

// The overlays and particle sets of the powers' effects, by index.
constexpr size_t kGildOverlay = 8, kGildBurst = 9;
// Gild area and unweb share the same overlay and particle set.
constexpr size_t kGildAreaOverlay = 14, kGildAreaBurst = 15;
constexpr size_t kBanishOverlay = 12, kBanishBurst = 13;
constexpr size_t kColumnOverlay = 11, kColumnBurst = 12;
constexpr size_t kRowOverlay = 10, kRowBurst = 11;
constexpr size_t kBlastOverlay = 6, kBlastBurst = 7;
constexpr size_t kColourOverlay = 9, kColourBurst = 10;
constexpr size_t kUnwebOverlay = 14, kUnwebBurst = 15;

void Gild(QORBoardView* board, QORTile& tile) {
  tile.type = kTileGold;
  // The new type shows only once the tile is refreshed.
  board->RefreshTile(tile);
}

}  // namespace

// --- 1: gild a tile.

bool QORPowerGild::OnClick(const math::Vec2& point) {
  const well::Cell cell = board_->ScreenToCell(point);
  QORTile* tile = board_->GetTile(cell.x, cell.y);
  // The cell needs a floor tile with a token on it; otherwise nothing is spent.
  if (!tile || !IsFloorCell(cell.x, cell.y) || !IsToken(board_->GetBlock(cell.x, cell.y))) return false;
  Gild(board_, *tile);
  PlayEffects(cell.x, cell.y, kGildOverlay, kGildBurst, kParticles);
  return EndUse(true);
}

void QORPowerGild::DrawHighlights() { DrawHighlight(mouseX_, mouseY_); }

// --- 2: gild a square.

bool QORPowerGildArea::OnClick(const math::Vec2& point) {
  const well::Cell cell = board_->ScreenToCell(point);
  const std::vector<well::Block*> blocks = BlocksIn(cell.x - 1, cell.y - 1, cell.x + 1, cell.y + 1);
  // With blocks but no token on a floor cell, UseOn still ends the use: the sound plays, no charge
  // is taken, and the answer is true.
  if (blocks.empty()) return false;
  return UseOn(blocks, [this](well::Block* block) {
    const well::Cell at = block->GetCell();
    if (!IsToken(block) || !IsFloorCell(at.x, at.y)) return false;
    // The tile exists, since IsFloorCell found it.
    Gild(board_, *board_->GetTile(at.x, at.y));
    PlayEffects(at.x, at.y, kGildAreaOverlay, kGildAreaBurst, kParticles);
    return true;
  });
}

void QORPowerGildArea::DrawHighlights() { DrawHighlightArea(mouseX_ - 1, mouseY_ - 1, mouseX_ + 1, mouseY_ + 1); }

// --- 3: banish the mummy.

bool QORPowerBanish::OnClick(const math::Vec2&) {
  // The click position plays no part; AfterUse does the whole use.
  AfterUse();
  return true;
}

void QORPowerBanish::AfterUse() {
  const QORMummy* mummy = board_->GetMummy();
  // Without a mummy there is no sound, effect or charge, yet OnClick still answers true.
  if (!mummy) return;
  QORPower::AfterUse();
  PlayEffects(mummy->GetCell().x, mummy->GetCell().y, kBanishOverlay, kBanishBurst, kParticles);
  // The charge is taken directly, since this path never reaches EndUse.
  UseCharge();
  // A banished mummy counts as a critter killed.
  board_->AddCritterKilled();
  board_->HitMummy();
}

// --- 4 and 5: clear a column or a row.

QORPowerLine::QORPowerLine(QORBoardView* board, int32_t number, bool column, size_t overlay, size_t burst)
    : QORPower(board, number), column_(column), overlay_(overlay), burst_(burst) {}

QORPowerColumn::QORPowerColumn(QORBoardView* board) : QORPowerLine(board, 4, true, kColumnOverlay, kColumnBurst) {}

QORPowerRow::QORPowerRow(QORBoardView* board) : QORPowerLine(board, 5, false, kRowOverlay, kRowBurst) {}

void QORPowerLine::GetLine(int32_t x, int32_t y, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const {
  x0 = column_ ? x : 0;
  x1 = column_ ? x : static_cast<int32_t>(board_->GetWidth());
  y0 = column_ ? 0 : y;
  y1 = column_ ? static_cast<int32_t>(board_->GetHeight()) : y;
}

bool QORPowerLine::OnClick(const math::Vec2& point) {
  const well::Cell cell = board_->ScreenToCell(point);
  // A click on an empty cell does nothing and spends nothing.
  if (!board_->GetBlock(cell.x, cell.y)) return false;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  GetLine(cell.x, cell.y, x0, y0, x1, y1);
  // Only tokens in the line are destroyed; other blocks stay, and a line without tokens ends the
  // use with no charge.
  return UseOn(BlocksIn(x0, y0, x1, y1), [this](well::Block* block) {
    if (!IsToken(block)) return false;
    block->SetDestroyed();
    PlayEffects(block->GetCell().x, block->GetCell().y, overlay_, burst_, kLineParticles);
    return true;
  });
}

void QORPowerLine::DrawHighlights() {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  GetLine(mouseX_, mouseY_, x0, y0, x1, y1);
  DrawHighlightArea(x0, y0, x1, y1);
}

// --- 6: blast a square.

bool QORPowerBlast::OnClick(const math::Vec2& point) {
  const well::Cell cell = board_->ScreenToCell(point);
  if (!board_->GetBlock(cell.x, cell.y)) return false;
  return UseOn(BlocksIn(cell.x - 1, cell.y - 1, cell.x + 1, cell.y + 1), [this](well::Block* block) {
    const int32_t type = board_->GetBlockType(block);
    // Type -1, a block that is not a game block, falls outside 0 to 4 and survives.
    if (type < 0 || type > kLastBlastType) return false;
    block->SetDestroyed();
    const well::Cell at = block->GetCell();
    // A web is torn only under a destroyed block.
    if (QORTile* tile = board_->GetTile(at.x, at.y)) tile->webbed = 0;
    PlayEffects(at.x, at.y, kBlastOverlay, kBlastBurst, kBlastParticles);
    return true;
  });
}

void QORPowerBlast::DrawHighlights() { DrawHighlightArea(mouseX_ - 1, mouseY_ - 1, mouseX_ + 1, mouseY_ + 1); }

// --- 7: clear a colour nearby.

bool QORPowerColour::OnClick(const math::Vec2& point) {
  const well::Cell cell = board_->ScreenToCell(point);
  const well::Block* clicked = board_->GetBlock(cell.x, cell.y);
  if (!clicked) return false;
  // The clicked block may be of any type; it gives the colour, but it is destroyed only if it is
  // itself a token.
  const int32_t colour = clicked->GetColor();
  // kReach 3 makes a 7 x 7 square: a click at (5, 5) covers (2, 2) to (8, 8).
  const std::vector<well::Block*> near = BlocksIn(cell.x - kReach, cell.y - kReach, cell.x + kReach, cell.y + kReach);
  return UseOn(near, [this, colour](well::Block* block) {
    if (!IsToken(block) || block->GetColor() != colour) return false;
    block->SetDestroyed();
    PlayEffects(block->GetCell().x, block->GetCell().y, kColourOverlay, kColourBurst, kParticles);
    return true;
  });
}

void QORPowerColour::DrawHighlights() {
  const well::Block* under = board_->GetBlock(mouseX_, mouseY_);
  // No highlight without a block under the mouse.
  if (!under) return;
  for (well::Block* block : BlocksIn(mouseX_ - kReach, mouseY_ - kReach, mouseX_ + kReach, mouseY_ + kReach)) {
    if (IsToken(block) && block->GetColor() == under->GetColor()) DrawHighlight(block->GetCell().x, block->GetCell().y);
  }
}

// --- 8: spray the walkers nearby.

bool QORPowerBugSpray::OnClick(const math::Vec2& point) {
  const well::Cell cell = board_->ScreenToCell(point);
  auto inReach = [cell](const QORWalker* walker) {
    // Within one cell on both axes: the 3 x 3 square around the click.
    return std::abs(walker->GetCell().x - cell.x) <= 1 && std::abs(walker->GetCell().y - cell.y) <= 1;
  };
  QORWellSFX* effects = board_->GetGameEffects();
  well::Part2DSFXSet* burn = effects ? effects->GetParticleSet(QORWellSFX::kBurn) : nullptr;
  // One at a time, found afresh on the list: a walker leaving may change it.
  for (;;) {
    const std::vector<QORWalker*>& walkers = board_->GetWalkers();
    auto found = std::find_if(walkers.begin(), walkers.end(), inReach);
    if (found == walkers.end()) break;
    QORWalker* walker = *found;
    if (burn)
      burn->TriggerCount(kParticles, walker->GetSpritePosition() + board_->GetCellSize() * 0.5f + board_->GetScroll());
    board_->RemoveListedWalker(walker);
    board_->AddCritterKilled();
  }
  // A charge is taken even when no walker was in reach.
  return EndUse(true);
}

void QORPowerBugSpray::DrawHighlights() { DrawHighlightArea(mouseX_ - 1, mouseY_ - 1, mouseX_ + 1, mouseY_ + 1); }

// --- 9: tear a web, or break a rock.

bool QORPowerUnweb::OnClick(const math::Vec2& point) {
  const well::Cell cell = board_->ScreenToCell(point);
  QORTile* tile = board_->GetTile(cell.x, cell.y);
  well::Block* block = board_->GetBlock(cell.x, cell.y);
  // A web comes first: on a webbed rock, one click tears the web and a second breaks the rock.
  if (tile && tile->webbed) {
    tile->webbed = 0;
  } else if (block && board_->GetBlockType(block) == QORBlock::kRock) {
    block->SetDestroyed();
  } else {
    return false;
  }
  // The effects play on the clicked cell in both cases.
  PlayEffects(cell.x, cell.y, kUnwebOverlay, kUnwebBurst, kParticles);
  return EndUse(true);
}

void QORPowerUnweb::DrawHighlights() { DrawHighlight(mouseX_, mouseY_); }

/*
 * Shared machinery for the powers, keyed by the power's number: the three image names, the
 * "special <n>" sound, the "HELP_SPECIAL_<n>" instruction line and the HUD slot n - 1. Init sets
 * up a cursor sprite, moved by SetMousePosition, and a highlight sprite sized to one board cell.
 * SetMousePosition also stores the cell under the mouse for subclasses' DrawHighlights overrides.
 * A use that acted ends in EndUse, which takes a charge only when something changed, then plays
 * the sound and clears the instructions.
 */
#include "board/powers/qor_power.h"

#include "audio/audio.h"
#include "board/effects/qor_well_sfx.h"
#include "board/hud/qor_well_ui.h"
#include "board/qor_board_view.h"
#include "well/effects/part2d_sfx_set.h"

QORPower::QORPower(QORBoardView* board, int32_t number)
    : board_(board),
      offImage_(std::to_string(number) + "_off"),
      onImage_(std::to_string(number) + "_on"),
      clickImage_(std::to_string(number) + "_click"),
      number_(number) {}

void QORPower::Init() {
  cursor_.Setup(offImage_, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
  cursor_.SetRect({0.0f, 0.0f}, cursor_.size, 0.0f, 0, 0xFFFFFFFFu);
  highlight_.Setup(kHighlightImage, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
  // Without a board the highlight keeps the size Setup gave it.
  if (board_) highlight_.size = board_->CellsToSize(1, 1);
}

void QORPower::SetMousePosition(const math::Vec2& point) {
  cursor_.position = point;
  if (!board_) return;
  const well::Cell cell = board_->ScreenToCell(point);
  mouseX_ = cell.x;
  mouseY_ = cell.y;
}

void QORPower::AfterUse() {
  audio::GetAudio().PlaySound("special " + std::to_string(number_));
  if (QORWellUI* hud = GetHud()) hud->ClearInstructions();
}

void QORPower::Draw() {
  DrawHighlights();
  cursor_.Render();
}

void QORPower::Tick(float dt) {
  cursor_.Tick(dt);
  highlight_.Tick(dt);
  // Re-shown on every tick, so the help returns each frame while the power is armed, even after
  // AfterUse cleared it.
  if (QORWellUI* hud = GetHud()) hud->ShowInstructions("HELP_SPECIAL_" + std::to_string(number_));
}

QORWellUI* QORPower::GetHud() const { return board_ ? board_->GetHud() : nullptr; }

void QORPower::DrawHighlight(int32_t x, int32_t y) {
  // IsFloorCell is false without a board, so the board_ calls below are reached only with one.
  if (!IsFloorCell(x, y)) return;
  highlight_.position = board_->CellToScreen(x, y);
  highlight_.Render();
}

void QORPower::DrawHighlightArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t y = y0; y <= y1; ++y) DrawHighlight(x, y);
  }
}

bool QORPower::IsFloorCell(int32_t x, int32_t y) const {
  const QORTile* tile = board_ ? board_->GetTile(x, y) : nullptr;
  // Floor is the run of tile types from metal through gold; a void or missing tile is not.
  return tile && tile->type >= kTileMetal && tile->type <= kTileGold;
}

bool QORPower::IsToken(const well::Block* block) const {
  return block && board_ && board_->GetBlockType(block) == 0;
}

void QORPower::PlayEffects(int32_t x, int32_t y, size_t overlay, size_t burst, float count) {
  QORWellSFX* effects = board_ ? board_->GetGameEffects() : nullptr;
  if (!effects) return;
  if (IsFloorCell(x, y)) effects->TriggerAtCell(x, y, overlay);
  if (well::Part2DSFXSet* particles = effects->GetParticleSet(burst))
    particles->TriggerCount(count, board_->CellToScreen(x, y) + board_->GetCellSize() * 0.5f + board_->GetScroll());
}

bool QORPower::EndUse(bool changed) {
  if (changed) UseCharge();
  AfterUse();
  return true;
}

std::vector<well::Block*> QORPower::BlocksIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
  std::vector<well::Block*> blocks;
  board_->CollectBlocks(x0, y0, x1, y1, blocks);
  return blocks;
}

void QORPower::UseCharge() {
  // The HUD counts by index, so power 4 takes its charge from slot 3.
  if (QORWellUI* hud = GetHud()) hud->DecrementPower(number_ - 1);
}

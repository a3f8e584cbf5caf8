/*
 * Fades the board's tokens in as a wave spreading out from the explorer's cell. Each token starts
 * as transparent white, becomes opaque as its cell's progress runs, and ends at full white. Each
 * token gets a burst, and one sound plays when the first token starts.
 */
#include "board/effects/qor_start_flash.h"

#include <cstdlib>

#include "audio/audio.h"
#include "board/explorer/qor_explorer.h"
#include "board/qor_board_view.h"
#include "render/device/graphics.h"

QORStartFlash::QORStartFlash(int32_t width, int32_t height, QORBoardView* board, QORWellSFX* effects,
                             QORExplorer* explorer)
    : QORGridWave(width, height), board_(board), effects_(effects), explorer_(explorer) {}

well::Block* QORStartFlash::TokenAt(int32_t x, int32_t y) const {
  well::Block* block = board_->GetBlock(x, y);
  // Only type 0 blocks, the tokens, take part; every other cell is left alone.
  return block && board_->GetBlockType(block) == 0 ? block : nullptr;
}

float QORStartFlash::GetDelay(int32_t x, int32_t y) {
  // Without an explorer the wave spreads from the top-left cell.
  const well::Cell from = explorer_ ? explorer_->GetCell() : well::Cell{0, 0};
  // The delay grows with the Manhattan distance in cells: a token three cells away waits kDuration
  // x 0.6 + 0.4.
  return kDuration * static_cast<float>(std::abs(from.x - x) + std::abs(from.y - y)) * 0.2f + 0.4f;
}

void QORStartFlash::ResetCell(int32_t x, int32_t y) {
  if (well::Block* token = TokenAt(x, y)) token->SetTint(PackARGB(1.0f, 1.0f, 1.0f, 0.0f));
}

void QORStartFlash::OnCellProgress(int32_t x, int32_t y, float t) {
  if (well::Block* token = TokenAt(x, y)) token->SetTint(PackARGB(1.0f, 1.0f, 1.0f, t));
}

void QORStartFlash::OnCellEnd(int32_t x, int32_t y) {
  if (well::Block* token = TokenAt(x, y)) token->SetTint(0xFFFFFFFFu);
}

void QORStartFlash::OnCellStart(int32_t x, int32_t y) {
  if (!TokenAt(x, y)) return;
  if (effects_) board_->PlayCellBurst(x, y);
  if (!soundPlayed_) {
    audio::GetAudio().PlaySound("START_FLASH");
    soundPlayed_ = 1;
  }
}

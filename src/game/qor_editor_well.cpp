/*
 * The level editor's board, built on QORWell: in play it hands ticks, clicks and drawing to the
 * game board, and while editing it applies the tool in hand instead. A left click goes to
 * ActOnLeftClick and a right click to ActOnRightClick, both behind the ActedHere and NoteActed
 * guard, so a held button acts once on each cell it crosses. Keys choose tools, powers, snapping,
 * barrier mode and the frame, and the tool keys also run the UI's editor scripts. SetMode saves
 * the layout to the temporary level and keeps its text, then loads that file again as a fresh
 * board. While a try-out plays, Save writes the kept text back.
 */
#include "game/qor_editor_well.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/win32_application.h"
#include "board/blocks/qor_block.h"
#include "board/blocks/qor_well_mode.h"
#include "board/powers/qor_power_table.h"
#include "board/walkers/qor_walker.h"
#include "core/input/input.h"
#include "core/input/keyboard.h"
#include "core/log.h"
#include "core/math/geometry.h"
#include "core/script/console.h"
#include "core/script/lua_writer.h"
#include "game/qor_editor_ui.h"
#include "platform/files/reading_file.h"
#include "platform/input/dinput.h"
#include "platform/window/win32.h"
#include "render/debug_draw/dd_man.h"
#include "render/fonts/font_manager.h"
#include "ui/manager/ui_manager.h"
#include "well/decoration.h"
#include "well/game_end.h"

namespace {

// Keys by their DirectInput codes.
constexpr int32_t kKeyFirstNumber = 2;   // "1"
constexpr int32_t kKeyLastPower = 8;     // "7": "1" to "7" arm the powers of their numbers
constexpr int32_t kKeyLastTool = 13;     // "="
constexpr int32_t kKeyW = 17;
constexpr int32_t kKeyLeftCtrl = 29;
constexpr int32_t kKeyA = 30;
constexpr int32_t kKeyS = 31;
constexpr int32_t kKeyF = 33;
constexpr int32_t kKeyG = 34;
constexpr int32_t kKeyH = 35;
constexpr int32_t kKeyJ = 36;
constexpr int32_t kKeyK = 37;
constexpr int32_t kKeyL = 38;
constexpr int32_t kKeyC = 46;
constexpr int32_t kKeyM = 50;
constexpr int32_t kKeySpace = 57;

// Radius around the pointer within which a right click takes a barrier away; it is also the size
// of the circle drawn at the pointer before a barrier's first point is set.
constexpr float kBarrierTolerance = 0.025f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr uint32_t kGuideColour = 0xFFFFFFFFu;
const math::Vec2 kLevelTextPosition{0.01f, 0.08f};

// Counts over the program's whole run, so milestones never share a name.
int32_t milestoneCounter = 0;

// SetCurrentWalker compares names without letter case; a walker with a nest is placed as its nest
// block through the block tool.
struct WalkerTool {
  const char* walker;
  const char* nest;  // null for the rival
};
constexpr WalkerTool kWalkerTools[] = {
    {"spider", "qor_spidernest"},     {"shady", nullptr},           {"cobra", "qor_cobranest"},
    {"scorpion", "qor_scorpionnest"}, {"mummy", "qor_mummynest"}, {"locust", "qor_locustnest"},
    {"scarab", "qor_scarabnest"},
};

// OnKey checks every entry, so more than one key can choose the same walker, as H and M both do.
struct WalkerKey {
  int32_t code;
  const char* walker;
};
constexpr WalkerKey kWalkerKeys[] = {{kKeyA, "shady"},    {kKeyS, "spider"}, {kKeyF, "cobra"},
                                     {kKeyJ, "scorpion"}, {kKeyH, "mummy"},  {kKeyM, "mummy"},
                                     {kKeyL, "locust"},   {kKeyK, "scarab"}};

struct TileTool {
  const char* name;
  int32_t type;
  int32_t variant;  // 0 keeps the tile's own
};
// PaintTile looks a tool up by the exact tileName_, letter case included; a name missing from this
// table paints nothing.
constexpr TileTool kTileTools[] = {
    {"Tile_None", kTileVoid, 1},          {"Tile_Normal_Sand1", kTileSand, 1},
    {"Tile_Normal_Sand2", kTileSand, 2},  {"Tile_Normal_Sand3", kTileSand, 3},
    {"Tile_Crack_Sand1", kTileCracked, 1}, {"Tile_Crack_Sand2", kTileCracked, 2},
    {"Tile_Crack_Sand3", kTileCracked, 3}, {"Tile_normal_metal", kTileMetal, 0},
    {"tile_edit_only", kTileEditOnly, 0}, {"Tile_Normal_Gold", kTileGold, 0},
};

// strcasecmp ignores the case of ASCII letters only.
bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

std::string Lower(std::string text) {
  // Each char goes through unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// True only when the file opens; nothing is read.
bool IsReadableFile(const std::string& path) { return platform::ReadingFile().Open(path); }

}  // namespace

QOREditorWell::QOREditorWell(void* owner) : QORWell(owner) {}

// Frees whatever is still held: the block, the decoration and the rival's figure.
QOREditorWell::~QOREditorWell() { DropInHand(); }

std::string QOREditorWell::TemporaryLevelPath() {
  const std::string folder = GetUserDataPath();
  // The file name is appended without adding a separator; the empty string stands for "nowhere to
  // write", and SetMode refuses to leave an edit mode on it.
  return folder.empty() ? folder : folder + kTemporaryLevel;
}

void QOREditorWell::Setup(uint32_t width, uint32_t height, const uint8_t colorFlags[kColorCount]) {
  // In play the file's own size holds.
  if (IsEditing()) width = height = kEditorSide;
  QORWell::Setup(width, height, colorFlags);
}

void QOREditorWell::Setup(const uint8_t colorFlags[kColorCount]) {
  // Calls the three-argument Setup, which passes the editor's side on to QORWell::Setup.
  Setup(kEditorSide, kEditorSide, colorFlags);
  // As on a loaded level, blocks placed on floor rest on the void around it.
  FillVoidCells();
  SetCurrentTile("Tile_Normal_Sand1");
  // mode_ is held as a raw pointer, so the old mode is deleted before the new one is released into
  // it.
  delete mode_;
  mode_ = QORWellMode::GetMode("arcade", this).release();
  // Puts the try-out frame in the middle of the board.
  frameX_ = frameY_ = kEditorSide / 2;
}

// --- Tools.

void QOREditorWell::DropInHand() {
  delete blockInHand_;
  blockInHand_ = nullptr;
  DestroyWalker(rivalFigure_);
  rivalFigure_ = nullptr;
  rivalInHand_ = false;
  // No cell matches (-1, -1), so the next preview at any cell builds a new rival figure.
  rivalCell_ = {-1, -1};
  tileInHand_.reset();
  delete decorationInHand_;
  decorationInHand_ = nullptr;
}

// The scripts put the designer's held-button repeat back in force, which the
// playing state stops in barrier mode.
void QOREditorWell::ToolChanged() {
  if (console::Console* console = GetConsole()) console->Do("EditorToolChanged()");
}

void QOREditorWell::SetCurrentBlock(const std::string& name) {
  // The name is kept so that TakeBlockInHand can make a fresh block of it after each placement.
  blockName_ = name;
  TakeBlockInHand();
  ToolChanged();
}

void QOREditorWell::TakeBlockInHand() {
  DropInHand();
  const std::string& name = blockName_;
  const int32_t h = static_cast<int32_t>(height_);
  // Any name that contains "qor_milestone" is replaced by a numbered one: the first is
  // "qor_milestone[0]" and the next "qor_milestone[1]".
  if (name.find("qor_milestone") != std::string::npos) {
    char numbered[64];
    std::snprintf(numbered, sizeof(numbered), "qor_milestone[%i]", milestoneCounter++);
    // The block in hand is made at a cell left of the board, so it stays off the board until
    // placed; milestones and big barrels are 2 x 2 and every other block is 1 x 1.
    blockInHand_ = CreateBlock(numbered, colorName_, -2, h - 2, 2, 2);
  } else if (name == "qor_big_barrel") {
    blockInHand_ = CreateBlock(name, colorName_, -3, h - 3, 2, 2);
  } else {
    blockInHand_ = CreateBlock(name, colorName_, -2, h - 2, 1, 1);
  }
}

void QOREditorWell::SetCurrentDecoration(const std::string& image) {
  decorationImage_ = image;
  DropInHand();
  decorationInHand_ = new well::Decoration(this);
  decorationInHand_->SetImage(image);
  ToolChanged();
}

void QOREditorWell::SetCurrentTile(const std::string& name) {
  DropInHand();
  tileInHand_ = std::make_unique<ui::UISprite>();
  tileInHand_->Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  tileName_ = name;
  ToolChanged();
}

void QOREditorWell::SetCurrentWalker(const std::string& name) {
  // The first matching entry wins; an unknown name leaves the hand as it was.
  for (const WalkerTool& tool : kWalkerTools) {
    if (!SameName(name, tool.walker)) continue;
    if (tool.nest) {
      SetCurrentBlock(tool.nest);
    } else {
      DropInHand();
      rivalInHand_ = true;
      ToolChanged();
    }
    return;
  }
}

void QOREditorWell::TurnDecorationInHand(int32_t steps) {
  if (!decorationInHand_ || steps == 0) return;
  // Only the sign of steps counts. A back step adds three quarter turns rather than taking one
  // away, so the rotation value never goes below zero.
  decorationInHand_->SetRotation(decorationInHand_->GetRotation() + (steps > 0 ? 1 : 3));
}

// --- The mode.

bool QOREditorWell::SetMode(const std::string& name) {
  const bool wasEditing = IsEditing();
  const std::string path = TemporaryLevelPath();
  // The layout is the only copy there is: without it saved, nothing changes.
  if (wasEditing && path.empty()) {
    LOG_LINE(MSG_ERROR, "The editor has no per-user folder to write its layout to; it stays in the edit mode");
    return false;
  }
  if (wasEditing && !Save(path)) {
    LOG_LINE(MSG_ERROR, "The editor cannot write its layout to " + path + "; it stays in the edit mode");
    return false;
  }
  // Keeping the saved text lets Save write the same layout again while the try-out plays.
  if (wasEditing && !KeepTryOutLayout(path)) return false;
  delete mode_;
  mode_ = nullptr;
  editMode_ = kEditNormal;
  if (SameName(name, "edit_frozen")) {
    editMode_ = kEditFrozen;
  } else if (Lower(name).find("play_") != std::string::npos) {
    mode_ = QORWellMode::GetMode(name.substr(name.rfind('_') + 1), this).release();
    if (mode_) editMode_ = kPlay;
  }
  // Blocks fall in every mode except frozen editing.
  SetGravity(editMode_ != kEditFrozen);
  // On leaving play nothing is saved, so the board loads the layout saved when the try-out began
  // and the played board is thrown away.
  ReloadTemporary(path);
  if (editMode_ == kPlay) mode_->OnLevelLoaded();
  OnLevelStart();
  return true;
}

bool QOREditorWell::KeepTryOutLayout(const std::string& path) {
  platform::ReadingFile file;
  std::string text;
  bool read = file.Open(path);
  if (read) {
    text.resize(file.Size());
    // A short read counts as failure: if Size reports 1000 bytes but only 900 arrive, the layout
    // is not kept.
    read = file.Read(text.data(), text.size()) == text.size();
  }
  if (!read) {
    // When the file reports no error, the failure can only have been a short read.
    const std::string why = file.Error().empty() ? "it was cut short" : file.Error();
    LOG_LINE(MSG_ERROR, "The editor cannot read its layout back from " + path + " (" + why +
                            "); it stays in the edit mode");
    return false;
  }
  tryOutLayout_ = std::move(text);
  return true;
}

bool QOREditorWell::Save(const std::string& fileName) {
  // While editing, the board itself is written; in play, the layout kept at the switch.
  if (IsEditing()) return QORWell::Save(fileName);
  WriteLua writer;
  if (!writer.Open(fileName, readInPart_)) return false;
  // The layout goes in as an argument, not as the format, so any '%' in it is written unchanged.
  writer.Print("%s", tryOutLayout_.c_str());
  return writer.Close();
}

void QOREditorWell::ReloadTemporary(const std::string& path) {
  // An unreadable file leaves the current board untouched.
  if (!IsReadableFile(path)) {
    LOG_LINE(MSG_ERROR, "The editor cannot read its layout back from " + path);
    return;
  }
  DropInHand();
  // Walkers, cells and barriers are cleared before Load, since Load adds to whatever is already
  // there.
  ClearWalkers();
  ClearWell();
  barriers_.clear();
  // The layout is the board's own: what the board says of the level it was
  // opened from holds on, and so does what its reading left out.
  const uint8_t sizeRefused = sizeRefused_, headerMissing = headerMissing_, standIn = standIn_;
  const script::FilesReadInPart readInPart = readInPart_;
  Load(path, -1.0f);
  sizeRefused_ = sizeRefused;
  headerMissing_ = headerMissing;
  standIn_ = standIn;
  readInPart_ = readInPart;
  FindEntranceAndExit();
  BuildSpawnCells();
  // The view returns to the board's origin after every reload.
  SetScroll(math::Vec2(0.0f, 0.0f));
  OnLevelStart();
}

// --- The frame.

void QOREditorWell::Tick(float dt) {
  if (!IsEditing()) {
    QORWell::Tick(dt);
    return;
  }
  EdgeScroll(dt);
  TickHud(dt);
  // While editing, QORWell's own tick is skipped: only the scroll, the HUD and GameScrollWell's
  // tick run.
  GameScrollWell::Tick(dt);
}

void QOREditorWell::OnSettled() {
  // Matches are resolved only in play, so blocks set side by side in the editor stay where they
  // are.
  if (IsEditing()) return;
  ResolveMatches();
  RefreshHitTiles();
}

bool QOREditorWell::OnMouseMove(const math::Vec2& point) {
  if (!IsEditing()) return QORWell::OnMouseMove(point);
  // Only the pointer is recorded; the previews and the cell readout use it.
  mousePosition_ = point;
  return false;
}

void QOREditorWell::OnMouseDrag(const math::Vec2& point) {
  // Held-button repeats reach the editor as clicks, so a drag does nothing more here while
  // editing.
  if (!IsEditing()) QORWell::OnMouseDrag(point);
}

void QOREditorWell::Draw() {
  QORWell::Draw();
  DrawBarriers();
  dd::Manager* debug = dd::GetManager();
  if (barrierMode_) {
    if (barrierStarted_) {
      // Barrier points are kept in board coordinates, so the scroll is taken off to draw the line
      // from the last point to the pointer.
      debug->AddLine2D(barrierStart_ - scroll_, mousePosition_, kBarrierLineColour);
    } else {
      debug->AddCircle2D(mousePosition_, kBarrierTolerance, kBarrierLineColour);
    }
  }
  const well::Cell cell = ScreenToCell(mousePosition_);
  if (FontManager* fonts = GetFontManager()) {
    fonts->Printf(kLevelTextPosition, "Level %s [%i, %i]", fileName_.c_str(), cell.x, cell.y);
  }
}

void QOREditorWell::DrawBackDecorations() {
  GameScrollWell::DrawBackDecorations();
  // A held decoration below the front layer is previewed here, behind the board's front
  // decorations.
  if (IsEditing()) DrawPreview(true);
}

void QOREditorWell::DrawOverlay() {
  if (!IsEditing()) {
    QORWell::DrawOverlay();
    return;
  }
  DrawPreview(false);
  DrawGuides();
}

bool QOREditorWell::PreviewShows() const { return !GetUIMan()->HitTest(mousePosition_); }

void QOREditorWell::MoveDecorationInHand(const math::Vec2& point) {
  if (snap_) {
    const well::Cell cell = ScreenToCell(point);
    decorationInHand_->SetScreenPosition(CellToScreen(cell.x, cell.y));
  } else {
    // Without snapping, the decoration is centred on the pointer; with snapping, its corner sits
    // on the cell's corner.
    decorationInHand_->SetScreenPosition(point - decorationInHand_->GetSize() * 0.5f);
  }
}

void QOREditorWell::DrawPreview(bool back) {
  if (!PreviewShows()) return;
  // DrawPreview runs twice a frame, once for each pass, and the decoration is drawn only in the
  // pass that matches its layer.
  if (decorationInHand_ && (decorationInHand_->GetLayer() < well::Decoration::kFrontLayer) == back) {
    MoveDecorationInHand(mousePosition_);
    decorationInHand_->SetTint(kPreviewTint);
    decorationInHand_->Draw();
  }
  // Blocks, tiles and the rival are previewed only in the front pass, and only over a cell inside
  // the board.
  if (back) return;
  const well::Cell cell = ScreenToCell(mousePosition_);
  if (!IsInside(cell.x, cell.y)) return;
  if (blockInHand_) {
    blockInHand_->SetTint(kPreviewTint);
    blockInHand_->Draw(CellToScreen(cell.x, cell.y));
  }
  if (tileInHand_) {
    tileInHand_->SetRect(CellToScreen(cell.x, cell.y), cellSize_, 0.0f, 0, kPreviewTint);
    tileInHand_->Render();
  }
  if (rivalInHand_) {
    // The figure is rebuilt only when the pointer moves to another cell.
    if (cell != rivalCell_) RemakeRivalInHand(cell);
    if (rivalFigure_) rivalFigure_->Draw();
  }
}

void QOREditorWell::RemakeRivalInHand(const well::Cell& cell) {
  DestroyWalker(rivalFigure_);
  rivalFigure_ = MakeShady(cell.x, cell.y);
  rivalCell_ = cell;
}

void QOREditorWell::DrawGuides() {
  dd::Manager* debug = dd::GetManager();
  const int32_t middle = kEditorSide / 2;
  // The two guides cross at the board's middle cell.
  debug->AddLine2D(CellToScreen(0, middle), CellToScreen(kEditorSide, middle), kGuideColour);
  debug->AddLine2D(CellToScreen(middle, 0), CellToScreen(middle, kEditorSide), kGuideColour);
  // With 50 x 30 and the frame at (30, 30), the rectangle runs from cell (5, 15) to cell (55, 45).
  const math::Vec2 topLeft = CellToScreen(frameX_ - kFrameColumns / 2, frameY_ - kFrameRows / 2);
  const math::Vec2 bottomRight = CellToScreen(frameX_ + kFrameColumns / 2, frameY_ + kFrameRows / 2);
  const math::Vec2 topRight{bottomRight.x, topLeft.y};
  const math::Vec2 bottomLeft{topLeft.x, bottomRight.y};
  debug->AddLine2D(topLeft, topRight, kBarrierLineColour);
  debug->AddLine2D(topRight, bottomRight, kBarrierLineColour);
  debug->AddLine2D(bottomRight, bottomLeft, kBarrierLineColour);
  debug->AddLine2D(bottomLeft, topLeft, kBarrierLineColour);
}

// --- Clicks.

void QOREditorWell::OnLeftClick(const math::Vec2& point) {
  if (!IsEditing()) {
    QORWell::OnLeftClick(point);
    return;
  }
  mousePosition_ = point;
  // Barrier mode takes every press as one point, and never repeats it.
  if (barrierMode_) {
    const math::Vec2 boardPoint = point + scroll_;
    if (barrierStarted_) barriers_.push_back({barrierStart_, boardPoint});
    barrierStart_ = boardPoint;
    barrierStarted_ = 1;
    return;
  }
  const well::Cell cell = ScreenToCell(point);
  // A click that changed nothing is not noted, so the next repeat of the press tries the same cell
  // again.
  if (!ActedHere(cell) && ActOnLeftClick(point, cell)) NoteActed(cell);
}

bool QOREditorWell::ActOnLeftClick(const math::Vec2& point, const well::Cell& cell) {
  // The tools are tried in a fixed order: rival, decoration, tile, block, and then picking up a
  // decoration already on the board.
  if (rivalInHand_) {
    // The figure shown goes onto the board, and a new one is in hand.
    if (cell != rivalCell_ || !rivalFigure_) RemakeRivalInHand(cell);
    QORWalker* placed = rivalFigure_;
    // The figure now belongs to the board, and the next preview builds a new one.
    rivalFigure_ = nullptr;
    rivalCell_ = {-1, -1};
    return placed && AddWalker(placed);
  }
  if (decorationInHand_) return PlaceDecorationInHand(point);
  if (tileInHand_) {
    PaintStroke(cell);
    return true;
  }
  if (blockInHand_) return PlaceBlockInHand(cell);
  // Decorations are hit where they show, scrolled with the board.
  decorationInHand_ = TakeDecorationAt(point);
  if (!decorationInHand_) return false;
  decorationImage_ = decorationInHand_->GetImageName();
  return true;
}

// A room file keeps no more decorations than a board shows: one placed past
// them would be lost when the level loads again, so it stays in hand.
bool QOREditorWell::PlaceDecorationInHand(const math::Vec2& point) {
  // The refusal is logged once for each press, since BeginPress clears capReported_.
  if (GetDecorations().size() >= kMaxDecorations) {
    if (!capReported_)
      LOG_LINE(MSG_WARNING, "The board holds the " + std::to_string(kMaxDecorations) +
                                " decorations a level keeps: no more is placed");
    capReported_ = true;
    return false;
  }
  well::Decoration* placed = decorationInHand_;
  MoveDecorationInHand(point);
  placed->SetTint(kOpaque);
  InsertDecoration(placed);
  // The placed decoration stays on the board, and a copy with the same image, rotation and layer
  // (no lower than 0) goes into the hand.
  decorationInHand_ = new well::Decoration(this);
  decorationInHand_->SetImage(placed->GetImageName());
  decorationInHand_->SetRotation(placed->GetRotation());
  decorationInHand_->SetLayer(std::max(0, placed->GetLayer()));
  return true;
}

// A held button paints once a frame; when frames come slowly the pointer
// has crossed several cells since. Every cell on the way from the last one
// painted is painted, stepping to the neighbour whose border the line
// crosses first, as the pointer itself passes through cells.
void QOREditorWell::PaintStroke(const well::Cell& to) {
  // The first paint of a press covers only the clicked cell; later repeats continue from the cell
  // painted last.
  well::Cell at = strokeStarted_ ? strokeCell_ : to;
  strokeCell_ = to;
  strokeStarted_ = true;
  const int32_t columns = std::abs(to.x - at.x);
  const int32_t rows = std::abs(to.y - at.y);
  const int32_t stepX = to.x < at.x ? -1 : 1;
  const int32_t stepY = to.y < at.y ? -1 : 1;
  int32_t column = 0;
  int32_t row = 0;
  for (;;) {
    // Cells off the board are passed over, but the walk goes on through them.
    if (QORTile* tile = GetTile(at.x, at.y)) PaintTile(*tile);
    if (column == columns && row == rows) return;
    // The line leaves the cell through a side when the next column border
    // lies nearer along it than the next row border.
    if (row == rows || (column < columns && (2 * column + 1) * rows < (2 * row + 1) * columns)) {
      at.x += stepX;
      ++column;
    } else {
      at.y += stepY;
      ++row;
    }
  }
}

void QOREditorWell::PaintTile(QORTile& tile) {
  for (const TileTool& tool : kTileTools) {
    if (tileName_ != tool.name) continue;
    if (tool.type == kTileVoid) {
      // A cell that is already void is left alone, so invisible blocks are never stacked on it.
      if (tile.type == kTileVoid) return;
      if (well::Block* block = GetBlock(tile.x, tile.y)) {
        block->SetErased();
        RemoveDeadBlocks();
      }
      // The invisible block fills the void cell, so blocks placed beside it rest on it, as they do
      // on a loaded level.
      if (well::Block* invisible = CreateBlock("qor_invisible", "none", tile.x, tile.y, 1, 1)) {
        PlaceBlock(invisible, tile.x, tile.y, -1.0f);
      }
    }
    if (tool.type == kTileEditOnly) {
      // Only one tile on the board may be edit-only: painting a new one turns every other one to
      // void.
      for (uint32_t i = 0; i < width_ * height_; ++i) {
        QORTile& other = tiles_[i];
        if (&other == &tile || other.type != kTileEditOnly) continue;
        other.type = kTileVoid;
        RefreshTile(other);
      }
    }
    tile.type = tool.type;
    if (tool.variant != 0) tile.crackVariant = tool.variant;
    RefreshTile(tile);
    return;
  }
}

bool QOREditorWell::PlaceBlockInHand(const well::Cell& cell) {
  const int32_t w = blockInHand_->GetWidth();
  const int32_t h = blockInHand_->GetHeight();
  // Both the first and the last cell the block covers must lie inside the board.
  if (!IsInside(cell.x, cell.y) || !IsInside(cell.x + w - 1, cell.y + h - 1)) return false;
  const int32_t type = GetBlockType(blockInHand_);
  const QORTile* tile = GetTile(cell.x, cell.y);
  const bool floorless = !tile || tile->type == kTileVoid;
  // Only milestones and start blocks may stand where there is no floor.
  if (floorless && type != QORBlock::kMilestone && type != QORBlock::kStartBlock) return false;
  std::vector<well::Block*> covered;
  CollectBlocks(cell.x, cell.y, cell.x + w - 1, cell.y + h - 1, covered);
  for (const well::Block* block : covered) {
    // If any covered block is sliding, nothing is erased or placed; the held press tries again on
    // its next repeat.
    if (block->IsSliding()) return false;
  }
  for (well::Block* block : covered) block->SetErased();
  RemoveDeadBlocks();
  well::Block* placed = blockInHand_;
  blockInHand_ = nullptr;
  placed->SetTint(kOpaque);
  PlaceBlock(placed, cell.x, cell.y, -1.0f);
  // A fresh block of the same name goes into the hand, so the tool can keep placing.
  TakeBlockInHand();
  return true;
}

bool QOREditorWell::RemoveBarrierAt(const math::Vec2& point) {
  for (auto it = barriers_.begin(); it != barriers_.end(); ++it) {
    math::Vec2 push;
    float depth = 0.0f;
    if (math::SegmentCircleCollision(it->from, it->to, point, 0.0f, kBarrierTolerance, push, depth)) {
      // Only the first barrier hit is removed, and the loop returns at once because erase
      // invalidates the iterator.
      barriers_.erase(it);
      return true;
    }
  }
  return false;
}

void QOREditorWell::OnRightClick(const math::Vec2& point) {
  const well::Cell cell = ScreenToCell(point);
  QORTile* tile = GetTile(cell.x, cell.y);
  if (!IsEditing()) {
    // In play a right click turns the tile under the pointer to gold, then the game board handles
    // the click as usual.
    if (tile) {
      tile->type = kTileGold;
      RefreshTile(*tile);
    }
    QORWell::OnRightClick(point);
    return;
  }
  if (!ActedHere(cell) && ActOnRightClick(point, cell)) NoteActed(cell);
}

bool QOREditorWell::ActOnRightClick(const math::Vec2& point, const well::Cell& cell) {
  // Barriers, walkers and decorations are taken away before blocks and floor, and one right click
  // takes away only the first thing it finds.
  if (RemoveBarrierAt(point + scroll_) || DeleteWalkers(point) || DeleteDecoration(point)) return true;
  QORTile* tile = GetTile(cell.x, cell.y);
  // Off the board there is no block to erase nor floor to take away.
  if (!tile) return false;
  // Invisible blocks stand in for void cells, so a right click removes the floor under them rather
  // than the block.
  if (well::Block* block = GetBlock(cell.x, cell.y); block && GetBlockType(block) != QORBlock::kInvisible) {
    block->SetErased();
    RemoveDeadBlocks();
    return true;
  }
  if (tile->type == kTileVoid) return false;
  tile->type = kTileVoid;
  RefreshTile(*tile);
  return true;
}

// --- Keys.

bool QOREditorWell::HandlesFrameKey(int32_t code) {
  // The frame keys work only while left Ctrl is held; the arrow key is then used up, so it does
  // not also turn or move a held decoration.
  if (!input::GetInput().GetKeyboard() || !input::GetInput().GetKeyboard()->GetKeyState(kKeyLeftCtrl).down) return false;
  switch (code) {
    case DIK_UP:
      --frameY_;
      return true;
    case DIK_DOWN:
      ++frameY_;
      return true;
    case DIK_LEFT:
      --frameX_;
      return true;
    case DIK_RIGHT:
      ++frameX_;
      return true;
    default:
      return false;
  }
}

void QOREditorWell::OnKey(const input::KeyState* key) {
  if (!key) return;
  // While the console is open, every key belongs to the console.
  if (console::Console* console = GetConsole(); console && console->IsOpen()) return;
  const int32_t code = key->code;
  if (HandlesFrameKey(code)) return;
  // The number key's power, by index.
  const int32_t power = code - kKeyFirstNumber;
  // Key "1" gives power 0; powers are chosen in play as well as while editing, and only when a HUD
  // exists.
  if (code <= kKeyLastPower && QORPowerTable::IsIndex(power) && hud_) hud_->SelectPower(power);
  for (const WalkerKey& walkerKey : kWalkerKeys) {
    if (code == walkerKey.code) SetCurrentWalker(walkerKey.walker);
  }
  switch (code) {
    case kKeyW: {
      const well::Cell cell = ScreenToCell(mousePosition_);
      QORTile* tile = GetTile(cell.x, cell.y);
      // Metal tiles never take a web; on any other tile W switches the web on or off.
      if (tile && tile->type != kTileMetal) tile->webbed = tile->webbed ? 0 : 1;
      break;
    }
    case kKeyG:
      snap_ = snap_ ? 0 : 1;
      break;
    case kKeyC:
      barrierMode_ = 1;
      barrierStarted_ = 0;
      ToolChanged();
      break;
    case kKeySpace:
      // Space empties the hand and leaves barrier mode.
      delete blockInHand_;
      blockInHand_ = nullptr;
      tileInHand_.reset();
      delete decorationInHand_;
      decorationInHand_ = nullptr;
      barrierMode_ = 0;
      ToolChanged();
      break;
    case DIK_UP:
    case DIK_DOWN:
      if (decorationInHand_) {
        // A decoration's layer never goes below 0.
        decorationInHand_->SetLayer(std::max(0, decorationInHand_->GetLayer() + (code == DIK_UP ? 1 : -1)));
      }
      break;
    case DIK_LEFT:
    case DIK_RIGHT:
      TurnDecorationInHand(code == DIK_RIGHT ? 1 : -1);
      break;
    default:
      break;
  }
  if (IsEditing() && code >= kKeyFirstNumber && code <= kKeyLastTool) {
    char script[32];
    // Key "1" (code 2) runs "EditorKey1()" and "=" (code 13) runs "EditorKey12()".
    std::snprintf(script, sizeof(script), "EditorKey%i()", code - 1);
    GetUIMan()->ExecuteScript(script);
  }
}

// --- Interface.

void QOREditorWell::InitUI() {
  // The old HUD is deleted here, since ShutdownUI only hides it.
  delete hud_;
  auto* hud = new QOREditorUI(this);
  hud_ = hud;
  hud->Init();
  // The boxes start from the board's colours, which a save then keeps.
  hud->RefreshColors();
}

void QOREditorWell::ShutdownUI() {
  if (hud_) hud_->Hide();
  if (gameEnd_) gameEnd_->HidePanel();
}

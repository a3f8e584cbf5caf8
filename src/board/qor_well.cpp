/*
 * Runs the game board's own life cycle: construction and teardown, a level's load and start, the
 * frame's tick and logic step, drawing, the walker list and the debug keys. LoadLevel reads the
 * file through Load, sets up an 80 x 12 board with every colour when that fails, and then runs
 * StartMode and OnLevelStart. OnLevelStart finds the entrance and exit, places the explorer and
 * the view, starts the music, sorts the milestones, builds the goal map and start flash, and
 * spawns the rival. Tick runs the board's parts in a fixed order and then GameScrollWell::Tick,
 * and Step plays the sound cues raised during the base step. Walkers on walkers_ belong to the
 * board and leave through RemoveWalker or ClearWalkers, each of which hands them to DestroyWalker.
 */
#include "board/qor_well.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "audio/audio.h"
#include "board/effects/qor_start_flash.h"
#include "board/blocks/qor_well_mode.h"
#include "board/effects/qor_well_sfx.h"
#include "board/explorer/qor_explorer.h"
#include "board/explorer/qor_goal_map.h"
#include "board/help/qor_game_help.h"
#include "board/hud/qor_well_ui.h"
#include "board/qor_music_rotation.h"
#include "board/walkers/qor_mummy.h"
#include "board/walkers/qor_walker.h"
#include "core/input/keyboard.h"
#include "core/log.h"
#include "core/math/random.h"
#include "core/script/console.h"
#include "render/fonts/font_manager.h"
#include "well/game_end.h"

namespace {

// The debug keys, by DirectInput code.
constexpr int32_t kKeyQ = 16;
constexpr int32_t kKeyW = 17;
constexpr int32_t kKeyP = 25;
constexpr int32_t kKeyD = 32;

// Seconds of elapsed time before DrawOverlay opens the goal map.
constexpr float kGoalMapDelay = 0.4f;
constexpr float kSparkleSeconds = 2.0f;
constexpr float kIdleHintSeconds = 10.0f;
constexpr float kEdgeScrollSpeed = 0.8f;

// A block type of its own: the board asks the blocks' part for it.
constexpr int32_t kPlainToken = 0;
constexpr int32_t kEntranceType = 5;
constexpr int32_t kExitType = 6;
constexpr int32_t kMilestoneType = 9;

}  // namespace

// Indexed by cue number: PlaySoundCues plays cue i with the name at i, so this order must follow
// the cue numbers the parts raise.
const char* const QORWell::kSoundCueNames[kSoundCueCount] = {
    "block_switch",  "block_fall_1",  "block_fall_2",  "mummy_hi",      "mummy_bye",     "mummy_magic",
    "block_clear_3", "block_clear_4", "block_clear_5", "block_clear_6", "block_clear_7", "base_clear_3",
    "base_clear_4",  "base_clear_5",  "base_clear_6",  "base_clear_7",
};

QORWell::QORWell(void* owner) : QORBoardView(owner) {
  auto* effects = new QORWellSFX(this, owner);
  SetEffects(effects);
  effects->Init();
  ResetProbSets();
  selectionRing_.Setup("img/block_select.png", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  webSprite_.Setup("spiderweb", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  bareSprite_.Setup("img/tile_bare.png", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  gapSprite_.Setup("img/tile_gap.png", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  sparkleTimer_.remaining = kSparkleSeconds;
  SetTimeLimit(kTimerPeriod);
  CreateExplorer();
}

QORWell::~QORWell() {
  DeleteInterface();
  DeleteExplorerAndGoalMap();
  DeleteLevelObjects();
  ClearWalkers();
  // The scrolling board deletes the blocks and the effects owner after this.
}

// --- Slots of the well family.

bool QORWell::ClearWell() {
  selectedA_ = selectedB_ = nullptr;
  entrance_ = exit_ = nullptr;
  // Nor may the hover and the milestones point at the blocks deleted now.
  hovered_ = nullptr;
  milestones_.clear();
  return GameScrollWell::ClearWell();
}

// The flags of the last load start cleared and standIn_ starts set; the load's hooks change them
// as the file is read, so they describe this file alone.
bool QORWell::Load(const std::string& fileName, float delay) {
  shadyLevel_ = 0;
  shadyStartX_ = shadyStartY_ = 0;
  sizeRefused_ = headerMissing_ = 0;
  // Until the header has set the board up from the file.
  standIn_ = 1;
  const bool loaded = GameScrollWell::Load(fileName, delay);
  // The blocks come before the Spiders table that sets the rival flag.
  RestExits();
  // A refused size fails the load even when the base load reported success.
  return loaded && !sizeRefused_;
}

void QORWell::OnSettled() {
  ResolveMatches();
  RefreshHitTiles();
}

// Cells outside the board give null before any lookup. Then it checks the cell itself, the up-left
// neighbour (which needs a block at least 2 x 2), the cell above (height above 1) and the cell to
// the left (width above 1). For example, a 2 x 2 block stored at (4, 6) is found from (5, 7)
// through the up-left check and from (4, 7) through the check above.
well::Block* QORWell::GetBlock(int32_t x, int32_t y) {
  if (!IsInside(x, y)) return nullptr;
  if (well::Block* own = GameScrollWell::GetBlock(x, y)) return own;
  // A block of two cells a side is stored at its top-left cell only.
  if (x > 0 && y > 0) {
    well::Block* block = GameScrollWell::GetBlock(x - 1, y - 1);
    if (block && block->GetWidth() > 1 && block->GetHeight() > 1) return block;
  }
  if (y > 0) {
    well::Block* block = GameScrollWell::GetBlock(x, y - 1);
    if (block && block->GetHeight() > 1) return block;
  }
  if (x > 0) {
    well::Block* block = GameScrollWell::GetBlock(x - 1, y);
    if (block && block->GetWidth() > 1) return block;
  }
  return nullptr;
}

// --- Set-up.

void QORWell::Setup(uint32_t width, uint32_t height, const uint8_t colorFlags[kColorCount]) {
  // A board loaded again (after the fall-back board, say) lets go of what
  // the board before held: the new grid would otherwise drop its blocks.
  ClearWell();
  // The grid is made first, because AllocateTiles and AllocateBackground size themselves from its
  // width_ and height_.
  SetViewCells(kViewColumns, kViewRows);
  Create(width, height, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 0.95f), math::Vec2(kCellWidth, kCellHeight));
  AllocateTiles();
  AllocateBackground();
  std::fill(typeWeights_.weights.begin(), typeWeights_.weights.end(), 0.0f);
  typeWeights_.weights[0] = 1.0f;
  typeWeights_.total = 1.0f;
  SetColors(colorFlags);
}

// animatedTiles_ holds indices into the old array, so it is cleared first. Each tile starts void,
// unhit and unwebbed, with a crack variant from 1 to 3 and its own cell, and RefreshTile then
// gives it its picture.
void QORWell::AllocateTiles() {
  animatedTiles_.clear();
  tiles_ = std::make_unique<QORTile[]>(static_cast<size_t>(width_) * height_);
  for (uint32_t x = 0; x < width_; ++x) {
    for (uint32_t y = 0; y < height_; ++y) {
      QORTile& tile = tiles_[GetCellIndex(x, y)];
      tile.hit = 0;
      tile.crackVariant = std::rand() % 3 + 1;
      tile.webbed = 0;
      tile.type = kTileVoid;
      tile.x = static_cast<int32_t>(x);
      tile.y = static_cast<int32_t>(y);
      RefreshTile(tile);
    }
  }
}

void QORWell::AllocateBackground() {
  backgroundTileSize_ = math::Vec2(kBackgroundWidth, kBackgroundHeight);
  // For example, a board 100 cells wide measures 5.625 units, or 8.79 pictures; adding 1 gives
  // 9.79, truncated to 9 columns. A 12-row board gives 2.05 rows, so 2, which is also the floor.
  backgroundColumns_ = std::max(2, static_cast<int32_t>(width_ * kCellWidth / kBackgroundWidth + 1.0f));
  backgroundRows_ = std::max(2, static_cast<int32_t>(height_ * kCellHeight / kBackgroundHeight + 1.0f));
  backgroundSprites_ = std::make_unique<ui::UISprite[]>(static_cast<size_t>(backgroundColumns_) * backgroundRows_);
  SetBackground(backgroundName_);
}

void QORWell::SetBackground(const std::string& imageFile) {
  // An empty name or "random" gives the default picture. Before AllocateBackground has run, only
  // the name is kept. Sprites are stored column by column, at column * rows + row.
  backgroundImage_ = imageFile.empty() || imageFile == kNoPictureName ? kDefaultBackground : imageFile;
  if (!backgroundSprites_) return;
  for (int32_t column = 0; column < backgroundColumns_; ++column) {
    for (int32_t row = 0; row < backgroundRows_; ++row) {
      ui::UISprite& sprite = backgroundSprites_[column * backgroundRows_ + row];
      sprite.Setup(backgroundImage_, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
      sprite.SetRect(math::Vec2(column * kBackgroundWidth, row * kBackgroundHeight), backgroundTileSize_, 0.0f, 0,
                     0xFFFFFFFFu);
    }
  }
}

// Matches snow, sakura and maple without regard to case; any other name passes -1. Without the
// effects object, nothing changes.
void QORWell::SetBackgroundEffect(const std::string& name) {
  QORWellSFX* effects = GetGameEffects();
  if (!effects) return;
  static const char* const kWeathers[] = {"snow", "sakura", "maple"};
  int32_t index = -1;
  for (int32_t i = 0; i < 3; ++i) {
    if (strcasecmp(name.c_str(), kWeathers[i]) == 0) index = i;
  }
  effects->SetWeatherIndex(index);
}

// Each flagged colour weighs 1 and the rest 0, so the total is the count of colours enabled: five
// flags give 5.
void QORWell::SetColors(const uint8_t colorFlags[kColorCount]) {
  colorWeights_.total = 0.0f;
  for (int i = 0; i < kColorCount; ++i) {
    colorWeights_.weights[i] = colorFlags[i] ? 1.0f : 0.0f;
    colorWeights_.total += colorWeights_.weights[i];
  }
  if (hud_) hud_->RefreshColors();
}

void QORWell::ResetProbSets() {
  std::fill(colorWeights_.weights.begin(), colorWeights_.weights.end(), 0.0f);
  colorWeights_.total = 0.0f;
  std::fill(typeWeights_.weights.begin(), typeWeights_.weights.end(), 0.0f);
  // With no level yet, types 0 and 1 weigh the same and no colour is enabled.
  typeWeights_.weights[0] = typeWeights_.weights[1] = 1.0f;
  typeWeights_.total = 2.0f;
}

// --- Time and music.

void QORWell::SetTimeLimit(float seconds) {
  // For example, a limit of 30 s becomes 72 s left of the 360 s period, and a limit of 400 s
  // becomes the full 360.
  timeLimit_ = std::clamp(seconds, kMinTimeLimit, kTimerPeriod);
  levelTimer_.period = kTimerPeriod;
  levelTimer_.remaining = timeLimit_;
}

void QORWell::SpendTime(float seconds) {
  // Kept between 0 and the period, so a negative amount adds time; the W key's 10000 s simply
  // empties the timer.
  levelTimer_.remaining = std::clamp(levelTimer_.remaining - seconds, 0.0f, levelTimer_.period);
}

void QORWell::TriggerMusic() {
  // Race and rival levels start the race music on every call; the rotation is built only once,
  // while music_ is empty, and its own Tick changes the piece.
  if (IsRace() || IsShadyLevel()) {
    audio::GetAudio().PlayMusic("sounds/Scarab Race.ogg", 1.0f, true);
  } else if (!music_) {
    BuildGamePlayMusic();
  }
}

void QORWell::BuildGamePlayMusic() {
  music_ = std::make_unique<QORMusicRotation>();
  music_->Build();
}

// --- A level.

bool QORWell::LoadLevel(const std::string& path) {
  // The path and id are kept even when the load fails. An empty path loads nothing, returns true,
  // and starts the mode on the board as it stands.
  levelPath_ = path;
  levelId_ = LevelIdOf(path);
  bool loaded = true;
  if (!path.empty()) {
    loaded = Load(path, -1.0f);
    if (!loaded) {
      LOG_LINE(MSG_ERROR, "Failed to load level! " + path);
      uint8_t every[kColorCount];
      std::fill(std::begin(every), std::end(every), 1);
      Setup(kFallbackWidth, kFallbackHeight, every);
    }
  }
  StartMode();
  OnLevelStart();
  return loaded;
}

void QORWell::OnLevelStart() {
  FindEntranceAndExit();
  BuildSpawnCells();
  if (entrance_ && explorer_) {
    const well::Cell cell = entrance_->GetCell();
    // The explorer starts one cell right of and one below the entrance's top-left cell, and the
    // view centres on him by taking half a unit off his board position.
    explorer_->PlaceAt(cell.x + 1, cell.y + 1);
    SetScroll(explorer_->GetBoardPosition() - math::Vec2(0.5f, 0.5f));
  }
  TriggerMusic();

  milestones_.clear();
  std::vector<well::Block*> blocks;
  // Milestones are gathered over the whole board and stable-sorted by index, so milestones with
  // equal indices keep the order CollectBlocks gave them.
  CollectBlocks(0, 0, width_, height_, blocks);
  for (well::Block* block : blocks) {
    if (GetBlockType(block) == kMilestoneType) milestones_.push_back(block);
  }
  std::stable_sort(milestones_.begin(), milestones_.end(), [this](const well::Block* a, const well::Block* b) {
    return GetMilestoneIndex(a) < GetMilestoneIndex(b);
  });

  CreateGoalMap();
  // There is no start flash on the race board or in the editor. A level-start script runs in play
  // and a race-start script on the race board, with none in the editor.
  if (!IsRace() && !IsEditorWell()) {
    startFlash_ = std::make_unique<QORStartFlash>(width_, height_, this, GetGameEffects(), explorer_);
    startFlash_->Start();
  }
  if (console::Console* console = GetConsole()) {
    if (IsRace()) {
      console->Do("OnRaceStart()");
    } else if (!IsEditorWell()) {
      console->Do("OnLevelStart()");
    }
  }
  SpawnShady();
  UpdateFloorBounds();
}

void QORWell::UpdateFloorBounds() {
  // Min starts at the board size and max at 0, so the first floor tile sets both; a board with no
  // floor keeps min above max.
  floorBounds_ = FloorBounds{static_cast<int32_t>(width_), static_cast<int32_t>(height_), 0, 0};
  for (uint32_t x = 0; x < width_; ++x) {
    for (uint32_t y = 0; y < height_; ++y) {
      if (!tiles_[GetCellIndex(x, y)].IsFloor()) continue;
      floorBounds_.minX = std::min(floorBounds_.minX, static_cast<int32_t>(x));
      floorBounds_.minY = std::min(floorBounds_.minY, static_cast<int32_t>(y));
      floorBounds_.maxX = std::max(floorBounds_.maxX, static_cast<int32_t>(x));
      floorBounds_.maxY = std::max(floorBounds_.maxY, static_cast<int32_t>(y));
    }
  }
}

void QORWell::FindEntranceAndExit() {
  // The first block of each type wins, scanning columns from the left and each column from the
  // top; a 2 x 2 block reached again through GetBlock is passed over once found.
  entrance_ = exit_ = nullptr;
  for (uint32_t x = 0; x < width_; ++x) {
    for (uint32_t y = 0; y < height_; ++y) {
      well::Block* block = GetBlock(x, y);
      if (!block) continue;
      const int32_t type = GetBlockType(block);
      if (type == kEntranceType && !entrance_) entrance_ = block;
      if (type == kExitType && !exit_) exit_ = block;
    }
  }
}

void QORWell::ShutdownUI() {
  if (hud_) hud_->Hide();
  if (gameEnd_) gameEnd_->HidePanel();
  DeleteHelp();
}

// --- The frame.

void QORWell::Tick(float dt) {
  TickMusicAndInterface(dt);
  // A tutorial step that holds the board ends the frame here, after only the music and the HUD
  // have ticked.
  if (!TickTutorial(dt)) return;
  TickStartFlash(dt);

  const bool hintShowing = help_ && help_->IsHintOpen();
  // While the end screen or an open hint is up, the mummy, the walkers and the explorer stay
  // still, and the view does not follow the explorer.
  if (!gameEnd_ && !hintShowing) {
    TickMummy(dt);
    TickWalkers(dt);
    if (explorer_) explorer_->Tick(dt);
    if (!IsEditing() && explorer_) SetScroll(explorer_->GetBoardPosition() - math::Vec2(0.5f, 0.5f));
    EdgeScroll(dt);
  }
  TickTiles(dt);
  // The end screen is ticked by the base tick, once a frame.
  if (!gameEnd_) {
    if (mode_) mode_->Tick(dt);
    // The level timer and the HUD clock stop once the game has ended; the HUD shows whole seconds
    // of elapsed_, so 12.9 shows as 12.
    levelTimer_.remaining -= dt;
    if (hud_) hud_->SetElapsedSeconds(static_cast<int32_t>(elapsed_));
  }
  TickSparkle(dt);
  TickSwap(dt);
  if (!IsRace() && goalMap_) goalMap_->Tick(dt);
  TickIdleHint(dt);

  // An open hint holds the view still.
  const bool holdView = help_ && help_->IsHintOpen();
  const math::Vec2 scroll = scroll_;
  // A token's cycle end looks for the pointer: the block under it is ticked in full.
  if (well::Block* pointed = GetBlockAtPoint(GetMousePosition())) pointed->Wake();
  GameScrollWell::Tick(dt);
  if (holdView) SetScrollVector(scroll);
  // Blocks the tick took off the grid are let go of.
  ForgetLostBlocks();
}

void QORWell::TickMusicAndInterface(float dt) {
  if (music_) music_->Tick();
  TickHud(dt);
}

void QORWell::TickStartFlash(float dt) {
  // A finished flash is deleted in the frame it ends, with a sound. From then on, or from the
  // start where there was no flash, the goal map is opened every frame, except on the race board.
  if (startFlash_ && !startFlash_->IsFinished()) {
    startFlash_->Tick(dt);
    if (startFlash_->IsFinished()) {
      startFlash_.reset();
      audio::GetAudio().PlaySound("end_flash.ogg");
    }
  }
  if (!startFlash_ && !IsRace() && goalMap_) goalMap_->SetOpen(true);
}

void QORWell::TickSparkle(float dt) {
  sparkleTimer_.Tick(dt);
  QORWellSFX* effects = GetGameEffects();
  if (!sparkleTimer_.IsExpired() || !effects) return;
  sparkleTimer_.remaining = kSparkleSeconds;
  // The ranges of background pictures in view, taken as cells.
  const int32_t c0 = std::max(0, static_cast<int32_t>(scroll_.x / kBackgroundWidth));
  const int32_t c1 = static_cast<int32_t>(std::min(static_cast<float>(backgroundColumns_),
                                                   1.0f / kBackgroundWidth + scroll_.x / kBackgroundWidth + 1.0f));
  const int32_t r0 = std::max(0, static_cast<int32_t>(scroll_.y / kBackgroundHeight));
  const int32_t r1 = static_cast<int32_t>(std::min(static_cast<float>(backgroundRows_),
                                                   scroll_.y / kBackgroundHeight + 1.0f / kBackgroundHeight + 1.0f));
  if (c1 < c0 || r1 < r0) return;
  num::Random& random = num::GetRandom();
  const int32_t x = c0 + static_cast<int32_t>(random.Next() % static_cast<uint32_t>(c1 - c0 + 1));
  const int32_t y = r0 + static_cast<int32_t>(random.Next() % static_cast<uint32_t>(r1 - r0 + 1));
  well::Block* block = GetBlock(x, y);
  if (block && GetBlockType(block) == kPlainToken) effects->SparkleAt(CellToScreen(x, y));
}

void QORWell::TickIdleHint(float dt) {
  idleHintTimer_.Tick(dt);
  if (!idleHintTimer_.IsExpired()) return;
  ShowPossibleMove();
  idleHintTimer_.remaining = kIdleHintSeconds;
}

void QORWell::EdgeScroll(float dt) {
  if (!IsEditing() || !edgeScrolling_) return;
  // At 0.8 scroll units per second this is about 0.0133 per frame at 60 frames per second. It is
  // applied for each edge the pointer is within 2% of, so a corner scrolls both ways.
  const float v = kEdgeScrollSpeed * dt;
  if (mousePosition_.x < 0.02f) SetScroll(scroll_ - math::Vec2(v, 0.0f));
  if (mousePosition_.x > 0.98f) SetScroll(scroll_ + math::Vec2(v, 0.0f));
  if (mousePosition_.y < 0.02f) SetScroll(scroll_ - math::Vec2(0.0f, v));
  if (mousePosition_.y > 0.98f) SetScroll(scroll_ + math::Vec2(0.0f, v));
}

void QORWell::Step() {
  GameScrollWell::Step();
  if (!IsEditing() && mode_) mode_->OnStep();
  OnMouseMove(mousePosition_);
  // Cues are played after the base step, so a cue raised several times during it sounds once.
  PlaySoundCues();
  CheckFirstHints();
}

void QORWell::PlaySoundCues() {
  for (int cue = 0; cue < kSoundCueCount; ++cue) {
    if (soundCues_[cue]) audio::GetAudio().PlaySound(kSoundCueNames[cue]);
    soundCues_[cue] = 0;
  }
}

// --- Drawing.

void QORWell::Draw() {
  // Layers go background, goal markers, blocks, webs with the walkers, mode, swap, and then the
  // explorer and the mummy on top. Outside the editor and the race board, a figure on the
  // pointer's cell fades to 0.35.
  DrawBackground();
  if (!gameEnd_ && !IsRace() && goalMap_) goalMap_->PlaceTargetMarkers();
  DrawBlocksBatched();
  DrawWebs();
  if (!gameEnd_ && mode_) mode_->Draw();
  DrawSwap();
  if (!IsEditing() && !IsRace()) {
    const well::Cell under = ScreenToCell(mousePosition_);
    if (explorer_) {
      const well::Cell at = explorer_->GetCell();
      explorer_->SetAlpha(AlphaUnder(under, at.x, at.y));
      explorer_->Draw();
      const QORTile* tile = GetTile(at.x, at.y);
      // A web on the explorer's tile is drawn over him, at his position less the scroll.
      if (tile && tile->webbed) {
        webSprite_.SetRect(explorer_->GetBoardPosition() - scroll_, cellSize_, 0.0f, 0, 0xFFFFFFFFu);
        webSprite_.Render();
      }
    }
    if (mummy_) DrawMummy(AlphaUnder(under, mummy_->GetCell().x, mummy_->GetCell().y));
    SetWalkerAlphas(under);
  }
  // The effects are drawn here only after the game ends; during play, DrawOverlay draws them
  // instead.
  if (gameEnd_ && effects_) effects_->Draw();
}

void QORWell::DrawOverlay() {
  if (!gameEnd_) {
    if (effects_) effects_->Draw();
    if (goalMap_) goalMap_->SetOpen(elapsed_ > kGoalMapDelay);
    if (!IsRace() && goalMap_) goalMap_->Draw();
  }
  DrawHud();
  if (FontManager* fonts = GetFontManager()) fonts->Printf(math::Vec2(0.01f, 0.01f), "Level %s", fileName_.c_str());
  if (help_) help_->Draw({0.0f, 0.0f});
  if (gameEnd_) gameEnd_->DrawOverlay();
}

// --- Walkers.

bool QORWell::AddWalker(QORWalker* walker) {
  // Null is refused without a destroy. Any other walker is refused, and destroyed at once, when
  // its cell is off the board, another walker already stands there, or it would be a second rival,
  // so the caller must not use a refused walker.
  if (!walker) return false;
  const well::Cell cell = walker->GetCell();
  bool keep = IsInside(cell.x, cell.y);
  const bool rival = walker->GetType() == QORWalker::kShady;
  for (size_t i = 0; keep && i < walkers_.size(); ++i) {
    const QORWalker* other = walkers_[i];
    if (!other) continue;
    if (other->GetCell() == cell || (rival && other->GetType() == QORWalker::kShady)) keep = false;
  }
  if (!keep) {
    DestroyWalker(walker);
    return false;
  }
  walkers_.push_back(walker);
  return true;
}

bool QORWell::DeleteWalkers(const math::Vec2& point) {
  const well::Cell cell = ScreenToCell(point);
  for (auto it = walkers_.begin(); it != walkers_.end(); ++it) {
    // Only the first walker on the cell goes, through RemoveWalker, so the rival pointer is
    // cleared too.
    if (!*it || (*it)->GetCell() != cell) continue;
    RemoveWalker(it);
    return true;
  }
  return false;
}

void QORWell::RemoveWalker(std::vector<QORWalker*>::iterator it) {
  QORWalker* walker = *it;
  walkers_.erase(it);
  if (shady_ == walker) shady_ = nullptr;
  DestroyWalker(walker);
}

void QORWell::TickWalkers(float dt) {
  // By index: a walker's tick may add walkers to the list.
  for (size_t i = 0; i < walkers_.size(); ++i) if (walkers_[i]) walkers_[i]->Tick(dt);
  // One walker leaves a frame.
  for (auto it = walkers_.begin(); it != walkers_.end(); ++it) {
    if (*it && (*it)->IsDone()) {
      RemoveWalker(it);
      // The erase invalidates the iterator, so the loop cannot go on after it.
      break;
    }
  }
}

void QORWell::DrawWalkers() {
  for (QORWalker* walker : walkers_) {
    if (walker) walker->Draw();
  }
}

void QORWell::SetWalkerAlphas(const well::Cell& under) {
  for (QORWalker* walker : walkers_) {
    if (walker) walker->SetAlpha(AlphaUnder(under, walker->GetCell().x, walker->GetCell().y));
  }
}

void QORWell::NotifyWalkersNearExplorer() {
  if (!explorer_) return;
  const int32_t ex = explorer_->GetCell().x, ey = explorer_->GetCell().y;
  for (size_t i = 0; i < walkers_.size(); ++i) {
    QORWalker* walker = walkers_[i];
    // Manhattan distance of 1 or less covers the explorer's cell and its four side neighbours.
    // With the explorer at (3, 4), a walker at (4, 4) tries to attack and one at (4, 5) does not.
    // The mummy's magic runs whatever the walkers' distance.
    if (walker && std::abs(walker->GetCell().x - ex) + std::abs(walker->GetCell().y - ey) <= 1) walker->TryAttack();
  }
  if (mummy_) mummy_->Magic();
}

QORWalker* QORWell::FindWalkerAt(int32_t x, int32_t y) {
  for (QORWalker* walker : walkers_) {
    if (walker && walker->GetCell() == well::Cell{x, y}) return walker;
  }
  return nullptr;
}

void QORWell::ClearWalkers() {
  std::vector<QORWalker*> leaving;
  // Swapped out first, so walkers_ is already empty while DestroyWalker runs.
  leaving.swap(walkers_);
  shady_ = nullptr;
  for (QORWalker* walker : leaving) DestroyWalker(walker);
}

void QORWell::SpawnShady() {
  // Does nothing on a level without a rival, or while one is already listed.
  if (!shadyLevel_ || shady_) return;
  const QORTile* tile = GetTile(shadyStartX_, shadyStartY_);
  // He runs on floor only, but the editor shows him wherever the level puts
  // him: a save writes the walkers on the board, and would lose him.
  if (!tile || (tile->type == kTileVoid && !IsEditing())) return;
  QORWalker* rival = MakeShady(shadyStartX_, shadyStartY_);
  if (!rival || !AddWalker(rival)) return;
  shady_ = rival;
  ShowShadyHint();
}

void QORWell::ResurrectMummy(well::Block* nest) {
  if (mummy_ || !nest || !exit_ || !entrance_ || !explorer_) return;
  // Beside the nest, on the first plain token of these cells, else on the nest.
  static const well::Cell kBeside[] = {{0, -1}, {1, -1}, {-1, 0}, {-1, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}};
  const well::Cell at = nest->GetCell();
  well::Cell cell = at;
  for (const well::Cell& offset : kBeside) {
    well::Block* block = GetBlock(at.x + offset.x, at.y + offset.y);
    if (block && GetBlockType(block) == kPlainToken) {
      cell = well::Cell{at.x + offset.x, at.y + offset.y};
      break;
    }
  }
  CreateMummy(cell.x, cell.y);
}

// --- Keys.

void QORWell::OnKey(const input::KeyState* key) {
  if (!key) return;
  switch (key->code) {
    case kKeyQ:
      if (exit_ && explorer_) {
        const well::Cell cell = exit_->GetCell();
        explorer_->PlaceAt(cell.x, cell.y + 1);
      }
      break;
    case kKeyW:
      // The amount is clamped to what is left, so the W key empties the level timer.
      SpendTime(10000.0f);
      break;
    case kKeyP:
      AwardDebugPower();
      break;
    case kKeyD:
      raceDebug_ = raceDebug_ ? 0 : 1;
      break;
    default:
      break;
  }
}

/*
 * Plans the mummy's way to the explorer and runs its states. The board calls Think whenever the
 * sprite ends an animation cycle, so each state change waits for a cycle's end. The states run
 * appearing, idle, then deciding and walking until it is beside him, casting, disappearing and
 * gone, after which the board deletes it. The path is rebuilt only when he changes cell.
 */
#include "board/walkers/qor_mummy.h"

#include <cstdlib>

#include "board/blocks/qor_block.h"
#include "board/effects/qor_well_sfx.h"
#include "board/explorer/qor_explorer.h"
#include "board/game_variables.h"
#include "board/qor_board_view.h"
#include "well/effects/part2d_sfx_set.h"

namespace {

// This colour has no alpha byte: Draw ORs the alpha into the top eight bits.
constexpr uint32_t kWhite = 0x00FFFFFFu;

}  // namespace

// --- The path.

QORMummyPath::QORMummyPath(QORBoardView* board, const QORMummy& mummy)
    : WellPath(board), board_(board), mummy_(mummy) {}

// Rocks, any block type above milestone and bare floor cost 1, missing or void cells cost 0, and
// every other cell costs kWalkableCost.
int32_t QORMummyPath::GetCellCost(int32_t x, int32_t y) {
  // Its own cell counts as walkable whatever lies there, so a path can start from under the mummy.
  if (mummy_.GetCell() == well::Cell{x, y}) return kWalkableCost;
  if (well::Block* block = board_->GetBlock(x, y)) {
    const int32_t type = board_->GetBlockType(block);
    if (type == QORBlock::kRock || type > QORBlock::kMilestone) return 1;
    if (type == QORBlock::kMilestone) return kWalkableCost;
  }
  const QORTile* tile = board_->GetTile(x, y);
  if (!tile || tile->type == kTileVoid) return 0;
  return tile->type == kTileBare ? 1 : kWalkableCost;
}

// --- The mummy.

QORMummy::QORMummy(QORBoardView* board)
    : QORStepper(board, kStepSeconds, well::Cell{1, 1}), path_(std::make_unique<QORMummyPath>(board, *this)) {
  // path_ is built in the initialiser list, so it already exists here; it keeps a reference to
  // this mummy.
  board_->RaiseSoundCue(QORBoardView::kCueMummyHi);
  path_->Create();
}

QORMummy::~QORMummy() = default;

// Steps along the axes: (2, 3) to (3, 3) is 1 and a diagonal neighbour is 2, so only an orthogonal
// neighbour counts as beside.
int32_t QORMummy::Distance(const well::Cell& a, const well::Cell& b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// The checks run right, up, down in that order, and a target on its own cell also gives "left".
const char* QORMummy::StepWord() const {
  if (target_.x > cell_.x) return "Right";
  if (target_.y < cell_.y) return "Up";
  if (target_.y > cell_.y) return "Down";
  return "left";
}

void QORMummy::ShowImage(const std::string& prefix, const char* word) {
  sprite_.Setup(prefix + word, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

void QORMummy::Think() {
  if (firstThink_) {
    ShowFirstHint();
    firstThink_ = 0;
  }
  QORExplorer* prey = board_->GetExplorer();
  // With no explorer the state is left as it is until a later Think finds one.
  if (!prey) return;
  const well::Cell explorer = prey->GetCell();
  switch (state_) {
    case kAppearing:
      ShowImage("Mummy_Appear_", StepWord());
      state_ = kIdle;
      break;
    case kIdle:
      ShowImage("Mummy_Idle_", StepWord());
      state_ = kDeciding;
      ShowFirstHint();
      break;
    case kWalking:
      Arrive();
      Decide(explorer);
      break;
    case kDeciding:
      Decide(explorer);
      break;
    case kCasting:
      // The spell ends one cycle after it began: if he is still beside, the gold around him goes;
      // otherwise only target_ turns back.
      if (Distance(explorer, cell_) == 1) {
        ShowImage("Mummy_Disappear_", StepWord());
        state_ = kDisappearing;
        for (int32_t dx = -kSpellReach; dx <= kSpellReach; ++dx) {
          for (int32_t dy = -kSpellReach; dy <= kSpellReach; ++dy) {
            // Every cell within two of him except his own: for him at (4, 4) that is (2, 2) to (6,
            // 6), 24 cells.
            if (dx || dy) RestoreCell(explorer.x + dx, explorer.y + dy);
          }
        }
      } else {
        ShowImage("Mummy_Idle_", StepWord());
        state_ = kDeciding;
        RestoreCell(target_.x, target_.y);
      }
      // His way may cross the gold just lost.
      prey->RebuildPath();
      break;
    case kDisappearing:
      state_ = kGone;
      break;
    case kBanished:
      ShowImage("Mummy_Disappear_", StepWord());
      state_ = kDisappearing;
      break;
    default:
      break;
  }
}

// lastGoal_ starts at (-1, -1), so the first Decide always plans.
void QORMummy::Decide(const well::Cell& explorer) {
  if (explorer != lastGoal_) {
    path_->ResetCosts();
    path_->FloodFill(explorer.x, explorer.y);
    lastGoal_ = explorer;
    path_->BuildPath(target_.x, target_.y, explorer.x, explorer.y);
  }
  // Beside him it casts instead of stepping; Magic sets kCasting.
  if (Distance(explorer, cell_) == 1) {
    Magic();
    return;
  }
  path_->PopNextStep(target_.x, target_.y);
  state_ = kWalking;
  // The timer restarts at its full period so the sprite eases from cell_ to the new target_; a
  // popped step on its own cell shows the idle picture.
  stepTimer_.remaining = stepTimer_.period;
  ShowImage(target_ == cell_ ? "Mummy_Idle_" : "Mummy_Walk_", StepWord());
}

bool QORMummy::Magic() {
  // A mummy on its way out casts no more.
  if (state_ >= kDisappearing) return false;
  QORExplorer* prey = board_->GetExplorer();
  if (!prey || Distance(prey->GetCell(), cell_) != 1) return false;
  const well::Cell explorer = prey->GetCell();
  const char* word = "left";
  if (explorer.x < cell_.x) {
    word = "Right";
  } else if (explorer.y > cell_.y) {
    word = "Up";
  } else if (explorer.y < cell_.y) {
    word = "Down";
  }
  // He is stopped on every call, even while the spell already runs.
  prey->SetIdle();
  // The spell he stands in holds him until it ends; cast anew at each of his
  // step ends it would start over and never end, and hold him for good.
  if (state_ == kCasting) return true;
  board_->RaiseSoundCue(QORBoardView::kCueMummyMagic);
  ShowImage("Mummy_Magic_", word);
  state_ = kCasting;
  return true;
}

// Think turns kBanished into kDisappearing at once when an explorer exists; otherwise the state
// stays kBanished until a later Think.
void QORMummy::Banish() {
  state_ = kBanished;
  Think();
  board_->RaiseSoundCue(QORBoardView::kCueMummyBye);
  QORWellSFX* effects = board_->GetGameEffects();
  // The flames centre on the sprite's cell, with the scroll added back for board space.
  if (well::Part2DSFXSet* burn = effects ? effects->GetParticleSet(QORWellSFX::kBurn) : nullptr)
    burn->TriggerCount(kBanishBurst, GetScreenPosition() + board_->GetCellSize() * 0.5f + board_->GetScroll());
}

void QORMummy::RestoreCell(int32_t x, int32_t y) {
  QORTile* tile = board_->GetTile(x, y);
  if (tile && tile->type == kTileGold) {
    // hit is cleared first so that RefreshTile gives the cracked-sand picture instead of wearing
    // the tile again.
    tile->hit = 0;
    tile->type = kTileCracked;
    board_->RefreshTile(*tile);
  }
  if (QORWellSFX* effects = board_->GetGameEffects()) effects->TriggerAtCell(x, y, QORWellSFX::kLightning);
}

void QORMummy::ShowFirstHint() {
  // The board's TriggerHint marks the hint shown itself: marked here first,
  // it would never show.
  if (GetInt(kHintFirstMummy) == 1) return;
  const math::Vec2 topLeft = GetSpritePosition();
  board_->TriggerHint(kHintFirstMummy, topLeft, topLeft + math::Vec2(kSpriteWidth, kSpriteHeight));
}

bool QORMummy::TickSprite(float dt) { return sprite_.TickEndsCycle(dt); }

void QORMummy::TickStepTimer(float dt) {
  if (stepTimer_.remaining >= 0.0f) stepTimer_.Tick(dt);
}

math::Vec2 QORMummy::GetSpritePosition() const {
  const math::Vec2 cell = board_->GetCellSize();
  const math::Vec2 stand((cell.x - kSpriteWidth) * 0.5f, cell.y - kSpriteHeight);
  const math::Vec2 at = GetScreenPosition() + stand;
  const math::Vec2 target = board_->CellToScreen(target_.x, target_.y) + stand;
  // While the timer runs this eases the way; once it stops, t is 1 and the
  // prey stands on the target.
  const float t = stepTimer_.GetProgress();
  return at + (target - at) * t;
}

void QORMummy::Draw() {
  if (state_ == kGone) return;
  // Alpha 0.5 gives 127, since the cast truncates 127.5, so the colour becomes 0x7FFFFFFF.
  const auto alpha = static_cast<uint32_t>(static_cast<int32_t>(alpha_ * 255.0f)) & 0xFFu;
  sprite_.SetRect(GetSpritePosition(), math::Vec2(kSpriteWidth, kSpriteHeight), 0.0f, 0, alpha << 24 | kWhite);
  sprite_.Render();
}

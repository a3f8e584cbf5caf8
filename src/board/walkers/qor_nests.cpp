/*
 * Nest blocks that release walkers once the explorer comes near. Make builds a nest by type. The
 * base Tick runs a check timer while the respawn timer is expired, spawns when the explorer is
 * within range_, and lets the respawn timer count down again only once no walker of the nest
 * lives. Each subclass decides what a spawn is: the board's one mummy, one scorpion or spider at a
 * time, a cobra once, or a swarm once. The destructors and ForgetWalker clear the links between a
 * nest and its walkers.
 */
#include "board/walkers/qor_nests.h"

#include <cstdlib>
#include <new>

#include "audio/audio.h"
#include "board/effects/qor_well_sfx.h"
#include "board/explorer/qor_explorer.h"
#include "board/qor_board_view.h"
#include "board/walkers/qor_cobra.h"
#include "board/walkers/qor_flyer.h"
#include "board/walkers/qor_scorpion.h"
#include "board/walkers/qor_spider.h"
#include "well/effects/explosion_sfx_set.h"

namespace {

// The explosion the nests open with: its set, and how it grows.
constexpr int32_t kMummySet = 4;
constexpr int32_t kScorpionSet = 2;
constexpr int32_t kSpiderSet = 1;
constexpr int32_t kCobraSet = 2;
constexpr float kExplosionEnd = 0.25f;

}  // namespace

// With nothrow new, a failed allocation returns null just as an unknown type does, so callers must
// check.
QORNest* QORNest::Make(int32_t type, well::BaseWell* board) {
  switch (type) {
    case kMummyNest: return new (std::nothrow) QORMummyNest(board);
    case kScorpionNest: return new (std::nothrow) QORScorpionNest(board);
    case kSpiderNest: return new (std::nothrow) QORSpiderNest(board);
    case kCobraNest: return new (std::nothrow) QORCobraNest(board);
    case kScarabNest: return new (std::nothrow) QORScarabNest(board);
    case kLocustNest: return new (std::nothrow) QORLocustNest(board);
    default: return nullptr;
  }
}

QORNest::QORNest(well::BaseWell* board, int32_t type, const char* image) : QORBlock(board), image_(image) {
  type_ = type;
  color_ = well::kColorNone;
  // This virtual call, made during construction, reaches QORNest::SetSize, which pins the size
  // anyway.
  SetSize(kSide, kSide);
}

QORNest::~QORNest() {
  if (walker_) walker_->ForgetNest();
}

// Any size asked for is ignored: a nest is always kSide by kSide cells.
void QORNest::SetSize(int32_t, int32_t) { QORBlock::SetSize(kSide, kSide); }

void QORNest::OnPlaced() {
  QORBoardView* well = GetGameBoard();
  const well::Cell at = GetCell();
  for (int32_t dx = 0; dx < kSide; ++dx) {
    for (int32_t dy = 0; dy < kSide; ++dy) {
      QORTile* tile = well->GetTile(at.x + dx, at.y + dy);
      if (!tile) continue;
      // The floor under the whole nest becomes void, with hit cleared so RefreshTile does no wear
      // on it; cells off the board are skipped.
      tile->type = kTileVoid;
      tile->hit = 0;
      well->RefreshTile(*tile);
    }
  }
}

bool QORNest::Tick(float dt) {
  if (respawnTimer_.IsExpired()) {
    checkTimer_.Tick(dt);
    if (checkTimer_.IsExpired()) {
      checkTimer_.remaining = checkTimer_.period;
      const well::Cell at = GetCell();
      const QORExplorer* explorer = GetGameBoard()->GetExplorer();
      // Example: a nest at (5, 5) with range_ 3 and the explorer at (7, 6) gives a distance of 3,
      // so it spawns.
      if (explorer && std::abs(explorer->GetCell().x - at.x) + std::abs(explorer->GetCell().y - at.y) <= range_) {
        SpawnObject();
        // The respawn timer restarts even when SpawnObject released nothing.
        respawnTimer_.remaining = respawnTimer_.period;
      }
    }
  } else if (!HasLiveWalker()) {
    respawnTimer_.Tick(dt);
  }
  return QORBlock::Tick(dt);
}

void QORNest::ForgetWalker(QORWalker* walker) {
  if (walker_ == walker) walker_ = nullptr;
}

// The walker is placed and thinks once before the caller hands it to the board.
void QORNest::Prepare(QORWalker* walker, int32_t x, int32_t y) {
  walker->PlaceAt(x, y);
  walker->SetTurnSense(1);
  walker->Think();
}

void QORNest::Announce(const char* sound, int32_t set) {
  audio::GetAudio().PlaySound(sound);
  QORWellSFX* effects = GetGameBoard()->GetGameEffects();
  // A negative set plays the sound alone, with no explosion.
  well::ExplosionSFXSet* explosion = effects && set >= 0 ? effects->GetExplosionSet(static_cast<size_t>(set)) : nullptr;
  if (explosion) explosion->Trigger(GetEffectCentre(), 1.0f, 0.00625f, kExplosionEnd);
}

// --- The mummy's nest.

QORMummyNest::QORMummyNest(well::BaseWell* board) : QORNest(board, kMummyNest, "mummy_nest") {}

bool QORMummyNest::Tick(float dt) {
  // While any mummy is on the board, including one raised by another nest, the respawn timer is
  // held full, so no check runs and the countdown starts only once the mummy is gone.
  if (GetGameBoard()->HasMummy()) respawnTimer_.remaining = respawnTimer_.period;
  return QORNest::Tick(dt);
}

bool QORMummyNest::HasLiveWalker() const { return GetGameBoard()->HasMummy(); }

void QORMummyNest::SpawnObject() {
  QORBoardView* well = GetGameBoard();
  // At most one mummy: with one present the spawn is skipped, though Tick still restarts the
  // respawn timer.
  if (well->HasMummy()) return;
  well->ResurrectMummy(this);
  // The mummy rises with the spiders' sound.
  Announce("spider_appear", kMummySet);
}

// --- Scorpions and spiders.

QORSingleNest::QORSingleNest(well::BaseWell* board, int32_t type, const char* image, const char* sound)
    : QORNest(board, type, image), sound_(sound) {}

void QORSingleNest::SpawnObject() {
  // One walker at a time, and none ever again once the board has refused one.
  if (walker_ || silenced_) return;
  QORWalker* critter = MakeCritter();
  if (!critter) return;
  const well::Cell at = GetCell();
  // The critter starts on the cell above the nest's own cell.
  Prepare(critter, at.x, at.y - 1);
  // A refused critter is deleted at once: the nest keeps a flag, not the pointer.
  if (GetGameBoard()->AddWalker(critter)) {
    walker_ = critter;
  } else {
    silenced_ = 1;
  }
  // The sound plays even when the board refused the critter.
  Announce(sound_, type_ == kScorpionNest ? kScorpionSet : kSpiderSet);
}

QORScorpionNest::QORScorpionNest(well::BaseWell* board)
    : QORSingleNest(board, kScorpionNest, "scorpion_nest", "scorpian_appear") {}

QORWalker* QORScorpionNest::MakeCritter() { return new (std::nothrow) QORScorpion(GetGameBoard(), this); }

QORSpiderNest::QORSpiderNest(well::BaseWell* board)
    : QORSingleNest(board, kSpiderNest, "spider_nest", "SPIDER_APPEAR") {}

QORWalker* QORSpiderNest::MakeCritter() { return new (std::nothrow) QORSpider(GetGameBoard(), this); }

// --- The cobra.

QORCobraNest::QORCobraNest(well::BaseWell* board) : QORNest(board, kCobraNest, "cobra_nest") {}

void QORCobraNest::SpawnObject() {
  // The flag is set before allocating, so the nest makes one attempt in its life even if
  // allocation fails.
  if (spawned_) return;
  spawned_ = 1;
  QORWalker* cobra = new (std::nothrow) QORCobra(GetGameBoard());
  if (!cobra) return;
  const well::Cell at = GetCell();
  // The cobra stands on the nest's own cell, and the nest keeps no pointer to it.
  cobra->PlaceAt(at.x, at.y);
  cobra->Think();
  GetGameBoard()->AddWalker(cobra);
  Announce("COBRA_APPEAR", kCobraSet);
}

// --- Swarms.

QORSwarmNest::QORSwarmNest(well::BaseWell* board, int32_t type, const char* image, const char* sound)
    : QORNest(board, type, image), sound_(sound) {}

QORSwarmNest::~QORSwarmNest() {
  for (QORWalker* walker : swarm_)
    if (walker) walker->ForgetNest();
}

void QORSwarmNest::SpawnObject() {
  // Any critter released, added or not, ends this nest's spawning; if the first allocation fails
  // nothing is counted and a later check tries again.
  if (released_ >= 1) return;
  const well::Cell at = GetCell();
  for (int32_t i = 0; i < kSwarmSize; ++i) {
    QORWalker* critter = MakeCritter();
    if (!critter) break;
    // Two per column: i = 0, 1, 2, 3 give (x, y), (x, y + 1), (x + 1, y), (x + 1, y + 1).
    Prepare(critter, at.x + i / 2, at.y + i % 2);
    ++released_;
    // The board keeps it unless a walker already stands there.
    if (GetGameBoard()->AddWalker(critter)) swarm_[static_cast<size_t>(i)] = critter;
  }
  Announce(sound_, -1);
}

void QORSwarmNest::ForgetWalker(QORWalker* walker) {
  for (QORWalker*& member : swarm_)
    if (member == walker) member = nullptr;
}

bool QORSwarmNest::HasLiveWalker() const {
  for (QORWalker* member : swarm_)
    if (member) return true;
  return false;
}

QORScarabNest::QORScarabNest(well::BaseWell* board)
    : QORSwarmNest(board, kScarabNest, "scarab_nest", "SCARABs_APPEAR") {}

QORWalker* QORScarabNest::MakeCritter() { return new (std::nothrow) QORScarab(GetGameBoard(), this); }

QORLocustNest::QORLocustNest(well::BaseWell* board)
    : QORSwarmNest(board, kLocustNest, "locust_nest", "LOCUST_APPEAR") {}

QORWalker* QORLocustNest::MakeCritter() { return new (std::nothrow) QORLocust(GetGameBoard(), this); }

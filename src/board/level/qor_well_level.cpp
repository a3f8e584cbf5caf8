// The game board's tables of a level file: the header QOR, the floor
// BackgroundTiles, the race's Barriers and the walkers' Spiders, and the
// per-level data of "level/level_data.lua" (background, colours, time).
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "board/hud/qor_well_ui.h"
#include "board/qor_well.h"
#include "board/walkers/qor_walker.h"
#include "well/block.h"
#include "well/block_names.h"
#include "core/log.h"
#include "core/warning_budget.h"
#include "core/script/script_helper.h"
#include "core/script/table_entries.h"
#include "core/script/lua_writer.h"
#include "render/debug_draw/dd_man.h"

namespace {

constexpr const char* kLevelDataFile = "level/level_data.lua";
constexpr const char* kDefaultLevelId = "temple_1_level_1";
constexpr float kDefaultTimerMinutes = 5.0f;
// Blue, green, red, yellow and purple: a level that enables no colour plays these.
constexpr int kStandardColors = 5;
constexpr float kBarrierRadius = 0.025f;
constexpr uint32_t kBarrierColour = 0x96C8C8C8u;

// A colour flag of the header: any number but 0 is on.
bool IsNonZeroNumber(const LuaPlus::LuaObject& value) { return value.IsNumber() && value.GetNumber() != 0.0; }

}  // namespace

std::string QORWell::LevelIdOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (slash == std::string::npos || dot == std::string::npos || slash < 1 || dot < 1) return kDefaultLevelId;
  // At most `dot` characters after the slash, less the extension's four;
  // a shorter text loses what it has.
  std::string id = path.substr(slash + 1, dot);
  id.erase(id.size() - std::min<size_t>(4, id.size()));
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
  return id;
}

bool QORWell::IsLevelSizeAccepted(int32_t width, int32_t height) {
  // The editor's board is 60 x 60 whatever a file asks for: a larger level
  // would be cut there, and saved cut over its file.
  const bool editing = IsEditing();
  const int32_t most = editing ? kEditorSide : kMaxLevelSide;
  if (width >= 1 && width <= most && height >= 1 && height <= most) return true;
  LOG_LINE(MSG_ERROR, "Level size " + std::to_string(width) + " x " + std::to_string(height) + " in " + fileName_ +
                          " is out of range (1 to " + std::to_string(most) + " cells a side" +
                          (editing ? " on the level editor's board); the level is not opened there" : ")"));
  return false;
}

bool QORWell::BeforeLoad(LuaPlus::LuaState* state) {
  uint8_t flags[kColorCount] = {};
  const LuaPlus::LuaObject header = script::GetGlobalObject(state, "QOR");
  if (!header.IsTable()) {
    LOG_LINE(MSG_WARNING, "Level file " + fileName_ + " has no QOR table; the fall-back board is played");
    headerMissing_ = 1;
    // It plays the colours a room naming none plays, so that saved it
    // loads back as it was.
    TurnOnStandardColors(flags);
    StartOver(kFallbackWidth, kFallbackHeight, flags);
    return false;
  }
  int32_t width = script::ReadInt(header, "Width", -1);
  int32_t height = script::ReadInt(header, "Height", -1);
  if (!IsLevelSizeAccepted(width, height)) {
    sizeRefused_ = 1;
    return false;
  }
  if (IsEditing()) width = height = kEditorSide;
  backgroundImage_ = script::ReadDataName(header, "Background", kDefaultBackground);
  const LuaPlus::LuaObject colors = script::GetField(header, "Colors");
  for (int i = 0; i < kColorCount; ++i) {
    flags[i] = IsNonZeroNumber(script::GetField(colors, well::ColorToName(i))) ? 1 : 0;
  }

  bool read = false;
  int enabled = 0;
  {
    // What it leaves out is none of the level file's.
    WarningBudget levelData(kLevelDataFile);
    LuaPlus::LuaState* data = script::CreateDataState();
    read = script::LoadDataScript(data, kLevelDataFile);
    if (read) enabled = ReadLevelData(data, flags);
    LuaPlus::LuaState::Destroy(data);
  }
  if (!read) {
    LOG_LINE(MSG_ERROR, "Unable to dataset!");
    return false;
  }
  if (enabled == 0) TurnOnStandardColors(flags);
  StartOver(width, height, flags);
  SetColors(flags);
  standIn_ = 0;
  return true;
}

void QORWell::StartOver(uint32_t width, uint32_t height, const uint8_t colorFlags[kColorCount]) {
  // Nothing an earlier file gave stays on the board, nor what its reading left out.
  readInPart_.Clear();
  Setup(width, height, colorFlags);
}

int QORWell::ReadLevelData(LuaPlus::LuaState* data, uint8_t flags[kColorCount]) {
  const LuaPlus::LuaObject level = script::GetGlobalObject(data, levelId_);
  if (!level.IsTable()) return 0;
  backgroundName_ = script::ReadDataName(level, "Background", "img/background_1.jpg");
  int enabled = 0;
  for (int i = 0; i < kColorCount; ++i) {
    const LuaPlus::LuaObject value = script::GetField(level, well::ColorToName(i));
    flags[i] = value.IsNumber() && value.GetNumber() == 1.0 ? 1 : 0;
    enabled += flags[i];
  }
  SetTimeLimit(script::ReadFloat(level, "Timer", kDefaultTimerMinutes) * 60.0f);
  return enabled;
}

void QORWell::TurnOnStandardColors(uint8_t flags[kColorCount]) { std::fill(flags, flags + kStandardColors, 1); }

void QORWell::FillVoidCells() {
  for (uint32_t x = 0; x < width_; ++x) {
    for (uint32_t y = 0; y < height_; ++y) {
      const int32_t type = tiles_[GetCellIndex(x, y)].type;
      if (type != kTileVoid && type != kTileEditOnly) continue;
      if (well::Block* block = CreateBlock("qor_invisible", "none", x, y, 1, 1)) PlaceBlock(block, x, y, -1.0f);
    }
  }
}

void QORWell::LoadSpecial(LuaPlus::LuaState* state) {
  tileTotal_ = 0;
  const LuaPlus::LuaObject floor = script::GetGlobalObject(state, "BackgroundTiles");
  if (floor.IsTable() && width_ > 0) {
    int unknown = 0, outside = 0;
    script::ForEachTableEntry(floor, [this, &unknown, &outside](const LuaPlus::LuaObject& entry, int i) {
      const int32_t x = script::ReadInt(entry, "X", (i - 1) % static_cast<int32_t>(width_));
      const int32_t y = script::ReadInt(entry, "Y", (i - 1) / static_cast<int32_t>(width_));
      QORTile* tile = GetTile(x, y);
      if (!tile) {
        ++outside;
        return;
      }
      // Only the tile kinds: the matches add a hit to the type.
      const int32_t type = script::ReadInt(entry, "Type", kTileMetal);
      if (type < kTileVoid || type > kTileEditOnly) {
        ++unknown;
        return;
      }
      tile->type = type;
      tile->crackVariant = script::ReadInt(entry, "Index", 1);
      tile->webbed = script::ReadInt(entry, "Webbed", 0) == 1 ? 1 : 0;
      tile->x = x;
      tile->y = y;
      RefreshTile(*tile);
      if (tile->type >= kTileVoid && tile->type < kTileBare) ++tileTotal_;
    });
    if (unknown > 0) {
      LOG_LINE(MSG_WARNING, "Level " + fileName_ + " holds floor tiles of no known type; left without floor: " +
                                std::to_string(unknown));
      WarningBudget::NoteLeftOut(std::to_string(unknown) + " floor tiles of no known type");
    }
    if (outside > 0) {
      LOG_LINE(MSG_WARNING, "Level " + fileName_ + " places floor tiles outside its " + std::to_string(width_) +
                                " x " + std::to_string(height_) + " board; left out: " + std::to_string(outside));
      WarningBudget::NoteLeftOut(std::to_string(outside) + " floor tiles outside the board");
    }
    RefreshHitTiles();
  }

  FillVoidCells();

  script::ForEachTableEntry(script::GetGlobalObject(state, "Barriers"), [this](const LuaPlus::LuaObject& entry, int) {
    barriers_.push_back(QORBarrier{script::ReadVec2(entry, "From", math::Vec2(0.0f, 0.0f)),
                                   script::ReadVec2(entry, "To", math::Vec2(0.0f, 0.0f))});
  });

  ClearWalkers();
  int rivals = 0;
  script::ForEachTableEntry(script::GetGlobalObject(state, "Spiders"), [this, &rivals](const LuaPlus::LuaObject& entry,
                                                                                         int) {
    const int32_t x = script::ReadInt(entry, "X", -1);
    const int32_t y = script::ReadInt(entry, "Y", -1);
    // Only the rival (1) is placed from the file; others come from nests,
    // and a save writes the walkers the board has.
    const int32_t id = script::ReadInt(entry, "ID", 0);
    if (id != 1) {
      WarningBudget::NoteLeftOut("the Spiders entry of ID " + std::to_string(id) + ", which the board does not place");
      return;
    }
    ++rivals;
    // He starts turning one way whatever the file says, and is saved so.
    const int32_t turn = script::ReadInt(entry, "Dir", 1);
    if (turn != 1) WarningBudget::NoteLeftOut("the rival's turn " + std::to_string(turn) + ", as he starts with 1");
    if (!IsInside(x, y)) {
      LOG_BOUNDED(MSG_WARNING, "rival cells outside the board",
                  "Level " + fileName_ + ": the rival's cell (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") lies outside the board; he never comes");
      // Nor does a save write him.
      WarningBudget::NoteLeftOut("the rival's start outside the board");
    }
    if (x < 0 || y < 0) return;
    shadyLevel_ = 1;
    shadyStartX_ = x;
    shadyStartY_ = y;
  });
  // A level has one rival: a save writes the one the board keeps.
  if (rivals > 1) WarningBudget::NoteLeftOut(std::to_string(rivals - 1) + " rivals past the one the board keeps");
}

void QORWell::ComputeSavedSize() {
  int32_t maxX = -1, maxY = -1;
  for (uint32_t x = 0; x < width_; ++x) {
    for (uint32_t y = 0; y < height_; ++y) {
      if (tiles_[GetCellIndex(x, y)].type == kTileVoid) continue;
      maxX = std::max(maxX, static_cast<int32_t>(x));
      maxY = std::max(maxY, static_cast<int32_t>(y));
    }
  }
  auto cover = [&](const well::Cell& cell, int32_t width, int32_t height) {
    maxX = std::max(maxX, cell.x + width - 1);
    maxY = std::max(maxY, cell.y + height - 1);
  };
  for (const well::RestoreRecord& record : restoreRecords_)
    cover(well::Cell{record.x, record.y}, record.width, record.height);
  // A saved block outside the floor (a room without one) must reload too.
  std::vector<well::Block*> saved;
  CollectSavedBlocks(saved);
  for (const well::Block* block : saved) cover(block->GetCell(), block->GetWidth(), block->GetHeight());
  // So must every walker the save writes: the rival may stand off the floor.
  for (const QORWalker* walker : walkers_)
    if (walker) cover(walker->GetCell(), 1, 1);
  // All of it, and the one cell a level's header asks for at least.
  savedWidth_ = std::min(std::max(maxX + 1, 1), static_cast<int32_t>(width_));
  savedHeight_ = std::min(std::max(maxY + 1, 1), static_cast<int32_t>(height_));
}

bool QORWell::Save(const std::string& fileName) {
  // Refused before the file is opened, so a level saved before stays whole.
  if (barriers_.size() > kMaxSavedBarriers) {
    LOG_LINE(MSG_ERROR, "Level " + fileName + " not saved: its " + std::to_string(barriers_.size()) +
                            " barriers are more than the " + std::to_string(kMaxSavedBarriers) +
                            " a level file keeps; the file is left as it was");
    return false;
  }
  ComputeSavedSize();
  // The size the loader takes, or a reload would leave out what lies past it.
  if (std::min(savedWidth_, savedHeight_) < 1 || std::max(savedWidth_, savedHeight_) > kMaxLevelSide) {
    LOG_LINE(MSG_ERROR, "Level " + fileName + " not saved: its " + std::to_string(savedWidth_) + " x " +
                            std::to_string(savedHeight_) + " cells are out of the 1 to " +
                            std::to_string(kMaxLevelSide) + " a side a level file keeps; the file is left as it was");
    return false;
  }
  return GameScrollWell::Save(fileName);
}

void QORWell::AddSavedFileNames(std::vector<SavedFileName>& names) const {
  GameScrollWell::AddSavedFileNames(names);
  if (!backgroundImage_.empty()) names.push_back({"the background picture", backgroundImage_});
}

void QORWell::BeforeSave(WriteLua& writer) {
  // The board's own colours, which the editor's HUD replaces by its switches.
  uint8_t flags[kColorCount];
  for (int i = 0; i < kColorCount; ++i) flags[i] = colorWeights_.weights[i] != 0.0f ? 1 : 0;
  if (hud_) hud_->ReadColorSwitches(flags);
  writer.BeginTable("QOR");
  writer.WriteInt("Width", savedWidth_);
  writer.WriteInt("Height", savedHeight_);
  writer.WriteString("Background", backgroundImage_);
  writer.BeginTable("Colors");
  for (int i = 0; i < kColorCount; ++i) writer.WriteInt(well::ColorToName(i), flags[i] ? 1 : 0);
  writer.EndTable(true);
  writer.EndTable(false);
}

void QORWell::SaveExtra(WriteLua& writer) {
  SaveTiles(writer);
  SaveBarriers(writer);
  if (!walkers_.empty()) WriteWalkers(writer);
}

void QORWell::SaveTiles(WriteLua& writer) {
  writer.BeginTable("BackgroundTiles");
  for (int32_t x = 0; x < savedWidth_; ++x) {
    for (int32_t y = 0; y < savedHeight_; ++y) {
      const QORTile& tile = tiles_[GetCellIndex(x, y)];
      writer.BeginTable("");
      writer.WriteInt("Type", tile.type);
      writer.WriteInt("Index", tile.crackVariant);
      writer.WriteInt("Webbed", tile.webbed ? 1 : 0);
      writer.WriteInt("X", tile.x);
      writer.WriteInt("Y", tile.y);
      writer.EndTable(true);
    }
  }
  writer.EndTable(false);
}

void QORWell::SaveBarriers(WriteLua& writer) {
  if (barriers_.empty()) return;
  writer.BeginTable("Barriers");
  for (const QORBarrier& barrier : barriers_) {
    writer.BeginTable("");
    writer.WriteVec2("From", barrier.from);
    writer.WriteVec2("To", barrier.to);
    writer.EndTable(true);
  }
  writer.EndTable(false);
}

void QORWell::WriteWalkers(WriteLua& writer) {
  writer.BeginTable("Spiders");
  for (QORWalker* walker : walkers_) {
    const well::Cell cell = walker ? walker->GetCell() : well::Cell{0, 0};
    writer.BeginTable("");
    writer.WriteInt("ID", walker ? walker->GetType() : QORWalker::kNoKind);
    writer.WriteInt("X", cell.x);
    writer.WriteInt("Y", cell.y);
    writer.WriteInt("Dir", walker ? walker->GetTurnSense() : 1);
    writer.EndTable(true);
  }
  writer.EndTable(false);
}

void QORWell::DrawBarriers() {
  dd::Manager* debug = dd::GetManager();
  for (const QORBarrier& barrier : barriers_) {
    debug->AddCapsule2D(barrier.to - scroll_, barrier.from - scroll_, kBarrierRadius, kBarrierColour);
  }
}

// The board file: a Lua script defining the global tables Blocks,
// Decorations and Info, run in a fresh state to load and written back
// through WriteLua to save. Derived boards add their own tables through the
// load and save hooks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "well/base_well.h"
#include "well/decoration.h"
#include "core/log.h"
#include "core/warning_budget.h"
#include "core/script/run_log.h"
#include "core/script/script_helper.h"
#include "core/script/table_entries.h"
#include "core/script/lua_writer.h"
#include "platform/lua/fields_taken.h"

namespace well {

bool BaseWell::Load(const std::string& fileName, float delay) {
  // This is set first, so the warnings and the readInPart_ entry name this file even when the run
  // fails.
  fileName_ = fileName;
  WarningBudget warnings(fileName);
  LuaPlus::LuaState* state = script::CreateDataState();
  bool loaded = false;
  {
    // FieldsTaken lives in its own block so that it ends before the state it was built on is
    // destroyed.
    LuaPlus::FieldsTaken taken(state);
    loaded = script::LoadDataScript(state, fileName);
    if (!loaded) {
      LOG_LINE(MSG_ERROR, "Unable to load well from file " + fileName + "!");
      WarningBudget::NoteLeftOut("all of it, as it does not load");
    } else if (BeforeLoad(state)) {
      LoadBlocks(state, delay);
      // Skipping decorations also skips Info, so the background and effect names keep whatever
      // they held before.
      if (!SkipDecorationsOnLoad()) {
        LoadDecorations(state);
        LoadInfo(state);
      }
      AfterLoad(state);
      // This is noted after AfterLoad, so fields that a derived board reads in that hook are taken
      // by then.
      WarningBudget::NoteLeftOut(taken.NotTaken("the board"));
    } else {
      WarningBudget::NoteLeftOut("all of its tables, as the board read none");
    }
  }
  LuaPlus::LuaState::Destroy(state);
  // The file is recorded along with what this load left out. Save hands readInPart_ to
  // WriteLua::Open, and that is how a file read in part is kept from being saved over.
  readInPart_.Add(fileName, warnings.LeftOut());
  return loaded;
}

void BaseWell::LoadBlocks(LuaPlus::LuaState* state, float delay) {
  const LuaPlus::LuaObject blocks = script::GetGlobalObject(state, "Blocks");
  // A file without a Blocks table places nothing and warns of nothing.
  if (!blocks.IsTable()) return;
  int outside = 0, unknown = 0, refused = 0;
  // Entries keyed out of the list's order lie past the walk: those the walk
  // finds short of the count are the ones it leaves.
  int found = 0;
  const int count = blocks.GetTableCount();
  for (int i = 1; i <= count; ++i) {
    const LuaPlus::LuaObject entry = blocks[i];
    if (!entry.IsNil()) ++found;
    const int32_t x = script::ReadInt(entry, "X", 0);
    const int32_t y = script::ReadInt(entry, "Y", 0);
    const int32_t width = script::ReadInt(entry, "Width", 0);
    const int32_t height = script::ReadInt(entry, "Height", 0);
    // Its far corner too: a nest at the last column would reach past it.
    const int64_t farX = int64_t{x} + std::max(width, 1) - 1;
    const int64_t farY = int64_t{y} + std::max(height, 1) - 1;
    if (!IsInside(x, y) || farX >= int64_t{width_} || farY >= int64_t{height_}) {
      ++outside;
      continue;
    }
    const std::string type = script::ReadString(entry, "Type", "normal");
    // A block of an unknown type is still handed to CreateBlock; it is only counted for the
    // warning.
    if (!KnowsBlockType(type)) ++unknown;
    Block* block = CreateBlock(type, script::ReadString(entry, "Color", "red"), x, y, width, height);
    if (block) {
      // The delay from Load passes through, so blocks are queued on the frame clock or put down at
      // once.
      PlaceBlock(block, x, y, delay);
    } else {
      ++refused;
    }
  }
  if (outside > 0) {
    LOG_LINE(MSG_WARNING, "Well file " + fileName_ + " places blocks outside its " + std::to_string(width_) + " x " +
                              std::to_string(height_) + " board; left out: " + std::to_string(outside));
    WarningBudget::NoteLeftOut(std::to_string(outside) + " blocks outside the board");
  }
  if (unknown > 0) {
    LOG_LINE(MSG_WARNING, "Well file " + fileName_ + " holds blocks of no known type; made the board's plain block: " +
                              std::to_string(unknown));
    // A save would write them as the plain block.
    WarningBudget::NoteLeftOut("the types of " + std::to_string(unknown) + " blocks of no known type");
  }
  if (refused > 0) {
    LOG_LINE(MSG_WARNING, "Well file " + fileName_ +
                              " holds blocks the board did not make (over another block, or of no kind it has); "
                              "left out: " + std::to_string(refused));
    WarningBudget::NoteLeftOut(std::to_string(refused) + " blocks the board did not make");
  }
  // For example, a count of 3 where entry 3 is nil gives a found of 2, and 1 block is reported as
  // left out.
  if (found < count) {
    LOG_LINE(MSG_WARNING, "Well file " + fileName_ + " keys blocks out of its list's order (1, 2, 3...); left out: " +
                              std::to_string(count - found));
    WarningBudget::NoteLeftOut(std::to_string(count - found) + " blocks keyed out of the list's order");
  }
}

void BaseWell::LoadDecorations(LuaPlus::LuaState* state) {
  const LuaPlus::LuaObject decorations = script::GetGlobalObject(state, "Decorations");
  int leftOut = 0;
  script::ForEachTableEntry(decorations, [this, &leftOut](const LuaPlus::LuaObject& entry, int) {
    // The cap counts decorations already on the board, because Load does not clear them, so
    // loading onto a decorated board keeps fewer from the file.
    if (decorations_.size() >= kMaxDecorations) {
      // Only entries that name an image are counted, and they are read raw, so an entry that would
      // be dropped for its image anyway still counts once the cap is reached.
      if (!script::ReadString(entry, "Image", "").empty()) ++leftOut;
      return;
    }
    const std::string image = script::ReadDataName(entry, "Image", "");
    // An entry whose image ReadDataName gives back empty adds nothing and is not counted.
    if (image.empty()) return;
    const math::Vec2 offset{script::ReadFloat(entry, "OffsetX", 0.0f), script::ReadFloat(entry, "OffsetY", 0.0f)};
    const int32_t layer = script::ReadInt(entry, "Layer", Decoration::kFrontLayer);
    const int32_t rotation = script::ReadInt(entry, "Rotation", 0);
    // A board lays a layer below 0 at 0 and turns a decoration by 0 to 3
    // quarters, and saves it so.
    script::NoteIfOutside("Layer", layer, 0, std::numeric_limits<int>::max());
    script::NoteIfOutside("Rotation", rotation, 0, 3);
    AddDecoration(image, script::ReadInt(entry, "X", 0), script::ReadInt(entry, "Y", 0),
                  script::ReadInt(entry, "Width", 0), script::ReadInt(entry, "Height", 0), offset, layer, rotation);
  });
  if (leftOut > 0) {
    LOG_LINE(MSG_WARNING, "Well file " + fileName_ + " holds more decorations than the " +
                              std::to_string(kMaxDecorations) + " a board shows; left out: " + std::to_string(leftOut));
    WarningBudget::NoteLeftOut(std::to_string(leftOut) + " decorations past the " + std::to_string(kMaxDecorations) +
                               " a board shows");
  }
}

void BaseWell::LoadInfo(LuaPlus::LuaState* state) {
  const LuaPlus::LuaObject info = script::GetGlobalObject(state, "Info");
  // A missing Info table keeps the current names. The defaults apply only to fields missing from a
  // table that exists.
  if (!info.IsTable()) return;
  backgroundName_ = script::ReadDataName(info, "Background", "random");
  effectName_ = script::ReadString(info, "Effect", "none");
}

// WriteLua replaces the old file only once all of the board is written: a
// save that fails leaves the old file as it was.
bool BaseWell::Save(const std::string& fileName) {
  // Refused before the file is opened: a reload would leave some out.
  if (decorations_.size() > kMaxDecorations) {
    // Exactly kMaxDecorations still saves, because a load keeps that many. For example, 1024
    // decorations save and 1025 are refused.
    LOG_LINE(MSG_ERROR, "Well file " + fileName + " not saved: its " + std::to_string(decorations_.size()) +
                            " decorations are more than the " + std::to_string(kMaxDecorations) +
                            " a board shows; the file is left as it was");
    return false;
  }
  std::vector<SavedFileName> names;
  AddSavedFileNames(names);
  for (const SavedFileName& file : names) {
    // Only the first failing name is reported. An empty background name is never listed, so it
    // cannot fail.
    if (script::IsDataName(file.name)) continue;
    LOG_LINE(MSG_ERROR, "Well file " + fileName + " not saved: " + file.what + " " + script::Readable(file.name) +
                            " names no file inside the game's data, which a load leaves out; the file is left as it was");
    return false;
  }
  WriteLua writer;
  // Open takes the files read in part, so a file that an earlier load read in part or not at all
  // is refused here, before anything is written.
  if (!writer.Open(fileName, readInPart_)) return false;
  // BeforeSave writes first and SaveExtra after the decorations; the Info table always comes last.
  BeforeSave(writer);
  SaveBlocks(writer);
  SaveDecorations(writer);
  SaveExtra(writer);
  writer.BeginTable("Info");
  writer.WriteString("Background", backgroundName_);
  writer.WriteString("Effect", effectName_);
  writer.EndTable(false);
  // Whether the old file is replaced rests on Close, so its answer is the save's answer.
  return writer.Close();
}

void BaseWell::AddSavedFileNames(std::vector<SavedFileName>& names) const {
  for (const Decoration* decoration : decorations_)
    names.push_back({"a decoration's picture", decoration->GetImageName()});
  if (!backgroundName_.empty()) names.push_back({"the background name", backgroundName_});
}

void BaseWell::CollectSavedBlocks(std::vector<Block*>& list) {
  CollectAllBlocks(list);
  // Blocks without an image are neither written nor counted.
  list.erase(std::remove_if(list.begin(), list.end(), [](Block* block) { return !block->HasImage(); }),
             list.end());
}

void BaseWell::SaveBlocks(WriteLua& writer) {
  std::vector<Block*> blocks;
  CollectSavedBlocks(blocks);
  writer.BeginTable("Blocks");
  for (Block* block : blocks) {
    // GetCell is the target cell, so a sliding block is saved where it is going, not where it is.
    const Cell cell = block->GetCell();
    writer.BeginTable("");
    writer.WriteString("Type", block->GetTypeName());
    writer.WriteString("Color", ColorToName(block->GetColor()));
    writer.WriteInt("X", cell.x);
    writer.WriteInt("Y", cell.y);
    writer.WriteInt("Width", block->GetWidth());
    writer.WriteInt("Height", block->GetHeight());
    writer.EndTable(true);
  }
  writer.EndTable(false);
}

void BaseWell::SaveDecorations(WriteLua& writer) {
  // With no decorations the table is left out entirely, which a load reads as none. Blocks, by
  // contrast, is always written, even when empty.
  if (decorations_.empty()) return;
  writer.BeginTable("Decorations");
  for (const Decoration* decoration : decorations_) {
    const Cell cell = decoration->GetCell();
    writer.BeginTable("");
    writer.WriteString("Image", decoration->GetImageName());
    writer.WriteInt("X", cell.x);
    writer.WriteInt("Y", cell.y);
    writer.WriteFloat("OffsetX", decoration->GetOffset().x);
    writer.WriteFloat("OffsetY", decoration->GetOffset().y);
    writer.WriteInt("Layer", decoration->GetLayer());
    writer.WriteInt("Rotation", decoration->GetRotation());
    writer.EndTable(true);
  }
  writer.EndTable(false);
}

}  // namespace well

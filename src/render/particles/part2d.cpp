/*
 * Loads a particle effect in two steps: Read turns the script's Part2D table into plain group
 * definitions, and Build makes a PartGroup from each. Save writes the groups back through
 * WriteLua. Both steps record what was left out in readInPart_, which the writer is given on Save.
 * Ticking, drawing and Trigger reach every group in order; TriggerParticle uses group 0 alone.
 */
#include "render/particles/part2d.h"

#include "core/log.h"
#include "core/warning_budget.h"
#include "core/script/lua_writer.h"
#include "core/script/run_log.h"
#include "core/script/script_helper.h"
#include "core/script/table_entries.h"
#include "platform/lua/fields_taken.h"

namespace part2d {

bool Part2D::Load(const std::string& path) {
  Part2DDefinition definition;
  // A failed read passes null, which Build turns into the error line.
  return Build(Read(path, definition) ? &definition : nullptr, path);
}

bool Part2D::Read(const std::string& path, Part2DDefinition& definition) {
  WarningBudget warnings(path);
  LuaPlus::LuaState* state = script::CreateDataState();
  bool loaded = false;
  {
    // Scoped so FieldsTaken is done before the Lua state is destroyed below.
    LuaPlus::FieldsTaken taken(state);
    loaded = script::LoadDataScript(state, path, &definition.loadedFrom);
    if (loaded) {
      int skipped = 0;
      script::ForEachTableEntry(
          script::GetGlobalObject(state, "Part2D"),
          [&definition](const LuaPlus::LuaObject& entry, int) {
            definition.groups.push_back(PartGroupDefinition::Read(entry));
          },
          [&skipped](int) { ++skipped; });
      // Entries that are not groups are counted, not read, and reported in one note.
      if (skipped > 0) WarningBudget::NoteLeftOut(std::to_string(skipped) + " entries of Part2D that are no group");
      WarningBudget::NoteLeftOut(taken.NotTaken("the particle system"));
    }
  }
  LuaPlus::LuaState::Destroy(state);
  // Taken while warnings is still in scope, so the notes made while reading travel with the
  // definition.
  definition.leftOut = warnings.LeftOut();
  return loaded;
}

bool Part2D::Build(const Part2DDefinition* definition, const std::string& path) {
  if (!definition) {
    LOG_LINE(MSG_ERROR, "\t Error loading Particle system object " + path);
    readInPart_.Add(path, "all of it, as it does not load");
    return false;
  }
  fileName_ = path;
  WarningBudget warnings(path);
  for (const PartGroupDefinition& entry : definition->groups) {
    auto group = std::make_unique<PartGroup>(this);
    group->Apply(entry);
    groups_.push_back(std::move(group));
  }
  // The reading's note wins; otherwise whatever Apply noted while building, such as a refused pool
  // size.
  readInPart_.Add(path, definition->leftOut.empty() ? warnings.LeftOut() : definition->leftOut);
  return true;
}

bool Part2D::Save(const std::string& path) {
  // Refused before the file is opened: a reload would leave the picture out.
  for (const auto& group : groups_) {
    const std::string& image = group->GetImage();
    if (image.empty() || script::IsDataName(image)) continue;
    LOG_LINE(MSG_ERROR, "Particle file " + path + " not saved: a group's picture " + script::Readable(image) +
                            " names no file inside the game's data, which a load leaves out; the file is left as it was");
    return false;
  }
  // Set only once the pictures pass, but before the write, so it names the target even if the
  // write fails.
  fileName_ = path;
  WriteLua writer;
  if (!writer.Open(path, readInPart_)) return false;
  writer.BeginTable("Part2D");
  for (const auto& group : groups_) group->Save(writer);
  writer.EndTable(false);
  return writer.Close();
}

bool Part2D::Tick(float dt) {
  for (auto& group : groups_) group->Tick(dt);
  // True while the effect has any group, whether or not any particle lives.
  return !groups_.empty();
}

bool Part2D::Draw(const math::Vec2& offset, const math::Vec2& unused1, const math::Vec2& unused2) {
  for (auto& group : groups_) group->Draw(offset, unused1, unused2);
  return !groups_.empty();
}

Particle* Part2D::TriggerParticle(const math::Vec2& position) {
  return groups_.empty() ? nullptr : groups_[0]->AddParticle(position);
}

void Part2D::Trigger(const math::Vec2& position) {
  for (auto& group : groups_) group->AddParticle(position);
}

void Part2D::TriggerParticleSet(int count, const math::Vec2& position) {
  // Each call returns null once group 0 is full; a count of zero or less adds nothing.
  for (int i = 0; i < count; ++i) TriggerParticle(position);
}

PartGroup* Part2D::CreateGroup() {
  groups_.push_back(std::make_unique<PartGroup>(this));
  // Warns from the fourth group on; each new group gets a pool of 100.
  if (groups_.size() >= 4) {
    LOG_LINE(MSG_ERROR, "You're creating a VERY VERY big particle system. Are you sure you know what you're doing?");
  }
  groups_.back()->SetMaxC(100);
  return groups_.back().get();
}

}  // namespace part2d

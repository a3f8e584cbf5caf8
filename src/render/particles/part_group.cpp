/*
 * Runs one group of particles: a fixed pool of slots, a 256-entry colour ramp built from the
 * colour keys, and settings read from a Lua table. AddParticle claims a free slot and seeds it at
 * random from the settings. Tick ages and moves live slots, retires the dead ones (passing each to
 * the death action) and then applies the attractors; Draw builds one stretched quad per live
 * particle into a shared vertex batch. Apply sets everything from a definition and ends with
 * SetMaxC, which empties the pool.
 */
#include "render/particles/part_group.h"

#include <algorithm>
#include <new>

#include "core/log.h"
#include "core/warning_budget.h"
#include "core/math/random.h"
#include "core/script/lua_writer.h"
#include "core/script/script_helper.h"
#include "render/device/graphics.h"
#include "render/sprites/quad_builders.h"
#include "render/sprites/sprite_set.h"

namespace part2d {

namespace {
constexpr uint32_t kBatchVertices = 600;
constexpr uint32_t kParticleVertices = 12;
// The batch is drawn once 6 more vertices would pass 599: whole particles then
// fill it exactly, and none is ever written past its end.
static_assert(kBatchVertices % kParticleVertices == 0, "particles fill the batch exactly");
// One batch shared by every group; Draw only uses it between its start and its last flush.
Vertex2D batch[kBatchVertices];
}  // namespace

// The ramp starts as opaque white, as it is with no colour keys.
PartGroup::PartGroup(Part2D* owner) : owner_(owner) { std::fill(std::begin(colours_), std::end(colours_), 0xFFFFFFFFu); }

void PartGroup::SetMaxC(int n) {
  // Live particles are dropped here, even when the size is refused; the new slots are
  // zero-initialised, so none is alive.
  particles_.reset();
  maxC_ = 0;
  liveCount_ = 0;
  hint_ = 0;
  if (n < 0 || n > kMaxPool) {
    LOG_BOUNDED(MSG_ERROR, "particle pools refused",
                "Particle pool of " + std::to_string(n) + " refused: the group stays empty");
    WarningBudget::NoteLeftOut("a group's pool of " + std::to_string(n) + " particles");
    return;
  }
  if (n == 0) return;
  particles_.reset(new (std::nothrow) Particle[n]());
  // A failed allocation leaves maxC_ at 0 and the group without particles.
  if (particles_) maxC_ = n;
}

void PartGroup::ClearParticles() {
  for (int i = 0; i < maxC_; ++i) particles_[i].alive = 0;
  liveCount_ = 0;
  hint_ = 0;
}

void PartGroup::SetImage(const std::string& name) {
  // An empty name keeps the current image.
  if (name.empty()) return;
  image_ = name;
  sprite_.Setup(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
}

void PartGroup::AddColor(float r, float g, float b, float a) {
  colourKeys_.emplace_back(r, g, b, a);
  RecalcColors();
}

void PartGroup::ClearColors() {
  colourKeys_.clear();
  RecalcColors();
}

void PartGroup::RecalcColors() {
  if (colourKeys_.empty()) {
    std::fill(std::begin(colours_), std::end(colours_), 0xFFFFFFFFu);
    return;
  }
  const size_t n = colourKeys_.size();
  // Each key owns per entries blending toward the next, and the last key's run is flat. Two keys
  // give per 128: entries 0-127 run from key 0 to key 1, and 128-255 hold key 1. Three keys give
  // 85 each over 0-254, and entry 255 takes the last key. Above 256 keys per is 0, and the whole
  // ramp is the last key.
  const size_t per = 256 / n;
  for (size_t k = 0; k < n && per > 0; ++k) {
    const math::Vec4& cur = colourKeys_[k];
    const math::Vec4& next = colourKeys_[k + 1 < n ? k + 1 : k];
    for (size_t j = 0; j < per; ++j) {
      const math::Vec4 c = cur + (next - cur) * (static_cast<float>(j) / static_cast<float>(per));
      colours_[k * per + j] = PackARGB(c.x, c.y, c.z, c.w);
    }
  }
  const math::Vec4& last = colourKeys_.back();
  for (size_t i = n * per; i < 256; ++i) colours_[i] = PackARGB(last.x, last.y, last.z, last.w);
}

bool PartGroup::TickGeneration(float dt) {
  if (genRate <= 0.0f) return false;
  accumulator_ += dt;
  // Fires at most once per call and keeps the remainder. With genRate 0.5, dt 1.2 leaves 0.7 and
  // returns true; the next call, even with dt 0, fires again and leaves 0.2. A total equal to
  // genRate does not fire.
  if (accumulator_ <= genRate) return false;
  accumulator_ -= genRate;
  return true;
}

Particle* PartGroup::GetFreeParticle() {
  // The count check skips the scan when every slot is live. The search starts at the last slot
  // handed out and wraps round, and the slot it finds becomes the next start.
  if (liveCount_ >= maxC_) return nullptr;
  for (int i = hint_; i < maxC_; ++i) {
    if (!particles_[i].alive) return &particles_[hint_ = i];
  }
  for (int i = 0; i < hint_ && i < maxC_; ++i) {
    if (!particles_[i].alive) return &particles_[hint_ = i];
  }
  return nullptr;
}

math::Vec2 PartGroup::RandomVelocity() const { return num::GetRandom().RangeVec2(minSpeed, maxSpeed); }

void PartGroup::SetVelocity(Particle& particle, const math::Vec2& v) const {
  particle.direction = v;
  particle.speed = v.Magnitude();
  // A minSpeedMag of 0 or less (the file default is -1) sets no floor.
  if (minSpeedMag > 0.0f && particle.speed <= minSpeedMag) particle.speed = minSpeedMag;
  // A near-zero velocity gets the fixed direction (1, 1.3333334), which normalises to (0.6, 0.8).
  if (v.Magnitude() <= 0.001f) particle.direction = {1.0f, 1.3333334f};
  particle.direction.Normalize();
}

Particle* PartGroup::AddParticle(const math::Vec2& position) {
  Particle* p = GetFreeParticle();
  if (!p) return nullptr;
  num::Random& random = num::GetRandom();
  p->position = position + random.RangeVec2(-fuzzyBirth, fuzzyBirth);
  p->sizeFrom = random.RangeVec2(sizeFromMin, sizeFromMax);
  // Stored as a delta, so the size at life progress t is sizeFrom + sizeDelta * t.
  p->sizeDelta = random.RangeVec2(sizeToMin, sizeToMax) - p->sizeFrom;
  p->alive = 1;
  p->dying = 0;
  p->animClock = 0.0f;
  const float life = random.Range(lifespan.x, lifespan.y);
  p->life.period = p->life.remaining = life;
  SetVelocity(*p, RandomVelocity());
  if (lockRect) {
    // Square particles: height follows width for both start and change.
    p->sizeFrom.y = p->sizeFrom.x;
    p->sizeDelta.y = p->sizeDelta.x;
  }
  ++liveCount_;
  return p;
}

Particle* PartGroup::AddParticleDir(const math::Vec2& position, const math::Vec2& velocity) {
  Particle* p = AddParticle(position);
  if (!p) return nullptr;
  // Replaces the random velocity outright, without the minSpeedMag floor; a zero velocity points
  // along (1, 1) and keeps speed 0.
  p->direction = velocity;
  p->speed = velocity.Magnitude();
  if (p->speed <= 0.0f) p->direction = {1.0f, 1.0f};
  p->direction.Normalize();
  return p;
}

// Tick and Draw do nothing while this is false, so a group with no image neither ages nor moves
// its particles.
bool PartGroup::CanAnimate() const { return active && liveCount_ != 0 && sprite_.HasImage() && particles_; }

bool PartGroup::Tick(float dt) {
  if (!CanAnimate()) return false;
  const ui::SpriteSetEntry* entry = sprite_.GetEntry();
  for (int i = 0; i < maxC_; ++i) {
    Particle& p = particles_[i];
    if (!p.alive) continue;
    p.life.Tick(dt);
    // Remaining exactly 0 is not yet dying. A dying particle still moves this tick, then is marked
    // dead and counted out before the death action is called with it.
    if (p.life.remaining < 0.0f) p.dying = 1;
    p.position += p.direction * (dt * p.speed);
    if (entry) entry->Advance(p.animClock, dt);
    if (!p.dying) continue;
    p.alive = 0;
    --liveCount_;
    if (partDie_) partDie_->OnDie(p);
  }
  // Attractors act after movement, and only on particles still alive.
  if (attractorCount > 0) ApplyAttractors(particles_.get(), maxC_);
  return true;
}

void PartGroup::ApplyAttractors(Particle* slots, int count) {
  for (int a = 0; a < attractorCount && a < kAttractorSlots; ++a) {
    const Attractor& attractor = attractors[a];
    for (int i = 0; i < count; ++i) {
      Particle& p = slots[i];
      if (!p.alive) continue;
      math::Vec2 d = attractor.position - p.position;
      const float distanceSqr = d.MagSqr();
      // The squared distance is compared with radius as it stands.
      if (distanceSqr >= attractor.radius) continue;
      if (distanceSqr < 0.0001f) {
        d = p.direction;
      } else {
        d.Normalize();
      }
      // Places the particle pushDistance from the attractor, on its own side; one sitting on the
      // attractor goes back along its heading.
      p.position = attractor.position - d * attractor.pushDistance;
    }
  }
}

bool PartGroup::Draw(const math::Vec2& offset, const math::Vec2&, const math::Vec2&) {
  Graphics* graphics = GetGraphics();
  if (!CanAnimate() || !graphics) return false;
  if (additive) {
    graphics->SetRenderState(Graphics::kSourceBlend, Graphics::kBlendSourceAlpha);
    graphics->SetRenderState(Graphics::kDestBlend, Graphics::kBlendOne);
  }
  const ui::SpriteSetEntry* entry = sprite_.GetEntry();
  uint32_t count = 0;
  auto flush = [&] {
    sprite_.BindTexture();
    graphics->DrawArray2D(batch, count, Graphics::kTriangleList);
    count = 0;
  };
  for (int i = 0; i < maxC_; ++i) {
    const Particle& p = particles_[i];
    if (!p.alive) continue;
    // A particle with a zero period is drawn at its end size and colour.
    const float t = p.life.period > 0.0f ? p.life.GetProgress() : 1.0f;
    const math::Vec2 size = p.sizeFrom + p.sizeDelta * t;
    const math::Vec2 centre = p.position - offset;
    // Half the quad's length along the heading: the grown height plus stretchSpeed times speed, so
    // faster particles draw longer.
    const math::Vec2 half = p.direction * ((size.y + stretchSpeed * p.speed) * 0.5f);
    // Progress picks the ramp entry: t 0.5 gives 128, and t 1 gives 256, held to 255.
    const uint32_t colour = colours_[std::clamp(static_cast<int>(t * 256.0f), 0, 255)];
    // Inset UVs are used when the sprite has no frame entry.
    math::Vec2 uvMin(0.01f, 0.01f), uvMax(0.99f, 0.99f);
    if (entry) entry->GetFrameUVs(p.animClock, uvMin, uvMax);
    count += BuildLineQuads(batch + count, centre - half, centre + half, size.x * 0.5f, colour, colour, uvMin, uvMax);
    if (count + 6 > kBatchVertices - 1) flush();
  }
  if (count > 0) flush();
  if (additive) {
    // Left afterwards as source alpha over inverse source alpha.
    graphics->SetRenderState(Graphics::kSourceBlend, Graphics::kBlendSourceAlpha);
    graphics->SetRenderState(Graphics::kDestBlend, Graphics::kBlendInverseSourceAlpha);
  }
  return true;
}

PartGroupDefinition PartGroupDefinition::Read(const LuaPlus::LuaObject& table) {
  PartGroupDefinition definition;
  definition.image = script::ReadDataName(table, "Image", "");
  definition.additive = script::ReadBool(table, "Additive", false);
  definition.lockRect = script::ReadBool(table, "LockRect", false);
  definition.fuzzyBirth = script::ReadVec2(table, "FuzzyBirth", {0.0f, 0.0f});
  definition.sizeFromMin = script::ReadVec2(table, "SizeFromMin", {0.0f, 0.0f});
  definition.sizeFromMax = script::ReadVec2(table, "SizeFromMax", {0.0f, 0.0f});
  // These defaults, unlike the zeros around them, come from the definition's own initial values.
  definition.sizeToMin = script::ReadVec2(table, "SizeToMin", definition.sizeToMin);
  definition.sizeToMax = script::ReadVec2(table, "SizeToMax", definition.sizeToMax);
  definition.lifespan = script::ReadVec2(table, "Lifespan", definition.lifespan);
  definition.minSpeed = script::ReadVec2(table, "MinSpeed", {0.0f, 0.0f});
  definition.maxSpeed = script::ReadVec2(table, "MaxSpeed", definition.maxSpeed);
  definition.stretchSpeed = script::ReadFloat(table, "StretchSpeed", 0.0f);
  // -1 by default, which sets no speed floor.
  definition.minSpeedMag = script::ReadFloat(table, "MinSpeedMag", -1.0f);
  definition.genRate = script::ReadFloat(table, "GenRate", definition.genRate);
  const LuaPlus::LuaObject colours = script::GetField(table, "Color");
  // Keys come from array entries 1 to n, with opaque white as ToVec4's default.
  for (int i = 1, n = colours.IsTable() ? colours.GetTableCount() : 0; i <= n; ++i) {
    definition.colourKeys.push_back(script::ToVec4(colours[i], {1.0f, 1.0f, 1.0f, 1.0f}));
  }
  const LuaPlus::LuaObject die = script::GetField(table, "PartDie");
  definition.dies = die.IsTable();
  if (definition.dies) {
    definition.dieType = script::ReadString(die, "Type", "part_rebirth");
    definition.dieGroup = script::ReadInt(die, "Group", 0);
    const float probability = script::ReadFloat(die, "Probability", 1.0f);
    // Held to 0 to 1 as a whole percent; a save writes the percent.
    script::NoteIfOutside("Probability", probability, 0.0f, 1.0f);
    definition.diePercent = PartDie::ToPercent(probability);
  }
  // Read last; Apply turns it into the pool through SetMaxC.
  definition.maxC = script::ReadInt(table, "MaxC", definition.maxC);
  return definition;
}

bool PartGroup::Load(const LuaPlus::LuaObject& table) {
  if (table.IsTable()) {
    Apply(PartGroupDefinition::Read(table));
    return true;
  }
  // Not a group: the settings stay, the pool is made anew.
  RecalcColors();
  SetMaxC(PartGroupDefinition().maxC);
  return true;
}

void PartGroup::Apply(const PartGroupDefinition& definition) {
  SetImage(definition.image);
  additive = definition.additive;
  lockRect = definition.lockRect;
  fuzzyBirth = definition.fuzzyBirth;
  sizeFromMin = definition.sizeFromMin;
  sizeFromMax = definition.sizeFromMax;
  sizeToMin = definition.sizeToMin;
  sizeToMax = definition.sizeToMax;
  lifespan = definition.lifespan;
  minSpeed = definition.minSpeed;
  maxSpeed = definition.maxSpeed;
  stretchSpeed = definition.stretchSpeed;
  minSpeedMag = definition.minSpeedMag;
  genRate = definition.genRate;
  // Colour keys are appended to any already there, not replaced.
  colourKeys_.insert(colourKeys_.end(), definition.colourKeys.begin(), definition.colourKeys.end());
  partDie_ = definition.dies
                 ? PartDie::Make(definition.dieType, owner_, definition.dieGroup, definition.diePercent)
                 : nullptr;
  // A death table whose type Make does not know leaves the group with no death action and a note.
  if (definition.dies && !partDie_) WarningBudget::NoteLeftOut("a death action of no known type");
  RecalcColors();
  // Last, so the pool is rebuilt empty once every setting is in place.
  SetMaxC(definition.maxC);
}

bool PartGroup::Save(WriteLua& writer) const {
  writer.BeginTable("");
  writer.WriteString("Image", image_);
  writer.WriteInt("MaxC", maxC_);
  // Flags are written as 1 or 0.
  writer.WriteInt("Additive", additive ? 1 : 0);
  writer.WriteInt("LockRect", lockRect ? 1 : 0);
  writer.WriteVec2("FuzzyBirth", fuzzyBirth);
  writer.WriteVec2("SizeFromMin", sizeFromMin);
  writer.WriteVec2("SizeFromMax", sizeFromMax);
  writer.WriteVec2("SizeToMin", sizeToMin);
  writer.WriteVec2("SizeToMax", sizeToMax);
  writer.WriteVec2("Lifespan", lifespan);
  writer.WriteVec2("MinSpeed", minSpeed);
  writer.WriteVec2("MaxSpeed", maxSpeed);
  writer.WriteFloat("StretchSpeed", stretchSpeed);
  writer.WriteFloat("MinSpeedMag", minSpeedMag);
  writer.WriteFloat("GenRate", genRate);
  if (!colourKeys_.empty()) {
    writer.BeginTable("Color");
    // Through the writer's numbers: "%f" writes an infinity or NaN as a name Lua reads as nil.
    for (const math::Vec4& key : colourKeys_) writer.WriteVec4("", key);
    writer.EndTable(true);
  }
  if (partDie_) {
    writer.BeginTable("PartDie");
    writer.WriteString("Type", partDie_->GetType());
    writer.WriteInt("Group", partDie_->GetGroup());
    // The stored whole percent goes back as a fraction: 25 is written as 0.25.
    writer.WriteFloat("Probability", static_cast<float>(partDie_->GetPercent()) * 0.01f);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  return true;
}

}  // namespace part2d

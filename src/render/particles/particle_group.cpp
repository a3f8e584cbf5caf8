/*
 * Loads one particle group from a script table and runs it over a fixed pool of particles. Update
 * spawns a first burst, applies every loaded force to the whole pool, moves and ages the live
 * particles, and then respawns or retires the ones that expired. It also picks an animation cell
 * for each live particle. Render turns each live particle into a two-triangle quad, coloured by
 * its life fraction, and draws them in batches. liveCount counts live slots and hint_ shortens the
 * search for a dead one. Load must run first, since it allocates the pool and sets maxC_.
 */
#include "render/particles/particle_group.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "core/log.h"
#include "core/warning_budget.h"
#include "core/script/script_helper.h"
#include "core/script/table_entries.h"
#include "render/device/graphics.h"
#include "render/device/image.h"
#include "render/particles/particle_system.h"

namespace partsys {

namespace {

// One vertex array shared by every group. Render fills it and draws it before returning, so it
// holds at most 333 six-vertex quads at a time.
constexpr uint32_t kBatchVertices = 2000;
Vertex3D batch[kBatchVertices];

// A non-table or an unknown Type gives null. The group then has no emitter and SpawnParticle
// spawns nothing. Type defaults to "Box" and is lowercased, so "BOX" and "box" both pick the box
// emitter.
std::unique_ptr<ParticleEmitter> MakeEmitter(const LuaPlus::LuaObject& table) {
  if (!table.IsTable()) return nullptr;
  const std::string type = LowerCase(script::ReadString(table, "Type", "Box"));
  std::unique_ptr<ParticleEmitter> emitter;
  if (type == "box") emitter = std::make_unique<ParticleEmitterBox>();
  if (type == "mesh") emitter = std::make_unique<ParticleEmitterMesh>();
  if (emitter) emitter->Load(table);
  return emitter;
}

// Scales a 0..1 value to a byte by truncation: 0.5 gives 127, 1.0 gives 255.
uint8_t Channel(float value) { return static_cast<uint8_t>(static_cast<int>(value * 255.0f)); }

void PutVertex(Vertex3D& out, const math::Vec3& p, uint32_t colour, float u, float v) {
  out = {p.x, p.y, p.z, colour, u, v};
}

}  // namespace

ParticleGroup::ParticleGroup(ParticleSystem* owner) : owner_(owner) {}

ParticleGroup::~ParticleGroup() { delete texture_; }

// Works like MakeEmitter, with "Linear" as the default Type. A null result is dropped by Load's
// force loop, so unknown types add no force.
std::unique_ptr<ParticleForce> ParticleGroup::GetForce(const LuaPlus::LuaObject& table) {
  if (!table.IsTable()) return nullptr;
  const std::string type = LowerCase(script::ReadString(table, "Type", "Linear"));
  std::unique_ptr<ParticleForce> force;
  if (type == "attractor") force = std::make_unique<ParticleForceAttractor>();
  if (type == "linear") force = std::make_unique<ParticleForceLinear>();
  if (type == "killplane") force = std::make_unique<ParticleForceKillPlane>();
  if (type == "sphereex") force = std::make_unique<ParticleForceSphereEx>();
  if (type == "path") force = std::make_unique<ParticleForcePath>();
  if (type == "steer") force = std::make_unique<ParticleForceSteer>();
  if (force) force->Load(table);
  return force;
}

// Always returns true; a refused or failed pool leaves an empty group instead. Colour and alpha
// are kept as a start plus a delta, so Render interpolates with one multiply-add. For example,
// StartAlpha 0.2 and EndAlpha 1 give alphaDelta_ 0.8.
bool ParticleGroup::Load(const LuaPlus::LuaObject& table) {
  const std::string textureName = script::ReadDataName(table, "Texture", "");
  Graphics* graphics = GetGraphics();
  // With no name or no device the texture stays null, and Render then binds null to stage 0.
  if (!textureName.empty() && graphics) texture_ = graphics->LoadImageA(textureName);
  dirAlign_ = script::ReadBool(table, "DirAlign", false);
  startC_ = script::ReadInt(table, "StartC", 1000);
  maxC_ = script::ReadInt(table, "MaxC", 1000);
  rebirth_ = script::ReadBool(table, "Rebirth", true);
  startColour_ = script::ReadVec3(table, "StartColor", {1.0f, 1.0f, 1.0f});
  // With the defaults, a start of (1,1,1) and an end of (0,0,1) give a delta of (-1,-1,0).
  colourDelta_ = script::ReadVec3(table, "EndColor", {0.0f, 0.0f, 1.0f}) - startColour_;
  startAlpha_ = script::ReadFloat(table, "StartAlpha", 0.0f);
  alphaDelta_ = script::ReadFloat(table, "EndAlpha", 1.0f) - startAlpha_;
  additive_ = script::ReadBool(table, "Additive", true);
  emitter_ = MakeEmitter(script::GetField(table, "Emitter"));

  const LuaPlus::LuaObject cells = script::GetField(table, "ImageSubSet");
  if (cells.IsTable()) {
    const int width = script::ReadInt(cells, "Width", 3), height = script::ReadInt(cells, "Height", 3);
    // Grids outside 1..256 on either side leave subset_ null, so Update sets no cell UVs.
    if (width >= 1 && height >= 1 && width <= 256 && height <= 256) {
      subset_ = std::make_unique<ImageSubset>(width, height, script::ReadFloat(cells, "FrameTime", 0.12f));
      // FrameC is capped at the cell count: a 3x3 grid with FrameC 20 animates 9 cells.
      frameC_ = std::min(script::ReadInt(cells, "FrameC", width * height), width * height);
    }
  }

  script::ForEachTableEntry(script::GetField(table, "Forces"), [this](const LuaPlus::LuaObject& entry, int) {
    std::unique_ptr<ParticleForce> force = GetForce(entry);
    if (force) forces_.push_back(std::move(force));
  });

  // A negative or oversized MaxC is logged under a bounded budget and turns the pool off.
  if (maxC_ < 0 || maxC_ > kMaxPool) {
    LOG_BOUNDED(MSG_ERROR, "particle pools refused",
                "Particle pool of " + std::to_string(maxC_) + " refused: the group stays empty");
    maxC_ = 0;
  }
  // The nothrow new makes a failed allocation leave particles_ null, which then sets maxC_ to 0,
  // so every loop bounded by maxC_ touches nothing. The trailing () value-initialises each slot.
  particles_.reset(maxC_ > 0 ? new (std::nothrow) Particle[maxC_]() : nullptr);
  if (!particles_) maxC_ = 0;
  return true;
}

// Scans from hint_ to the end, then wraps from 0 up to hint_, and remembers the slot it found. For
// example, with maxC_ 4, hint_ 2 and slots 2 and 3 alive, it returns 0. It gives -1 at once when
// liveCount says the pool is full.
int ParticleGroup::FindFreeSlot() {
  if (liveCount >= maxC_) return -1;
  const uint32_t count = static_cast<uint32_t>(maxC_);
  for (uint32_t i = hint_; i < count; ++i) {
    if (!particles_[i].alive) return static_cast<int>(hint_ = i);
  }
  for (uint32_t i = 0; i < hint_ && i < count; ++i) {
    if (!particles_[i].alive) return static_cast<int>(hint_ = i);
  }
  return -1;
}

// Only finds a slot; it neither marks the particle alive nor changes liveCount.
Particle* ParticleGroup::GetFreeParticle() {
  const int slot = FindFreeSlot();
  return slot < 0 ? nullptr : &particles_[slot];
}

// Without an emitter no slot is searched and the result is -1. Each spawned slot adds one to
// liveCount.
int ParticleGroup::SpawnParticle(const math::Matrix4& frame) {
  const int slot = emitter_ ? FindFreeSlot() : -1;
  if (slot < 0) return -1;
  emitter_->Spawn(frame, particles_[slot]);
  ++liveCount;
  return slot;
}

// Picks the cell as floor(age / frameTime) modulo frameC_, with negative frames clamped to 0. For
// example, frameTime 0.12, frameC_ 9 and age 1.2 give frame 10, which is cell 1. Zero frames or a
// non-positive frame time give cell 0. subset_ must be set, and Update calls this only when it is.
const ImageCell* ParticleGroup::CellFor(float age) const {
  const float frameTime = subset_->GetFrameTime();
  if (frameC_ <= 0 || frameTime <= 0.0f) return subset_->Cell(0);
  const double frame = std::floor(static_cast<double>(age) / frameTime);
  const double index = std::fmod(frame < 0.0 ? 0.0 : frame, static_cast<double>(frameC_));
  return subset_->Cell(static_cast<uint32_t>(index));
}

bool ParticleGroup::Update(float dt) {
  // The owner's world times the group's local transform. Every spawn in this update uses this
  // frame.
  const math::Matrix4 frame = owner_->GetWorld() * local_;
  // The burst runs once, up to startC_ particles. It stops early when the pool fills or there is
  // no emitter, because SpawnParticle then returns -1.
  if (burstPending_) {
    for (int i = 0; i < startC_ && SpawnParticle(frame) >= 0; ++i) {
    }
    burstPending_ = false;
  }
  if (liveCount > 0) {
    // Forces get the whole pool with maxC_ as its size, dead slots included.
    for (auto& force : forces_) force->Apply(frame, particles_.get(), maxC_, dt);
    for (int i = 0; i < maxC_; ++i) {
      Particle& p = particles_[i];
      if (!p.alive) continue;
      p.position += p.velocity * dt;
      p.age += dt;
      // A particle ends when its age passes its life or it is killed.
      if (p.age <= p.life && !p.killed) continue;
      // With rebirth the same slot is respawned in place, so liveCount does not change.
      if (rebirth_ && emitter_) {
        emitter_->Spawn(frame, p);
      } else {
        p.alive = 0;
        --liveCount;
      }
    }
  }
  // Runs every frame for live slots only; dead slots keep their last UVs.
  if (subset_) {
    for (int i = 0; i < maxC_; ++i) {
      Particle& p = particles_[i];
      const ImageCell* cell = p.alive ? CellFor(p.age) : nullptr;
      if (cell) p.uMin = cell->left, p.vMin = cell->top, p.uMax = cell->right, p.vMax = cell->bottom;
    }
  }
  return true;
}

// Returns true having drawn nothing when no particle is alive. It returns false only when there is
// no device.
bool ParticleGroup::Render(const math::Vec3& right, const math::Vec3& up, float alpha) {
  if (liveCount == 0) return true;
  Graphics* graphics = GetGraphics();
  if (!graphics) return false;
  graphics->SetTexture(0, texture_);  // without a texture stage 0 is emptied
  graphics->SetRenderState(Graphics::kSourceBlend, Graphics::kBlendSourceAlpha);
  // Additive mode adds source times alpha onto what is already drawn; otherwise it blends by
  // inverse source alpha.
  graphics->SetRenderState(Graphics::kDestBlend,
                           additive_ ? Graphics::kBlendOne : Graphics::kBlendInverseSourceAlpha);
  graphics->SetTextureStage(0, Graphics::kColourOp, Graphics::kModulate);
  graphics->SetTextureStage(0, Graphics::kColourArg1, Graphics::kTexture);
  graphics->SetTextureStage(0, Graphics::kColourArg2, Graphics::kDiffuse);
  graphics->SetTextureStage(0, Graphics::kAlphaOp, Graphics::kModulate);
  graphics->SetTextureStage(0, Graphics::kAlphaArg1, Graphics::kTexture);
  graphics->SetTextureStage(0, Graphics::kAlphaArg2, Graphics::kDiffuse);

  uint32_t count = 0;
  for (int i = 0; i < maxC_; ++i) {
    const Particle& p = particles_[i];
    if (!p.alive) continue;
    // t is the life fraction, with a zero life treated as the end. For example, age 0.5 of life 2
    // gives t 0.25 and, with the default alphas, alpha 0.25 times the caller's alpha.
    const float t = p.life != 0.0f ? p.age / p.life : 1.0f;
    const math::Vec3 rgb = startColour_ + colourDelta_ * t;
    const float a = (startAlpha_ + alphaDelta_ * t) * alpha;
    // Packs the colour as alpha, red, green, blue from the high byte down.
    const uint32_t colour = static_cast<uint32_t>(Channel(a)) << 24 | static_cast<uint32_t>(Channel(rgb.x)) << 16 |
                            static_cast<uint32_t>(Channel(rgb.y)) << 8 | Channel(rgb.z);
    // The quad spans the camera's right and up axes scaled by the particle size, with the particle
    // position as one corner.
    math::Vec3 r = right * p.size, u = up * p.size;
    if (dirAlign_) {
      const float theta = std::atan2(p.velocity.x, p.velocity.y);
      r = {std::cos(theta) * r.x, std::cos(theta + 1.5707964f) * r.x, r.z};
      u = {std::sin(theta) * u.y, std::sin(theta + 1.5707964f) * u.y, u.z};
    }
    // Emits two triangles: (p, p+r+u, p+r) and (p, p+u, p+r+u). The corners on p take vMax and
    // those on p+u take vMin.
    Vertex3D* out = batch + count;
    PutVertex(out[0], p.position, colour, p.uMin, p.vMax);
    PutVertex(out[1], p.position + r + u, colour, p.uMax, p.vMin);
    PutVertex(out[2], p.position + r, colour, p.uMax, p.vMax);
    PutVertex(out[3], p.position, colour, p.uMin, p.vMax);
    PutVertex(out[4], p.position + u, colour, p.uMin, p.vMin);
    PutVertex(out[5], p.position + r + u, colour, p.uMax, p.vMin);
    count += 6;
    // Flushes when another quad would not fit. After 333 quads the count is 1998, and 1998 + 6 >
    // 2000 triggers a draw.
    if (count + 6 > kBatchVertices) {
      graphics->DrawArray3D(batch, count, Graphics::kTriangleList);
      count = 0;
    }
  }
  // Draws the remainder, which can be zero vertices when the last quad filled a batch.
  graphics->DrawArray3D(batch, count, Graphics::kTriangleList);
  return true;
}

}  // namespace partsys

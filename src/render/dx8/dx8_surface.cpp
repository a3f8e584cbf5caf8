/*
 * Turns the bytes of an image file into a Direct3D texture and binds it. InitTexture reads the DDS
 * header to choose a cube or a 2D load, and on devices that need it remakes the 2D one at a square
 * power-of-two side; either way it records size and format. The 2D load leaves lower mip levels
 * for Bind, which fills them once when the stage's mip filter would sample them. GenerateMask
 * reads level 0's alpha back into a byte mask.
 */
#include "render/dx8/dx8_surface.h"

#include <algorithm>
#include <cstring>

#include "core/log.h"
#include "core/files/resman.h"
#include "platform/d3dx/d3dx8.h"
#include "platform/codecs/dds_reader.h"
#include "platform/d3dx/dxerr8.h"
#include "platform/codecs/little_endian.h"
#include "render/dx8/dx8_graphics.h"

namespace {

// Registered before main runs, so every image type is known from the start.
const bool kRegisteredAtStart = (Dx8Surface::RegisterFileFormats(), true);

}  // namespace

res::Resource* Dx8Surface::CreateImage() { return new Dx8Surface(); }

void Dx8Surface::RegisterFileFormats() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const char* type : {"jpg", "tga", "bmp", "dds", "png"}) {
    res::GetResMan().AddResourceConstructor(&Dx8Surface::CreateImage, type);
  }
  LOG_LINE(MSG_INIT, "File formats registered for surface");
}

// Doubles from 1 until it reaches the side or 512: 300 gives 512, 64 gives 64, 600 is held at 512,
// and 0 gives 1.
uint32_t Dx8Surface::SquareSide(uint32_t side) {
  uint32_t square = 1;
  while (square < side && square < 512) square *= 2;
  return square;
}

Dx8Surface::~Dx8Surface() { ReleaseTexture(); }

void Dx8Surface::ReleaseTexture() {
  if (texture_) texture_->Release();
  texture_ = nullptr;
}

void Dx8Surface::Release() {
  ReleaseTexture();
  Surface::Release();
}

bool Dx8Surface::Bind(uint32_t stage) {
  Dx8Graphics* graphics = GetDx8Graphics();
  // Without a ready texture or a device nothing is bound, and the stage keeps whatever it had.
  if (state_ == res::kStateReady && graphics && graphics->GetDevice()) {
    FillLevelsIfSampled(graphics->GetDevice(), stage);
    graphics->GetDevice()->SetTexture(stage, texture_);
  }
  return true;
}

void Dx8Surface::FillLevelsIfSampled(IDirect3DDevice8* device, uint32_t stage) {
  DWORD filter = D3DTEXF_NONE;
  // A failed query counts as no mip filtering, and the flag stays false so a later bind asks
  // again.
  if (levelsFilled_ || FAILED(device->GetTextureStageState(stage, D3DTSS_MIPFILTER, &filter)) ||
      filter == D3DTEXF_NONE)
    return;
  // Once, whatever the answer: a block-compressed file brought its own levels.
  levelsFilled_ = true;
  // Box-filters every level below 0 from level 0.
  D3DXFilterTexture(static_cast<IDirect3DTexture8*>(texture_), nullptr, 0, D3DX_FILTER_BOX);
}

bool Dx8Surface::IsCubeMap() const {
  // Only a whole header is read; the second caps word sits at byte 112.
  if (!file_.data || file_.size < platform::kDdsHeaderSize || !platform::IsDds(file_.data, file_.size)) return false;
  return (platform::Load32(file_.data + 112) & platform::kDdsCubeMapBit) != 0;
}

HRESULT Dx8Surface::CreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels) {
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  // The mip filter D3DX_FILTER_NONE leaves generating lower levels to FillLevelsIfSampled;
  // D3DFMT_UNKNOWN keeps the file's own format. The size recorded below comes from the image info
  // D3DX fills in, which describes the file.
  HRESULT result = D3DXCreateTextureFromFileInMemoryEx(device, file_.data, file_.size, width, height, levels, 0,
                                                       D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                                                       D3DX_FILTER_NONE, 0, &info, nullptr, &texture);
  if (SUCCEEDED(result)) {
    texture_ = texture;
    levelsFilled_ = texture->GetLevelCount() <= 1;
    width_ = info.Width;
    height_ = info.Height;
    format_ = info.Format;
  }
  return result;
}

void Dx8Surface::InitTexture() {
  Dx8Graphics* graphics = GetDx8Graphics();
  IDirect3DDevice8* device = graphics ? graphics->GetDevice() : nullptr;
  ReleaseTexture();
  // Reset to true so a cube map or a failed load never triggers level filling.
  levelsFilled_ = true;
  cubeMap_ = IsCubeMap() ? 1 : 0;
  // Starts as a failure so that with no device the load is logged as failed.
  HRESULT result = D3DERR_INVALIDCALL;
  if (device && cubeMap_) {
    IDirect3DCubeTexture8* cube = nullptr;
    result = D3DXCreateCubeTextureFromFileInMemory(device, file_.data, file_.size, &cube);
    if (SUCCEEDED(result)) {
      D3DSURFACE_DESC desc;
      cube->GetLevelDesc(0, &desc);
      texture_ = cube;
      width_ = desc.Width;
      height_ = desc.Height;
      format_ = desc.Format;
    }
  } else if (device) {
    result = CreateTexture(device, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT);
    if (SUCCEEDED(result) && graphics->SquareTexturesOnly()) {
      ReleaseTexture();
      // Sized from the file's larger side: a 300x200 image becomes one 512x512 level.
      uint32_t side = SquareSide(std::max(width_, height_));
      LOG_LINE(MSG_WARNING, "Clamping texture size for texture " + name_);
      result = CreateTexture(device, side, side, 1);
      // Set after the call, which had stored the file's size again.
      width_ = height_ = side;
    }
  }
  if (FAILED(result)) {
    state_ = res::kStateFailed;
    LOG_LINE(MSG_LOAD, DXGetErrorString8(result));
    LOG_LINE(MSG_LOAD, "Failed to loaded texture " + file_.name);
    return;
  }
  state_ = res::kStateReady;
  LOG_LINE(MSG_LOAD, "Loaded texture " + file_.name);
}

SurfaceMask* Dx8Surface::GenerateMask() {
  if (!texture_ || texture_->GetType() != D3DRTYPE_TEXTURE) return nullptr;
  auto* texture = static_cast<IDirect3DTexture8*>(texture_);
  D3DSURFACE_DESC desc;
  if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Format != D3DFMT_A8R8G8B8) return nullptr;
  D3DLOCKED_RECT locked;
  if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return nullptr;
  // One byte per texel, width times height, owned by the caller.
  auto* mask = new SurfaceMask{desc.Width, desc.Height, new uint8_t[static_cast<size_t>(desc.Width) * desc.Height]};
  for (uint32_t y = 0; y < desc.Height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
    // Byte 3 of each 4-byte A8R8G8B8 texel in memory is alpha; rows are stepped by Pitch, which
    // can exceed width*4.
    for (uint32_t x = 0; x < desc.Width; ++x) mask->data[static_cast<size_t>(y) * desc.Width + x] = row[x * 4 + 3];
  }
  if (FAILED(texture->UnlockRect(0))) {
    delete mask;
    return nullptr;
  }
  return mask;
}

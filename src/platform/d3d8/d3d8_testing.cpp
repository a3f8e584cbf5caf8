/*
 * Test hooks that reach past the Direct3D interfaces into the layer's own objects. They read
 * pixels back from the device's back buffer or from the current window. They downcast a device to
 * the layer's Device to drive its loss and reset, and look at a texture's face 0 surfaces through
 * its storage. They also set fields of the object d3d8::Overrides() returns. The readbacks return
 * false, with the output arguments untouched, when there is nothing to read.
 */
#include "platform/d3d8/d3d8_testing.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/d3d8/d3d8_adapter.h"
#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/gl/d3d8_texture_storage.h"
#include "platform/gl/gl_drawable.h"

namespace platform::testing {
namespace {

// Null when the interface is not the layer's own Device, or is null, since a pointer dynamic_cast
// yields null on a mismatch; each hook below then does nothing or answers false.
d3d8::Device* DeviceOf(IDirect3DDevice8* device) { return dynamic_cast<d3d8::Device*>(device); }

}  // namespace

// Copies width * 4 bytes per row, so it takes four bytes per back buffer pixel. The lock's pitch
// may be wider than that, which is why rows are copied one by one: with width 640, row r starts at
// r * Pitch in the lock and at r * 640 in pixels.
bool ReadBackFrame(IDirect3DDevice8* device, std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height) {
  IDirect3DSurface8* surface = nullptr;
  if (!device || FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) return false;
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  surface->GetDesc(&desc);
  bool ok = SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY));
  if (ok) {
    width = desc.Width;
    height = desc.Height;
    pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t row = 0; row < height; ++row) {
      std::memcpy(&pixels[static_cast<size_t>(row) * width],
                  static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch, width * 4);
    }
    surface->UnlockRect();
  }
  // The surface reference GetBackBuffer handed out is released whether or not the lock worked; the
  // unlock happens only after a successful lock.
  surface->Release();
  return ok;
}

// Reads the current window's back buffer. OpenGL numbers rows from the bottom, so output row r
// comes from GL row height - 1 - r; with height 480, row 0 is read from GL row 479.
bool ReadBackWindow(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return false;
  int w = 0, h = 0;
  CurrentDrawableSize(window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  GLint readFrameBuffer = 0;
  // The read framebuffer binding is saved and bound again afterwards, so whatever was bound for
  // reading before is still bound.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFrameBuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  width = static_cast<uint32_t>(w);
  height = static_cast<uint32_t>(h);
  pixels.assign(static_cast<size_t>(width) * height, 0);
  for (uint32_t row = 0; row < height; ++row) {
    // GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV packs each pixel as one 32-bit word with alpha in
    // the top byte, which is the 0xAARRGGBB layout callers get.
    glReadPixels(0, static_cast<GLint>(height - 1 - row), w, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 &pixels[static_cast<size_t>(row) * width]);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFrameBuffer));
  return true;
}

bool DrawsThroughBuffer(IDirect3DDevice8* device) {
  d3d8::Device* d = DeviceOf(device);
  return d && d->DrawsThroughBuffer();
}

// Asks for face 0 only. A null level reads as false.
bool KeepsLevelCopy(IDirect3DTexture8* texture, UINT level) {
  const d3d8::MemorySurface* surface = d3d8::StorageOf(texture).Level(0, level);
  return surface && !surface->CopyDropped();
}

// True only while the level's optional buffer exists: a level never locked or uploaded, and one
// whose copy was dropped, both have none.
bool LevelTakesMemory(IDirect3DTexture8* texture, UINT level) {
  const d3d8::MemorySurface* surface = d3d8::StorageOf(texture).Level(0, level);
  return surface && surface->Bytes();
}

void LoseDevice(IDirect3DDevice8* device) {
  if (d3d8::Device* d = DeviceOf(device)) d->SetCooperation(d3d8::Device::Cooperation::kLost);
}

void AllowDeviceReset(IDirect3DDevice8* device) {
  if (d3d8::Device* d = DeviceOf(device)) d->SetCooperation(d3d8::Device::Cooperation::kNotReset);
}

void FailNextResets(IDirect3DDevice8* device, int count) {
  if (d3d8::Device* d = DeviceOf(device)) d->FailNextResets(count);
}

// These setters write fields of the object d3d8::Overrides() returns, so the setting applies to
// whatever reads those fields afterwards, not to one device.
void SetSquareTexturesOnly(bool on) { d3d8::Overrides().squareTexturesOnly = on; }
void SetCapsUnavailable(bool on) { d3d8::Overrides().capsUnavailable = on; }
void SetFullScreenUnavailable(bool on) { d3d8::Overrides().fullScreenUnavailable = on; }
void SetPresentObserver(std::function<void(IDirect3DDevice8*)> observer) {
  d3d8::Overrides().presentObserver = std::move(observer);
}

void SetFrameFences(d3d8::FrameFences* fences) { d3d8::Overrides().frameFences = fences; }

void RefuseTextureFormats(const std::vector<D3DFORMAT>& formats) {
  // Replaces the whole set rather than adding to it, so each call gives the full list; duplicates
  // in the list collapse into one entry.
  d3d8::Overrides().refusedFormats = std::set<D3DFORMAT>(formats.begin(), formats.end());
}

}  // namespace platform::testing

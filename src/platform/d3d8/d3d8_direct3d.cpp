/*
 * Answers Direct3D 8 adapter queries from SDL's video displays and the probed OpenGL identity, and
 * makes devices. Each adapter index is one SDL display. Every query checks the index first: a bad
 * index or null output gives D3DERR_INVALIDCALL, and a device type other than HAL or a missing
 * OpenGL gives D3DERR_NOTAVAILABLE. CreateDevice fills caps through GetDeviceCaps before
 * Device::Create, so no device is made where caps cannot be filled.
 */
#include "platform/d3d8/d3d8_direct3d.h"

#include <SDL2/SDL.h>

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/gl/d3d8_format.h"

namespace platform::d3d8 {
namespace {

// These five formats are the only ones accepted for display, back buffer or render target use; any
// other, D3DFMT_UNKNOWN included, fails here.
bool IsBackBufferFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
         format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

}  // namespace

bool Direct3D::ValidAdapter(UINT adapter) { return adapter < GetAdapterCount(); }

UINT Direct3D::GetAdapterCount() {
  int displays = SDL_GetNumVideoDisplays();
  // SDL reports an error as a negative count, which becomes zero adapters, so every index then
  // fails ValidAdapter.
  return displays > 0 ? static_cast<UINT>(displays) : 0;
}

HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier) {
  if (!identifier || !ValidAdapter(adapter)) return D3DERR_INVALIDCALL;
  FillIdentifier(gl_, *identifier);
  return D3D_OK;
}

UINT Direct3D::GetAdapterModeCount(UINT adapter) {
  // An invalid adapter reports zero modes instead of an error.
  return ValidAdapter(adapter) ? static_cast<UINT>(DisplayModesOf(static_cast<int>(adapter)).size()) : 0;
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) {
  if (!displayMode || !ValidAdapter(adapter)) return D3DERR_INVALIDCALL;
  // The list is rebuilt on each call, so a mode index refers to the displays as they are now.
  std::vector<D3DDISPLAYMODE> modes = DisplayModesOf(static_cast<int>(adapter));
  if (mode >= modes.size()) return D3DERR_INVALIDCALL;
  *displayMode = modes[mode];
  return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) {
  if (!displayMode || !ValidAdapter(adapter)) return D3DERR_INVALIDCALL;
  return DesktopModeOf(static_cast<int>(adapter), *displayMode) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                  D3DFORMAT backBufferFormat, BOOL) {
  if (!ValidAdapter(adapter)) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL || !gl_.available || !IsBackBufferFormat(displayFormat)) return D3DERR_NOTAVAILABLE;
  // An unknown back buffer format passes; any named one must be among the five.
  if (backBufferFormat != D3DFMT_UNKNOWN && !IsBackBufferFormat(backBufferFormat)) return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD usage,
                                    D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
  if (!ValidAdapter(adapter)) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL || !gl_.available) return D3DERR_NOTAVAILABLE;
  // Render target usage is judged only by the back buffer list, before the format table is
  // consulted.
  if (usage & D3DUSAGE_RENDERTARGET) return IsBackBufferFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  const FormatInfo* info = FindFormat(checkFormat);
  // A format missing from the table is refused; a known format used as a plain surface is accepted
  // without the compressed and override checks below.
  if (!info || resourceType == D3DRTYPE_SURFACE) return info ? D3D_OK : D3DERR_NOTAVAILABLE;
  // A nonzero bytesPerBlock marks a block-compressed format, which needs the context's compressed
  // texture support.
  if (info->bytesPerBlock && !gl_.compressedTextures) return D3DERR_NOTAVAILABLE;
  if (Overrides().refusedFormats.count(checkFormat)) return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
  if (!caps || !ValidAdapter(adapter)) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL || !gl_.available || Overrides().capsUnavailable) return D3DERR_NOTAVAILABLE;
  FillCaps(gl_, adapter, *caps);
  return D3D_OK;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD,
                               D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) {
  if (!params || !device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  D3DCAPS8 caps;
  // There is no reference rasterizer here; only the OpenGL device.
  HRESULT result = GetDeviceCaps(adapter, type, &caps);
  if (FAILED(result)) return result;
  // The device window in the parameters takes precedence over the focus window.
  HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
  *device = Device::Create(this, window, *params, caps, result);
  return result;
}

}  // namespace platform::d3d8

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  const platform::d3d8::GlIdentity& gl = platform::d3d8::ProbeGl();
  if (!gl.available) return nullptr;
  return new platform::d3d8::Direct3D(gl);
}

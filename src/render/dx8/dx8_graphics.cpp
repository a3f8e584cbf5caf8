/*
 * Implements the Graphics interface on Direct3D 8. Init creates the Direct3D object;
 * SetDisplayMode builds present parameters and a device, trying the reference rasteriser when
 * asked, else hardware and then software vertex processing, and then reloads resources and lays
 * out the window. Each frame goes through BeginScene, EndScene and Present, with lost devices
 * tracked in deviceLost_ and recovered by ResetDevice; EndScene saves any pending screenshot. The
 * interface's enum values for render states, texture stages, transforms and primitives are
 * translated to Direct3D constants before reaching the device. SetRenderTarget moves draws into an
 * image, saving and restoring the screen's blend states, and makes DrawUserArray draw twice.
 */
#include "render/dx8/dx8_graphics.h"

#include <cctype>

#include "core/files/resman.h"
#include "core/log.h"
#include "core/warning_budget.h"
#include "platform/d3dx/d3dx8.h"
#include "platform/d3dx/dxerr8.h"
#include "platform/window/win32.h"
#include "render/device/image.h"
#include "render/dx8/dx8_avi.h"
#include "render/dx8/dx8_dynamic_image.h"
#include "render/dx8/dx8_font.h"
#include "render/dx8/dx8_render_target.h"
#include "render/dx8/dx8_surface.h"

namespace {

// The components, in this order, match Vertex2D's 28 bytes (position with rhw, colour, one uv
// pair); kWorldFvf matches Vertex3D's 24 bytes.
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kWorldFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

std::string ErrorName(HRESULT result) { return DXGetErrorString8(result); }

// What the system said of the last call that failed, on one line.
std::string LastErrorText() {
  char text[1024];
  // Returns "none" when the system has no text for the error code.
  if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, text,
                      sizeof text, nullptr))
    return "none";
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

void LogCreateFailure(HRESULT result) {
  LOG_LINE(MSG_FATAL, "Unable to create 3D Device");
  LOG_LINE(MSG_FATAL, "Are you trying to create an unsupported mode ?");
  LOG_LINE(MSG_FATAL, "DX Error: " + ErrorName(result));
}

// Unknown values fall to D3DBLEND_SRCALPHA, as kBlendSourceAlpha does.
D3DBLEND BlendOf(uint32_t value) {
  switch (value) {
    case Graphics::kBlendOne: return D3DBLEND_ONE;
    case Graphics::kBlendZero: return D3DBLEND_ZERO;
    case Graphics::kBlendSourceColour: return D3DBLEND_SRCCOLOR;
    case Graphics::kBlendInverseSourceColour: return D3DBLEND_INVSRCCOLOR;
    case Graphics::kBlendInverseSourceAlpha: return D3DBLEND_INVSRCALPHA;
    default: return D3DBLEND_SRCALPHA;
  }
}

}  // namespace

// An unchecked cast; null when no instance is set.
Dx8Graphics* GetDx8Graphics() { return static_cast<Dx8Graphics*>(GetGraphics()); }

// Does nothing when an instance already exists.
void Dx8Graphics::Create() {
  if (GetGraphics()) return;
  SetGraphics(new Dx8Graphics());
  Dx8Surface::RegisterFileFormats();
}

Dx8Graphics::Dx8Graphics() = default;

bool Dx8Graphics::Init() {
  LOG_LINE(MSG_INIT, "Initializing D3D8");
  direct3d_ = Direct3DCreate8(D3D_SDK_VERSION);
  if (!direct3d_) {
    LOG_LINE(MSG_FATAL, "Unable to co-initialise D3D.. ");
    LOG_LINE(MSG_FATAL, "Unable to start DX8.. .is it installed ?");
    return false;
  }
  LOG_LINE(MSG_INIT, "D3D8 COM Object created");
  if (!LogSystemInfo()) return false;
  LOG_LINE(MSG_INIT, "D3D8 Initialized successfully");
  return true;
}

void Dx8Graphics::BuildPresentParams(uint32_t width, uint32_t height, bool fullscreen) {
  // If the desktop mode cannot be read, the previous parameters and windowed_ are left as they
  // were.
  if (FAILED(direct3d_->GetAdapterDisplayMode(0, &desktopMode_))) return;
  presentParams_ = D3DPRESENT_PARAMETERS{};
  windowed_ = fullscreen ? 0 : 1;
  D3DFORMAT format = sixteenBitBackBuffer_ ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  presentParams_.BackBufferWidth = width;
  presentParams_.BackBufferHeight = height;
  presentParams_.BackBufferFormat = format;
  // Two back buffers; no depth buffer is made, matching the depth test being off in
  // SetDefaultRenderStates.
  presentParams_.BackBufferCount = 2;
  presentParams_.hDeviceWindow = window_;
  presentParams_.EnableAutoDepthStencil = FALSE;
  if (!fullscreen) {
    presentParams_.Windowed = TRUE;
    presentParams_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParams_.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return;
  }
  presentParams_.Windowed = FALSE;
  // Full screen flips and presents once per vertical refresh; windowed uses discard.
  presentParams_.SwapEffect = D3DSWAPEFFECT_FLIP;
  presentParams_.MultiSampleType = D3DMULTISAMPLE_NONE;
  presentParams_.FullScreen_RefreshRateInHz = 0;
  presentParams_.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  // A failed format check is only logged; device creation still goes ahead.
  HRESULT result = direct3d_->CheckDeviceFormat(adapter_, D3DDEVTYPE_HAL, format, D3DUSAGE_RENDERTARGET,
                                                D3DRTYPE_SURFACE, format);
  if (FAILED(result)) {
    LOG_LINE(MSG_FATAL, "Error testing device format for fullscreen!");
    LOG_LINE(MSG_FATAL, "DX Error: " + ErrorName(result));
  }
}

bool Dx8Graphics::TryCreateDevice(D3DDEVTYPE type, DWORD behaviour) {
  // Mixed vertex processing is always created on adapter 0, every other attempt on adapter_.
  UINT adapter = behaviour == D3DCREATE_MIXED_VERTEXPROCESSING ? 0 : adapter_;
  HRESULT result = direct3d_->CreateDevice(adapter, type, window_, behaviour, &presentParams_, &device_);
  if (FAILED(result)) {
    LogCreateFailure(result);
    device_ = nullptr;
    return false;
  }
  return true;
}

bool Dx8Graphics::SetDisplayMode(uint32_t width, uint32_t height, bool fullscreen, bool reference) {
  if (!direct3d_) return false;
  BuildPresentParams(width, height, fullscreen);
  // The old device and its resources are released only after the parameters are built, so a failed
  // creation below leaves no device.
  ReleaseDevice();
  if (reference) {
    LOG_LINE(MSG_COMMENT, "Trying to initialize Reference Rasterizer");
    if (!TryCreateDevice(D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING)) return false;
    LOG_LINE(MSG_INIT, "Initialized Reference Rasterizer!");
  } else {
    // Hardware vertex processing is tried only when the caps report it; a failed attempt logs its
    // fatal lines and then falls back to software processing.
    if (caps_.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
      LOG_LINE(MSG_COMMENT, "Trying to initialize HWTL card");
      if (TryCreateDevice(D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING)) {
        LOG_LINE(MSG_INIT, "Initialized D3D HWTL!");
      }
    }
    if (!device_) {
      LOG_LINE(MSG_COMMENT, "Trying to initialize software T&L card");
      if (!TryCreateDevice(D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING)) return false;
      LOG_LINE(MSG_INIT, "Initialized D3D Software T&L!");
    }
  }
  // What an earlier device held is built again on this one.
  res::GetResMan().ReloadAll();
  SetupWindow(width, height, fullscreen);
  ApplyResolution(width, height);
  if (window_) ShowWindow(window_, SW_SHOW);
  // The logical resolution is set to 800 x 600 whatever the display mode.
  Graphics::SetResolution(800, 600);
  deviceLost_ = 0;
  // The new back buffer is cleared to black once.
  if (SUCCEEDED(device_->BeginScene())) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0);
    device_->EndScene();
  }
  return true;
}

void Dx8Graphics::SetupWindow(uint32_t width, uint32_t height, bool fullscreen) {
  // Tools and tests draw without a game window: nothing to arrange then.
  if (!window_) return;
  DWORD style, exStyle;
  HWND order;
  int x = 0, y = 0, outerWidth = static_cast<int>(width), outerHeight = static_cast<int>(height);
  UINT flags;
  if (fullscreen) {
    LOG_LINE(MSG_COMMENT, "Setting up fullscreen parameters");
    style = WS_POPUP;
    exStyle = WS_EX_APPWINDOW;
    order = HWND_TOPMOST;
    flags = SWP_FRAMECHANGED;
  } else {
    LOG_LINE(MSG_COMMENT, "Setting up windowed parameters");
    DEVMODEA desktop{};
    desktop.dmSize = sizeof desktop;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop);
    style = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    // The outer window size adds borders, dialog frames and the caption, so the client area keeps
    // the requested size.
    outerWidth += 2 * (GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME));
    outerHeight += GetSystemMetrics(SM_CYCAPTION) + 2 * (GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYBORDER));
    // Centred on the current desktop.
    x = (static_cast<int>(desktop.dmPelsWidth) - outerWidth) / 2;
    y = (static_cast<int>(desktop.dmPelsHeight) - outerHeight) / 2;
    order = HWND_NOTOPMOST;
    flags = SWP_NOCOPYBITS | SWP_FRAMECHANGED;
  }
  // SetWindowLong returns the previous value, which may be 0, so failure is told only by a
  // non-zero last error set after clearing it.
  SetLastError(0);
  if (SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(style)) == 0 && GetLastError() != 0) {
    GetLog().BeginLine(MSG_ERROR, __FILE__, __LINE__);
    GetLog().WriteString("Unable to setup draw style : !").WriteInt(static_cast<int>(GetLastError()));
    GetLog().EndLine();
  }
  SetLastError(0);
  if (SetWindowLongA(window_, GWL_EXSTYLE, static_cast<LONG>(exStyle)) == 0 && GetLastError() != 0) {
    GetLog().BeginLine(MSG_ERROR, __FILE__, __LINE__);
    GetLog().WriteString("Unable to setup drawex style : !").WriteInt(static_cast<int>(GetLastError()));
    GetLog().EndLine();
  }
  if (!SetWindowPos(window_, order, x, y, outerWidth, outerHeight, flags)) {
    GetLog().BeginLine(MSG_ERROR, __FILE__, __LINE__);
    GetLog().WriteString("Unable to setup window position :").WriteInt(static_cast<int>(GetLastError()));
    GetLog().EndLine();
  }
  ShowWindow(window_, SW_SHOW);
}

void Dx8Graphics::RegisterFileFormats() { Dx8Surface::RegisterFileFormats(); }

bool Dx8Graphics::Shutdown() {
  ReleaseDevice();
  if (direct3d_) direct3d_->Release();
  direct3d_ = nullptr;
  return true;
}

bool Dx8Graphics::ReleaseDevice() {
  // Loaded surfaces outlive the device, their textures must not: a texture's
  // name means nothing, or another texture, on the next device.
  if (device_) res::GetResMan().ReleaseAll();
  if (device_) device_->Release();
  device_ = nullptr;
  return true;
}

bool Dx8Graphics::SetResolution(uint32_t width, uint32_t height) { return Graphics::SetResolution(width, height); }

bool Dx8Graphics::BeginScene() {
  if (!device_) return false;
  if (deviceLost_) {
    // While lost, each call attempts a reset and skips the frame, even when the reset succeeds;
    // the next call then draws.
    ResetDevice(screenWidth_, screenHeight_, !windowed_);
    return false;
  }
  // A device that is not ready skips the frame without being marked lost; a failed BeginScene
  // marks it lost.
  if (FAILED(device_->TestCooperativeLevel())) return false;
  if (FAILED(device_->BeginScene())) {
    deviceLost_ = 1;
    return false;
  }
  return true;
}

void Dx8Graphics::EndScene() {
  if (device_) {
    device_->EndScene();
    SaveScreenshot();
  }
  // Counts frames even when there is no device.
  ++frameCount_;
}

void Dx8Graphics::Clear(uint32_t colour, float depth, uint32_t stencil, uint32_t clearTarget, uint32_t, uint32_t) {
  // Only bit 1 of clearTarget is read; the depth and stencil flags are ignored.
  if (device_ && (clearTarget & 1)) device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, depth, stencil);
}

bool Dx8Graphics::Present() {
  if (!device_) return true;
  // A lost device at Present gets one reset after 100 ms, its result unchecked; Present reports
  // true either way.
  if (device_->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) {
    Sleep(100);
    device_->Reset(&presentParams_);
  }
  return true;
}

bool Dx8Graphics::ResetDevice(uint32_t width, uint32_t height, bool fullscreen) {
  if (!device_) return false;
  BuildPresentParams(width, height, fullscreen);
  Sleep(100);
  if (SUCCEEDED(device_->Reset(&presentParams_))) {
    deviceLost_ = 0;
  } else {
    LOG_LINE(MSG_WARNING, "Unable to reset 3D Device.. try with delay");
    deviceLost_ = 1;
    // Up to 20 further attempts 50 ms apart, each made only when the device reports it can be
    // reset.
    for (int attempt = 0; attempt < 20 && deviceLost_; ++attempt) {
      Sleep(50);
      if (device_->TestCooperativeLevel() != D3DERR_DEVICENOTRESET) continue;
      LOG_LINE(MSG_WARNING, "Trying to re-initialize driver");
      if (FAILED(device_->Reset(&presentParams_))) {
        LOG_LINE(MSG_WARNING, "\t\tFailed to reinialize driver!");
      } else {
        deviceLost_ = 0;
        LOG_LINE(MSG_WARNING, "\t\tDriver successfully initalized!");
      }
    }
  }
  // The resolution and the window are applied again whether or not the reset succeeded.
  ApplyResolution(width, height);
  SetupWindow(width, height, fullscreen);
  return deviceLost_ == 0;
}

void Dx8Graphics::SetDefaultRenderStates() {
  if (!device_) return;
  // The defaults: lighting off, alpha blending over the source alpha, alpha test passing at 16 or
  // more, and depth, stencil, clipping and fog off.
  const std::pair<D3DRENDERSTATETYPE, DWORD> states[] = {
      {D3DRS_WRAP0, 0},
      {D3DRS_WRAP1, 0},
      {D3DRS_WRAP2, 0},
      {D3DRS_WRAP3, 0},
      {D3DRS_LIGHTING, FALSE},
      {D3DRS_ALPHABLENDENABLE, TRUE},
      {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
      {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {D3DRS_ALPHATESTENABLE, TRUE},
      {D3DRS_ALPHAREF, 16},
      {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
      {D3DRS_FILLMODE, D3DFILL_SOLID},
      {D3DRS_CULLMODE, D3DCULL_CCW},
      {D3DRS_ZENABLE, FALSE},
      {D3DRS_ZWRITEENABLE, FALSE},
      {D3DRS_STENCILENABLE, FALSE},
      {D3DRS_CLIPPING, FALSE},
      {D3DRS_CLIPPLANEENABLE, 0},
      {D3DRS_VERTEXBLEND, 0},
      {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
      {D3DRS_FOGENABLE, FALSE},
  };
  for (const auto& state : states) device_->SetRenderState(state.first, state.second);
  SetDefaultTextureStages();
  device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  device_->SetTexture(0, nullptr);
  device_->SetTexture(1, nullptr);
  // Pushes the stored filtering choice to the new state.
  SetFiltering(filtering_ != 0);
}

void Dx8Graphics::SetDefaultTextureStages() {
  if (!device_) return;
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void Dx8Graphics::SetFiltering(bool on) {
  Graphics::SetFiltering(on);
  if (!device_) return;
  DWORD filter = on ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
  device_->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
}

D3DRENDERSTATETYPE Dx8Graphics::RenderStateOf(uint32_t state, bool& known) {
  // Indexed by the RenderStateType value, so the order must follow that enum: kAlphaBlend at 0
  // through kCullMode at 8.
  static const D3DRENDERSTATETYPE kStates[] = {
      D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE, D3DRS_ALPHAREF,  D3DRS_LIGHTING, D3DRS_ZWRITEENABLE,
      D3DRS_ZENABLE,          D3DRS_SRCBLEND,        D3DRS_DESTBLEND, D3DRS_CULLMODE,
  };
  // Values past the table are reported unknown, and SetRenderState then skips them.
  known = state < sizeof kStates / sizeof kStates[0];
  return known ? kStates[state] : D3DRS_ZENABLE;
}

DWORD Dx8Graphics::RenderStateValueOf(uint32_t state, uint32_t value) {
  switch (state) {
    case kSourceBlend:
    case kDestBlend: return BlendOf(value);
    case kCullMode:
      if (value == kCullClockwise) return D3DCULL_CW;
      if (value == kCullNone) return D3DCULL_NONE;
      return D3DCULL_CCW;
    // Other states, such as enables and the alpha reference, pass through as raw values.
    default: return value;
  }
}

D3DTEXTURESTAGESTATETYPE Dx8Graphics::StageSettingOf(uint32_t setting) {
  switch (setting) {
    case kColourArg1: return D3DTSS_COLORARG1;
    case kColourArg2: return D3DTSS_COLORARG2;
    case kAlphaArg1: return D3DTSS_ALPHAARG1;
    case kAlphaArg2: return D3DTSS_ALPHAARG2;
    case kAlphaOp: return D3DTSS_ALPHAOP;
    // Unknown settings, and kColourOp, map to the colour operation.
    default: return D3DTSS_COLOROP;
  }
}

bool Dx8Graphics::StageValueOf(uint32_t setting, uint32_t value, DWORD& out) {
  // Operations and arguments are decoded apart, so an argument never lands
  // on an operation's number or the reverse.
  D3DTEXTURESTAGESTATETYPE type = StageSettingOf(setting);
  bool operation = type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP;
  if (operation) {
    switch (value) {
      case kAdd: out = D3DTOP_ADD; return true;
      case kSelectArg1: out = D3DTOP_SELECTARG1; return true;
      case kSelectArg2: out = D3DTOP_SELECTARG2; return true;
      case kDisable: out = D3DTOP_DISABLE; return true;
      case kDiffuse:
      case kCurrent:
      case kTexture:
      // Argument values are rejected for an operation; SetTextureStage then logs a warning.
      case kTextureFactor: return false;
      // kModulate and any unknown value give modulate.
      default: out = D3DTOP_MODULATE; return true;
    }
  }
  switch (value) {
    case kDiffuse: out = D3DTA_DIFFUSE; return true;
    case kCurrent: out = D3DTA_CURRENT; return true;
    case kTexture: out = D3DTA_TEXTURE; return true;
    case kTextureFactor: out = D3DTA_TFACTOR; return true;
    // Operation values, and any unknown value, are rejected as arguments.
    default: return false;
  }
}

D3DTRANSFORMSTATETYPE Dx8Graphics::TransformOf(uint32_t type) {
  if (type == kWorld) return D3DTS_WORLD;
  if (type == kProjection) return D3DTS_PROJECTION;
  // kTexture0 to kTexture0 + 7 select texture transforms 0 to 7; kView and any other value select
  // the view.
  if (type >= kTexture0 && type <= kTexture0 + 7) return D3DTS_TEXTURE(type - kTexture0);
  return D3DTS_VIEW;
}

// Leftover vertices are ignored: 10 vertices make 5 lines, a 9-segment strip, 8 strip triangles or
// 3 list triangles.
D3DPRIMITIVETYPE Dx8Graphics::PrimitiveOf(uint32_t type, uint32_t count, uint32_t& primitiveCount) {
  switch (type) {
    case kPointList: primitiveCount = count; return D3DPT_POINTLIST;
    case kLineList: primitiveCount = count / 2; return D3DPT_LINELIST;
    case kLineStrip: primitiveCount = count ? count - 1 : 0; return D3DPT_LINESTRIP;
    case kTriangleStrip: primitiveCount = count >= 2 ? count - 2 : 0; return D3DPT_TRIANGLESTRIP;
    case kTriangleFan: primitiveCount = count >= 2 ? count - 2 : 0; return D3DPT_TRIANGLEFAN;
    default: primitiveCount = count / 3; return D3DPT_TRIANGLELIST;
  }
}

void Dx8Graphics::SetTextureStage(uint32_t stage, uint32_t setting, uint32_t value) {
  if (!device_) return;
  DWORD translated = 0;
  HRESULT result = StageValueOf(setting, value, translated)
                       ? device_->SetTextureStageState(stage, StageSettingOf(setting), translated)
                       : D3DERR_INVALIDCALL;
  if (FAILED(result)) LOG_LINE(MSG_WARNING, "Unable to set texture stage because " + ErrorName(result));
}

void Dx8Graphics::SetRenderState(uint32_t state, uint32_t value) {
  bool known = false;
  D3DRENDERSTATETYPE type = RenderStateOf(state, known);
  if (device_ && known) device_->SetRenderState(type, RenderStateValueOf(state, value));
}

bool Dx8Graphics::SetTexture(uint32_t stage, Image* image) {
  if (image) return image->Bind(stage);
  if (device_) device_->SetTexture(stage, nullptr);
  return true;
}

void Dx8Graphics::SetTransform(uint32_t type, const D3DMATRIX& matrix) {
  if (device_) device_->SetTransform(TransformOf(type), &matrix);
}

void Dx8Graphics::SetViewport(const D3DVIEWPORT8& viewport) {
  if (device_) device_->SetViewport(&viewport);
}

void Dx8Graphics::DrawUserArray(DWORD fvf, const void* vertices, UINT stride, uint32_t count, uint32_t type) {
  uint32_t primitives = 0;
  D3DPRIMITIVETYPE primitive = PrimitiveOf(type, count, primitives);
  device_->SetVertexShader(fvf);
  HRESULT result = D3D_OK;
  // Two passes: first colour only, blended by source alpha over inverse source alpha, then alpha
  // only with source blend one, so alpha builds up as a + d(1 - a), e.g. 0.5 over 0.5 gives 0.75.
  // The second pass is skipped if the first fails, and the source blend stays at one afterwards.
  if (drawingIntoImage_) {
    // The image takes colour weighted by alpha and alpha laid over alpha,
    // each as a draw on the screen would: premultiplied, it blends later as
    // its draws would have, however they overlap.
    device_->SetRenderState(D3DRS_COLORWRITEENABLE,
                            D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    result = device_->DrawPrimitiveUP(primitive, primitives, vertices, stride);
    device_->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_ALPHA);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    if (SUCCEEDED(result)) result = device_->DrawPrimitiveUP(primitive, primitives, vertices, stride);
    device_->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                                        D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA);
  } else {
    result = device_->DrawPrimitiveUP(primitive, primitives, vertices, stride);
  }
  if (FAILED(result)) LOG_LINE(MSG_ERROR, "Unable to draw array : DX Error: " + ErrorName(result));
}

void Dx8Graphics::DrawArray2D(const Vertex2D* vertices, uint32_t count, uint32_t type) {
  if (count == 0 || !device_) return;
  DrawUserArray(kScreenFvf, vertices, sizeof(Vertex2D), count, type);
  // Texture 0 is unbound after every 2D draw, so each 2D draw must bind its own texture again.
  device_->SetTexture(0, nullptr);
}

void Dx8Graphics::DrawArray3D(const Vertex3D* vertices, uint32_t count, uint32_t type) {
  if (count == 0 || !device_) return;
  DrawUserArray(kWorldFvf, vertices, sizeof(Vertex3D), count, type);
}

void Dx8Graphics::DrawIndexedArray3D(const Vertex3D* vertices, uint32_t vertexCount, const uint16_t* indices,
                                     uint32_t indexCount, uint32_t type) {
  if (vertexCount == 0 || indexCount == 0 || !device_) return;
  uint32_t primitives = 0;
  D3DPRIMITIVETYPE primitive = PrimitiveOf(type, indexCount, primitives);
  device_->SetVertexShader(kWorldFvf);
  // Indices are 16-bit and counted from vertex 0.
  HRESULT result = device_->DrawIndexedPrimitiveUP(primitive, 0, vertexCount, primitives, indices, D3DFMT_INDEX16,
                                                   vertices, sizeof(Vertex3D));
  if (FAILED(result)) LOG_LINE(MSG_ERROR, "Unable to draw array : DX Error: " + ErrorName(result));
}

Image* Dx8Graphics::LoadImageA(const std::string& fileName) {
  if (fileName.empty()) {
    LOG_BOUNDED(MSG_WARNING, "images of no name", "Trying to load texture, but no file-name given");
    return nullptr;
  }
  // A dot must stand fourth from the end: "a.png" passes, "a.jpeg" does not.
  if (fileName.size() <= 3 || fileName[fileName.size() - 4] != '.') {
    LOG_BOUNDED(MSG_WARNING, "images of no file type", "Unable to find the file-type of image file " + fileName);
    return nullptr;
  }
  std::string type = fileName.substr(fileName.size() - 3);
  // The type is lowercased, so "PNG" and "png" match alike.
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const char* const kImageTypes[] = {"tga", "bmp", "jpg", "png", "dds", "ddc", "tex"};
  bool known = false;
  for (const char* candidate : kImageTypes) known |= type == candidate;
  Image* image = nullptr;
  if (known) {
    image = new Image();
  } else if (type == "avi") {
    image = new Dx8AviImage();
  } else {
    // Unknown types return null without a log line.
    return nullptr;
  }
  // An image that fails to load is deleted and null returned.
  if (!image->Load(fileName)) {
    delete image;
    return nullptr;
  }
  return image;
}

Image* Dx8Graphics::CreateDynamicImage(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
  // Returned whatever its load reports: without a texture it binds nothing.
  Image* image = new Dx8DynamicImage(width, height, bitsPerPixel);
  image->Load("");
  return image;
}

Image* Dx8Graphics::CreateRenderTarget(uint32_t width, uint32_t height) {
  // Creation is left to Dx8RenderTarget, with the device as it is, null included.
  return Dx8RenderTarget::Create(device_, width, height);
}

bool Dx8Graphics::SetRenderTarget(Image* target) {
  if (!device_) return false;
  if (!target) {
    // Returning to the screen when already there changes nothing.
    if (!drawingIntoImage_) return true;
    drawingIntoImage_ = false;
    // Restores the blend states saved when drawing into images began.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, screenBlending_);
    device_->SetRenderState(D3DRS_SRCBLEND, screenSourceBlend_);
    device_->SetRenderState(D3DRS_DESTBLEND, screenDestBlend_);
    return SUCCEEDED(device_->SetRenderTarget(nullptr, nullptr));
  }
  auto* image = dynamic_cast<Dx8RenderTarget*>(target);
  if (!image || !image->MakeTarget(*device_)) {
    LOG_LINE(MSG_ERROR, "Unable to draw into the image " + target->GetName());
    return false;
  }
  // Saved only on leaving the screen, so going from image to image keeps the screen's values.
  if (!drawingIntoImage_) {
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &screenBlending_);
    device_->GetRenderState(D3DRS_SRCBLEND, &screenSourceBlend_);
    device_->GetRenderState(D3DRS_DESTBLEND, &screenDestBlend_);
  }
  drawingIntoImage_ = true;
  // Only the destination blend is set here; DrawUserArray sets the source blend for each pass.
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  return true;
}

Font* Dx8Graphics::CreateFontA(const std::string& name) { return new DX8Font(name); }

void* Dx8Graphics::ReservedFactory(uint32_t, uint32_t) { return nullptr; }

void Dx8Graphics::SaveScreenshot() {
  if (screenshotName_.empty()) return;
  IDirect3DSurface8* backBuffer = nullptr;
  // Reads back buffer 0, the frame just ended.
  HRESULT result = device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
  if (FAILED(result)) {
    LOG_LINE(MSG_WARNING, "Unable to take screenshot");
    LOG_LINE(MSG_WARNING, "DX Error: " + ErrorName(result));
    return;
  }
  std::string path = screenshotName_ + ".bmp";
  LOG_LINE(MSG_COMMENT, "Saving screenshot at " + path);
  IDirect3DSurface8* saved = backBuffer;
  IDirect3DSurface8* half = nullptr;
  // A box-filtered half-size copy; if making or filling it fails, the full-size frame is saved.
  if (screenshotHalfSize_) {
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    // No colour key: keying out 0xFFFFFFFF would turn every white pixel black.
    if (SUCCEEDED(device_->CreateImageSurface(desc.Width / 2, desc.Height / 2, desc.Format, &half)) &&
        SUCCEEDED(D3DXLoadSurfaceFromSurface(half, nullptr, nullptr, backBuffer, nullptr, nullptr, D3DX_FILTER_BOX,
                                             0))) {
      saved = half;
    }
  }
  SetLastError(0);
  result = D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, saved, nullptr, nullptr);
  if (FAILED(result)) {
    LOG_LINE(MSG_WARNING, "Unable to save screenshot " + path + " : DX Error: " + ErrorName(result));
    LOG_LINE(MSG_WARNING, "The system's answer: " + LastErrorText());
  }
  if (half) half->Release();
  backBuffer->Release();
  // The request is cleared even when saving failed, so each request is attempted once.
  screenshotName_.clear();
}

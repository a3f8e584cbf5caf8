// The adapter and system report written when the device object starts, and
// the decisions taken on the way: adapter, hardware class, square textures,
// 16-bit back buffer.
#include <cstdio>

#include "core/log.h"
#include "platform/d3d8/gl/d3d8_format.h"
#include "platform/d3dx/dxerr8.h"
#include "platform/window/win32.h"
#include "render/dx8/dx8_graphics.h"

namespace {

#define REPORT_LINE(text) LOG_LINE(MSG_INIT, text)

// The report's lines are bare text: the log's call-site prefix and level tag
// are off while it runs, and on again however it ends.
class BareLogLines {
 public:
  // Sets the prefix back to true on destruction rather than to whatever it was before, so a caller
  // that had it off finds it on after any report.
  BareLogLines() { GetLog().prefix = false; }
  ~BareLogLines() { GetLog().prefix = true; }
  BareLogLines(const BareLogLines&) = delete;
  BareLogLines& operator=(const BareLogLines&) = delete;
};

// These overloads turn an integer into plain decimal text; which one runs depends on the
// argument's exact type.
std::string Num(uint64_t value) { return std::to_string(value); }
std::string Num(uint32_t value) { return std::to_string(value); }
std::string Num(int32_t value) { return std::to_string(value); }
std::string YesNo(bool value) { return value ? "Yes" : "No"; }

// Megabytes rounded up to a multiple of 16, in 64 bits: machines hold more than 4 GB.
uint64_t Megabytes(uint64_t bytes) { return ((bytes + 0xFFFFFF) >> 20) & ~uint64_t{0xF}; }

// Writes one line for each shader version the value reaches, so a card with pixel shader 1.4 gets
// four pixel lines: 1.1, 1.2, 1.3 and 1.4. For vertex shaders only 1.1, 2.0 and 3.0 are checked.
void LogShaderLines(DWORD vertexShader, DWORD pixelShader) {
  if (vertexShader < D3DVS_VERSION(1, 1)) {
    REPORT_LINE(" - No Vertex Shader supported");
  } else {
    REPORT_LINE(" - Vertex Shader 1.1 supported");
    if (vertexShader >= D3DVS_VERSION(2, 0)) REPORT_LINE(" - Vertex Shader 2.0 supported");
    if (vertexShader >= D3DVS_VERSION(3, 0)) REPORT_LINE(" - Vertex Shader 3.0 supported");
  }
  if (pixelShader < D3DPS_VERSION(1, 1)) {
    REPORT_LINE(" - No Pixel Shaders supported");
    return;
  }
  REPORT_LINE(" - Pixel Shader 1.1 supported");
  // Entries stay in ascending order, so the lines come out from lowest to highest version.
  const struct {
    DWORD version;
    const char* text;
  } higher[] = {{D3DPS_VERSION(1, 2), " - Pixel Shader 1.2 supported"},
                {D3DPS_VERSION(1, 3), " - Pixel Shader 1.3 supported"},
                {D3DPS_VERSION(1, 4), " - Pixel Shader 1.4 supported"},
                {D3DPS_VERSION(2, 0), " - Pixel Shader 2.0 supported"},
                {D3DPS_VERSION(3, 0), " - Pixel Shader 3.0 supported"}};
  for (const auto& entry : higher) {
    if (pixelShader >= entry.version) REPORT_LINE(std::string(entry.text));
  }
}

}  // namespace

// Needs direct3d_ to exist already. It picks the adapter, fills caps_, sets the hardware class,
// square-texture and 16-bit flags, and rebuilds displayModes_, writing the report as it goes.
bool Dx8Graphics::LogSystemInfo() {
  const BareLogLines bare;
  const UINT adapters = direct3d_->GetAdapterCount();
  REPORT_LINE("System has " + Num(adapters) + " devices");
  bool halFound = false;
  for (UINT i = 0; i < adapters; ++i) {
    D3DADAPTER_IDENTIFIER8 id{};
    direct3d_->GetAdapterIdentifier(i, 0, &id);
    REPORT_LINE(" Adapter : " + Num(i));
    REPORT_LINE(" - Device Name\t\t: " + Num(id.DeviceId));
    REPORT_LINE(std::string(" - Description\t\t: ") + id.Description);
    REPORT_LINE(std::string(" - Driver\t\t\t: ") + id.Driver);
    REPORT_LINE(" - Driver Version\t: [" + Num(id.DriverVersion.HighPart) + "," + Num(id.DriverVersion.LowPart) + "]");
    REPORT_LINE(" - Vendor Info\t\t: [" + Num(id.VendorId) + ", " + Num(id.DeviceId));
    // The test asks for a windowed HAL device on the 32-bit desktop format. When no adapter
    // passes, adapter_ keeps the value it already had.
    if (SUCCEEDED(direct3d_->CheckDeviceType(i, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE))) {
      REPORT_LINE(" - Device supports HAL");
      // Only the first adapter that passes is chosen; later HAL adapters are listed but never
      // replace it.
      if (!halFound) adapter_ = i;
      halFound = true;
    }
  }

  HRESULT result = direct3d_->GetDeviceCaps(adapter_, D3DDEVTYPE_HAL, &caps_);
  if (FAILED(result)) {
    LOG_LINE(MSG_ERROR, "Unable to retrieve graphics card capabilities");
    LOG_LINE(MSG_ERROR, std::string("DX Error: ") + DXGetErrorString8(result));
    // This fallback asks adapter 1 for capabilities. If that succeeds, the method returns true at
    // once, so the hardware class, the report and the mode list are not touched on this path.
    adapter_ = 1;
    result = direct3d_->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps_);
    if (SUCCEEDED(result)) return true;
    LOG_LINE(MSG_ERROR, "Can't find a valid adaptor!");
    LOG_LINE(MSG_ERROR, std::string("DX Error: ") + DXGetErrorString8(result));
    // The box blocks until the user presses OK, and then the caller gets false.
    MessageBoxA(nullptr, "There was an error creating the 3D window. Now exiting.", "Unable to create Game Window!",
                MB_OK);
    return false;
  }

  // Example: a card with hardware T&L but pixel shader version 1.0 gets class 1 and the label
  // "DX7". Without T&L it gets class 0 and "DX6" whatever its shaders are.
  const char* label = "DX8";
  if (!(caps_.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) {
    hardwareClass_ = 0;
    label = "DX6";
  } else if (caps_.PixelShaderVersion < D3DPS_VERSION(1, 1)) {
    hardwareClass_ = 1;
    label = "DX7";
  } else {
    hardwareClass_ = 2;
  }
  LogCapabilities(label);
  LogAdapterAndSystem();

  // Emptied first, so calling the method again does not repeat modes.
  displayModes_.clear();
  sawThirtyTwoBitMode_ = false;
  // The 16-bit formats come before the 32-bit ones, and that order decides the order of
  // displayModes_.
  for (D3DFORMAT format : {D3DFMT_A1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
    // Keeps only modes of at least 640x480 at 60 Hz. The returned adapter mode count is not used
    // here.
    EnumerateModes(format, 640, 480, 60);
  }
  // The 16-bit back buffer is chosen only when no 32-bit mode passed the filters above.
  sixteenBitBackBuffer_ = sawThirtyTwoBitMode_ ? 0 : 1;
  // Square textures are required if the card allows an aspect ratio of only 1 or sets the
  // square-only flag.
  squareTexturesOnly_ =
      (caps_.MaxTextureAspectRatio == 1 || (caps_.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY)) ? 1 : 0;
  return true;
}

// Reads caps_, so it must run after GetDeviceCaps has filled it in.
void Dx8Graphics::LogCapabilities(const char* label) {
  REPORT_LINE("------------------------------------------");
  REPORT_LINE("SYSTEM INFORMATION");
  REPORT_LINE("------------------------------------------");
  REPORT_LINE("Device info");
  REPORT_LINE(" - supports HW T&L : " + YesNo(caps_.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT));
  REPORT_LINE(" - supports HW Rasterizing : " + YesNo(caps_.DevCaps & D3DDEVCAPS_HWRASTERIZATION));
  REPORT_LINE(std::string(" - consider graphics card ") + label + " class.");
  REPORT_LINE("Texture info");
  REPORT_LINE(" - Max texture size : [" + Num(caps_.MaxTextureWidth) + "x" + Num(caps_.MaxTextureHeight) + "]");
  REPORT_LINE(" - Max texture aspect: " + Num(caps_.MaxTextureAspectRatio));
  const DWORD t = caps_.TextureCaps;
  REPORT_LINE(" - supports Alpha : " + YesNo(t & D3DPTEXTURECAPS_ALPHA));
  REPORT_LINE(" - supports Cubemaps : " + YesNo(t & D3DPTEXTURECAPS_CUBEMAP));
  REPORT_LINE(" - supports Cubemaps only Pow2 : " + YesNo(t & D3DPTEXTURECAPS_CUBEMAP_POW2));
  REPORT_LINE(" - supports Mipmaps : " + YesNo(t & D3DPTEXTURECAPS_MIPMAP));
  REPORT_LINE(" - supports Conditional non-Pow2 : " + YesNo(t & D3DPTEXTURECAPS_NONPOW2CONDITIONAL));
  REPORT_LINE(" - supports Pow2 textures ONLY : " + YesNo(t & D3DPTEXTURECAPS_POW2));
  REPORT_LINE(" - supports only square textures : " + YesNo(t & D3DPTEXTURECAPS_SQUAREONLY));
  REPORT_LINE("Texture Adress info");
  REPORT_LINE(" - supports Clamping : " + YesNo(caps_.TextureAddressCaps & D3DPTADDRESSCAPS_CLAMP));
  REPORT_LINE(" - supports Wrapping : " + YesNo(caps_.TextureAddressCaps & D3DPTADDRESSCAPS_WRAP));
  REPORT_LINE("Vertex & Pixel Shaders");
  LogShaderLines(caps_.VertexShaderVersion, caps_.PixelShaderVersion);
  REPORT_LINE("Device info");
  REPORT_LINE(" - supports managed resources : " + YesNo(caps_.Caps2 & D3DCAPS2_CANMANAGERESOURCE));
  REPORT_LINE(" - supports dynamic textures : " + YesNo(caps_.Caps2 & D3DCAPS2_DYNAMICTEXTURES));
}

// adapterDescription_ changes only when the identifier can be read; otherwise it keeps its earlier
// text.
void Dx8Graphics::LogAdapterAndSystem() {
  D3DADAPTER_IDENTIFIER8 id{};
  if (SUCCEEDED(direct3d_->GetAdapterIdentifier(adapter_, 0, &id))) {
    REPORT_LINE("Adapter info");
    REPORT_LINE(std::string(" - Device\t\t: ") + id.Description);
    REPORT_LINE(std::string(" - Driver\t\t: ") + id.Driver + " [ " + Num(id.DriverVersion.HighPart) + ", " +
         Num(id.DriverVersion.LowPart) + " ]");
    REPORT_LINE(" - Vendor ID\t: " + Num(id.VendorId));
    REPORT_LINE(" - Device ID\t: " + Num(id.DeviceId));
    adapterDescription_ = std::string("[") + id.Description + "]";
  }
  const uint32_t cpuCount = platform::ProcessorCount();
  const uint32_t cpuType = platform::ProcessorType();
  const std::string os = platform::OperatingSystemName();
  platform::MemoryStatus memory;
  platform::GetMemoryStatus(memory);
  REPORT_LINE("System Info");
  REPORT_LINE(" - Clockspeed : 0 mhz");
  REPORT_LINE(" - CPU Count  : " + Num(cpuCount));
  REPORT_LINE(" - CPU Type   : " + Num(cpuType));
  REPORT_LINE(" - OS Version : " + os);
  REPORT_LINE(" - Network Enabled : " + YesNo(platform::NetworkPresent()));
  // Megabytes rounds up and then drops to a multiple of 16: for example 100 MB of bytes becomes
  // 112, 1 GB stays 1024, and 0 stays 0.
  REPORT_LINE(" - Total Physical RAM\t\t: " + Num(Megabytes(memory.totalPhysical)) + " MB");
  REPORT_LINE(" - Free Physical RAM\t\t: " + Num(Megabytes(memory.availablePhysical)) + " MB");
  REPORT_LINE(" - Total Pagefile\t\t\t: " + Num(Megabytes(memory.totalPageFile)) + " MB");
  REPORT_LINE(" - Available Pagefile\t\t: " + Num(Megabytes(memory.availablePageFile)) + " MB");
  REPORT_LINE(" - Total Virtual RAM\t\t: " + Num(Megabytes(memory.totalVirtual)) + " MB");
  REPORT_LINE(" - Available Virtual RAM\t: " + Num(Megabytes(memory.availableVirtual)) + " MB");
  // This heading has no lines under it here. LogSystemInfo writes the modes under it afterwards,
  // through EnumerateModes.
  REPORT_LINE("Viable Display Modes");
  char summary[512];
  // snprintf cuts the text to 511 characters. The CPU part is written as type, then count.
  std::snprintf(summary, sizeof summary, "[%s][Total:%llu Free:%llu Virtual:%llu][CPU:%u x %u @ %i]", os.c_str(),
                static_cast<unsigned long long>(Megabytes(memory.totalPhysical)),
                static_cast<unsigned long long>(Megabytes(memory.availablePhysical)),
                static_cast<unsigned long long>(Megabytes(memory.availableVirtual)), cpuType, cpuCount, 0);
  systemSummary_ = summary;
}

// Walks every mode of the chosen adapter and keeps each one with exactly this format that meets
// all three minimums. It returns the adapter's total mode count, not the number kept. Example:
// 800x600 at 60 Hz in X8R8G8B8 is logged as "[800 x 600 x 32] @ 60" and sets sawThirtyTwoBitMode_.
uint32_t Dx8Graphics::EnumerateModes(D3DFORMAT format, uint32_t minWidth, uint32_t minHeight, uint32_t minRefresh) {
  const UINT count = direct3d_->GetAdapterModeCount(adapter_);
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE mode;
    // A mode that cannot be read is skipped.
    if (FAILED(direct3d_->EnumAdapterModes(adapter_, i, &mode)) || mode.Format != format) continue;
    if (mode.Width < minWidth || mode.Height < minHeight || mode.RefreshRate < minRefresh) continue;
    // Only the two 8-bit-per-channel formats count as 32-bit; every other format is labelled 16.
    bool thirtyTwo = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
    REPORT_LINE(" - [" + Num(mode.Width) + " x " + Num(mode.Height) + " x " + (thirtyTwo ? "32" : "16") + "] @ " +
         Num(mode.RefreshRate) + "(" + platform::d3d8::FormatName(format) + ")");
    // The flag is OR-ed in, so once any format sets it, it stays set for the rest of the
    // enumeration in LogSystemInfo.
    sawThirtyTwoBitMode_ |= thirtyTwo;
    displayModes_.push_back(mode);
  }
  return count;
}

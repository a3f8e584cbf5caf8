// The Direct3D 8 calls the renderer makes, on OpenGL 2.1 (compatibility
// profile, fixed function). Objects are reference counted, COM style:
// whoever receives an interface pointer calls Release on it.
//
// What the layer keeps of Direct3D's behaviour: render and stage states
// persist until changed; there is no depth buffer, so the Z states have no
// effect; triangle winding is judged on screen as Direct3D judges it;
// pre-transformed vertices follow Direct3D's pixel-centre convention; an
// unbound stage reads opaque white; vertex colours are 0xAARRGGBB words;
// matrices are row-vector, left-handed, with clip z from 0 to w.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/d3dx/hresult.h"
#include "platform/window/win32.h"

// The type of the reference counts that AddRef and Release return.
typedef uint32_t ULONG;
typedef uint8_t BYTE;
// A colour packed as 0xAARRGGBB: opaque red is 0xFFFF0000 and half-transparent black is
// 0x80000000.
typedef DWORD D3DCOLOR;

// ORs the code into 0x88760000, which sets the top bit and so makes every such result negative:
// MakeD3DError(2156) is 0x8876086C, which is D3DERR_INVALIDCALL.
constexpr HRESULT MakeD3DError(uint32_t code) { return static_cast<HRESULT>(0x88760000u | code); }
// Success is zero, so a result can be compared with D3D_OK or tested for being negative.
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MakeD3DError(2072);
constexpr HRESULT D3DERR_NOTFOUND = MakeD3DError(2150);
// The device returns DEVICELOST from Present, Reset and TestCooperativeLevel while it is lost. It
// returns DEVICENOTRESET from TestCooperativeLevel after a failed Reset, until a Reset succeeds.
constexpr HRESULT D3DERR_DEVICELOST = MakeD3DError(2152);
constexpr HRESULT D3DERR_DEVICENOTRESET = MakeD3DError(2153);
constexpr HRESULT D3DERR_NOTAVAILABLE = MakeD3DError(2154);
constexpr HRESULT D3DERR_INVALIDDEVICE = MakeD3DError(2155);
// The device's answer to null output pointers, sizes out of range, formats it does not know and
// calls out of order, such as a nested BeginScene.
constexpr HRESULT D3DERR_INVALIDCALL = MakeD3DError(2156);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = MakeD3DError(380);

// The version passed to Direct3DCreate8.
constexpr UINT D3D_SDK_VERSION = 220;
// The ordinal of the first adapter.
constexpr UINT D3DADAPTER_DEFAULT = 0;

#ifndef MAKEFOURCC
// Packs four characters with the first in the lowest byte: 'D', 'X', 'T', '1' (0x44, 0x58, 0x54,
// 0x31) give 0x31545844. A definition made earlier elsewhere is kept.
#define MAKEFOURCC(a, b, c, d) \
  (static_cast<DWORD>(a) | (static_cast<DWORD>(b) << 8) | (static_cast<DWORD>(c) << 16) | (static_cast<DWORD>(d) << 24))
#endif

// Uncompressed formats have small numbers and the DXT formats have four-character codes, so both
// fit one DWORD. The device refuses a texture in any format FindFormat does not know.
enum D3DFORMAT : DWORD {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,
  // The format of GetBackBuffer's copies, and of the display mode reported when the window is on
  // no display.
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_A8 = 28,
  D3DFMT_A8P8 = 40,
  D3DFMT_P8 = 41,
  D3DFMT_L8 = 50,
  D3DFMT_A8L8 = 51,
  // The only index format DrawIndexedPrimitiveUP accepts: 16-bit indices.
  D3DFMT_INDEX16 = 101,
  D3DFMT_DXT1 = MAKEFOURCC('D', 'X', 'T', '1'),
  D3DFMT_DXT3 = MAKEFOURCC('D', 'X', 'T', '3'),
  D3DFMT_DXT5 = MAKEFOURCC('D', 'X', 'T', '5'),
};

enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };
// CreateImageSurface always makes SYSTEMMEM surfaces and GetBackBuffer's copies are DEFAULT; a
// texture is given whatever pool the caller passes.
enum D3DPOOL : DWORD { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };
enum D3DRESOURCETYPE : DWORD {
  D3DRTYPE_SURFACE = 1,
  D3DRTYPE_TEXTURE = 3,
  D3DRTYPE_CUBETEXTURE = 5,
};
// Face f pairs an axis, f / 2 (X, Y, Z), with a sign, even for positive and odd for negative:
// NEGATIVE_Y is 3, so axis 1, negative.
enum D3DCUBEMAP_FACES : DWORD {
  D3DCUBEMAP_FACE_POSITIVE_X = 0,
  D3DCUBEMAP_FACE_NEGATIVE_X = 1,
  D3DCUBEMAP_FACE_POSITIVE_Y = 2,
  D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
  D3DCUBEMAP_FACE_POSITIVE_Z = 4,
  D3DCUBEMAP_FACE_NEGATIVE_Z = 5,
};
enum D3DSWAPEFFECT : DWORD { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_FLIP = 2, D3DSWAPEFFECT_COPY = 3 };
// The one back-buffer type GetBackBuffer accepts.
enum D3DBACKBUFFER_TYPE : DWORD { D3DBACKBUFFER_TYPE_MONO = 0 };
enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0 };

// SetRenderTarget takes only level 0 of a texture created with this usage; GetBackBuffer's copies
// carry it too.
constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;
// The device waits for the retrace only for INTERVAL_ONE in full screen. DEFAULT, IMMEDIATE and
// any interval in a window swap at once.
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 1;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
// Bits of D3DRS_COLORWRITEENABLE, one per channel: 0xF writes all four channels and 0x7 writes all
// but alpha.
constexpr DWORD D3DCOLORWRITEENABLE_RED = 0x1;
constexpr DWORD D3DCOLORWRITEENABLE_GREEN = 0x2;
constexpr DWORD D3DCOLORWRITEENABLE_BLUE = 0x4;
constexpr DWORD D3DCOLORWRITEENABLE_ALPHA = 0x8;
// Clear flags are ORed together; with no depth buffer, ZBUFFER has nothing to clear.
constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
constexpr DWORD D3DCLEAR_STENCIL = 0x4;
// Lock flags, ORed together. NO_DIRTY_UPDATE leaves the changed area to be named afterwards with
// AddDirtyRect.
constexpr DWORD D3DLOCK_DISCARD = 0x2000;
constexpr DWORD D3DLOCK_READONLY = 0x10;
constexpr DWORD D3DLOCK_NOSYSLOCK = 0x800;
constexpr DWORD D3DLOCK_NO_DIRTY_UPDATE = 0x8000;

// Values keep Direct3D's numbering, so they have gaps, running from ZENABLE at 7 to BLENDOP at
// 171.
enum D3DRENDERSTATETYPE : DWORD {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SHADEMODE = 9,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_STENCILENABLE = 52,
  D3DRS_STENCILFAIL = 53,
  D3DRS_STENCILZFAIL = 54,
  D3DRS_STENCILPASS = 55,
  D3DRS_STENCILFUNC = 56,
  D3DRS_STENCILREF = 57,
  D3DRS_STENCILMASK = 58,
  D3DRS_STENCILWRITEMASK = 59,
  D3DRS_TEXTUREFACTOR = 60,
  // The four WRAP states are consecutive, so D3DRS_WRAP0 + n is the state for coordinate set n,
  // for n from 0 to 3.
  D3DRS_WRAP0 = 128,
  D3DRS_WRAP1 = 129,
  D3DRS_WRAP2 = 130,
  D3DRS_WRAP3 = 131,
  D3DRS_CLIPPING = 136,
  D3DRS_LIGHTING = 137,
  D3DRS_VERTEXBLEND = 151,
  D3DRS_CLIPPLANEENABLE = 152,
  D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
  D3DRS_COLORWRITEENABLE = 168,
  D3DRS_BLENDOP = 171,
};
// A bound on render state numbers: every listed state, up to BLENDOP at 171, lies below 256.
constexpr DWORD kD3DRenderStateCount = 256;

// Per-stage states, also with Direct3D's numbers; each of the kD3DStageCount stages has its own
// set.
enum D3DTEXTURESTAGESTATETYPE : DWORD {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  // Its value is a coordinate set index in the low bits, ORed with a D3DTSS_TCI_ mode: set 1
  // generated from camera-space position is 0x20001.
  D3DTSS_TEXCOORDINDEX = 11,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_BORDERCOLOR = 15,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
  D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};
// Every listed stage state, up to TEXTURETRANSFORMFLAGS at 24, lies below 32.
constexpr DWORD kD3DStageStateCount = 32;
// Eight stages, 0 to 7, matching D3DTS_TEXTURE0 to D3DTS_TEXTURE7.
constexpr DWORD kD3DStageCount = 8;

// Values for D3DTSS_COLOROP and D3DTSS_ALPHAOP.
enum D3DTEXTUREOP : DWORD {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5,
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
  D3DTOP_ADDSIGNED = 8,
  D3DTOP_SUBTRACT = 10,
  D3DTOP_BLENDDIFFUSEALPHA = 12,
  D3DTOP_BLENDTEXTUREALPHA = 13,
  D3DTOP_BLENDFACTORALPHA = 14,
  D3DTOP_BLENDCURRENTALPHA = 16,
};
// A stage argument is a source in the low four bits plus modifier bits. D3DTA_TEXTURE |
// D3DTA_COMPLEMENT is 0x12, and 0x12 & D3DTA_SELECTMASK gives back the source, 0x02.
constexpr DWORD D3DTA_SELECTMASK = 0x0f;
constexpr DWORD D3DTA_DIFFUSE = 0x00;
constexpr DWORD D3DTA_CURRENT = 0x01;
constexpr DWORD D3DTA_TEXTURE = 0x02;
constexpr DWORD D3DTA_TFACTOR = 0x03;
constexpr DWORD D3DTA_COMPLEMENT = 0x10;
constexpr DWORD D3DTA_ALPHAREPLICATE = 0x20;

// Values for the MAGFILTER, MINFILTER and MIPFILTER stage states.
enum D3DTEXTUREFILTERTYPE : DWORD { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };
// Values for the ADDRESSU and ADDRESSV stage states.
enum D3DTEXTUREADDRESS : DWORD {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
  D3DTADDRESS_BORDER = 4,
};
// COUNTn says how many transformed coordinates a stage uses. PROJECTED is ORed on top, so COUNT3 |
// PROJECTED is 259.
enum D3DTEXTURETRANSFORMFLAGS : DWORD {
  D3DTTFF_DISABLE = 0,
  D3DTTFF_COUNT1 = 1,
  D3DTTFF_COUNT2 = 2,
  D3DTTFF_COUNT3 = 3,
  D3DTTFF_COUNT4 = 4,
  D3DTTFF_PROJECTED = 256,
};
// Modes ORed into a D3DTSS_TEXCOORDINDEX value, above its coordinate set index.
constexpr DWORD D3DTSS_TCI_PASSTHRU = 0x00000;
constexpr DWORD D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000;

// Factors for the SRCBLEND and DESTBLEND render states.
enum D3DBLEND : DWORD {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
};
// Values for the BLENDOP render state, which combines the weighted source and destination.
enum D3DBLENDOP : DWORD {
  D3DBLENDOP_ADD = 1,
  D3DBLENDOP_SUBTRACT = 2,
  D3DBLENDOP_REVSUBTRACT = 3,
  D3DBLENDOP_MIN = 4,
  D3DBLENDOP_MAX = 5,
};
// Comparisons for ALPHAFUNC, STENCILFUNC and ZFUNC; NEVER at 1 and ALWAYS at 8 bracket the rest.
enum D3DCMPFUNC : DWORD {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};
// Which winding to cull: CW culls triangles that appear clockwise on screen.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DFILLMODE : DWORD { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
// What STENCILFAIL, STENCILZFAIL and STENCILPASS do to the stencil value. The SAT forms stop at
// the ends of the range, while INCR and DECR wrap around.
enum D3DSTENCILOP : DWORD {
  D3DSTENCILOP_KEEP = 1,
  D3DSTENCILOP_ZERO = 2,
  D3DSTENCILOP_REPLACE = 3,
  D3DSTENCILOP_INCRSAT = 4,
  D3DSTENCILOP_DECRSAT = 5,
  D3DSTENCILOP_INVERT = 6,
  D3DSTENCILOP_INCR = 7,
  D3DSTENCILOP_DECR = 8,
};

// Transform slots: the texture transforms fill 16 to 23, and WORLD sits apart at 256.
enum D3DTRANSFORMSTATETYPE : DWORD {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  D3DTS_TEXTURE0 = 16,
  D3DTS_TEXTURE7 = 23,
  D3DTS_WORLD = 256,
};
// Maps a stage to its texture transform slot, so stage 3 gives 19. The stage is expected to be
// below kD3DStageCount, which keeps the result within TEXTURE0 to TEXTURE7.
inline D3DTRANSFORMSTATETYPE D3DTS_TEXTURE(DWORD stage) {
  return static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage);
}

// Each type reads a different number of vertices for a given primitive count; the device works it
// out in VerticesOf.
enum D3DPRIMITIVETYPE : DWORD {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

// A vertex layout is these bits ORed together. D3DFVF_POSITION_MASK selects its one position form:
// XYZ, or pre-transformed XYZRHW.
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_POSITION_MASK = 0x00E;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
// The count of coordinate sets sits in bits 8 to 11. For XYZ | DIFFUSE | TEX2, which is 0x242,
// (fvf & TEXCOUNT_MASK) >> TEXCOUNT_SHIFT gives 2.
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xf00;
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr DWORD D3DFVF_TEX0 = 0x000;
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_TEX2 = 0x200;

// Capability bits reported by GetDeviceCaps.
constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x00080000;
// Bits of D3DCAPS8::TextureCaps.
constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x00000002;
constexpr DWORD D3DPTEXTURECAPS_ALPHA = 0x00000004;
constexpr DWORD D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;
constexpr DWORD D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x00000100;
constexpr DWORD D3DPTEXTURECAPS_PROJECTED = 0x00000400;
constexpr DWORD D3DPTEXTURECAPS_CUBEMAP = 0x00000800;
constexpr DWORD D3DPTEXTURECAPS_MIPMAP = 0x00004000;
constexpr DWORD D3DPTEXTURECAPS_MIPCUBEMAP = 0x00010000;
constexpr DWORD D3DPTEXTURECAPS_CUBEMAP_POW2 = 0x00020000;
// Bits of TextureAddressCaps; each is 1 << (mode - 1) of its D3DTEXTUREADDRESS, so CLAMP, which is
// 3, is 0x4.
constexpr DWORD D3DPTADDRESSCAPS_WRAP = 0x1;
constexpr DWORD D3DPTADDRESSCAPS_MIRROR = 0x2;
constexpr DWORD D3DPTADDRESSCAPS_CLAMP = 0x4;
constexpr DWORD D3DPTADDRESSCAPS_BORDER = 0x8;
// Bits of D3DCAPS8::Caps2.
constexpr DWORD D3DCAPS2_CANMANAGERESOURCE = 0x10000000;
constexpr DWORD D3DCAPS2_DYNAMICTEXTURES = 0x20000000;
// The major version goes in bits 8 to 15 and the minor in bits 0 to 7, under a shader-kind tag.
// D3DVS_VERSION(1, 1) is 0xFFFE0101, and D3DPS_VERSION(1, 4) below is 0xFFFF0104.
constexpr DWORD D3DVS_VERSION(DWORD major, DWORD minor) { return 0xFFFE0000u | (major << 8) | minor; }
constexpr DWORD D3DPS_VERSION(DWORD major, DWORD minor) { return 0xFFFF0000u | (major << 8) | minor; }

// A rectangle given by two corners, as Clear takes them; Clear refuses a non-zero count with a
// null array.
struct D3DRECT {
  LONG x1, y1, x2, y2;
};

// Used with row vectors (v * M), so a translation sits in m[3][0], m[3][1] and m[3][2].
struct D3DMATRIX {
  float m[4][4];
};

// The area drawn into, in pixels of the current target; SetRenderTarget resets it to the whole
// target.
struct D3DVIEWPORT8 {
  DWORD X, Y, Width, Height;
  float MinZ, MaxZ;
};

// With the window on no display, GetDisplayMode reports the back-buffer size, refresh rate 0 and
// X8R8G8B8.
struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
};

// A width or height of 0 takes the window's size at that moment; the device keeps the sizes it
// resolved.
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  // GetBackBuffer accepts indices below this count, with 0 counted as 1.
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  // FALSE asks for full screen on the desktop's mode, and only on a window the caller gave;
  // Present scales the back buffer into it.
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT FullScreen_PresentationInterval;
};

// The capability fields the engine reads.
struct D3DCAPS8 {
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD Caps2;
  DWORD DevCaps;
  DWORD TextureCaps;
  DWORD TextureAddressCaps;
  // CreateTexture refuses sizes above these; CreateCubeTexture checks its edge against
  // MaxTextureWidth alone.
  DWORD MaxTextureWidth;
  DWORD MaxTextureHeight;
  DWORD MaxTextureAspectRatio;
  DWORD MaxTextureBlendStages;
  DWORD MaxSimultaneousTextures;
  DWORD VertexShaderVersion;
  DWORD PixelShaderVersion;
};

// A 64-bit value split into two halves, HighPart * 2^32 + LowPart, with HighPart signed.
struct LARGE_INTEGER_PARTS {
  DWORD LowPart;
  LONG HighPart;
};

constexpr size_t MAX_DEVICE_IDENTIFIER_STRING = 512;
struct D3DADAPTER_IDENTIFIER8 {
  char Driver[MAX_DEVICE_IDENTIFIER_STRING];
  char Description[MAX_DEVICE_IDENTIFIER_STRING];
  LARGE_INTEGER_PARTS DriverVersion;
  DWORD VendorId;
  DWORD DeviceId;
  DWORD SubSysId;
  DWORD Revision;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  UINT Width;
  UINT Height;
};

// Pitch is the byte distance from the start of one row to the next, and may exceed width times
// bytes per pixel.
struct D3DLOCKED_RECT {
  int Pitch;
  void* pBits;
};

// The destructor is protected, so an object cannot be deleted through these interfaces; it ends
// only through Release.
class IUnknown {
 public:
  // Each AddRef needs a matching Release; both return the new count.
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

class IDirect3DSurface8 : public IUnknown {
 public:
  virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

// The common base that SetTexture takes. GetType tells a plain texture from a cube texture, and
// SetRenderTarget refuses cube textures.
class IDirect3DBaseTexture8 : public IUnknown {
 public:
  virtual D3DRESOURCETYPE GetType() = 0;
  virtual DWORD GetLevelCount() = 0;
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
 public:
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) = 0;
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect(UINT level) = 0;
  // Marks an area of level 0 as changed (all of it for null), for a lock
  // taken with D3DLOCK_NO_DIRTY_UPDATE.
  virtual HRESULT AddDirtyRect(const RECT* rect) = 0;
};

class IDirect3DCubeTexture8 : public IDirect3DBaseTexture8 {
 public:
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface8** surface) = 0;
  virtual HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                           DWORD flags) = 0;
  virtual HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) = 0;
};

// Vertices in memory the device draws from (SetStreamSource). A lock hands
// out the bytes from `offset` on (size 0: the rest of the buffer).
class IDirect3DVertexBuffer8 : public IUnknown {
 public:
  // DrawPrimitive refuses a buffer that is still locked, so Unlock must come before drawing from
  // it.
  virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
};

// Declared ahead for IDirect3DDevice8::GetDirect3D.
class IDirect3D8;

class IDirect3DDevice8 : public IUnknown {
 public:
  // Returns DEVICELOST while the device is lost, DEVICENOTRESET after a failed Reset, and D3D_OK
  // otherwise.
  virtual HRESULT TestCooperativeLevel() = 0;
  // Fails with DEVICELOST while the device is lost. Any other call ends an open scene, and success
  // makes the device ready again.
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
  // The device ignores all four arguments and shows the whole back buffer in its own window.
  virtual HRESULT Present(const RECT* source, const RECT* dest, HWND override, const void* dirty) = 0;
  // Returns a new surface holding a copy of what has been drawn so far, not the live buffer.
  virtual HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) = 0;
  // Copies out the caps given when the device was made.
  virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
  // Zero sizes, sizes over the caps' maximums and formats the device does not know are refused.
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DTexture8** texture) = 0;
  virtual HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DCubeTexture8** texture) = 0;
  // Width and height need only be non-zero; no caps limit applies.
  virtual HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) = 0;
  // Scenes do not nest, and EndScene without a BeginScene is refused.
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // The z argument is ignored; rects may be null only when count is 0.
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                        DWORD stencil) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  // A texture made by another device is refused, and the stage is left empty.
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
  // Takes an FVF mask, since only the fixed-function pipeline exists; it always succeeds.
  virtual HRESULT SetVertexShader(DWORD fvf) = 0;
  // The vertex count comes from the primitive count: 2 strip triangles read 4 vertices, stride
  // bytes apart.
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                  UINT stride) = 0;
  // Indices must be 16-bit; the pipeline is told minIndex + vertexCount vertices.
  virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                         UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                         const void* vertices, UINT stride) = 0;
  // Usage, FVF and pool are ignored; length must be non-zero.
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer8** buffer) = 0;
  // Stream 0 only; a null buffer unbinds it.
  virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) = 0;
  // Draws from the buffer bound to stream 0, starting at vertex `startVertex`.
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
  // The Direct3D object that made the device, with a reference for the caller.
  virtual HRESULT GetDirect3D(IDirect3D8** direct3d) = 0;
  // The mode of the display the device's window is on.
  virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;
  // Only the fixed-function pipeline exists: 0 is the one accepted handle.
  virtual HRESULT SetPixelShader(DWORD handle) = 0;
  // Draws go into level 0 of a texture made with D3DUSAGE_RENDERTARGET, its
  // rows from the top as it is sampled; a null target gives the back buffer
  // back. No depth buffer exists: `depth` must be null. The viewport becomes
  // the whole target.
  virtual HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) = 0;
};

class IDirect3D8 : public IUnknown {
 public:
  // The adapters are SDL's displays.
  virtual UINT GetAdapterCount() = 0;
  virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) = 0;
  virtual UINT GetAdapterModeCount(UINT adapter) = 0;
  // mode runs from 0 to GetAdapterModeCount(adapter) - 1.
  virtual HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) = 0;
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) = 0;
  virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                                  BOOL windowed) = 0;
  virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                    D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) = 0;
  virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
  // A null window makes the device present into a hidden window of its own
  // (tools and tests that draw without a game window).
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) = 0;
};

// Null when no OpenGL context can be made.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);

namespace platform {
// The OpenGL attributes the device's context needs (2.1 compatibility,
// double buffered; SDL's defaults otherwise). The window needs
// SDL_WINDOW_OPENGL; calling this before SDL_CreateWindow is harmless and
// keeps a changed attribute from making the window unusable.
void PrepareGlWindowAttributes();
}  // namespace platform

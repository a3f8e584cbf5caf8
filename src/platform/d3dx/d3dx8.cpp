/*
 * Implements D3DX8 calls on top of this layer's device: textures made from image files in memory,
 * filled mip levels, surface-to-surface and memory-to-surface copies, saving a surface as BMP, and
 * a left-handed look-at matrix. Uncompressed work always passes through vectors of 0xAARRGGBB
 * words. ReadPixels turns any stored format into words, and WritePixels turns words back into the
 * target format, compressing blocks with squish when the format has them. Surfaces and texture
 * levels are only reached through LockRect and UnlockRect. Compressed DDS files skip the word path
 * and are copied into the texture block for block.
 */
#include "platform/d3dx/d3dx8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <squish.h>

#include "platform/codecs/bmp_writer.h"
#include "platform/codecs/dds_reader.h"
#include "platform/codecs/image_decoder.h"
#include "platform/d3d8/gl/d3d8_format.h"
#include "platform/window/win32_internal.h"

namespace {

// WritePixels copies each word with memcpy, so on a little-endian machine 0xAARRGGBB lands in
// memory as the bytes B, G, R, A.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a 32-bit texel is stored as its word");

using platform::d3d8::FindFormat;
using platform::d3d8::FormatInfo;

// Only fills the info's ImageFileFormat; decoding itself does not depend on it. Data matching none
// of the signatures, even data that is no image at all, is reported as TGA.
D3DXIMAGE_FILEFORMAT FileFormatOf(const uint8_t* bytes, size_t size) {
  if (platform::IsDds(bytes, size)) return D3DXIFF_DDS;
  if (size >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') return D3DXIFF_PNG;
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return D3DXIFF_JPG;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return D3DXIFF_BMP;
  return D3DXIFF_TGA;
}

// Every format other than DXT1 and DXT3 gets DXT5's flags; callers only pass formats with
// bytesPerBlock set.
int SquishFlags(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_DXT1: return squish::kDxt1;
    case D3DFMT_DXT3: return squish::kDxt3;
    default: return squish::kDxt5;
  }
}

// An area of texels at (left, top) of an image in memory, in any format the
// layer stores, to 0xAARRGGBB words; compressed images are decoded block by block.
void ReadPixels(const uint8_t* bytes, size_t pitch, const FormatInfo& format, uint32_t left, uint32_t top,
                uint32_t width, uint32_t height, std::vector<uint32_t>& out) {
  // Words are stored row by row relative to the area, so texel (left + x, top + y) goes to out[y *
  // width + x].
  out.resize(static_cast<size_t>(width) * height);
  if (!format.bytesPerBlock) {
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* row = bytes + (top + y) * pitch + static_cast<size_t>(left) * format.bytesPerTexel;
      for (uint32_t x = 0; x < width; ++x) {
        out[static_cast<size_t>(y) * width + x] = platform::d3d8::ReadTexel(format.format, row + x * format.bytesPerTexel);
      }
    }
    return;
  }
  // Every 4x4 block that touches the area is decoded whole, and only the texels inside the area
  // are kept. For left 6 and width 4, bx runs over 1 and 2: block 1 covers x 4 to 7 and keeps 6
  // and 7, block 2 covers 8 to 11 and keeps 8 and 9.
  const int flags = SquishFlags(format.format);
  uint8_t block[64];
  for (uint32_t by = top / 4; by * 4 < top + height; ++by) {
    for (uint32_t bx = left / 4; bx * 4 < left + width; ++bx) {
      // Here pitch is the byte length of one row of blocks, so block row by starts at by * pitch.
      squish::Decompress(block, bytes + by * pitch + static_cast<size_t>(bx) * format.bytesPerBlock, flags);
      for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        if (x < left || x >= left + width || y < top || y >= top + height) continue;
        // squish gives each texel as R, G, B, A bytes, which are repacked here into one 0xAARRGGBB
        // word.
        const uint8_t* p = block + i * 4;
        out[static_cast<size_t>(y - top) * width + (x - left)] =
            (static_cast<uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
      }
    }
  }
}

// Writes `pixels` (width x height words) at (left, top) of an image in memory;
// a compressed image takes whole blocks, so the area starts on a block and
// ends on one or at the image's edge (`imageWidth`, `imageHeight`).
void WritePixels(uint8_t* bytes, size_t pitch, const FormatInfo& format, uint32_t left, uint32_t top, uint32_t width,
                 uint32_t height, const std::vector<uint32_t>& pixels) {
  // Both 32-bit formats skip WriteTexel, because the word itself is the texel in memory.
  if (format.format == D3DFMT_A8R8G8B8 || format.format == D3DFMT_X8R8G8B8) {
    // The texel is the word as it is stored, the unused alpha of X8R8G8B8 set.
    const uint32_t setAlpha = format.format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
    for (uint32_t y = 0; y < height; ++y) {
      uint8_t* row = bytes + (top + y) * pitch + static_cast<size_t>(left) * 4;
      const uint32_t* from = &pixels[static_cast<size_t>(y) * width];
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t texel = from[x] | setAlpha;
        std::memcpy(row + static_cast<size_t>(x) * 4, &texel, 4);
      }
    }
    return;
  }
  if (!format.bytesPerBlock) {
    for (uint32_t y = 0; y < height; ++y) {
      uint8_t* row = bytes + (top + y) * pitch + static_cast<size_t>(left) * format.bytesPerTexel;
      for (uint32_t x = 0; x < width; ++x) {
        platform::d3d8::WriteTexel(format.format, row + x * format.bytesPerTexel,
                                   pixels[static_cast<size_t>(y) * width + x]);
      }
    }
    return;
  }
  // Blocks are counted from the area's own origin, and block (bx, by) is written at block column
  // left / 4 + bx and block row top / 4 + by. That is why left and top must be multiples of 4. For
  // a width of 6, bx takes the values 0 and 1, and the second block's x positions 4 to 7 are
  // clamped to 5.
  const int flags = SquishFlags(format.format);
  uint8_t block[64];
  for (uint32_t by = 0; by * 4 < height; ++by) {
    for (uint32_t bx = 0; bx * 4 < width; ++bx) {
      // Texels past the area's edge repeat its last row and column.
      for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t x = std::min(bx * 4 + i % 4, width - 1), y = std::min(by * 4 + i / 4, height - 1);
        const uint32_t argb = pixels[static_cast<size_t>(y) * width + x];
        // Unpacks the word into the R, G, B, A byte order that squish::Compress reads.
        block[i * 4] = static_cast<uint8_t>(argb >> 16);
        block[i * 4 + 1] = static_cast<uint8_t>(argb >> 8);
        block[i * 4 + 2] = static_cast<uint8_t>(argb);
        block[i * 4 + 3] = static_cast<uint8_t>(argb >> 24);
      }
      squish::Compress(block, bytes + (top / 4 + by) * pitch + static_cast<size_t>(left / 4 + bx) * format.bytesPerBlock,
                       flags);
    }
  }
}

// A validated rectangle inside a surface, together with its width and height.
struct Area {
  RECT rect;
  uint32_t width, height;
};

// Fills desc as a side effect. A null rect means the whole surface. The call fails for a null
// surface, a failing GetDesc, or a rect that is empty, inverted or reaches past the surface. For
// example, {0, 0, 0, 4} fails because right is not greater than left.
bool AreaOf(IDirect3DSurface8* surface, const RECT* rect, D3DSURFACE_DESC& desc, Area& area) {
  if (!surface || FAILED(surface->GetDesc(&desc))) return false;
  area.rect = rect ? *rect : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
  if (area.rect.left < 0 || area.rect.top < 0 || area.rect.right <= area.rect.left ||
      area.rect.bottom <= area.rect.top || area.rect.right > static_cast<LONG>(desc.Width) ||
      area.rect.bottom > static_cast<LONG>(desc.Height)) {
    return false;
  }
  area.width = static_cast<uint32_t>(area.rect.right - area.rect.left);
  area.height = static_cast<uint32_t>(area.rect.bottom - area.rect.top);
  return true;
}

// A key of 0 means no keying. A texel whose word equals the key exactly becomes 0, which is
// transparent black.
void ApplyColourKey(std::vector<uint32_t>& pixels, D3DCOLOR key) {
  if (key == 0) return;
  for (uint32_t& p : pixels) {
    if (p == key) p = 0;
  }
}

bool ReadSurface(IDirect3DSurface8* surface, const RECT* rect, std::vector<uint32_t>& pixels, Area& area) {
  D3DSURFACE_DESC desc;
  const FormatInfo* format = nullptr;
  // A surface in a format that FindFormat does not know is refused before any lock is taken.
  if (!AreaOf(surface, rect, desc, area) || !(format = FindFormat(desc.Format))) return false;
  D3DLOCKED_RECT locked;
  // The whole surface is locked read-only, so ReadPixels is given the area's origin within it.
  if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return false;
  ReadPixels(static_cast<const uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch), *format,
             static_cast<uint32_t>(area.rect.left), static_cast<uint32_t>(area.rect.top), area.width, area.height,
             pixels);
  surface->UnlockRect();
  return true;
}

// Resamples `pixels` (from.width x from.height) over the destination area
// and stores them in the destination's format.
HRESULT WriteSurface(IDirect3DSurface8* destination, const RECT* destinationRect, std::vector<uint32_t> pixels,
                     uint32_t width, uint32_t height, D3DCOLOR colorKey) {
  Area to;
  D3DSURFACE_DESC desc;
  // The destination area is checked against the destination's own size. The source size does not
  // have to match, because the words are resampled to fit.
  if (!AreaOf(destination, destinationRect, desc, to)) return D3DERR_INVALIDCALL;
  const FormatInfo* format = FindFormat(desc.Format);
  if (!format) return D3DERR_INVALIDCALL;
  // A compressed destination area must start on a block boundary and end on one or at the
  // surface's edge. On a 10x10 DXT1 surface, {4, 4, 10, 10} passes because right equals Width,
  // while {4, 4, 9, 10} fails.
  if (format->bytesPerBlock) {
    auto onBlock = [](LONG at, UINT edge) { return at % 4 == 0 || static_cast<UINT>(at) == edge; };
    if (!onBlock(to.rect.left, 0) || !onBlock(to.rect.top, 0) || !onBlock(to.rect.right, desc.Width) ||
        !onBlock(to.rect.bottom, desc.Height)) {
      return D3DERR_INVALIDCALL;
    }
  }
  // The key is matched against the source's exact words, before resampling can blend them with
  // their neighbours.
  ApplyColourKey(pixels, colorKey);
  pixels = platform::Resample(pixels, width, height, to.width, to.height);
  D3DLOCKED_RECT locked;
  if (FAILED(destination->LockRect(&locked, &to.rect, 0))) return D3DERR_INVALIDCALL;
  // The lock hands out the area's first texel (or block).
  WritePixels(static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch), *format, 0, 0, to.width,
              to.height, pixels);
  destination->UnlockRect();
  return D3D_OK;
}

// Fills the levels of a texture from `first` to `end` from one image: the
// first level resampled to its size, each further level box-filtered from
// the one above.
HRESULT FillLevels(IDirect3DTexture8* texture, std::vector<uint32_t> pixels, uint32_t width, uint32_t height,
                   DWORD first, DWORD end) {
  // Each level is resampled from the words of the level filled just before it, not from the
  // original image. Filling a 64x64 chain from a 256x128 image at first 0 makes level 0 by going
  // from 256x128 to 64x64, then level 1 by going from 64x64 to 32x32.
  for (DWORD level = first; level < end; ++level) {
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(level, &desc);
    if (desc.Width != width || desc.Height != height)
      pixels = platform::Resample(pixels, width, height, desc.Width, desc.Height);
    width = desc.Width;
    height = desc.Height;
    D3DLOCKED_RECT locked;
    // When a lock fails, the levels already written stay written and the call returns an error.
    if (FAILED(texture->LockRect(level, &locked, nullptr, 0))) return D3DERR_INVALIDCALL;
    // This relies on the texture's format being one that FindFormat knows.
    WritePixels(static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch), *FindFormat(desc.Format), 0,
                0, width, height, pixels);
    texture->UnlockRect(level);
  }
  return D3D_OK;
}

// A compressed DDS goes to the texture block for block; it cannot be resized.
HRESULT CreateCompressedTexture(IDirect3DDevice8* device, const platform::DdsImage& dds, UINT width, UINT height,
                                UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DTexture8** texture) {
  // D3DX_DEFAULT or the file's own value is accepted for width, height and format; any other value
  // is refused.
  if ((width != D3DX_DEFAULT && width != dds.width) || (height != D3DX_DEFAULT && height != dds.height) ||
      (format != D3DFMT_UNKNOWN && format != dds.format)) {
    return D3DXERR_INVALIDDATA;
  }
  // 0 or D3DX_DEFAULT takes every level in the file, and a larger request is cut down to the
  // file's level count.
  UINT levels = (mipLevels == D3DX_DEFAULT || mipLevels == 0) ? dds.levels : std::min(mipLevels, dds.levels);
  HRESULT result = device->CreateTexture(dds.width, dds.height, levels, usage, dds.format, pool, texture);
  if (FAILED(result)) return result;
  for (UINT level = 0; level < levels; ++level) {
    D3DLOCKED_RECT locked;
    // A level whose lock fails is skipped and left unwritten, and the call still returns D3D_OK.
    if (FAILED((*texture)->LockRect(level, &locked, nullptr, 0))) continue;
    // The level's bytes go in as one run starting at pBits. They land in the right place only when
    // the lock's pitch equals the file's row length.
    std::copy(dds.data[level].bytes, dds.data[level].bytes + dds.data[level].size,
              static_cast<uint8_t*>(locked.pBits));
    (*texture)->UnlockRect(level);
  }
  return D3D_OK;
}

// Rounds up: 300 becomes 512, while 0 and 1 give 1. The loop stops at 0x80000000, so doubling
// never wraps round to 0.
UINT PowerOfTwoAtLeast(UINT side) {
  UINT power = 1;
  while (power < side && power < 0x80000000u) power *= 2;
  return power;
}

// A side as D3DX reads it, before the device's limits.
UINT AskedSide(UINT side) {
  // D3DX_DEFAULT asks for 256, and a side of 0 is read as 1.
  if (side == D3DX_DEFAULT) return 256;
  return side == 0 ? 1 : side;
}

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  D3DCAPS8 caps{};
  if (FAILED(device->GetDeviceCaps(&caps))) return D3DERR_INVALIDCALL;
  width = AskedSide(width);
  height = AskedSide(height);
  if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) {
    width = PowerOfTwoAtLeast(width);
    height = PowerOfTwoAtLeast(height);
  }
  // Square-only rounding happens after the power-of-two rounding, so 100x300 becomes 128x512 and
  // then 512x512.
  if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) width = height = std::max(width, height);
  width = std::min<UINT>(width, caps.MaxTextureWidth);
  height = std::min<UINT>(height, caps.MaxTextureHeight);
  // D3DX_DEFAULT becomes 0, which asks the device for the whole chain down to 1x1.
  UINT levels = mipLevels == D3DX_DEFAULT ? 0 : mipLevels;
  // A format this layer does not store falls back to A8R8G8B8.
  if (!FindFormat(format)) format = D3DFMT_A8R8G8B8;
  return device->CreateTexture(width, height, levels, usage, format, pool, texture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD, DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                            IDirect3DTexture8** texture) {
  if (!device || !data || size == 0 || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  const auto* bytes = static_cast<const uint8_t*>(data);
  D3DXIMAGE_INFO found{};
  found.Depth = 1;
  found.ResourceType = D3DRTYPE_TEXTURE;
  // The detected file format is recorded before decoding, so the info reports it whichever path
  // follows.
  found.ImageFileFormat = FileFormatOf(bytes, size);

  platform::DdsImage dds;
  // Only a block-compressed DDS takes the copy path. An uncompressed DDS is decoded into words
  // like any other image.
  if (platform::ReadDds(bytes, size, dds) && FindFormat(dds.format)->bytesPerBlock) {
    found.Width = dds.width;
    found.Height = dds.height;
    found.MipLevels = dds.levels;
    found.Format = dds.format;
    // The info is filled before the texture is made, so the caller receives it even when creation
    // fails.
    if (info) *info = found;
    return CreateCompressedTexture(device, dds, width, height, mipLevels, usage, format, pool, texture);
  }
  platform::DecodedImage image;
  if (!platform::DecodeImage(bytes, size, image)) return D3DXERR_INVALIDDATA;
  found.Width = image.width;
  found.Height = image.height;
  found.MipLevels = 1;
  found.Format = image.sourceFormat;
  if (info) *info = found;

  // Unlike D3DXCreateTexture, the sizes here are neither clamped nor rounded to the device's
  // capabilities; a default size takes the image's own size.
  UINT w = width == D3DX_DEFAULT ? image.width : width;
  UINT h = height == D3DX_DEFAULT ? image.height : height;
  UINT levels = mipLevels == D3DX_DEFAULT ? 0 : mipLevels;
  // With no format asked for, the image's own format is kept when this layer stores it at 4 bytes
  // per texel. Otherwise A8R8G8B8 is used if the image has alpha, and X8R8G8B8 if it does not.
  if (format == D3DFMT_UNKNOWN) {
    const FormatInfo* own = FindFormat(image.sourceFormat);
    bool keep = own && own->bytesPerTexel == 4;
    format = keep ? image.sourceFormat : (image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
  }
  HRESULT result = device->CreateTexture(w, h, levels, usage, format, pool, texture);
  if (FAILED(result)) return result;
  ApplyColourKey(image.pixels, colorKey);
  // With D3DX_FILTER_NONE only level 0 is filled, and the lower levels keep whatever contents the
  // device gave them.
  const DWORD filled = mipFilter == D3DX_FILTER_NONE ? 1 : (*texture)->GetLevelCount();
  result = FillLevels(*texture, std::move(image.pixels), image.width, image.height, 0, filled);
  // A texture that could not be filled is released, so the caller never receives a partly written
  // one.
  if (FAILED(result)) {
    (*texture)->Release();
    *texture = nullptr;
  }
  return result;
}

HRESULT D3DXFilterTexture(IDirect3DTexture8* texture, const PALETTEENTRY*, UINT sourceLevel, DWORD) {
  if (!texture || sourceLevel >= texture->GetLevelCount()) return D3DERR_INVALIDCALL;
  IDirect3DSurface8* source = nullptr;
  if (FAILED(texture->GetSurfaceLevel(sourceLevel, &source))) return D3DERR_INVALIDCALL;
  std::vector<uint32_t> pixels;
  Area area;
  D3DSURFACE_DESC desc{};
  // A compressed source is refused. The && chain means ReadSurface only runs once the format has
  // been checked.
  const bool read = SUCCEEDED(source->GetDesc(&desc)) && !FindFormat(desc.Format)->bytesPerBlock &&
                    ReadSurface(source, nullptr, pixels, area);
  // Releases the reference that GetSurfaceLevel took, on both the success and the failure path.
  source->Release();
  if (!read) return D3DERR_INVALIDCALL;
  // Every level below sourceLevel is rebuilt from it. For sourceLevel 0 of a 64x64 texture with 5
  // levels, levels 1 to 4 are filled at 32x32 down to 4x4.
  return FillLevels(texture, std::move(pixels), area.width, area.height, sourceLevel + 1, texture->GetLevelCount());
}

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice8* device, const void* data, UINT size,
                                              IDirect3DCubeTexture8** texture) {
  if (!device || !data || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  platform::DdsImage dds;
  if (!platform::ReadDds(static_cast<const uint8_t*>(data), size, dds) || !dds.cube) return D3DXERR_INVALIDDATA;
  // The cube is made at the file's edge length, level count and format, in the managed pool with
  // no usage flags, and its bytes are copied unchanged.
  HRESULT result = device->CreateCubeTexture(dds.width, dds.levels, 0, dds.format, D3DPOOL_MANAGED, texture);
  if (FAILED(result)) return result;
  for (UINT face = 0; face < 6; ++face) {
    for (UINT level = 0; level < dds.levels; ++level) {
      // The file's levels are face-major: level l of face f is at f * levels + l. The cast below
      // relies on faces 0 to 5 being in the same order as D3DCUBEMAP_FACES.
      const platform::DdsImage::Level& source = dds.data[face * dds.levels + level];
      D3DLOCKED_RECT locked;
      auto cubeFace = static_cast<D3DCUBEMAP_FACES>(face);
      // As with plain textures, a level whose lock fails is skipped and the call still succeeds.
      if (FAILED((*texture)->LockRect(cubeFace, level, &locked, nullptr, 0))) continue;
      std::copy(source.bytes, source.bytes + source.size, static_cast<uint8_t*>(locked.pBits));
      (*texture)->UnlockRect(cubeFace, level);
    }
  }
  return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* destination, const PALETTEENTRY*, const RECT* destinationRect,
                                   IDirect3DSurface8* source, const PALETTEENTRY*, const RECT* sourceRect, DWORD,
                                   D3DCOLOR colorKey) {
  std::vector<uint32_t> pixels;
  Area from;
  // The source is turned into words first, so the source and destination may differ in both format
  // and size.
  if (!ReadSurface(source, sourceRect, pixels, from)) return D3DERR_INVALIDCALL;
  return WriteSurface(destination, destinationRect, std::move(pixels), from.width, from.height, colorKey);
}

HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface8* destination, const PALETTEENTRY*, const RECT* destinationRect,
                                  const void* source, D3DFORMAT sourceFormat, UINT sourcePitch, const PALETTEENTRY*,
                                  const RECT* sourceRect, DWORD, D3DCOLOR colorKey) {
  const FormatInfo* format = FindFormat(sourceFormat);
  // A source rect is required here. The pitch must hold at least a row up to the rect's right
  // edge, as RowPitch works it out for the source format.
  if (!destination || !source || !sourceRect || !format || sourceRect->left < 0 || sourceRect->top < 0 ||
      sourceRect->right <= sourceRect->left || sourceRect->bottom <= sourceRect->top ||
      sourcePitch < platform::d3d8::RowPitch(*format, static_cast<uint32_t>(sourceRect->right))) {
    return D3DERR_INVALIDCALL;
  }
  const auto width = static_cast<uint32_t>(sourceRect->right - sourceRect->left);
  const auto height = static_cast<uint32_t>(sourceRect->bottom - sourceRect->top);
  std::vector<uint32_t> pixels;
  ReadPixels(static_cast<const uint8_t*>(source), sourcePitch, *format, static_cast<uint32_t>(sourceRect->left),
             static_cast<uint32_t>(sourceRect->top), width, height, pixels);
  return WriteSurface(destination, destinationRect, std::move(pixels), width, height, colorKey);
}

HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface8* surface,
                               const PALETTEENTRY*, const RECT* rect) {
  // BMP is the only file format accepted; any other is an invalid call.
  if (!path || format != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
  std::vector<uint32_t> pixels;
  Area area;
  if (!ReadSurface(surface, rect, pixels, area)) return D3DERR_INVALIDCALL;
  std::string error;
  if (platform::WriteBmp(path, area.width, area.height, pixels.data(), &error)) return D3D_OK;
  // As after the system's own file calls, the last error says why.
  platform::detail::SetLastErrorText(ERROR_WRITE_FAULT, error);
  return E_FAIL;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // A zero-length vector is returned unchanged, so it is never divided by zero.
  auto normalise = [](D3DXVECTOR3 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 0.0f) v = {v.x / length, v.y / length, v.z / length};
    return v;
  };
  auto cross = [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  auto dot = [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  // z is the unit direction from the eye to the target, and x is up crossed with z.
  D3DXVECTOR3 z = normalise({at->x - eye->x, at->y - eye->y, at->z - eye->z});
  D3DXVECTOR3 x = normalise(cross(*up, z));
  // y needs no normalising when z and x are unit length and at right angles. For eye (0, 0, -5),
  // at the origin and up (0, 1, 0), this gives z (0, 0, 1), x (1, 0, 0) and y (0, 1, 0), and the
  // last row below becomes (0, 0, 5).
  D3DXVECTOR3 y = cross(z, x);
  *out = D3DXMATRIX{{{{x.x, y.x, z.x, 0.0f},
                      {x.y, y.y, z.y, 0.0f},
                      {x.z, y.z, z.z, 0.0f},
                      {-dot(x, *eye), -dot(y, *eye), -dot(z, *eye), 1.0f}}}};
  return out;
}

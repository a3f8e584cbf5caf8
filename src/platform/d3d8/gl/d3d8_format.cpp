/*
 * Keeps a fixed table of the texel formats the layer stores, each with its sizes and its OpenGL
 * upload triple; lookups search the table linearly. Pitch and row count work in texels for plain
 * formats and in 4 x 4 blocks for compressed ones. Single texels convert between each plain
 * format's little-endian bytes and 0xAARRGGBB words. Reads widen narrow channels by bit
 * replication, and writes cut them to their top bits.
 */
#include "platform/d3d8/gl/d3d8_format.h"

#include "platform/codecs/little_endian.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace platform::d3d8 {
namespace {

using platform::Load16;
using platform::Store16;

// Lookups stop at the first matching entry, so each D3DFORMAT should appear once. Compressed
// entries carry no GL format or type, only an internal format.
const FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8", 4, 0, true, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8", 4, 0, false, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {D3DFMT_R8G8B8, "D3DFMT_R8G8B8", 3, 0, false, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE},
    {D3DFMT_R5G6B5, "D3DFMT_R5G6B5", 2, 0, false, GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {D3DFMT_X1R5G5B5, "D3DFMT_X1R5G5B5", 2, 0, false, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {D3DFMT_A1R5G5B5, "D3DFMT_A1R5G5B5", 2, 0, true, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {D3DFMT_A4R4G4B4, "D3DFMT_A4R4G4B4", 2, 0, true, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {D3DFMT_A8, "D3DFMT_A8", 1, 0, true, GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE},
    {D3DFMT_L8, "D3DFMT_L8", 1, 0, false, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
    {D3DFMT_A8L8, "D3DFMT_A8L8", 2, 0, true, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {D3DFMT_DXT1, "D3DFMT_DXT1", 0, 8, true, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0},
    {D3DFMT_DXT3, "D3DFMT_DXT3", 0, 16, true, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0},
    {D3DFMT_DXT5, "D3DFMT_DXT5", 0, 16, true, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0},
};

// Works for 4, 5 and 6 bits as used below. For 5 bits, 31 becomes 248 | 7 = 255 and 16 becomes 128
// | 4 = 132; for 6 bits, 63 becomes 252 | 3 = 255.
uint32_t Expand(uint32_t value, uint32_t bits) {
  // Replicates the high bits into the low ones, so full scale stays 255.
  uint32_t v = value << (8 - bits);
  return v | (v >> bits);
}

}  // namespace

const FormatInfo* FindFormat(D3DFORMAT format) {
  for (const FormatInfo& info : kFormats) {
    if (info.format == format) return &info;
  }
  return nullptr;
}

const char* FormatName(D3DFORMAT format) {
  const FormatInfo* info = FindFormat(format);
  return info ? info->name : "D3DFMT_UNKNOWN";
}

// Compressed widths round up to whole 4-texel blocks: a width of 10 in DXT1 is 3 blocks of 8
// bytes, so 24 bytes. Plain formats multiply, so a width of 10 in R5G6B5 is 20 bytes.
uint32_t RowPitch(const FormatInfo& info, uint32_t width) {
  if (info.bytesPerBlock) return ((width + 3) / 4) * info.bytesPerBlock;
  return width * info.bytesPerTexel;
}

uint32_t RowCount(const FormatInfo& info, uint32_t height) {
  // A height of 10 compressed gives 3 block rows; plain formats keep one row per texel row.
  return info.bytesPerBlock ? (height + 3) / 4 : height;
}

uint32_t ReadTexel(D3DFORMAT format, const uint8_t* t) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      // Bytes lie in memory as B, G, R, A, so byte 0 lands in the low byte of the word and byte 3
      // becomes alpha.
      return t[0] | (t[1] << 8) | (t[2] << 16) | (static_cast<uint32_t>(t[3]) << 24);
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
      // X8R8G8B8 ignores its fourth byte and R8G8B8 has only three bytes, so both read as opaque.
      return 0xFF000000u | t[0] | (t[1] << 8) | (t[2] << 16);
    case D3DFMT_R5G6B5: {
      uint32_t v = Load16(t);
      // For example, 0xF800 (red only) reads as red 255 with green and blue 0, which gives
      // 0xFFFF0000.
      return 0xFF000000u | (Expand(v >> 11, 5) << 16) | (Expand((v >> 5) & 63, 6) << 8) | Expand(v & 31, 5);
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      uint32_t v = Load16(t);
      // Bit 15 counts as alpha only in A1R5G5B5; the X format reads as opaque whatever that bit
      // holds.
      uint32_t a = (format == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 0xFF : 0;
      return (a << 24) | (Expand((v >> 10) & 31, 5) << 16) | (Expand((v >> 5) & 31, 5) << 8) | Expand(v & 31, 5);
    }
    case D3DFMT_A4R4G4B4: {
      uint32_t v = Load16(t);
      return (Expand(v >> 12, 4) << 24) | (Expand((v >> 8) & 15, 4) << 16) | (Expand((v >> 4) & 15, 4) << 8) |
             Expand(v & 15, 4);
    }
    case D3DFMT_A8:
      // A8 has no colour, so it reads as black with its alpha.
      return static_cast<uint32_t>(t[0]) << 24;
    case D3DFMT_L8:
      // Luminance fills all three colour channels; A8L8 keeps luminance in byte 0 and alpha in
      // byte 1.
      return 0xFF000000u | (t[0] << 16) | (t[0] << 8) | t[0];
    case D3DFMT_A8L8:
      return (static_cast<uint32_t>(t[1]) << 24) | (t[0] << 16) | (t[0] << 8) | t[0];
    default:
      return 0;
  }
}

void WriteTexel(D3DFORMAT format, uint8_t* t, uint32_t argb) {
  // Narrow channels keep only their top bits, so a value can change on a round trip: red 0x80
  // stored in R5G6B5 keeps 16, which reads back as 132.
  uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      t[0] = static_cast<uint8_t>(b);
      t[1] = static_cast<uint8_t>(g);
      t[2] = static_cast<uint8_t>(r);
      // X8R8G8B8 writes its unused byte as 0xFF rather than the given alpha.
      t[3] = static_cast<uint8_t>(format == D3DFMT_X8R8G8B8 ? 0xFF : a);
      break;
    case D3DFMT_R8G8B8:
      t[0] = static_cast<uint8_t>(b);
      t[1] = static_cast<uint8_t>(g);
      t[2] = static_cast<uint8_t>(r);
      break;
    case D3DFMT_R5G6B5:
      Store16(t, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
      break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      // Alpha of 128 or more sets the one-bit alpha; X1R5G5B5 sets that bit whatever the alpha.
      Store16(t, ((format == D3DFMT_X1R5G5B5 || a >= 128) ? 0x8000 : 0) | ((r >> 3) << 10) | ((g >> 3) << 5) |
                     (b >> 3));
      break;
    case D3DFMT_A4R4G4B4:
      Store16(t, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
      break;
    case D3DFMT_A8:
      t[0] = static_cast<uint8_t>(a);
      break;
    case D3DFMT_L8:
      // The weights 77, 150 and 29 add up to 256, so shifting by 8 gives a weighted average that
      // keeps white at (255 * 256) >> 8 = 255.
      t[0] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
      break;
    case D3DFMT_A8L8:
      t[0] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
      t[1] = static_cast<uint8_t>(a);
      break;
    // Compressed and unknown formats leave the bytes untouched.
    default:
      break;
  }
}

}  // namespace platform::d3d8

/*
 * Packs 0xAARRGGBB pixels into an in-memory 24-bit BMP that stores rows bottom-up and drops alpha.
 * The whole buffer is then written through a ReplacingFile, and any failure is reported once
 * through `error`.
 */
#include "platform/codecs/bmp_writer.h"

#include <vector>

#include "platform/codecs/little_endian.h"
#include "platform/files/replacing_file.h"

namespace platform {

bool WriteBmp(const std::string& path, uint32_t width, uint32_t height, const uint32_t* pixels,
              std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (width == 0 || height == 0 || !pixels) return fail("no image to write to " + path);
  // Example: width 5 gives 15 bytes, rounded up to 16, so each row carries one zero pad byte.
  const uint64_t rowSize = (uint64_t{width} * 3 + 3) & ~uint64_t{3};  // rows are padded to four bytes
  // The file's size fields are 32 bits wide.
  if (54 + rowSize * height > UINT32_MAX) return fail("an image too large for a BMP file: " + path);
  const uint32_t imageSize = static_cast<uint32_t>(rowSize * height);
  std::vector<uint8_t> out;
  out.reserve(54 + imageSize);
  out.push_back('B');
  out.push_back('M');
  Append32(out, 54 + imageSize);
  Append32(out, 0);
  Append32(out, 54);
  Append32(out, 40);  // BITMAPINFOHEADER
  Append32(out, width);
  Append32(out, height);  // positive: rows stored from the bottom
  Append16(out, 1);
  Append16(out, 24);
  Append32(out, 0);  // uncompressed
  Append32(out, imageSize);
  Append32(out, 2835);  // 72 dots per inch
  Append32(out, 2835);
  Append32(out, 0);
  Append32(out, 0);
  // Walks from the last source row up to the first, writing each pixel as blue, green, red.
  for (uint32_t row = height; row-- > 0;) {
    const uint32_t* line = pixels + static_cast<size_t>(row) * width;
    for (uint32_t x = 0; x < width; ++x) {
      out.push_back(static_cast<uint8_t>(line[x]));
      out.push_back(static_cast<uint8_t>(line[x] >> 8));
      out.push_back(static_cast<uint8_t>(line[x] >> 16));
    }
    out.resize(out.size() + (rowSize - uint64_t{width} * 3), 0);
  }
  ReplacingFile file;
  if (file.Open(path)) {
    file.Write(out.data(), out.size());
    if (file.Commit()) return true;
  }
  // Reached when Open or Commit fails; the file's own message becomes the error.
  return fail(file.Error());
}

}  // namespace platform

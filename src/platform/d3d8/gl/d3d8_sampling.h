// How a texture is sampled, as OpenGL keeps it in the texture object: the
// filters and wrap modes as OpenGL names them, and the border colour as
// Direct3D gives it. All zeros is no sampling OpenGL was ever given.
#pragma once
#include <cstdint>

namespace platform::d3d8 {

struct Sampling {
  int32_t minFilter = 0;
  int32_t magFilter = 0;
  int32_t wrapS = 0;
  int32_t wrapT = 0;
  uint32_t border = 0;

  bool operator==(const Sampling& other) const {
    return minFilter == other.minFilter && magFilter == other.magFilter && wrapS == other.wrapS &&
           wrapT == other.wrapT && border == other.border;
  }
  bool operator!=(const Sampling& other) const { return !(*this == other); }
};

}  // namespace platform::d3d8

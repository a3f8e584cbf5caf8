// Test seam for the AVIFile layer.
#pragma once

namespace platform::testing {
// Number of AVIFileInit calls not yet matched by AVIFileExit.
int AviFileInitDepth();
// Whether FFmpeg's libraries are loaded: not before a stream is opened or a
// DrawDib handle scales.
bool FfmpegLoaded();
}  // namespace platform::testing

// Test seam for the AVIFile layer.
#pragma once
#include <string>
#include <vector>

namespace platform::testing {
// Number of AVIFileInit calls not yet matched by AVIFileExit.
int AviFileInitDepth();
// Whether FFmpeg's libraries are loaded: not before a stream is opened or a
// DrawDib handle scales.
bool FfmpegLoaded();
// The libraries FFmpeg's first load opens, in place of its own; for a load
// that fails.
void SetFfmpegLibraries(std::vector<std::string> names);
}  // namespace platform::testing

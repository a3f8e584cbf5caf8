#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>

#include <atomic>
#include <iterator>

#include "platform/video/vfw_testing.h"

#define VANTOR_TEXT(value) #value
#define VANTOR_SONAME(name, major) "lib" name ".so." VANTOR_TEXT(major)

namespace platform::vfw {
namespace {

// By the major versions of the headers this layer was built with.
constexpr const char* kLibraries[] = {
    VANTOR_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), VANTOR_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    VANTOR_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), VANTOR_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)};

std::atomic<bool> loaded{false};

// The function of that name in whichever library defines it.
template <typename Function>
bool Resolve(void* const* handles, const char* name, Function* function) {
  for (size_t i = 0; i < std::size(kLibraries); ++i) {
    if (void* symbol = dlsym(handles[i], name)) {
      *function = reinterpret_cast<Function>(symbol);
      return true;
    }
  }
  return false;
}

const FfmpegCalls* Load() {
  static FfmpegCalls calls;
  void* handles[std::size(kLibraries)] = {};
  for (size_t i = 0; i < std::size(kLibraries); ++i) {
    handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) return nullptr;
  }
  bool complete = true;
#define VANTOR_FFMPEG_RESOLVE(name) complete = Resolve(handles, #name, &calls.name) && complete;
  VANTOR_FFMPEG_CALLS(VANTOR_FFMPEG_RESOLVE)
#undef VANTOR_FFMPEG_RESOLVE
  if (!complete) return nullptr;
  // The engine reports its own failures; FFmpeg's remarks on damaged files
  // would only clutter the console.
  calls.av_log_set_level(AV_LOG_QUIET);
  loaded = true;
  return &calls;
}

}  // namespace

const FfmpegCalls* Ffmpeg() {
  static const FfmpegCalls* const calls = Load();
  return calls;
}

}  // namespace platform::vfw

namespace platform::testing {
bool FfmpegLoaded() { return vfw::loaded; }
}  // namespace platform::testing

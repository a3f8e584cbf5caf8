#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_report.h"
#include "platform/video/vfw_testing.h"

#define VANTOR_TEXT(value) #value
#define VANTOR_SONAME(name, major) "lib" name ".so." VANTOR_TEXT(major)

namespace platform::vfw {
namespace {

// By the major versions of the headers this layer was built with.
std::vector<std::string>& Libraries() {
  static std::vector<std::string> names = {
      VANTOR_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), VANTOR_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
      VANTOR_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), VANTOR_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)};
  return names;
}

std::atomic<bool> loaded{false};

// The function of that name in whichever library defines it.
template <typename Function>
bool Resolve(const std::vector<void*>& handles, const char* name, Function* function) {
  for (void* handle : handles) {
    if (void* symbol = dlsym(handle, name)) {
      *function = reinterpret_cast<Function>(symbol);
      return true;
    }
  }
  // Videos then show nothing: the one line says why.
  PLATFORM_REPORT(std::string("vfw: FFmpeg's libraries have no ") + name + ": no video can play");
  return false;
}

const FfmpegCalls* Load() {
  static FfmpegCalls calls;
  std::vector<void*> handles;
  for (const std::string& library : Libraries()) {
    handles.push_back(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handles.back()) {
      const char* reason = dlerror();
      PLATFORM_REPORT("vfw: FFmpeg's library " + library + " cannot be loaded (" +
                      (reason ? reason : "unknown") + "): no video can play");
      return nullptr;
    }
  }
  bool complete = true;
#define VANTOR_FFMPEG_RESOLVE(name) complete = complete && Resolve(handles, #name, &calls.name);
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
void SetFfmpegLibraries(std::vector<std::string> names) { vfw::Libraries() = std::move(names); }
}  // namespace platform::testing

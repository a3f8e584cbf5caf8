#include "platform/platform_report.h"

#include <SDL_log.h>

#include <atomic>
#include <cstdio>
#include <string_view>
#include <thread>

#include "platform/text/one_line.h"

namespace platform {
namespace {
std::atomic<ReportSink> sink{nullptr};
std::thread::id mainThread;

// One line, as the log would write it.
void SayOnStandardError(const std::string& text) {
  std::string_view line = text;
  line.remove_suffix(TrailingBreak(line));
  std::fprintf(stderr, "%s\n", OneLine(line).c_str());
}

void ReportSdlMessage(void*, int, SDL_LogPriority, const char* message) {
  const std::string text = std::string("SDL: ") + (message ? message : "");
  // SDL may speak from a thread of its own, which the sink is not for.
  if (std::this_thread::get_id() == mainThread)
    PLATFORM_REPORT(text);
  else
    SayOnStandardError(text);
}
}  // namespace

void SetReportSink(ReportSink newSink) {
  mainThread = std::this_thread::get_id();
  SDL_LogSetOutputFunction(&ReportSdlMessage, nullptr);
  sink = newSink;
}

ReportSink GetReportSink() { return sink; }

void Report(const char* sourceFile, int sourceLine, const std::string& text) {
  if (ReportSink current = sink)
    current(sourceFile, sourceLine, text.c_str());
  else
    SayOnStandardError(text);
}

}  // namespace platform

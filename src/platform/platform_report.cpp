#include "platform/platform_report.h"

#include <SDL_log.h>

#include <atomic>
#include <cstdio>

#include "platform/text/one_line.h"

namespace platform {
namespace {
std::atomic<ReportSink> sink{nullptr};

void ReportSdlMessage(void*, int, SDL_LogPriority, const char* message) {
  PLATFORM_REPORT(std::string("SDL: ") + (message ? message : ""));
}
}  // namespace

void SetReportSink(ReportSink newSink) {
  SDL_LogSetOutputFunction(&ReportSdlMessage, nullptr);
  sink = newSink;
}

ReportSink GetReportSink() { return sink; }

void Report(const char* sourceFile, int sourceLine, const std::string& text) {
  if (ReportSink current = sink) {
    current(sourceFile, sourceLine, text.c_str());
    return;
  }
  // One line, as the log would write it.
  std::string_view line = text;
  line.remove_suffix(TrailingBreak(line));
  std::fprintf(stderr, "%s\n", OneLine(line).c_str());
}

}  // namespace platform

#include "platform/platform_report.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {
std::atomic<ReportSink> sink{nullptr};
}  // namespace

void SetReportSink(ReportSink newSink) { sink = newSink; }

ReportSink GetReportSink() { return sink; }

void Report(const char* sourceFile, int sourceLine, const std::string& text) {
  if (ReportSink current = sink) {
    current(sourceFile, sourceLine, text.c_str());
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace platform

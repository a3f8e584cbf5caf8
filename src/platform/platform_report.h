// The platform layer's own reports: one line for a failure its caller sees
// only as a false or null result (a library that cannot be loaded, a file
// that cannot be read). The layer above hands in where they go at start-up
// (the game's log); until then, and after it takes the sink back, they go to
// standard error. Reports come from the main thread only.
#pragma once
#include <string>

namespace platform {
// Receives each report with the source position of the reporting call; the
// text has no line break of its own.
using ReportSink = void (*)(const char* sourceFile, int sourceLine, const char* text);

void SetReportSink(ReportSink sink);
ReportSink GetReportSink();
void Report(const char* sourceFile, int sourceLine, const std::string& text);
}  // namespace platform

#define PLATFORM_REPORT(text) ::platform::Report(__FILE__, __LINE__, (text))

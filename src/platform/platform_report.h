// The platform layer's own reports: one line for a failure its caller sees
// only as a false or null result (a library that cannot be loaded, a file
// that cannot be read), and for what the layer has to tell a player besides
// (a message box's text, a script error nothing else took, SDL's own
// messages). The layer above hands in where they go at start-up (the game's
// log); until then, and after it takes the sink back, each goes to standard
// error as one line, written out as the log writes its lines. Reports come
// from the main thread only.
#pragma once
#include <string>

namespace platform {
// Receives each report with the source position of the reporting call; the
// text has no line break of its own.
using ReportSink = void (*)(const char* sourceFile, int sourceLine, const char* text);

// Also makes SDL's own messages reports, from the first call on (those from
// another thread than the caller's go to standard error as one line).
void SetReportSink(ReportSink sink);
ReportSink GetReportSink();
void Report(const char* sourceFile, int sourceLine, const std::string& text);
}  // namespace platform

#define PLATFORM_REPORT(text) ::platform::Report(__FILE__, __LINE__, (text))

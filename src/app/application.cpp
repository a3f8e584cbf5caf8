#include "app/application.h"

#include "audio/audio.h"
#include "core/script/config_file.h"
#include "core/frame_timer.h"
#include "core/log.h"
#include "core/memory/profiler.h"
#include "core/files/resman.h"
#include "core/files/vfs.h"
#include "platform/files/write_signals.h"
#include "platform/platform_report.h"
#include "platform/window/win32.h"

namespace {
// The platform layer's reports are failures: each an error line of the log,
// from the reporting call's position. The log's own debugger output goes
// elsewhere, so a line never comes back here.
void LogPlatformReport(const char* sourceFile, int sourceLine, const char* text) {
  Log& log = GetLog();
  log.BeginLine(MSG_ERROR, sourceFile, sourceLine);
  log.Write(text);
  log.EndLine();
}
}  // namespace

Application::Application(const std::string& configFileName, const std::string& logFileName) {
  // Before the first line of the log: no write of the game from here on
  // (a file past its size limit, a terminal that has gone) ends it.
  platform::FailWritesInsteadOfSignals();
  Log& log = GetLog();
  // The file is this copy's: it holds the claim on its folder (ClaimUserFiles).
  log.Open(logFileName.c_str(), false);
  log.flushEachLine = true;
  log.prefix = true;
  platform::SetReportSink(&LogPlatformReport);
  LOG_LINE(MSG_INIT, "Logfile created");
  // The claim on the folder came before the log (ClaimUserFiles).
  const std::string& unguarded = platform::InstanceClaimFailure();
  if (!unguarded.empty()) LOG_LINE(MSG_WARNING, unguarded);
  config::ConfigFile& config = config::GetConfig();
  config.Load(configFileName);
  appName_ = config.GetString("AppName", "Application 1.0");
  vfs::GetVFS();
  hasFocus_ = true;
}

Application::~Application() {
  ShutdownEngine();
  if (platform::GetReportSink() == &LogPlatformReport) platform::SetReportSink(nullptr);
}

bool Application::OnEvent(int code, intptr_t, intptr_t) {
  switch (code) {
    case kFocusGained: inactive_ = false; break;
    case kFocusLost: inactive_ = true; break;
    case kQuit: quit_ = true; break;
    case kMinimised: inactive_ = true; break;
    case kMaximised: inactive_ = false; break;
    default: break;
  }
  return true;
}

bool Application::Tick() {
  util::Profiler& profiler = util::GetProfiler();
  profiler.BeginFrame();
  if (!PumpMessage()) {
    UpdateTimer();
    if (inactive_)
      Sleep(100);
    else
      Update();
  }
  profiler.EndFrame();
  return !quit_;
}

void Application::ReloadResources() { res::GetResMan().ReloadAll(); }

vfs::VFS& Application::GetVFS() { return vfs::GetVFS(); }

void Application::ShutdownEngine() {
  audio::GetAudio().Shutdown();
  LOG_LINE(MSG_INIT, "Audio manager shutdown");
  res::GetResMan().ClearResources();
  LOG_LINE(MSG_INIT, "Resource manager shutdown");
}

void Application::UpdateTimer() { GetFrameTimer().Tick(); }

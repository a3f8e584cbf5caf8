#include "app/instance_claim.h"

#include "core/log.h"
#include "platform/window/win32.h"

bool ClaimUserFiles(const std::string& lockFileName, const std::string& className) {
  const platform::InstanceClaim claim = platform::ClaimInstance(lockFileName);
  if (claim == platform::InstanceClaim::kClaimed) return true;
  // Where no lock can be had, a copy whose window shows still keeps this one out.
  HWND other = FindWindowA(className.c_str(), nullptr);
  if (claim == platform::InstanceClaim::kUnavailable && !other) return true;
  // The log is not opened: its file is the running copy's.
  LOG_LINE(MSG_FATAL, "Already one instance of game running!");
  if (!other) {
    LOG_LINE(MSG_WARNING, "The running copy's window cannot be reached to bring it to the front");
    return false;
  }
  SetForegroundWindow(other);
  if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
  return false;
}

/*
 * Routes every OutputDebugStringA text to the sink that tests set through SetDebugOutputSink;
 * while no sink is set, the text is dropped.
 */
#include "platform/window/win32.h"
#include "platform/window/win32_testing.h"

namespace {
std::function<void(const char*)>& DebugSink() {
  static std::function<void(const char*)> sink;
  return sink;
}
}  // namespace

void OutputDebugStringA(const char* text) {
  if (DebugSink()) DebugSink()(text);
}

namespace platform::testing {
void SetDebugOutputSink(std::function<void(const char*)> sink) { DebugSink() = std::move(sink); }
}  // namespace platform::testing

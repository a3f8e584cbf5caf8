#include "platform/platform_report.h"

#include <gtest/gtest.h>

#include <SDL_log.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/window/win32.h"

namespace {

struct Received {
  std::string file;
  int line;
  std::string text;
};
std::vector<Received> received;
void Keep(const char* sourceFile, int sourceLine, const char* text) { received.push_back({sourceFile, sourceLine, text}); }

// What a report leaves on standard error.
std::string StandardErrorOf(const std::string& text) {
  ::testing::internal::CaptureStderr();
  PLATFORM_REPORT(text);
  return ::testing::internal::GetCapturedStderr();
}

TEST(PlatformReportTest, GoesToTheSinkWhileOneIsSetAndToStandardErrorOtherwise) {
  received.clear();
  platform::SetReportSink(nullptr);
  EXPECT_EQ(StandardErrorOf("gdi: before"), "gdi: before\n");

  platform::SetReportSink(&Keep);
  ::testing::internal::CaptureStderr();
  PLATFORM_REPORT("vfw: while set"); const int line = __LINE__;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].text, "vfw: while set");
  EXPECT_NE(received[0].file.find("platform_report_test.cpp"), std::string::npos);
  EXPECT_EQ(received[0].line, line) << "the reporting call's own line";

  platform::SetReportSink(nullptr);
  EXPECT_EQ(StandardErrorOf("d3d8: after"), "d3d8: after\n");
  EXPECT_EQ(received.size(), 1u);
}

// Without the log, a report is one line all the same, written out as the
// log writes its lines: no text forges a line on the terminal.
TEST(PlatformReportTest, WithoutASinkEachReportIsOneLineWrittenOut) {
  platform::SetReportSink(nullptr);
  EXPECT_EQ(StandardErrorOf("Lua panic: x\n[MSG_ERROR] forged\x1b[31m\r\n"),
            "Lua panic: x\\n[MSG_ERROR] forged\\x1b[31m\n");
  EXPECT_EQ(StandardErrorOf("next\xC2\x85line"), "next\\u0085line\n");
  // A message box's text passes the same way.
  ::testing::internal::CaptureStderr();
  MessageBoxA(nullptr, "first\nsecond\r\n", "Caption", MB_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Caption: first\\nsecond\n");
  // So do SDL's own messages.
  ::testing::internal::CaptureStderr();
  SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", "sdl\n[MSG_ERROR] forged");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "SDL: sdl\\n[MSG_ERROR] forged\n");
}

// SDL may speak from a thread of its own: what it says there is never handed
// to the sink, which serves the main thread alone, but said on standard error.
TEST(PlatformReportTest, SdlsMessagesFromAnotherThreadGoToStandardError) {
  received.clear();
  platform::SetReportSink(&Keep);
  ::testing::internal::CaptureStderr();
  std::thread([] { SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", "from the audio thread\n"); }).join();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "SDL: from the audio thread\n");
  EXPECT_TRUE(received.empty());
  platform::SetReportSink(nullptr);
}

}  // namespace

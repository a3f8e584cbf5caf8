// What a movie makes the log write: each of the player's lines one line of
// the log whatever its text, and a movie that logs every frame a few lines a
// minute however long it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "log_capture.h"
#include "platform/timer/winmm_testing.h"
#include "ui/manager/ui_manager.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/kinds/ui_flash_widget.h"

namespace {

// An uncompressed movie of one frame (550 x 400 at 60 frames a second)
// holding the tags given, each as its code and body.
class MovieBytes {
 public:
  MovieBytes& Tag(int code, const std::vector<uint8_t>& body) {
    const uint16_t head = static_cast<uint16_t>(code << 6 | 0x3F);
    Short(head);
    Long(static_cast<uint32_t>(body.size()));
    tags_.insert(tags_.end(), body.begin(), body.end());
    return *this;
  }
  void Save(const std::string& path) {
    Tag(1, {}).Tag(0, {});  // ShowFrame, End
    // RECT of 15-bit fields: 0, 11000, 0, 8000 twips.
    std::vector<uint8_t> rect;
    uint64_t bits = 15;
    for (uint64_t value : {0, 11000, 0, 8000}) bits = bits << 15 | value;
    for (int shift = 65 - 8; shift > -8; shift -= 8)
      rect.push_back(static_cast<uint8_t>(shift >= 0 ? bits >> shift : bits << -shift));
    std::vector<uint8_t> file = {'F', 'W', 'S', 6, 0, 0, 0, 0};
    file.insert(file.end(), rect.begin(), rect.end());
    file.insert(file.end(), {0, 60, 1, 0});  // rate 60.0, one frame
    file.insert(file.end(), tags_.begin(), tags_.end());
    const uint32_t size = static_cast<uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  }

 private:
  void Short(uint16_t value) { tags_.insert(tags_.end(), {uint8_t(value), uint8_t(value >> 8)}); }
  void Long(uint32_t value) {
    Short(static_cast<uint16_t>(value));
    Short(static_cast<uint16_t>(value >> 16));
  }
  std::vector<uint8_t> tags_;
};

std::vector<uint8_t> Text(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// DoAction: push the string, trace; then getURL of an fscommand.
std::vector<uint8_t> TraceAndCommand(const std::string& traced, const std::string& argument) {
  std::vector<uint8_t> actions;
  const auto action = [&actions](uint8_t code, const std::vector<uint8_t>& body) {
    actions.push_back(code);
    actions.push_back(static_cast<uint8_t>(body.size()));
    actions.push_back(static_cast<uint8_t>(body.size() >> 8));
    actions.insert(actions.end(), body.begin(), body.end());
  };
  std::vector<uint8_t> push = {0};  // a string
  const std::vector<uint8_t> text = Text(traced);
  push.insert(push.end(), text.begin(), text.end());
  action(0x96, push);
  actions.push_back(0x26);  // trace
  std::vector<uint8_t> url = Text("FSCommand:quit");
  const std::vector<uint8_t> target = Text(argument);
  url.insert(url.end(), target.begin(), target.end());
  action(0x83, url);
  actions.push_back(0);
  return actions;
}

class MovieLogTest : public ui_testing::UITest {
 protected:
  ui::UIFlashWidget* Play(const std::string& movie) {
    WriteText("movie.ui", "Panel = { Name = 'screen', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
                          "  { Name = 'clip', Type = 'flash', Pos = { 0, 0 }, Size = { 1, 1 }, Looping = 1, "
                          "FlashMovie = [[" + movie + "]] } } }\n");
    ui::UIWidget* panel = GetUIMan()->AddPanel("movie.ui");
    ui::UIWidget* clip = panel ? panel->Find("clip") : nullptr;
    return clip && clip->GetType() == ui::UIFlashWidget::kType ? static_cast<ui::UIFlashWidget*>(clip) : nullptr;
  }
};

TEST_F(MovieLogTest, AMoviesTraceAndCommandStayOnTheirLines) {
  MovieBytes().Tag(12, TraceAndCommand("x\n[MSG_ERROR] forged\x1b", "y\r\n[MSG_ERROR] forged too")).Save("say.swf");
  LogCapture log;
  ui::UIFlashWidget* widget = Play("say.swf");
  ASSERT_NE(widget, nullptr);
  for (int i = 0; i < 3; ++i) widget->Update(1.0f / 60);
  EXPECT_TRUE(LogCapture::Has("> x\\n[MSG_ERROR] forged\\x1b  [MSG_COMMENT]\n")) << LogCapture::Text();
  EXPECT_TRUE(LogCapture::Has("> " "   Argument : y\\r\\n[MSG_ERROR] forged too  [MSG_COMMENT]\n"))
      << LogCapture::Text();
  for (const std::string& line : LogCapture::Lines())
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

// A looping movie of one frame whose every frame removes what is not there,
// each removal an error line of the player, a thousand a frame, then traces:
// the player's places are heard apart, so its errors never hide its trace.
TEST_F(MovieLogTest, AMovieThatLogsEveryFrameAddsAFewLinesAMinute) {
  MovieBytes movie;
  for (int depth = 1; depth <= 1000; ++depth)
    movie.Tag(28, {static_cast<uint8_t>(depth), static_cast<uint8_t>(depth >> 8)});  // RemoveObject2
  movie.Tag(12, TraceAndCommand("tick", "tock"));
  movie.Save("empty_removals.swf");
  uint32_t now = 5000;
  platform::testing::SetMilliseconds(now);
  LogCapture log;
  ui::UIFlashWidget* widget = Play("empty_removals.swf");
  ASSERT_NE(widget, nullptr);
  size_t bytesAfterAMinute = 0;
  for (int frame = 1; frame <= 2 * 60 * 60; ++frame) {  // two minutes at 60 frames a second
    now += frame % 3 == 0 ? 16 : 17;
    platform::testing::SetMilliseconds(now);
    widget->Update(1.0f / 60);
    if (frame == 60 * 60) bytesAfterAMinute = LogCapture::Text().size();
  }
  platform::testing::UseRealClock();
  const std::string text = LogCapture::Text();
  EXPECT_TRUE(LogCapture::Has("no characters in display list")) << text.substr(0, 2000);
  EXPECT_TRUE(LogCapture::Has("more like \"remove_display_object: no characters in display list\""))
      << text.substr(0, 2000);
  size_t ticks = 0;
  for (const std::string& line : LogCapture::Lines()) ticks += line.find("> tick  [MSG_COMMENT]") != std::string::npos;
  EXPECT_GE(ticks, Log::kRepeatsPerWindow) << text.substr(0, 2000);
  // 7.2 million removals and 28,800 lines of the script (the trace and the
  // command's three): a few dozen lines of each place a minute.
  EXPECT_LT(LogCapture::Lines().size(), 250u) << text.substr(0, 4000);
  EXPECT_LT(text.size() - bytesAfterAMinute, 16u * 1024) << text.substr(bytesAfterAMinute, 4000);
}

}  // namespace

// Which of SDL's video drivers a window may be made on: a driver named on
// purpose always, otherwise only one that shows something.
#include <gtest/gtest.h>

#include "platform/window/sdl_events.h"

namespace {

TEST(VideoDriverTest, AHeadlessDriverServesOnlyWhenNamedOnPurpose) {
  const struct {
    const char* named;
    const char* current;
    bool accepted;
  } cases[] = {
      {nullptr, "x11", true},          {nullptr, "wayland", true},        {nullptr, "KMSDRM", true},
      {"", "x11", true},               {nullptr, "offscreen", false},     {nullptr, "dummy", false},
      {"", "offscreen", false},        {"offscreen", "offscreen", true},  {"dummy", "dummy", true},
      {"x11,offscreen", "offscreen", true},  // a list of drivers named is a choice too
      {nullptr, nullptr, false},       {"x11", nullptr, false},           // no driver came up at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::AcceptsVideoDriver(c.named, c.current), c.accepted)
        << "named " << (c.named ? c.named : "(none)") << ", current " << (c.current ? c.current : "(none)");
  }
}

}  // namespace

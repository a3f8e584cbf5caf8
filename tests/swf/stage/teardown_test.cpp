// Movies built to take the player down: scripts that run while their movie is
// destroyed, clips that scripts make hold themselves, and buttons that
// contain themselves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "swf/base/weak_handle.h"
#include "swf/stage/button_character_instance.h"
#include "swf/stage_player.h"

namespace {
using swf_test::StagePlayer;
using Lines = std::vector<std::string>;

TEST(Teardown, UnloadHandlersThatReachTheClipsGoingRunOnceAndReturn) {
  StagePlayer player("teardown_unload.swf");
  player.Step(0);
  EXPECT_TRUE(player.TakeTraces().empty());
  player.Step(0.1f);
  EXPECT_EQ(player.TakeTraces(), (Lines{"holder:holder"})) << "the removed clip's child reaches it";
  player.Close();
  EXPECT_EQ(player.TakeTraces(), (Lines{"root:_root", "parent:_root", "name:child"}))
      << "each unload handler once, reaching the root that is going";
  EXPECT_EQ(PlayerLogCapture::ErrorCount(), 0);
}

TEST(Teardown, ClipsThatScriptsMadeHoldThemselvesGoWithTheirMovie) {
  StagePlayer player("teardown_cycles.swf");
  player.Step(0);
  player.Step(0.1f);
  auto* button = dynamic_cast<swf::button_character_instance*>(player.Child("pressed"));
  ASSERT_NE(button, nullptr);
  const std::vector<std::pair<const char*, swf::movie*>> clips = {
      {"child", player.Child("child")},
      {"keeper", player.Child("keeper")},
      {"sprite in the button", button->record_instance(0)},
      {"root", player.sprite()}};
  std::vector<swf::weak_handle<swf::movie>> handles;
  for (const auto& [name, clip] : clips) {
    ASSERT_NE(clip, nullptr) << name;
    handles.emplace_back(clip);
  }
  player.Close();
  EXPECT_EQ(player.TakeTraces(), (Lines{"unload"})) << "the unload handler runs before its clip goes";
  for (size_t i = 0; i < clips.size(); ++i) EXPECT_EQ(handles[i].get(), nullptr) << clips[i].first;
  EXPECT_EQ(PlayerLogCapture::ErrorCount(), 0);
}

// Removed or replaced while the movie plays on, such a clip goes at once, not
// with the movie: of all the clips the loop placed, only the one on the stage
// lives.
TEST(Teardown, ClipsThatHoldThemselvesGoWhenTheirMovieRemovesOrReplacesThem) {
  for (const char* movie : {"removed_keepers.swf", "replaced_keepers.swf"}) {
    SCOPED_TRACE(movie);
    StagePlayer player(movie);
    player.Step(0);
    std::vector<swf::weak_handle<swf::movie>> placed;
    for (int step = 0; step < 20; ++step) {
      player.Step(0.1f);
      swf::movie* keeper = player.Child("keeper");
      if (keeper && (placed.empty() || placed.back().get() != keeper)) placed.emplace_back(keeper);
    }
    ASSERT_GE(placed.size(), 10u);
    int live = 0;
    for (const swf::weak_handle<swf::movie>& clip : placed) live += clip.get() != nullptr;
    EXPECT_EQ(live, player.Child("keeper") ? 1 : 0);
    EXPECT_EQ(PlayerLogCapture::ErrorCount(), 0);
  }
}

// A clip torn down may release others as it goes: here the unload handler of
// its child sends another clip to a frame without its own self-holding
// child. That one goes before the step is over too.
TEST(Teardown, ClipsReleasedWhileOthersAreTornDownGoInTheSameStep) {
  StagePlayer player("released_in_teardown.swf");
  player.Step(0);
  auto* shelf = dynamic_cast<swf::sprite_instance*>(player.Child("shelf"));
  ASSERT_NE(shelf, nullptr);
  const swf::weak_handle<swf::movie> going(player.Child("going"));
  const swf::weak_handle<swf::movie> held(shelf->get_display_list().find_by_name("held"));
  ASSERT_NE(going.get(), nullptr);
  ASSERT_NE(held.get(), nullptr);
  player.Step(0.1f);
  EXPECT_EQ(going.get(), nullptr);
  EXPECT_EQ(shelf->get_frame_index(), 1) << "the unload handler ran";
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(PlayerLogCapture::ErrorCount(), 0);
}

// A removed clip that nothing else holds goes at once; its child that keeps
// itself goes in the same step.
TEST(Teardown, ClipsThatHoldThemselvesGoWithTheClipThatHeldThem) {
  StagePlayer player("keeper_in_removed_clip.swf");
  player.Step(0);
  auto* shelf = dynamic_cast<swf::sprite_instance*>(player.Child("shelf"));
  ASSERT_NE(shelf, nullptr);
  const swf::weak_handle<swf::movie> going(shelf);
  const swf::weak_handle<swf::movie> held(shelf->get_display_list().find_by_name("held"));
  ASSERT_NE(held.get(), nullptr);
  player.Step(0.1f);
  EXPECT_EQ(going.get(), nullptr);
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(PlayerLogCapture::ErrorCount(), 0);
}

TEST(Teardown, AButtonThatContainsItselfSkipsThatRecord) {
  StagePlayer player("self_button.swf");
  player.Step(0);
  player.Step(0.1f);
  EXPECT_EQ(player.TakeTraces(), (Lines{"frame0", "frame1"}));
  EXPECT_TRUE(player.log.Has("button: cid = 2 would contain itself or nest too deep; its record is skipped\n"))
      << player.log.Text();
  EXPECT_TRUE(player.log.Has("sprite::add_display_object(): cid = 3 would contain itself or nest too deep\n"))
      << "a sprite inside the button places the button again";
  player.Close();
}

}  // namespace

/*
 * Checks the sprite set, in three parts. First, how an entry's frame count, border, clip and flips
 * turn a frame number into a texture rectangle, and how a clock maps to a frame and wraps by
 * cycle. Second, which entries AddSprite accepts. Third, how Load reads a Lua script of Sprites
 * tables and reports failures. Entries go into the set returned by ui::GetSpriteSet() and are
 * looked up by name with Find, so each case uses its own name. The SpriteTest and
 * SpriteGraphicsTest fixtures supply AddEntry, the recording graphics, scratch files and the
 * captured log lines that the expectations read.
 */
#include "render/sprites/sprite_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/warning_budget.h"
#include "render/device/image.h"
#include "render/sprite_test_support.h"

namespace {

using sprite_testing::MessageOf;
using sprite_testing::SpriteTest;

// Each row gives an image, the frame count, border and clip in pixels, the flips and a frame
// number, with the UV corners expected. Frames lie side by side across the width, so with no clip
// or border, frame 1 of 4 spans U 0.25 to 0.5.
TEST_F(SpriteTest, FrameRectanglesFollowClipBorderAndFlips) {
  const struct {
    const char* image;
    int frames;
    float borderX, borderY, clipX, clipY;
    bool flipU, flipV;
    int frame;
    math::Vec2 uvMin, uvMax;
  } cases[] = {
      {"strip_256x64.png", 4, 0, 0, 0, 0, false, false, 1, {0.25f, 0}, {0.5f, 1}},
      {"strip_256x64.png", 4, 0, 0, 0, 0, false, false, 5, {0.25f, 0}, {0.5f, 1}},  // wraps to frame 1
      {"strip_256x64.png", 4, 0, 0, 0, 0, true, false, 0, {0.25f, 0}, {0, 1}},
      {"strip_256x64.png", 4, 0, 0, 0, 0, false, true, 3, {0.75f, 1}, {1, 0}},
      // 200 pixels left after the clip, two frames of 100.
      {"clip_256x64.png", 2, 0, 0, 56, 0, false, false, 1, {100 / 256.0f, 0}, {200 / 256.0f, 1}},
      {"clip_256x64.png", 2, 0, 0, 0, 16, false, false, 0, {0, 0}, {0.5f, 0.75f}},
      // An 8 x 4 pixel border insets each frame on both sides.
      {"border_256x64.png", 4, 8, 4, 0, 0, false, false, 2,
       {0.5f + 8 / 256.0f, 4 / 64.0f}, {0.75f - 8 / 256.0f, 1 - 4 / 64.0f}},
      {"border_256x64.png", 4, 8, 4, 0, 0, true, true, 0,
       {0.25f - 8 / 256.0f, 1 - 4 / 64.0f}, {8 / 256.0f, 4 / 64.0f}},
  };
  // n numbers the cases so that each gets its own entry name, which also labels a failing
  // expectation.
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "case" + std::to_string(n++);
    // AddSprite takes name, image, frames, frame time, border X and Y, flip U and V, then clip X
    // and Y, which is not the order of the row's fields.
    ASSERT_TRUE(ui::GetSpriteSet()->AddSprite(name, c.image, c.frames, 0.1f, c.borderX, c.borderY, c.flipU,
                                              c.flipV, c.clipX, c.clipY));
    // Clip Y 16 leaves 48 of 64 rows, so V ends at 48/64 = 0.75. In the border case, frame 2 spans
    // U 0.5 to 0.75 and loses 8/256 on each side.
    math::Vec2 uvMin, uvMax;
    // Frame 5 of 4 wraps to 1. A flip swaps the min and max of that axis, so flipping U on frame 0
    // gives min 0.25 and max 0.
    ui::GetSpriteSet()->Find(name)->GetFrameUVsByIndex(c.frame, uvMin, uvMax);
    EXPECT_FLOAT_EQ(uvMin.x, c.uvMin.x) << name;
    EXPECT_FLOAT_EQ(uvMin.y, c.uvMin.y) << name;
    EXPECT_FLOAT_EQ(uvMax.x, c.uvMax.x) << name;
    EXPECT_FLOAT_EQ(uvMax.y, c.uvMax.y) << name;
  }
}

// The expected frame is the clock over the frame duration, cut to a whole number: 0.25 / 0.1 gives
// frame 2 and 0.39 gives 3. A negative, NaN, infinite or very large clock gives frame 0.
TEST_F(SpriteTest, TheClockPicksTheFrameAndBrokenClocksShowTheFirst) {
  // FrameTime is a rate: 10 frames a second.
  const ui::SpriteSetEntry* entry = AddEntry("walk", "walk_256x64.png", 4, 10);
  ASSERT_NE(entry, nullptr);
  // FrameTime 10 frames a second becomes a stored duration of 1/10 s per frame.
  EXPECT_FLOAT_EQ(entry->frameDuration, 0.1f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float clock;
    int frame;
  } cases[] = {{0, 0}, {0.25f, 2}, {0.39f, 3}, {0.45f, 4}, {-0.2f, 0}, {nan, 0}, {inf, 0}, {1e30f, 0}};
  for (const auto& c : cases) EXPECT_EQ(entry->FrameAt(c.clock), c.frame) << c.clock;
  math::Vec2 uvMin, uvMax;
  // GetFrameUVs picks the frame from the clock, here frame 2 of 4, whose left edge is at U 2/4 =
  // 0.5.
  entry->GetFrameUVs(0.25f, uvMin, uvMax);
  EXPECT_FLOAT_EQ(uvMin.x, 0.5f);

  // FrameTime 0: an endless frame, the animation stays on frame 0.
  const ui::SpriteSetEntry* still = AddEntry("still", "walk_256x64.png", 4, 0);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->FrameAt(123.0f), 0);
}

// Advance returns false for a step that completes a cycle, so the loop counts those steps.
// FrameTime 20 gives 0.05 s frames, and four frames make a 0.2 s cycle. 66 steps of 0.03 s reach
// 1.98 s, which is nine whole cycles. A single frame or a frame time of 0 never completes one.
TEST_F(SpriteTest, AdvanceReportsEachFinishedCycleOfAnAnimation) {
  const struct {
    const char* name;
    int frames;
    float frameTime, dt;
    int steps, finished;
  } cases[] = {
      {"cycle_0.2s", 4, 20, 0.03f, 66, 9},  // 1.98 s
      {"single_frame", 1, 20, 0.03f, 66, 0},
      {"frame_time_0", 4, 0, 0.03f, 66, 0},
  };
  for (const auto& c : cases) {
    const ui::SpriteSetEntry* entry = AddEntry(c.name, "a_64x64.png", c.frames, c.frameTime);
    ASSERT_NE(entry, nullptr);
    float clock = 0;
    int finished = 0;
    for (int i = 0; i < c.steps; ++i) finished += entry->Advance(clock, c.dt) ? 0 : 1;
    EXPECT_EQ(finished, c.finished) << c.name;
    // After every step the clock is held at or below one cycle instead of growing without bound.
    EXPECT_LE(clock, entry->GetCycle()) << c.name;
  }

  // A clock of exactly one cycle has not wrapped; past it, it goes back once.
  const ui::SpriteSetEntry* entry = AddEntry("exact", "a_64x64.png", 4, 16);  // cycle 0.25 s
  float clock = 0;
  EXPECT_TRUE(entry->Advance(clock, 0.25f));
  EXPECT_EQ(clock, 0.25f);
  // 0.25 + 0.0625 passes the cycle and wraps back to 0.0625, so this is the step that reports a
  // finished cycle.
  EXPECT_FALSE(entry->Advance(clock, 0.0625f));
  EXPECT_EQ(clock, 0.0625f);
  // A broken step starts the clock again instead of ending a cycle every frame.
  EXPECT_TRUE(entry->Advance(clock, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(clock, 0.0f);
}

// Frame counts of zero or below are refused before any image is loaded. A missing image is refused
// after the load attempt. None of these names is registered.
TEST_F(SpriteTest, AddSpriteRegistersOnlyEntriesWithFramesAndAnImage) {
  ui::SpriteSet* set = ui::GetSpriteSet();
  EXPECT_FALSE(set->AddSprite("none", "a_64x64.png", 0, 0.1f, 0, 0, false, false, 0, 0));
  EXPECT_FALSE(set->AddSprite("negative", "a_64x64.png", -2, 0.1f, 0, 0, false, false, 0, 0));
  EXPECT_TRUE(graphics_.loaded.empty());  // nothing was even loaded
  EXPECT_FALSE(set->AddSprite("lost", "missing.png", 4, 0.1f, 0, 0, false, false, 0, 0));
  EXPECT_EQ(set->Find("none"), nullptr);
  EXPECT_EQ(set->Find("negative"), nullptr);
  EXPECT_EQ(set->Find("lost"), nullptr);

  // The first of two names in any letter case stays; the second is freed.
  const int live = RecordingGraphics::LiveImages();
  EXPECT_TRUE(set->AddSprite("Gem", "first_64x64.png", 2, 0.1f, 0, 0, false, false, 0, 0));
  EXPECT_TRUE(set->AddSprite("GEM", "second_64x64.png", 3, 0.1f, 0, 0, false, false, 0, 0));
  ASSERT_NE(set->Find("gem"), nullptr);
  EXPECT_EQ(set->Find("gem")->imageFile, "first_64x64.png");
  EXPECT_EQ(RecordingGraphics::LiveImages(), live + 1);
}

using SpriteSetFileTest = sprite_testing::SpriteGraphicsTest;

// The script ends inside an open table, so three lines follow: the Lua parser's, the script
// loader's, and the sprite set's error naming the path.
TEST_F(SpriteSetFileTest, AFileThatDoesNotRunIsReported) {
  const std::string path = scratch_.Write("broken.lua", "Sprites = { {\n");
  LogCapture log;
  ui::GetSpriteSet()->Load(path);
  std::vector<std::string> messages;
  for (const std::string& line : LogCapture::Lines()) messages.push_back(MessageOf(line));
  EXPECT_EQ(messages, (std::vector<std::string>{"?:2: unexpected symbol near <eof>  [MSG_SCRIPT]\n",
                                                "Unable to parse script file " + path + "  [MSG_SCRIPT]\n",
                                                "Unable to load Sprite set " + path + "!  [MSG_ERROR]\n"}));
}

// The script mixes one good entry with two missing images, an entry without SpriteC, a bare
// string, an entry without Name and a duplicate name in another case. Only 'Gem' survives.
TEST_F(SpriteSetFileTest, EntriesLoadAndMissingImagesAreListedAfterTheFile) {
  // Image names relative to the current folder, as a data file's must be.
  testsupport::ScratchDir data(true);
  const std::string gem = "gem.png";
  ASSERT_TRUE(image_files::WritePng(gem, 64, 16, image_files::TwoBands(64, 16, 0xFFFF0000u, 0xFF0000FFu)));
  const std::string lost = "lost.png";
  const std::string path = scratch_.Write("sprites.lua",
      "Sprites = {\n"
      "  { Name = 'Gem', ImageFile = [[" + gem + "]], SpriteC = 4, FrameTime = 20, FrameBorderX = 2,\n"
      "    FlipU = 1, ClipY = 4 },\n"
      "  { Name = 'first_lost', ImageFile = [[" + lost + "]], SpriteC = 2 },\n"
      "  { Name = 'no_frames', ImageFile = [[" + gem + "]] },\n"
      "  'not a table',\n"
      "  { ImageFile = [[" + gem + "]], SpriteC = 1 },\n"
      "  { Name = 'GEM', ImageFile = [[" + gem + "]], SpriteC = 8 },\n"
      "  { Name = 'second_lost', ImageFile = 'nowhere/lost.png', SpriteC = 1 },\n"
      "}\n");
  LogCapture log;
  ui::GetSpriteSet()->Load(path);

  const ui::SpriteSetEntry* entry = ui::GetSpriteSet()->Find("gem");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "Gem");
  EXPECT_EQ(entry->frameCount, 4);  // the first of the two names
  // FrameTime 20 frames a second is stored as 0.05 s.
  EXPECT_FLOAT_EQ(entry->frameDuration, 0.05f);
  // The border is stored in texture units: 2 pixels over the image's 64-pixel width.
  EXPECT_FLOAT_EQ(entry->borderU, 2 / 64.0f);
  EXPECT_FLOAT_EQ(entry->borderV, 0);
  // The clip stays in pixels, unlike the border.
  EXPECT_FLOAT_EQ(entry->clipY, 4);
  EXPECT_EQ(entry->flipU, 1);
  EXPECT_EQ(entry->flipV, 0);
  EXPECT_EQ(ui::GetSpriteSet()->Find("no_frames"), nullptr);
  EXPECT_EQ(ui::GetSpriteSet()->Entries().size(), 1u);

  // The comments come last, in file order, after the loader's own lines.
  std::vector<std::string> messages;
  for (const std::string& line : LogCapture::Lines()) messages.push_back(MessageOf(line));
  ASSERT_GE(messages.size(), 3u);
  // The two Missing Sprite comments are the last lines, in the order of their entries, so they are
  // written only after the whole file was read.
  EXPECT_EQ(messages[messages.size() - 2], "Missing Sprite first_lost : " + lost + "  [MSG_COMMENT]\n");
  EXPECT_EQ(messages.back(), "Missing Sprite second_lost : nowhere/lost.png  [MSG_COMMENT]\n");
  EXPECT_EQ(LogCapture::At(MSG_COMMENT).size(), 2u);
  EXPECT_TRUE(LogCapture::At(MSG_ERROR).size() + LogCapture::At(MSG_WARNING).size() >= 2u)
      << "the image loader reports each missing file while the file is read";
  EXPECT_EQ(LogCapture::At(MSG_INIT).size(), 1u);  // the script loaded
}

// A file of many sprites whose images are missing names the first few in
// "Missing Sprite" lines, then counts the rest in one line.
TEST_F(SpriteSetFileTest, ManyMissingImagesAreNamedAFewTimesThenCounted) {
  testsupport::ScratchDir data(true);
  // Four times the per-kind budget: with a budget of N, the log names N sprites and counts the
  // other 3N in one line.
  constexpr int kEntries = WarningBudget::kLinesPerKind * 4;
  std::string file = "Sprites = {\n";
  for (int i = 0; i < kEntries; ++i) {
    const std::string n = std::to_string(i);
    file += "  { Name = 'lost_" + n + "', ImageFile = 'lost_" + n + ".png', SpriteC = 1 },\n";
  }
  const std::string path = scratch_.Write("many.lua", file + "}\n");
  LogCapture log;
  ui::GetSpriteSet()->Load(path);
  std::vector<std::string> named;
  for (const std::string& line : LogCapture::At(MSG_COMMENT))
    if (line.find("Missing Sprite") != std::string::npos) named.push_back(MessageOf(line));
  ASSERT_EQ(named.size(), static_cast<size_t>(WarningBudget::kLinesPerKind)) << log.Text();
  EXPECT_EQ(named.front(), "Missing Sprite lost_0 : lost_0.png  [MSG_COMMENT]\n");
  EXPECT_TRUE(log.Has("... and " + std::to_string(kEntries - WarningBudget::kLinesPerKind) +
                      " more missing sprites in " + path))
      << log.Text();
  // No entry has an image, so none is registered.
  EXPECT_TRUE(ui::GetSpriteSet()->Entries().empty());
}

// A sprite whose image lies outside the game's data is refused, in one line.
TEST_F(SpriteSetFileTest, ImagesOutsideTheDataAreRefused) {
  // The image path climbs out of the folder with '..'. The loader refuses it by name and registers
  // no entry.
  const std::string path = scratch_.Write("far.lua", "Sprites = { { Name = 'far', ImageFile = '../far.png', SpriteC = 1 } }");
  LogCapture log;
  ui::GetSpriteSet()->Load(path);
  EXPECT_TRUE(log.Has("Refused the file name ../far.png")) << log.Text();
  EXPECT_EQ(ui::GetSpriteSet()->Find("far"), nullptr);
}

}  // namespace

/*
 * Tests the platform layer's Video for Windows calls: opening AVI streams and reading their info,
 * fetching decoded frames, drawing DIBs with DrawDib, and when FFmpeg gets loaded. Clips are built
 * in memory by avi_writer, written into a temporary folder and opened from there. The fixture
 * brackets each test with AVIFileInit and AVIFileExit. It also closes any frame reader before it
 * releases the stream. The FFmpeg loading tests run in death-test child processes, so each starts
 * with nothing loaded and reports back only through its exit code.
 */
#include "platform/video/vfw.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "avi_writer.h"
#include "platform/platform_report.h"
#include "platform/video/ffmpeg_library.h"
#include "platform/video/vfw_testing.h"
#include "temp_folder.h"

namespace {

// Five distinct colours per band, so a frame is known by its index mod 5; frames 0 and 5, say,
// cannot be told apart.
const std::vector<uint32_t> kTops = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
const std::vector<uint32_t> kBottoms = {0x202020, 0x808080, 0xFF00FF, 0x400000, 0x004000};

// Frame i: its top half kTops[i % 5], its bottom half kBottoms[i % 5].
avi_writer::Clip TwoBandClip(uint32_t width, uint32_t height, uint32_t count) {
  avi_writer::Clip clip;
  clip.width = width;
  clip.height = height;
  for (uint32_t i = 0; i < count; ++i) {
    // Every pixel starts as the bottom colour, then the first width * (height / 2) pixels, the
    // upper rows, become the top colour. For 10 x 6 that is 30 of 60 pixels; for an odd height the
    // middle row stays with the bottom band.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kBottoms[i % 5]);
    std::fill(pixels.begin(), pixels.begin() + static_cast<size_t>(width) * (height / 2), kTops[i % 5]);
    clip.frames.push_back(pixels);
  }
  return clip;
}

// Tests that release stream_ themselves set it back to null, so TearDown never releases it twice;
// the reader is closed before its stream is released.
class VfwTest : public ::testing::Test {
 protected:
  void SetUp() override { AVIFileInit(); }
  void TearDown() override {
    if (reader_) AVIStreamGetFrameClose(reader_);
    if (stream_) AVIStreamRelease(stream_);
    AVIFileExit();
  }

  // EXPECT rather than ASSERT, so a failed write still returns the path and the open that follows
  // reports the failure.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = (folder_.Path() / name).string();
    EXPECT_TRUE(avi_writer::WriteFile(path, bytes));
    return path;
  }
  // Writes the opened stream into stream_; the refusal test checks it stays null when the result
  // is an error.
  HRESULT Open(const std::string& path) {
    return AVIStreamOpenFromFileA(&stream_, path.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr);
  }
  void OpenClip(const avi_writer::Clip& clip) {
    ASSERT_EQ(Open(Write("clip.avi", avi_writer::Write(clip))), AVIERR_OK);
    reader_ = AVIStreamGetFrameOpen(stream_, nullptr);
    ASSERT_NE(reader_, nullptr);
  }

  TempFolder folder_;
  PAVISTREAM stream_ = nullptr;
  PGETFRAME reader_ = nullptr;
};

// Duration is frames * scale * 1000 / rate milliseconds: 30 * 1001 * 1000 / 30000 = 1001, and 20 *
// 1 * 1000 / 2000 = 10.
TEST_F(VfwTest, StreamInfoGivesFrameSizeCountAndDuration) {
  const struct {
    uint32_t rate, scale, frames;
    LONG milliseconds;
  } cases[] = {{10, 1, 10, 1000}, {2000, 1, 20, 10}, {30000, 1001, 30, 1001}, {1, 1, 3, 3000}};
  for (const auto& c : cases) {
    avi_writer::Clip clip = avi_writer::SolidFrames(24, 8, c.frames, {0x123456});
    clip.rate = c.rate;
    clip.scale = c.scale;
    ASSERT_EQ(Open(Write("info.avi", avi_writer::Write(clip))), AVIERR_OK) << c.rate;
    AVISTREAMINFOA info{};
    ASSERT_EQ(AVIStreamInfoA(stream_, &info, sizeof info), AVIERR_OK);
    EXPECT_EQ(info.fccType, streamtypeVIDEO);
    EXPECT_EQ(info.rcFrame.right - info.rcFrame.left, 24);
    EXPECT_EQ(info.rcFrame.bottom - info.rcFrame.top, 8);
    EXPECT_EQ(AVIStreamLength(stream_), static_cast<LONG>(c.frames));
    EXPECT_EQ(AVIStreamSampleToTime(stream_, AVIStreamLength(stream_)), c.milliseconds) << c.rate;
    // Each case reuses stream_, so it is released and cleared before the next Open.
    AVIStreamRelease(stream_);
    stream_ = nullptr;
  }
}

TEST_F(VfwTest, FramesComeUprightInAnyOrder) {
  OpenClip(TwoBandClip(10, 6, 10));  // rows of 30 bytes padded to 32 in the file
  // Backward jumps (7 to 2, 9 to 0) and repeated frames check that frames can be fetched in any
  // order, not only forward once.
  for (LONG n : {0, 1, 7, 2, 2, 9, 0, 5}) {
    auto* header = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(reader_, n));
    ASSERT_NE(header, nullptr) << n;
    // 40 is sizeof(BITMAPINFOHEADER); the pixels follow it directly, at header + 1.
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_EQ(header->biWidth, 10);
    // A positive height means bottom-up rows: pixels[5 * 10 + 4] is the last stored row, the
    // image's top, and pixels[4] its bottom.
    EXPECT_EQ(header->biHeight, 6);  // bottom-up
    EXPECT_EQ(header->biBitCount, 32);
    const auto* pixels = reinterpret_cast<const uint32_t*>(header + 1);
    EXPECT_EQ(pixels[5 * 10 + 4], kTops[n % 5]) << "top row, frame " << n;
    EXPECT_EQ(pixels[0 * 10 + 4], kBottoms[n % 5]) << "bottom row, frame " << n;
  }
  // Frame numbers run 0 to 9 for ten frames, so -1 and 10 are both out of range.
  EXPECT_EQ(AVIStreamGetFrame(reader_, -1), nullptr);
  EXPECT_EQ(AVIStreamGetFrame(reader_, 10), nullptr);
}

TEST_F(VfwTest, DamagedFrameReadsAsNullWithoutHidingItsNeighbours) {
  avi_writer::Clip clip = TwoBandClip(8, 8, 6);
  clip.damagedFrame = 3;
  OpenClip(clip);
  EXPECT_NE(AVIStreamGetFrame(reader_, 2), nullptr);
  // Asked twice, frame 3 stays null each time, and frames on both sides of it, 4 and then 1, still
  // decode.
  EXPECT_EQ(AVIStreamGetFrame(reader_, 3), nullptr);
  EXPECT_EQ(AVIStreamGetFrame(reader_, 3), nullptr);
  auto* header = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(reader_, 4));
  ASSERT_NE(header, nullptr);
  // In bottom-up rows of 8, index 7 * 8 is the top row's first pixel, which holds frame 4's top
  // colour.
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(header + 1)[7 * 8], kTops[4]);
  EXPECT_NE(AVIStreamGetFrame(reader_, 1), nullptr);
}

TEST_F(VfwTest, FilesWithoutWholeVideoAreRefused) {
  // Each case below is built from this valid clip or from clips altered away from it.
  std::vector<uint8_t> whole = avi_writer::Write(TwoBandClip(16, 16, 10));
  avi_writer::Clip sound = avi_writer::SolidFrames(16, 16, 4, {0});
  sound.video = false;
  // A width of 5000 with no frames is meant to fail on its format, not on missing data.
  avi_writer::Clip huge = avi_writer::SolidFrames(16, 16, 1, {0});
  huge.width = 5000;
  huge.frames.clear();
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    HRESULT result;
  } cases[] = {
      {"cut in the frames", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2), AVIERR_FILEOPEN},
      {"cut in the index", std::vector<uint8_t>(whole.begin(), whole.end() - 20), AVIERR_FILEOPEN},
      {"cut in the header", std::vector<uint8_t>(whole.begin(), whole.begin() + 100), AVIERR_FILEOPEN},
      {"not an AVI", std::vector<uint8_t>(300, 0x41), AVIERR_FILEOPEN},
      {"empty", {}, AVIERR_FILEOPEN},
      {"sound only", avi_writer::Write(sound), AVIERR_NODATA},
      {"frame too wide", avi_writer::Write(huge), AVIERR_BADFORMAT},
  };
  // Cut files, non-AVI bytes and empty files give AVIERR_FILEOPEN. A file without video gives
  // AVIERR_NODATA. An oversized frame gives AVIERR_BADFORMAT. Every failure leaves stream_ null.
  for (const auto& c : cases) {
    EXPECT_EQ(Open(Write("refused.avi", c.bytes)), c.result) << c.what;
    EXPECT_EQ(stream_, nullptr) << c.what;
  }
  EXPECT_EQ(Open((folder_.Path() / "missing.avi").string()), AVIERR_FILEOPEN);
}

TEST_F(VfwTest, EmptyStreamOpensWithNoFrames) {
  // A clip of zero frames still opens; length and time are both 0.
  ASSERT_EQ(Open(Write("empty.avi", avi_writer::Write(avi_writer::SolidFrames(16, 16, 0, {0})))), AVIERR_OK);
  EXPECT_EQ(AVIStreamLength(stream_), 0);
  EXPECT_EQ(AVIStreamSampleToTime(stream_, 0), 0);
}

TEST_F(VfwTest, UnknownCodecOpensButGivesNoFrameReader) {
  avi_writer::Clip clip = avi_writer::SolidFrames(16, 16, 2, {0});
  clip.compression = avi_writer::detail::FourCC("QZQZ");
  ASSERT_EQ(Open(Write("codec.avi", avi_writer::Write(clip))), AVIERR_OK);
  // The null reader is not stored in reader_, so TearDown has nothing to close.
  EXPECT_EQ(AVIStreamGetFrameOpen(stream_, nullptr), nullptr);
}

TEST_F(VfwTest, ReaderKeepsItsStreamAlive) {
  OpenClip(TwoBandClip(8, 8, 3));
  // Release returns the references left: 1 means the frame reader holds one, so the stream
  // outlives this release and frame 2 still decodes.
  EXPECT_EQ(AVIStreamRelease(stream_), 1u);  // the reader's reference is left
  stream_ = nullptr;
  EXPECT_NE(AVIStreamGetFrame(reader_, 2), nullptr);
}

// AviFileInitDepth counts Init minus Exit without going below zero, and Open needs a positive
// depth. If outer is 1, the depth goes 2, then 0, then stays 0 at the extra exit. The last Init
// brings it back to 1, and TearDown's exit balances that.
TEST_F(VfwTest, LibraryCallsNestAndOpeningNeedsThem) {
  const std::string path = Write("nest.avi", avi_writer::Write(TwoBandClip(8, 8, 1)));
  const int outer = platform::testing::AviFileInitDepth();
  AVIFileInit();
  EXPECT_EQ(platform::testing::AviFileInitDepth(), outer + 1);
  AVIFileExit();
  AVIFileExit();
  EXPECT_EQ(platform::testing::AviFileInitDepth(), outer - 1);
  EXPECT_EQ(Open(path), AVIERR_ERROR);
  AVIFileExit();  // one too many changes nothing
  AVIFileInit();
  EXPECT_EQ(Open(path), AVIERR_OK);
}

// A memory device context over a bottom-up 32-bit DIB section.
class Section {
 public:
  // Positive height makes the section bottom-up. Selecting the bitmap into the DC sends drawing on
  // dc() into the memory pixels_ points at.
  Section(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    SelectObject(dc_, bitmap_);
  }
  ~Section() {
    // The DC goes first, so the bitmap is no longer selected into it when DeleteObject frees it.
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  // (x, y) counted from the top.
  uint32_t At(int x, int y) const { return pixels_[(height_ - 1 - y) * width_ + x]; }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  uint32_t* pixels_;
};

// A packed bottom-up DIB of four quadrants: red, green above blue, white.
std::vector<uint32_t> QuadrantDib(int side) {
  // Ten 32-bit words hold the 40-byte header, and the side * side pixels follow it, as a packed
  // DIB.
  std::vector<uint32_t> dib(10 + side * side);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  *header = {sizeof(BITMAPINFOHEADER), side, side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      bool top = y < side / 2, left = x < side / 2;
      // Rows are stored bottom-up: for side 4, the top-left pixel (0, 0) goes to index 10 + 3 * 4
      // + 0 = 22.
      dib[10 + (side - 1 - y) * side + x] = top ? (left ? 0xFF0000 : 0x00FF00) : (left ? 0x0000FF : 0xFFFFFF);
    }
  }
  return dib;
}

TEST(DrawDibTest, CopiesUprightScalesAndClips) {
  std::vector<uint32_t> dib = QuadrantDib(4);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  HDRAWDIB drawDib = DrawDibOpen();
  ASSERT_NE(drawDib, nullptr);

  Section same(4, 4);
  ASSERT_TRUE(DrawDibDraw(drawDib, same.dc(), 0, 0, 4, 4, header, header + 1, 0, 0, 4, 4, 0));
  EXPECT_EQ(same.At(0, 0), 0xFF0000u);
  EXPECT_EQ(same.At(3, 0), 0x00FF00u);
  EXPECT_EQ(same.At(0, 3), 0x0000FFu);
  EXPECT_EQ(same.At(3, 3), 0xFFFFFFu);

  Section larger(16, 16);
  // Scaled 4x, each source pixel covers 4 x 4: (2, 2) falls in the red quadrant and (13, 13) in
  // the white.
  ASSERT_TRUE(DrawDibDraw(drawDib, larger.dc(), 0, 0, 16, 16, header, header + 1, 0, 0, 4, 4, 0));
  EXPECT_EQ(larger.At(2, 2), 0xFF0000u);
  EXPECT_EQ(larger.At(13, 13), 0xFFFFFFu);

  // Half of it hangs off the bitmap's right and bottom edges.
  Section clipped(4, 4);
  // Drawn at (2, 2), only the source's top-left 2 x 2, the red quadrant, lands inside the bitmap,
  // and (0, 0) keeps its earlier value of 0.
  ASSERT_TRUE(DrawDibDraw(drawDib, clipped.dc(), 2, 2, 4, 4, header, header + 1, 0, 0, 4, 4, 0));
  EXPECT_EQ(clipped.At(0, 0), 0u);
  EXPECT_EQ(clipped.At(2, 2), 0xFF0000u);
  EXPECT_EQ(clipped.At(3, 3), 0xFF0000u);
  // Only the source's white quadrant, from the top-left of the bitmap.
  ASSERT_TRUE(DrawDibDraw(drawDib, clipped.dc(), -2, -2, 4, 4, header, header + 1, 0, 0, 4, 4, 0));
  EXPECT_EQ(clipped.At(0, 0), 0xFFFFFFu);

  // A source rectangle from (2, 2) of 4 x 4 reaches past the 4 x 4 source, a zero destination
  // width is refused, and a 24-bit header is refused.
  EXPECT_FALSE(DrawDibDraw(drawDib, same.dc(), 0, 0, 4, 4, header, header + 1, 2, 2, 4, 4, 0));
  EXPECT_FALSE(DrawDibDraw(drawDib, same.dc(), 0, 0, 0, 4, header, header + 1, 0, 0, 4, 4, 0));
  header->biBitCount = 24;
  EXPECT_FALSE(DrawDibDraw(drawDib, same.dc(), 0, 0, 4, 4, header, header + 1, 0, 0, 4, 4, 0));
  EXPECT_TRUE(DrawDibClose(drawDib));
}

// Each in a process of its own, where nothing has loaded FFmpeg yet.
class FfmpegLoadingTest : public ::testing::Test {
 protected:
  // The threadsafe style re-runs the test binary for each death test, so the child starts in a
  // process where FFmpeg has not been loaded.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Exits with 0 when a copy of the same size leaves FFmpeg unloaded and
// scaling loads it.
void CopyThenScale() {
  std::vector<uint32_t> dib = QuadrantDib(4);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  HDRAWDIB drawDib = DrawDibOpen();
  Section same(4, 4), larger(8, 8);
  DrawDibDraw(drawDib, same.dc(), 0, 0, 4, 4, header, header + 1, 0, 0, 4, 4, 0);
  // Exit codes tell the steps apart: 1 if the copy loaded FFmpeg, 2 if the scaled draw failed, 3
  // if scaling left it unloaded.
  if (platform::testing::FfmpegLoaded()) std::exit(1);
  if (!DrawDibDraw(drawDib, larger.dc(), 0, 0, 8, 8, header, header + 1, 0, 0, 4, 4, 0)) std::exit(2);
  std::exit(platform::testing::FfmpegLoaded() ? 0 : 3);
}

TEST_F(FfmpegLoadingTest, ACopyOfTheSameSizeDoesNotLoadItAndScalingDoes) {
  EXPECT_EXIT(CopyThenScale(), ::testing::ExitedWithCode(0), "");
}

// Exits with 0 when opening the clip at `path` loads FFmpeg, which was not loaded before.
void OpenStream(const std::string& path) {
  // 1 means FFmpeg was loaded too early, 2 that the open failed, 3 that the open did not load it.
  if (platform::testing::FfmpegLoaded()) std::exit(1);
  AVIFileInit();
  PAVISTREAM stream = nullptr;
  if (AVIStreamOpenFromFileA(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr) != AVIERR_OK) std::exit(2);
  std::exit(platform::testing::FfmpegLoaded() ? 0 : 3);
}

TEST_F(FfmpegLoadingTest, OpeningAStreamLoadsIt) {
  TempFolder folder;
  const std::string path = (folder.Path() / "clip.avi").string();
  ASSERT_TRUE(avi_writer::WriteFile(path, avi_writer::Write(TwoBandClip(8, 8, 2))));
  EXPECT_EXIT(OpenStream(path), ::testing::ExitedWithCode(0), "");
}

// The platform layer's reports of the process.
std::vector<std::string> reports;
// The sink gets a location and a text; only the text is kept.
void KeepReport(const char*, int, const char* text) { reports.emplace_back(text); }

// Exits with 0 when FFmpeg loaded from these libraries stays unloaded however
// often it is asked for and says why in one line holding `named`.
void LoadFailing(std::vector<std::string> libraries, const std::string& named) {
  platform::SetReportSink(&KeepReport);
  platform::testing::SetFfmpegLibraries(std::move(libraries));
  // Asking three times checks that a failed load is not retried into more reports: exactly one
  // report must come out, and it must name the culprit.
  for (int ask = 0; ask < 3; ++ask)
    if (platform::vfw::Ffmpeg()) std::exit(1);
  if (platform::testing::FfmpegLoaded()) std::exit(2);
  if (reports.size() != 1) std::exit(3);
  std::exit(reports[0].find(named) != std::string::npos ? 0 : 4);
}

// A library that is missing, or libraries without a function the layer calls.
TEST_F(FfmpegLoadingTest, WhatKeepsItFromLoadingIsNamedInOneLine) {
  // A missing library among present ones is named itself; libc.so.6 alone lacks
  // av_find_input_format, which is then the name reported.
  EXPECT_EXIT(LoadFailing({"libc.so.6", "libvantor-missing.so.1", "libm.so.6"}, "libvantor-missing.so.1"),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(LoadFailing({"libc.so.6"}, "av_find_input_format"), ::testing::ExitedWithCode(0), "");
}

}  // namespace

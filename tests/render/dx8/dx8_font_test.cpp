/*
 * Tests DX8Font drawing and measuring on the device that GraphicsTest provides. Each check clears
 * the 800 x 600 frame, draws, reads the frame back and takes the bounds of every non-black pixel.
 * Positions and boxes are fractions of the frame, so 0.1 means 80 pixels across and 60 down. The
 * fixture registers the test font files before making the font, and removes them only after the
 * font is gone. The tests also cover the glyph cache's cells, the texture's width, bordered text,
 * and a font left without a device.
 */
#include "render/dx8/dx8_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/frame_timer.h"
#include "render/font_test_support.h"
#include "render/graphics_fixture.h"

namespace {

// Opaque red in ARGB.
constexpr uint32_t kRed = 0xFFFF0000u;

// The inked pixels' bounds in a frame read back from the device.
struct Ink {
  // The start values are the wrong way round on purpose: the first inked pixel sets all four
  // bounds. If none is found, right stays -1, below left's 800, so Any is false.
  int left = 800, top = 600, right = -1, bottom = -1;  // right and bottom exclusive
  bool Any() const { return right > left; }
};

class DX8FontTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The font files are added before the font is made, so "DejaVu Sans" can be found when Resize
    // asks for it.
    for (const char* name : font_test::kFontFiles) AddFontResourceA(font_test::FontPath(name).c_str());
    font_ = std::make_unique<DX8Font>("Test");
    font_->Resize("DejaVu Sans", 0, 20, 400, 1);
    ClearFrame();
  }
  void TearDown() override {
    // The font goes first, while the device and its font files still exist.
    font_.reset();
    for (const char* name : font_test::kFontFiles) RemoveFontResourceA(font_test::FontPath(name).c_str());
    GraphicsTest::TearDown();
  }
  // Opaque black: Inked looks only at the colour bits, so the cleared background never counts as
  // ink.
  void ClearFrame() { graphics_->Clear(0xFF000000u, 1.0f, 0, 1, 0, 0); }

  static bool Inked(uint32_t pixel) { return (pixel & 0xFFFFFF) != 0; }
  // Assumes a top-down 800 x 600 frame, stored row by row.
  Ink InkOf(const std::vector<uint32_t>& frame) {
    Ink ink;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (Inked(frame[size_t(y) * 800 + x])) {
          ink.left = std::min(ink.left, x);
          ink.top = std::min(ink.top, y);
          ink.right = std::max(ink.right, x + 1);
          ink.bottom = std::max(ink.bottom, y + 1);
        }
    return ink;
  }
  Ink Draw(const std::u16string& text, math::Vec2 position, math::Vec2 box, uint32_t flags,
           uint32_t colour = 0xFFFFFFFFu) {
    // Clearing first makes the result the ink of this text alone.
    ClearFrame();
    font_->DrawTextW(text, position, box, flags, colour, 0);
    return InkOf(Frame());
  }

  std::unique_ptr<DX8Font> font_;
};

// The box runs from 0.1 * 800 = 80 to 0.6 * 800 = 480 across, and from 0.1 * 600 = 60 to 0.3 * 600
// = 180 down. Its centres are 280 and 120.
TEST_F(DX8FontTest, JustificationPlacesTheInkInTheBox) {
  // Box from (80, 60) to (480, 180) pixels.
  const math::Vec2 position(0.1f, 0.1f), box(0.5f, 0.2f);
  Ink left = Draw(u"Hi", position, box, 0);
  Ink centre = Draw(u"Hi", position, box, Font::kCentre);
  Ink right = Draw(u"Hi", position, box, Font::kRight);
  Ink bottom = Draw(u"Hi", position, box, Font::kBottom);
  Ink middle = Draw(u"Hi", position, box, Font::kVerticalCentre);
  ASSERT_TRUE(left.Any() && centre.Any() && right.Any());
  EXPECT_NEAR(left.left, 80, 3);
  EXPECT_NEAR((centre.left + centre.right) / 2.0, 280, 3);
  EXPECT_NEAR(right.right, 480, 3);
  // Right justification moves the text without changing its width.
  EXPECT_EQ(right.right - right.left, left.right - left.left);
  EXPECT_NEAR(left.top, 60, 6);
  EXPECT_NEAR(bottom.bottom, 180, 6);
  EXPECT_NEAR((middle.top + middle.bottom) / 2.0, 120, 4);
  // Centre wins over right.
  Ink both = Draw(u"Hi", position, box, Font::kCentre | Font::kRight);
  EXPECT_EQ(both.left, centre.left);
}

TEST_F(DX8FontTest, PoundSignsSwitchToTheAlternateColourAndBack) {
  // The pound signs bracket the first "II", drawn in the alternate colour, which the counts test
  // as yellow (red and green both high). The "II" after the space stays in kRed.
  const std::u16string text = u"\u00A3II\u00A3 II";
  ClearFrame();
  font_->DrawTextW(text, math::Vec2(0.1f, 0.1f), math::Vec2(1, 1), 0, kRed, 0);
  const std::vector<uint32_t> frame = Frame();
  const int wI = font_->GetCache().Find(u'I')->width;
  const int wSpace = font_->GetCache().Find(u' ')->width;
  // The first two I's end at 80 + 2 * wI, so yellow is counted left of that and red right of the
  // space.
  const int split = 80 + 2 * wI;
  int yellow = 0, redOnly = 0, stray = 0;
  for (int y = 60; y < 90; ++y)
    for (int x = 78; x < split + wSpace + 2 * wI + 2; ++x) {
      const uint32_t p = frame[size_t(y) * 800 + x];
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
      if (x < split && r > 200 && g > 200) ++yellow;
      if (x >= split + wSpace && r > 200 && g < 8) ++redOnly;
      if (x >= split + wSpace && g > 8) ++stray;
    }
  EXPECT_GT(yellow, 10);
  EXPECT_GT(redOnly, 10);
  EXPECT_EQ(stray, 0);

  // A coloured phrase keeps its colour on the line it wraps onto.
  ClearFrame();
  // A box of three I's and a space makes "£II II£" wrap before its second "II". Rows 82 to 100 are
  // that second line, still inside the colour phrase.
  const float box = (3.0f * wI + wSpace) / 800.0f;
  font_->DrawTextW(u"£II II£", math::Vec2(0.1f, 0.1f), math::Vec2(box, 1), 0, kRed, 0);
  const std::vector<uint32_t> wrapped = Frame();
  int secondLineYellow = 0;
  for (int y = 82; y < 100; ++y)
    for (int x = 78; x < 80 + 3 * wI; ++x) {
      const uint32_t p = wrapped[size_t(y) * 800 + x];
      secondLineYellow += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200;
    }
  EXPECT_GT(secondLineYellow, 10);
}

TEST_F(DX8FontTest, DrawnTabsMoveThePenThirtyPixels) {
  // Drawing "a" first caches its glyph, so Find can give its width.
  Draw(u"a", math::Vec2(0.1f, 0.1f), math::Vec2(1, 1), 0);
  const int wa = font_->GetCache().Find(u'a')->width;
  // "b" alone, placed 30 pixels past where "a" ends, is the reference for where a tab should put
  // it.
  Ink alone = Draw(u"b", math::Vec2((80.0f + wa + 30.0f) / 800.0f, 0.1f), math::Vec2(1, 1), 0);
  ClearFrame();
  font_->DrawTextW(u"a\tb", math::Vec2(0.1f, 0.1f), math::Vec2(1, 1), 0, 0xFFFFFFFFu, 0);
  const std::vector<uint32_t> frame = Frame();
  int firstB = -1;
  // The search starts 5 pixels past "a" so its own ink is not taken for "b".
  for (int x = 80 + wa + 5; x < 800 && firstB < 0; ++x)
    for (int y = 50; y < 100; ++y)
      if (Inked(frame[size_t(y) * 800 + x])) {
        firstB = x;
        break;
      }
  EXPECT_EQ(firstB, alone.left);
}

TEST_F(DX8FontTest, TextRectCoversTheDrawnInk) {
  const math::Vec2 position(0.2f, 0.3f);
  for (const std::u16string& text : {std::u16string(u"Hello, world"), std::u16string(u"gjpqy"),
                                     std::u16string(u"two\nlines"), std::u16string(u"\tTabbed")}) {
    Ink ink = Draw(text, position, math::Vec2(1, 1), 0);
    math::Vec2 at = position, size;
    // GetTextRectW reads the position from at and writes back the ink's top-left; size comes back
    // in fractions too.
    font_->GetTextRectW(text, math::Vec2(1, 1), at, size, 0);
    const float left = at.x * 800, top = at.y * 600, right = left + size.x * 800, bottom = top + size.y * 600;
    EXPECT_LE(left, ink.left);
    EXPECT_LE(top, ink.top);
    // Quads sit half a pixel past their bounds: ink may reach one pixel further.
    EXPECT_GE(right + 1, ink.right);
    EXPECT_GE(bottom + 1, ink.bottom);
    // Tight: within a couple of pixels of side bearing.
    EXPECT_LE(ink.left - left, 4);
    EXPECT_LE(right - ink.right, 4);
  }
}

TEST_F(DX8FontTest, TextRectAlignsInTheSameBoxAsTheDrawing) {
  // Position and box both fall between pixels (80.48 + 266.96 across,
  // 60.48 + 120.54 down): a box cut to whole pixels for one of the two
  // would put its text a pixel off the other's.
  const math::Vec2 position(0.1006f, 0.1008f), box(0.3337f, 0.2009f);
  auto offset = [&](uint32_t flags) {
    Ink ink = Draw(u"H", position, box, flags);
    math::Vec2 at = position, size;
    font_->GetTextRectW(u"H", box, at, size, flags);
    // Both rectangles are rounded to whole pixels the same way, so the offsets can only match if
    // drawing and measuring place the box alike.
    return std::make_pair(ink.left - int(std::lround(at.x * 800)), ink.top - int(std::lround(at.y * 600)));
  };
  const auto topLeft = offset(0);
  EXPECT_EQ(offset(Font::kRight | Font::kBottom), topLeft);
}

TEST_F(DX8FontTest, MeasuringWhatInksNothingGivesAnEmptyRect) {
  math::Vec2 at(0.25f, 0.5f), size(7, 7);
  font_->GetTextRectW(u"", math::Vec2(1, 1), at, size, 0);
  EXPECT_EQ(size.x, 7.0f);  // an empty text leaves the outputs alone
  // A non-empty text that inks nothing gives a zero size and leaves the position where it was.
  for (const std::u16string& text : {std::u16string(u"\u00A3"), std::u16string(u"\t\t"), std::u16string(u"$\n$")}) {
    at = math::Vec2(0.25f, 0.5f);
    font_->GetTextRectW(text, math::Vec2(1, 1), at, size, 0);
    EXPECT_EQ(size.x, 0.0f);
    EXPECT_EQ(size.y, 0.0f);
    EXPECT_FLOAT_EQ(at.x, 0.25f);
    EXPECT_FLOAT_EQ(at.y, 0.5f);
  }
}

TEST_F(DX8FontTest, NothingIsDrawnForEmptyTextNarrowBoxesOrAbandonedLayouts) {
  EXPECT_FALSE(Draw(u"", math::Vec2(0.1f, 0.1f), math::Vec2(1, 1), 0).Any());
  // A box narrower than one glyph draws nothing, not a clipped glyph. 120 lines of "a" cannot fit
  // 600 pixels, and the whole layout is dropped, while a single "a" at the same spot draws.
  EXPECT_FALSE(Draw(u"Hi", math::Vec2(0.1f, 0.1f), math::Vec2(0.00001f, 1), 0).Any());
  EXPECT_FALSE(Draw(u"W", math::Vec2(0.1f, 0.1f), math::Vec2(2.0f / 800, 1), 0).Any());
  std::u16string tall;
  for (int i = 0; i < 120; ++i) tall += u"a\n";
  EXPECT_FALSE(Draw(tall, math::Vec2(0, 0), math::Vec2(1, 1), 0).Any());
  EXPECT_TRUE(Draw(u"a", math::Vec2(0, 0), math::Vec2(1, 1), 0).Any());
}

TEST_F(DX8FontTest, UTF8TextAndLongTextsDraw) {
  ClearFrame();
  // DrawText takes UTF-8 bytes, here "été".
  font_->DrawText("\xC3\xA9t\xC3\xA9", math::Vec2(0.1f, 0.1f), math::Vec2(1, 1), 0, 0xFFFFFFFFu, 0);
  EXPECT_TRUE(InkOf(Frame()).Any());
  // Beyond the 1024-character arrays the text is cut, not overrun.
  EXPECT_TRUE(Draw(std::u16string(5000, u'.'), math::Vec2(0, 0), math::Vec2(1, 1), 0).Any());
}

TEST_F(DX8FontTest, CellsFollowTheHeightAndHeightZeroLeavesItToGdi) {
  struct Case {
    // The cell follows the height, and the cell count is (1024 / cell) squared: 1024 / 21 = 48 per
    // side for height 12, and 1024 / 72 = 14 per side for height 40.
    int height;
    int cell;
    size_t cells;
  } cases[] = {{12, 21, 48 * 48}, {40, 72, 14 * 14}};
  for (const Case& c : cases) {
    font_->Resize("DejaVu Sans", 0, c.height, 400, 1);
    EXPECT_EQ(font_->GetCellSize(), c.cell);
    EXPECT_EQ(font_->GetCache().CellCount(), c.cells);
  }
  // A height of 0 still gives a usable cell size and visible text.
  font_->Resize("DejaVu Sans", 0, 0, 400, 1);
  EXPECT_GT(font_->GetCellSize(), 0);
  EXPECT_TRUE(Draw(u"Zero", math::Vec2(0.1f, 0.1f), math::Vec2(1, 1), 0).Any());
}

TEST_F(DX8FontTest, FillingTheCacheOverFramesKeepsDrawingCorrectly) {
  font_->Resize("DejaVu Sans", 0, 40, 400, 1);  // 196 cells
  const size_t cells = font_->GetCache().CellCount();
  std::u16string last;
  for (int frame = 0; frame < 8; ++frame) {
    // A new time each frame lets the cache reuse cells whose glyphs an earlier frame drew. Forty
    // Cyrillic glyphs out of 64, plus a new letter per frame, overflow 196 cells over eight
    // frames.
    GetFrameTimer().totalTime = 100.0f + frame;
    std::u16string text;
    for (char16_t c = 0; c < 40; ++c) text += char16_t(0x410 + (frame * 40 + c) % 64);  // Cyrillic
    text += char16_t(u'A' + frame);
    last = text;
    ClearFrame();
    font_->DrawTextW(text, math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu, 0);
    EXPECT_LE(font_->GetCache().CachedCount(), cells);
  }
  // The last text drew every one of its glyphs: each is cached and inked.
  for (char16_t c : last) EXPECT_NE(font_->GetCache().Find(c), nullptr);
  Ink whole = InkOf(Frame());
  EXPECT_TRUE(whole.Any());

  // More new glyphs in one frame than there are cells: the rest is skipped.
  GetFrameTimer().totalTime = 200.0f;
  std::u16string many;
  for (char16_t c = 0x100; c < 0x100 + 300; ++c) many += c;
  font_->DrawTextW(many, math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu, 0);
  // Three hundred new glyphs exceed the 196 cells, so the cache fills exactly and stops there.
  EXPECT_EQ(font_->GetCache().CachedCount(), cells);
}

// The texture holds only the columns of the cells in use, from the right
// edge: a new font's is narrow, and it widens as glyphs take cells further
// left, drawing what it drew before. Plain and bordered alike.
TEST_F(DX8FontTest, TheTextureHoldsTheColumnsInUseAndWideningKeepsWhatItDrew) {
  for (const bool border : {false, true}) {
    // The border is set before Resize, so each pass starts from a freshly sized font.
    font_->SetBorder(border);
    font_->Resize("DejaVu Sans", 0, 20, 400, 1);
    // By the test's own figures, height 20 gives 36-texel cells, and 1024 / 36 = 28 per column.
    const int cell = font_->GetCellSize(), perColumn = 1024 / cell;
    EXPECT_EQ(font_->GetTextureWidth(), 64);
    const math::Vec2 at(0.1f, 0.1f), box(0.8f, 0.3f);
    ClearFrame();
    font_->DrawTextW(u"Glyph", at, box, 0, 0xFFFFFFFFu, 0);
    const std::vector<uint32_t> before = Frame();
    ASSERT_TRUE(InkOf(before).Any());
    EXPECT_EQ(font_->GetTextureWidth(), 64);  // the last column of cells: 1024 - 27 x 36 = 52 texels

    std::u16string many;
    for (char16_t c = 0x100; c < 0x100 + 2 * perColumn; ++c) many += c;  // two more columns of cells
    font_->DrawTextW(many, math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu, 0);
    // Two more columns give 2 * 36 + 52 = 124 texels, rounded up to 128. A third gives 160, which
    // becomes 256.
    EXPECT_EQ(font_->GetTextureWidth(), 128);  // 2 x 36 + 52 texels
    for (char16_t c = 0x200; c < 0x200 + perColumn; ++c) many += c;
    font_->DrawTextW(many, math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu, 0);
    EXPECT_EQ(font_->GetTextureWidth(), 256);
    ClearFrame();
    font_->DrawTextW(u"Glyph", at, box, 0, 0xFFFFFFFFu, 0);
    // The exact same frame after two widenings shows the earlier glyphs were carried into the
    // wider texture.
    EXPECT_EQ(Frame(), before) << (border ? "bordered" : "plain");
  }
}

TEST_F(DX8FontTest, BorderedTextIsWhiteWithABlackOutlineWhateverTheColour) {
  font_->SetBorder(true);
  font_->Resize("DejaVu Sans", 0, 24, 400, 1);
  ClearFrame();
  // This clear replaces the black one, so a black outline can be told from the background.
  graphics_->Clear(0xFF0000FFu, 1.0f, 0, 1, 0, 0);  // blue behind, so black shows
  font_->DrawTextW(u"I", math::Vec2(0.1f, 0.1f), math::Vec2(1, 1), 0, kRed, 0);
  const std::vector<uint32_t> frame = Frame();
  int white = 0, black = 0;
  for (int y = 55; y < 95; ++y)
    for (int x = 75; x < 110; ++x) {
      const uint32_t p = frame[size_t(y) * 800 + x];
      // Only exact white and exact black are counted: the kRed asked for shows nowhere.
      white += p == 0xFFFFFF;
      black += p == 0x000000;
    }
  EXPECT_GT(white, 10);
  EXPECT_GT(black, 10);
}

TEST_F(DX8FontTest, WithoutADeviceResizeFailsQuietlyAndDrawingIsSkipped) {
  LogCapture log;
  // With the device shut down, Resize can make no texture and logs it, and the draw after it must
  // do nothing rather than fail.
  Graphics::SHUTDOWN();
  DX8Font orphan("Orphan");
  orphan.Resize("DejaVu Sans", 0, 20, 400, 1);
  EXPECT_TRUE(LogCapture::Has("Unable to create Font texture for DejaVu Sans"));
  orphan.DrawTextW(u"Hi", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu, 0);
  // The fixture's font, made on the device just shut down, is dropped before SetUp builds the
  // device and font again.
  font_.reset();
  // TearDown's SHUTDOWN finds nothing left to do.
  SetUp();
}

}  // namespace

// Quads baked into an image of their own draw on the real renderer as they
// would quad by quad, also where the picture's texels are half transparent.
#include "render/sprites/baked_quads.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/sprite_test_support.h"
#include "render/sprites/quad_builders.h"

namespace {

constexpr uint32_t kBackground = 0xFF3060A0u;

class BakedQuadsTest : public sprite_testing::SpriteGraphicsTest {
 protected:
  // An 8 x 8 picture whose texels run through soft alphas, each of its own colour.
  Image* SoftPicture() {
    std::vector<uint32_t> pixels(64);
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x)
        pixels[y * 8 + x] = (24u + (x + y * 8) * 3u) << 24 | 0xF0u << 16 | (x * 32u) << 8 | y * 32u;
    const std::string path = scratch_.Path("soft.png");
    EXPECT_TRUE(image_files::WritePng(path, 8, 8, pixels));
    return graphics_->LoadImageA(path);
  }

  // A floor of columns x rows cells at a place and of a size that fall
  // between pixels, each the whole picture; with `overlap` a cell laid half
  // over its neighbours as well.
  static std::vector<Vertex2D> Floor(int columns, int rows, bool overlap) {
    const math::Vec2 origin(100.37f / 800.0f, 80.61f / 600.0f), cell(12.6f / 800.0f, 9.45f / 600.0f);
    std::vector<Vertex2D> quads;
    auto add = [&quads, cell](const math::Vec2& at) {
      quads.resize(quads.size() + 6);
      BuildRectQuad(&quads[quads.size() - 6], at, cell, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f),
                    0xFFFFFFFFu);
    };
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y) add(origin + math::Vec2(cell.x * x, cell.y * y));
    if (overlap) add(origin + cell * 0.5f);
    return quads;
  }

  std::vector<uint32_t> DrawnQuadByQuad(Image* picture, const std::vector<Vertex2D>& quads) {
    graphics_->Clear(kBackground, 1.0f, 0, 1, 0, 0);
    for (size_t first = 0; first < quads.size(); first += 6) {
      graphics_->SetTexture(0, picture);
      graphics_->DrawArray2D(&quads[first], 6, Graphics::kTriangleList);
    }
    return Frame();
  }

  std::vector<uint32_t> DrawnBaked(Image* picture, const std::vector<Vertex2D>& quads) {
    graphics_->Clear(kBackground, 1.0f, 0, 1, 0, 0);
    BakedQuads baked(4);
    baked.Rebuild() = quads;
    baked.Draw(picture);
    EXPECT_TRUE(baked.IsInImage()) << "the device draws into images";
    return Frame();
  }
};

TEST_F(BakedQuadsTest, BakedSoftPictureDrawsAsItsQuadsWould) {
  Image* picture = SoftPicture();
  ASSERT_NE(picture, nullptr);
  const struct {
    bool filtering;
    bool overlap;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    graphics_->SetFiltering(c.filtering);
    const std::vector<Vertex2D> quads = Floor(5, 4, c.overlap);
    const std::vector<uint32_t> direct = DrawnQuadByQuad(picture, quads);
    const std::vector<uint32_t> baked = DrawnBaked(picture, quads);
    ASSERT_EQ(direct.size(), baked.size());
    int differing = 0, covered = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
      if (direct[i] != (kBackground & 0xFFFFFFu)) ++covered;
      if (!Near(direct[i], baked[i], 3) && ++differing <= 3)
        ADD_FAILURE() << "filtering " << c.filtering << " overlap " << c.overlap << " at (" << i % 800 << ", "
                      << i / 800 << "): " << std::hex << direct[i] << " drawn, " << baked[i] << " baked";
    }
    EXPECT_EQ(differing, 0) << "filtering " << c.filtering << " overlap " << c.overlap;
    EXPECT_GT(covered, 5 * 4 * 100) << "the floor was drawn";
  }
  delete picture;
}

}  // namespace

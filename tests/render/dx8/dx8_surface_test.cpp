// Image files through the resource manager to textures, drawn and read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "core/files/resman.h"
#include "platform/d3dx/d3dx8.h"
#include "render/device/image.h"
#include "render/dx8/dx8_surface.h"
#include "render/graphics_fixture.h"
#include "render/image_files.h"
#include "render/sprites/quad_builders.h"

namespace {

// Opaque ARGB colours; comparisons mask off the alpha byte because Pixel returns 0xRRGGBB.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Adds full-screen drawing and lookup of the resource manager's surface for a file to the graphics
// fixture.
class SurfaceTest : public GraphicsTest {
 protected:
  // Clears the square-only flag and empties the resource manager before the base teardown.
  // Otherwise a square-only device set by one test, or surfaces cached under a path, would reach
  // the next test.
  void TearDown() override {
    platform::testing::SetSquareTexturesOnly(false);
    res::GetResMan().ClearResources();
    GraphicsTest::TearDown();
  }

  // A white diffuse over the whole screen, so the drawn pixels show the texture's own colours.
  void DrawFullScreen(Image* image) {
    Vertex2D v[6];
    BuildRectQuad(v, {0, 0}, {1, 1}, {0, 0}, {1, 1}, 0xFFFFFFFF);
    graphics_->SetTexture(0, image);
    graphics_->DrawArray2D(v, 6, Graphics::kTriangleList);
  }

  // FindResource is keyed by the path LoadImageA was given; the cast yields null for a missing
  // resource or one of another type.
  Dx8Surface* SurfaceOf(const std::string& path) {
    return dynamic_cast<Dx8Surface*>(res::GetResMan().FindResource(path));
  }
};

// TwoBands puts kRed in the top half and kBlue in the bottom, so screen rows 100 and 500 of the
// stretched 16 x 16 image each sample one band.
TEST_F(SurfaceTest, EachImageTypeDecodesToItsColours) {
  const std::string folder = image_files::Folder("five_types");
  const std::vector<uint32_t> bands = image_files::TwoBands(16, 16, kRed, kBlue);
  const struct {
    const char* name;
    bool written;
    int tolerance;  // JPEG is lossy
  } cases[] = {
      {"bands.png", image_files::WritePng(folder + "bands.png", 16, 16, bands), 0},
      {"bands.jpg", image_files::WriteJpg(folder + "bands.jpg", 16, 16, bands), 24},
      {"bands.bmp", image_files::WriteBmp(folder + "bands.bmp", 16, 16, bands), 0},
      {"bands.tga", image_files::WriteTga(folder + "bands.tga", 16, 16, bands), 0},
      {"bands.dds", image_files::WriteDds(folder + "bands.dds", 16, 16, bands, false), 0},
      {"dxt1.dds", image_files::WriteDxt1(folder + "dxt1.dds", 16, 16, 0xF800, 0x001F), 0},
  };
  // Each writer ran while the table was built; checking its result here makes a failed write name
  // its format.
  for (const auto& c : cases) {
    ASSERT_TRUE(c.written) << c.name;
    std::unique_ptr<Image> image(graphics_->LoadImageA(folder + c.name));
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->GetWidth(), 16u);
    EXPECT_EQ(image->GetHeight(), 16u);
    // Each round clears to black, so a texture that failed to draw cannot pass with the previous
    // round's colours.
    graphics_->Clear(0xFF000000, 0, 0, 1, 0, 0);
    DrawFullScreen(image.get());
    EXPECT_TRUE(Near(Pixel(400, 100), kRed & 0xFFFFFF, c.tolerance)) << c.name << " " << std::hex << Pixel(400, 100);
    EXPECT_TRUE(Near(Pixel(400, 500), kBlue & 0xFFFFFF, c.tolerance)) << c.name << " " << std::hex << Pixel(400, 500);
  }
}

TEST_F(SurfaceTest, TranslucentTextureBlendsOverTheFrame) {
  const std::string path = image_files::Folder("blend") + "half.png";
  // Every texel is red with alpha 0x80. Over blue, red 255 × 128/255 = 0x80 and blue 255 × 127/255
  // = 0x7F, within 2 per channel.
  ASSERT_TRUE(image_files::WritePng(path, 4, 4, std::vector<uint32_t>(16, 0x80FF0000u)));
  std::unique_ptr<Image> image(graphics_->LoadImageA(path));
  ASSERT_NE(image, nullptr);
  graphics_->Clear(0xFF0000FF, 0, 0, 1, 0, 0);
  DrawFullScreen(image.get());
  EXPECT_TRUE(Near(Pixel(400, 300), 0x80007F, 2)) << std::hex << Pixel(400, 300);
}

TEST_F(SurfaceTest, KeepsTheSourceSizeWithAWholeMipChain) {
  const std::string path = image_files::Folder("chain") + "wide.png";
  // A 100 x 50 picture keeps its size, is stored as A8R8G8B8 and gets every level: 100x50, 50x25,
  // 25x12, 12x6, 6x3, 3x1 and 1x1 make 7.
  ASSERT_TRUE(image_files::WritePng(path, 100, 50, std::vector<uint32_t>(5000, kRed)));
  std::unique_ptr<Image> image(graphics_->LoadImageA(path));
  ASSERT_NE(image, nullptr);
  Dx8Surface* surface = SurfaceOf(path);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetWidth(), 100u);
  EXPECT_EQ(surface->GetHeight(), 50u);
  EXPECT_EQ(surface->GetFormat(), D3DFMT_A8R8G8B8);
  EXPECT_EQ(surface->GetTexture()->GetLevelCount(), 7u);  // 100 x 50 down to 1 x 1
}

// Each level's bytes, the top level first.
std::vector<std::vector<uint8_t>> LevelsOf(IDirect3DTexture8* texture) {
  std::vector<std::vector<uint8_t>> levels;
  for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    texture->GetLevelDesc(level, &desc);
    // A lock failure on any level returns an empty list, which cannot equal the chain the
    // comparisons expect.
    if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) return {};
    const auto* bytes = static_cast<const uint8_t*>(locked.pBits);
    // Copies Pitch × Height bytes, so any row padding is compared as well.
    levels.emplace_back(bytes, bytes + size_t(locked.Pitch) * desc.Height);
    // Each level is unlocked before the next one is locked.
    texture->UnlockRect(level);
  }
  return levels;
}

// A picture bound while the stage does not filter between levels holds its
// top level alone; bound once the stage does, it gets the levels the loader
// fills when asked for all of them.
TEST_F(SurfaceTest, LowerLevelsAreFilledWhenFirstBoundToBeSampled) {
  const std::string path = image_files::Folder("levels") + "noise.png";
  std::vector<uint32_t> noise(24 * 10);
  // Each pixel gets a different opaque colour from its index, so filtered lower levels differ from
  // all zeros.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  ASSERT_TRUE(image_files::WritePng(path, 24, 10, noise));
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  IDirect3DTexture8* eager = nullptr;
  // A reference texture loaded directly by D3DX with default size, levels and filters, which fills
  // every level at once.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(graphics_->GetDevice(), file.data(), UINT(file.size()), D3DX_DEFAULT,
                                                D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &eager),
            D3D_OK);
  const std::vector<std::vector<uint8_t>> filled = LevelsOf(eager);
  eager->Release();
  // 24x10, 12x5, 6x2, 3x1 and 1x1 are five levels.
  ASSERT_EQ(filled.size(), 5u);  // 24 x 10 down to 1 x 1

  std::unique_ptr<Image> image(graphics_->LoadImageA(path));
  ASSERT_NE(image, nullptr);
  auto* texture = static_cast<IDirect3DTexture8*>(SurfaceOf(path)->GetTexture());
  IDirect3DDevice8* device = graphics_->GetDevice();
  // With no mip filter, the first bind is expected to fill only the top level and leave the lower
  // levels zero.
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  graphics_->SetTexture(0, image.get());
  std::vector<std::vector<uint8_t>> levels = LevelsOf(texture);
  ASSERT_EQ(levels.size(), filled.size());
  EXPECT_EQ(levels[0], filled[0]);
  for (size_t level = 1; level < levels.size(); ++level)
    EXPECT_EQ(levels[level], std::vector<uint8_t>(levels[level].size(), 0)) << level;

  // Binding again once the stage filters between levels fills the lower levels, which must match
  // D3DX's byte for byte.
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
  graphics_->SetTexture(0, image.get());
  EXPECT_EQ(LevelsOf(texture), filled);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
}

// SquareSide rounds the longer side up to a power of two capped at 512: 100 → 128, 64 stays 64, 20
// → 32 and 600 → 512.
TEST_F(SurfaceTest, SquareOnlyDevicesGetTheNextPowerOfTwoUpToFiveHundredTwelve) {
  const struct {
    uint32_t width, height, side;
  } cases[] = {{100, 50, 128}, {64, 64, 64}, {20, 3, 32}, {600, 10, 512}};
  for (const auto& c : cases) EXPECT_EQ(Dx8Surface::SquareSide(std::max(c.width, c.height)), c.side) << c.width;

  // Shuts the running graphics down and restarts the fixture on a device that reports square
  // textures only; TearDown clears the flag.
  Graphics::SHUTDOWN();
  platform::testing::SetSquareTexturesOnly(true);
  GraphicsTest::SetUp();
  ASSERT_TRUE(graphics_->SquareTexturesOnly());
  const std::string path = image_files::Folder("square") + "wide.png";
  ASSERT_TRUE(image_files::WritePng(path, 100, 50, std::vector<uint32_t>(5000, kRed)));
  LogCapture log;
  std::unique_ptr<Image> image(graphics_->LoadImageA(path));
  ASSERT_NE(image, nullptr);
  Dx8Surface* surface = SurfaceOf(path);
  EXPECT_EQ(surface->GetWidth(), 128u);
  EXPECT_EQ(surface->GetHeight(), 128u);
  // The clamped texture has a single level, unlike the full chain in the rectangular case.
  EXPECT_EQ(surface->GetTexture()->GetLevelCount(), 1u);
  EXPECT_TRUE(LogCapture::Has("Clamping texture size for texture "));
}

TEST_F(SurfaceTest, CubeMapBitMakesACubeTexture) {
  const std::string folder = image_files::Folder("cube");
  const std::vector<uint32_t> pixels(16, kRed);
  // The last WriteDds argument sets the cube-map bit; the flat file differs only in that.
  ASSERT_TRUE(image_files::WriteDds(folder + "cube.dds", 4, 4, pixels, true));
  ASSERT_TRUE(image_files::WriteDds(folder + "flat.dds", 4, 4, pixels, false));
  std::unique_ptr<Image> cube(graphics_->LoadImageA(folder + "cube.dds"));
  std::unique_ptr<Image> flat(graphics_->LoadImageA(folder + "flat.dds"));
  ASSERT_NE(cube, nullptr);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(SurfaceOf(folder + "cube.dds")->GetTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
  EXPECT_TRUE(SurfaceOf(folder + "cube.dds")->IsCubeMapSurface());
  EXPECT_EQ(SurfaceOf(folder + "flat.dds")->GetTexture()->GetType(), D3DRTYPE_TEXTURE);
}

TEST_F(SurfaceTest, BrokenFilesFailWithoutReadingPastTheirEnd) {
  const std::string folder = image_files::Folder("broken");
  // A DDS cut inside its header, with the cube bit where the header would hold it.
  std::vector<uint8_t> shortDds = {'D', 'D', 'S', ' ', 124, 0, 0, 0};
  // Eight bytes, far short of a whole header, so a reader that trusted the header would run past
  // the end.
  ASSERT_TRUE(image_files::WriteBytes(folder + "short.dds", shortDds));
  // Sixty-four bytes of 0x5A under a .png name, which the loader must refuse.
  std::vector<uint8_t> noise(64, 0x5A);
  ASSERT_TRUE(image_files::WriteBytes(folder + "noise.png", noise));
  LogCapture log;
  for (const char* name : {"short.dds", "noise.png"}) {
    EXPECT_EQ(graphics_->LoadImageA(folder + name), nullptr) << name;
    // A failed load leaves no resource registered under the path.
    EXPECT_EQ(SurfaceOf(folder + name), nullptr) << name;
  }
  EXPECT_TRUE(LogCapture::Has("Failed to loaded texture "));
  EXPECT_TRUE(LogCapture::Has("Error loading resource "));
}

TEST_F(SurfaceTest, MaskHoldsTheTopLevelsAlphaBytes) {
  const std::string path = image_files::Folder("mask") + "mask.png";
  // Four pixels in row order with alpha 0x00, 0x40, 0x80 and 0xFF; the mask is expected to copy
  // each alpha byte in that order, with width 2.
  ASSERT_TRUE(image_files::WritePng(path, 2, 2, {0x00FFFFFFu, 0x40FFFFFFu, 0x80FFFFFFu, 0xFFFFFFFFu}));
  std::unique_ptr<Image> image(graphics_->LoadImageA(path));
  ASSERT_NE(image, nullptr);
  // The test owns the returned mask.
  std::unique_ptr<SurfaceMask> mask(SurfaceOf(path)->GenerateMask());
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(mask->width, 2u);
  EXPECT_EQ(mask->data[0], 0x00);
  EXPECT_EQ(mask->data[1], 0x40);
  EXPECT_EQ(mask->data[2], 0x80);
  EXPECT_EQ(mask->data[3], 0xFF);
}

TEST_F(SurfaceTest, ReleasedSurfaceRebuildsItsTextureFromTheFile) {
  const std::string path = image_files::Folder("reload") + "reload.png";
  ASSERT_TRUE(image_files::WritePng(path, 4, 4, std::vector<uint32_t>(16, kRed)));
  std::unique_ptr<Image> image(graphics_->LoadImageA(path));
  ASSERT_NE(image, nullptr);
  // After ReloadAll the surface must be ready again, with a texture rebuilt from the file that
  // still draws red.
  res::GetResMan().ReloadAll();
  Dx8Surface* surface = SurfaceOf(path);
  EXPECT_EQ(surface->GetState(), res::kStateReady);
  ASSERT_NE(surface->GetTexture(), nullptr);
  DrawFullScreen(image.get());
  EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
}

// Loaded surfaces stay with the resource manager when the device goes; the
// next device hands their old texture names to textures of its own.
TEST_F(SurfaceTest, ImageLoadedOnAnEarlierDeviceDrawsItsOwnTexels) {
  const std::string folder = image_files::Folder("next_device");
  ASSERT_TRUE(image_files::WritePng(folder + "bands.png", 16, 16, image_files::TwoBands(16, 16, kRed, kBlue)));
  ASSERT_TRUE(image_files::WritePng(folder + "green.png", 4, 4, std::vector<uint32_t>(16, 0xFF00FF00u)));
  std::unique_ptr<Image> bands(graphics_->LoadImageA(folder + "bands.png"));
  ASSERT_NE(bands, nullptr);

  // TearDown then SetUp replaces the device while the bands image, and its surface in the resource
  // manager, stay alive.
  GraphicsTest::TearDown();
  GraphicsTest::SetUp();
  // green is loaded on the new device. If bands' old texture name were given to green's texture,
  // bands would draw green.
  std::unique_ptr<Image> green(graphics_->LoadImageA(folder + "green.png"));
  ASSERT_NE(green, nullptr);
  graphics_->Clear(0xFF000000, 0, 0, 1, 0, 0);
  DrawFullScreen(bands.get());
  // The checks are exact: bands must still show its own red and blue.
  EXPECT_EQ(Pixel(400, 100), kRed & 0xFFFFFF) << std::hex << Pixel(400, 100);
  EXPECT_EQ(Pixel(400, 500), kBlue & 0xFFFFFF) << std::hex << Pixel(400, 500);
  DrawFullScreen(green.get());
  EXPECT_EQ(Pixel(400, 300), 0x00FF00u) << std::hex << Pixel(400, 300);
}

TEST_F(SurfaceTest, SecondImageOfANameSharesTheLoadedSurface) {
  const std::string path = image_files::Folder("shared") + "shared.png";
  ASSERT_TRUE(image_files::WritePng(path, 4, 4, std::vector<uint32_t>(16, kRed)));
  std::unique_ptr<Image> first(graphics_->LoadImageA(path));
  ASSERT_NE(first, nullptr);
  // The capture covers only the second load of the same path.
  LogCapture log;
  std::unique_ptr<Image> second(graphics_->LoadImageA(path));
  ASSERT_NE(second, nullptr);
  // Both images point to one surface kept by the resource manager.
  EXPECT_EQ(second->GetSurface(), first->GetSurface());
  EXPECT_FALSE(LogCapture::Has("Loaded texture "));  // the file was not read again
}

TEST(SurfaceRegistrationTest, SecondRegistrationLogsNothing) {
  // The first call may log its registration; the capture starts after it, so only the second call
  // is checked.
  Dx8Surface::RegisterFileFormats();
  LogCapture log;
  Dx8Surface::RegisterFileFormats();
  EXPECT_TRUE(LogCapture::Lines().empty());
  // After registration, a constructor is found for a ".png" name.
  EXPECT_NE(res::GetResMan().FindConstructor("x.png"), nullptr);
}

}  // namespace

/*
 * Checks the Direct3D 8 graphics back end against a test device. Two static tables are checked
 * first: one maps engine primitive types to D3D primitives and counts, the other maps
 * texture-stage settings to D3D values. The fixture tests then use graphics_ and its live device
 * to cover render states, display modes, image loading by file extension, texture unbinding after
 * draws, screenshots, lost-device recovery and drawing into render targets. Results are read back
 * with Pixel or the device's own getters, and LogCapture collects log lines so messages can be
 * matched word for word. The report tests make and shut down their own Dx8Graphics through Create
 * and SHUTDOWN instead of using the fixture.
 */
#include "render/dx8/dx8_graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/resman.h"
#include "full_disk.h"
#include "image_identify.h"
#include "log_capture.h"
#include "render/device/image.h"
#include "render/graphics_fixture.h"
#include "render/image_files.h"
#include "render/sprites/quad_builders.h"

namespace {

// Each case gives a vertex count and the primitive count the draw call needs. Fans and strips take
// n − 2 (5 → 3), line strips take n − 1 (5 → 4), lists divide with truncation (5 / 3 → 1 triangle,
// 5 / 2 → 2 lines) and points take n. Type 42 matches no constant and is expected to fall back to
// a triangle list, 6 / 3 → 2.
TEST(Dx8GraphicsTablesTest, PrimitiveCountsFollowTheVertexCount) {
  const struct {
    uint32_t type, count;
    D3DPRIMITIVETYPE primitive;
    uint32_t primitives;
  } cases[] = {
      {Graphics::kTriangleFan, 5, D3DPT_TRIANGLEFAN, 3}, {Graphics::kTriangleStrip, 5, D3DPT_TRIANGLESTRIP, 3},
      {Graphics::kLineStrip, 5, D3DPT_LINESTRIP, 4},     {Graphics::kTriangleList, 5, D3DPT_TRIANGLELIST, 1},
      {Graphics::kLineList, 5, D3DPT_LINELIST, 2},       {Graphics::kPointList, 5, D3DPT_POINTLIST, 5},
      {42, 6, D3DPT_TRIANGLELIST, 2},
  };
  for (const auto& c : cases) {
    uint32_t primitives = 0;
    // PrimitiveOf returns the D3D type and writes the count through its out parameter; streaming
    // the type makes a failure name its case.
    EXPECT_EQ(Dx8Graphics::PrimitiveOf(c.type, c.count, primitives), c.primitive) << c.type;
    EXPECT_EQ(primitives, c.primitives) << c.type;
  }
}

// Argument values (texture, diffuse, texture factor, current) are accepted only for the Arg
// settings, and operation values only for the Op settings; a value of the other kind is rejected.
// The unknown operation 99 is still accepted and is expected to become D3DTOP_MODULATE.
TEST(Dx8GraphicsTablesTest, StageValuesAreDecodedByTheKindOfSetting) {
  const struct {
    uint32_t setting, value;
    bool accepted;
    DWORD translated;
  } cases[] = {
      {Graphics::kColourArg1, Graphics::kTexture, true, D3DTA_TEXTURE},
      {Graphics::kColourOp, Graphics::kSelectArg1, true, D3DTOP_SELECTARG1},
      {Graphics::kAlphaArg2, Graphics::kDiffuse, true, D3DTA_DIFFUSE},
      {Graphics::kAlphaArg1, Graphics::kTextureFactor, true, D3DTA_TFACTOR},
      {Graphics::kColourArg2, Graphics::kCurrent, true, D3DTA_CURRENT},
      {Graphics::kAlphaOp, Graphics::kAdd, true, D3DTOP_ADD},
      {Graphics::kColourOp, Graphics::kDisable, true, D3DTOP_DISABLE},
      {Graphics::kColourOp, 99, true, D3DTOP_MODULATE},
      {Graphics::kColourArg1, Graphics::kModulate, false, 0},  // not an argument
      {Graphics::kColourArg1, Graphics::kAdd, false, 0},
      {Graphics::kColourOp, Graphics::kTexture, false, 0},     // not an operation
  };
  for (const auto& c : cases) {
    DWORD out = 0;
    EXPECT_EQ(Dx8Graphics::StageValueOf(c.setting, c.value, out), c.accepted) << c.setting << "/" << c.value;
    // out is checked only for accepted pairs; after a rejection its value means nothing here.
    if (c.accepted) {
      EXPECT_EQ(out, c.translated) << c.setting << "/" << c.value;
    }
  }
}

// Shares the GraphicsTest fixture, whose graphics_ holds an initialised device with an open scene.
class Dx8GraphicsTest : public GraphicsTest {};

TEST_F(Dx8GraphicsTest, DestinationBlendSelectorSetsOnlyThatState) {
  IDirect3DDevice8* device = graphics_->GetDevice();
  // The cull mode is read before the change so the test can show that setting the destination
  // blend left it untouched.
  DWORD cull = 0, dest = 0;
  device->GetRenderState(D3DRS_CULLMODE, &cull);
  graphics_->SetRenderState(Graphics::kDestBlend, Graphics::kBlendOne);
  device->GetRenderState(D3DRS_DESTBLEND, &dest);
  EXPECT_EQ(dest, static_cast<DWORD>(D3DBLEND_ONE));
  DWORD cullAfter = 0;
  device->GetRenderState(D3DRS_CULLMODE, &cullAfter);
  EXPECT_EQ(cullAfter, cull);

  // The capture starts here so only the texture-stage call's lines are searched.
  LogCapture log;
  // kAdd is an operation, which StageValueOf rejects under kColourArg1, so the stage is not set
  // and the call logs D3DERR_INVALIDCALL.
  graphics_->SetTextureStage(0, Graphics::kColourArg1, Graphics::kAdd);
  EXPECT_TRUE(LogCapture::Has("Unable to set texture stage because D3DERR_INVALIDCALL"));
}

TEST_F(Dx8GraphicsTest, LogicalResolutionStaysAtEightHundredBySixHundred) {
  // The device mode changes to 1024 x 768 in a window, but the width and height the game lays out
  // against stay 800 x 600, and the device is not left lost.
  ASSERT_TRUE(graphics_->SetDisplayMode(1024, 768, false, false));
  EXPECT_EQ(graphics_->GetScreenWidth(), 800);
  EXPECT_EQ(graphics_->GetScreenHeight(), 600);
  EXPECT_TRUE(graphics_->IsWindowed());
  EXPECT_FALSE(graphics_->IsDeviceLost());
}

TEST_F(Dx8GraphicsTest, ImageNamesAreJudgedByTheirLastThreeLetters) {
  // A name of only "png" is refused with the file-type message, and "picture.jpeg" ends in "peg",
  // which also gets that message. The upper-case "CAPS.PNG" loads, so the letters are matched
  // without regard to case.
  const std::string folder = image_files::Folder("names");
  ASSERT_TRUE(image_files::WritePng(folder + "CAPS.PNG", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu)));
  const struct {
    std::string name;
    bool made;
    const char* message;
  } cases[] = {
      {"", false, "Trying to load texture, but no file-name given"},
      {"png", false, "Unable to find the file-type of image file png"},
      {"picture.jpeg", false, "Unable to find the file-type of image file picture.jpeg"},
      {"picture.gif", false, nullptr},
      {folder + "CAPS.PNG", true, nullptr},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // The test owns each returned Image, and unique_ptr deletes it at the end of the round.
    std::unique_ptr<Image> image(graphics_->LoadImageA(c.name));
    EXPECT_EQ(image != nullptr, c.made) << c.name;
    if (c.message) {
      EXPECT_TRUE(LogCapture::Has(c.message)) << c.name;
    } else if (!c.made) {
      // "picture.gif" yields no image and must log nothing at all.
      EXPECT_TRUE(LogCapture::Lines().empty()) << c.name;
    }
  }
  // Clears the surfaces this test loaded from the resource manager before the fixture's teardown.
  res::GetResMan().ClearResources();
}

TEST_F(Dx8GraphicsTest, DrawArray2DUnbindsTheTextureUnlessItDrewNothing) {
  const std::string path = image_files::Folder("unbind") + "red.png";
  ASSERT_TRUE(image_files::WritePng(path, 2, 2, std::vector<uint32_t>(4, 0xFFFF0000u)));
  std::unique_ptr<Image> image(graphics_->LoadImageA(path));
  ASSERT_NE(image, nullptr);
  // Not black: the textured half must turn black (red x green) by drawing.
  graphics_->Clear(0xFF336699, 0, 0, 1, 0, 0);
  Vertex2D v[6];
  // BuildRectQuad fills six vertices (two triangles) from a position and size in screen fractions,
  // so {0, 0} with {0.5, 1} covers x 0 to 400 of the 800-pixel screen; the last argument is the
  // diffuse colour.
  BuildRectQuad(v, {0, 0}, {0.5f, 1}, {0, 0}, {1, 1}, 0xFF00FF00);
  graphics_->SetTexture(0, image.get());
  // If a zero-vertex draw unbound the texture, the next quad would come out green instead of
  // black.
  graphics_->DrawArray2D(v, 0, Graphics::kTriangleList);  // draws nothing, keeps the texture
  // Red texels times the green diffuse multiply to zero in every channel, so the left half turns
  // black.
  graphics_->DrawArray2D(v, 6, Graphics::kTriangleList);  // red x green
  BuildRectQuad(v, {0.5f, 0}, {0.5f, 1}, {0, 0}, {1, 1}, 0xFF00FF00);
  // After a six-vertex draw the texture is unbound, so this right-half quad shows only its green
  // diffuse.
  graphics_->DrawArray2D(v, 6, Graphics::kTriangleList);  // no texture: the diffuse colour
  // Pixel returns 0xRRGGBB with no alpha byte.
  EXPECT_EQ(Pixel(200, 300), 0x000000u);
  EXPECT_EQ(Pixel(600, 300), 0x00FF00u);
  res::GetResMan().ClearResources();
}

// The half flag halves the 800 x 600 back buffer to 400 x 300; IdentifyImage's text starts with
// the format and gives the size after its first space.
TEST_F(Dx8GraphicsTest, ScreenshotIsABitmapOutsideToolsRead) {
  const std::string folder = image_files::Folder("screenshots");
  const struct {
    bool half;
    const char* size;
  } cases[] = {{false, "800x600"}, {true, "400x300"}};
  for (const auto& c : cases) {
    graphics_->Clear(0xFF336699, 0, 0, 1, 0, 0);
    const std::string name = folder + (c.half ? "half" : "full");
    // RequestScreenshot only records the name. The bitmap is written with ".bmp" appended at
    // EndScene, which also clears the pending name.
    graphics_->RequestScreenshot(name, c.half);
    graphics_->EndScene();
    EXPECT_TRUE(graphics_->GetPendingScreenshot().empty());
    const std::string text = IdentifyImage(name + ".bmp");
    EXPECT_EQ(text.rfind("BMP", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.find(' ') + 1), c.size) << text;
    // Reopens the scene closed above for the next round and for the fixture.
    ASSERT_TRUE(graphics_->BeginScene());
  }
}

// A screenshot that cannot be saved says so, and the system's reason on the
// line after: no folder to put it in, or a disk that takes only part of it.
TEST_F(Dx8GraphicsTest, FailedScreenshotSaveIsLoggedWithTheSystemsReason) {
  const std::string folder = image_files::Folder("unsaved");
  const struct {
    std::string name;
    size_t limit;      // of the file's size; 0: none
    const char* call;  // what failed on the part file
    const char* why;
  } cases[] = {
      {folder + "no/such/folder/shot", 0, "cannot create", "No such file or directory"},
      {folder + "cut", 1000, "cannot write all of", "1000 of 65536 bytes taken"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    {
      // The size limit lasts only while the optional holds it, so the inner block ends it before
      // the log and folder checks. The first case has no limit; the missing folder alone makes it
      // fail.
      std::optional<FileSizeLimit> limit;
      if (c.limit) limit.emplace(c.limit);
      graphics_->RequestScreenshot(c.name, false);
      graphics_->EndScene();
    }
    // Exactly two warnings are expected: the save failure with E_FAIL, then the system's reason,
    // naming the call that failed on the ".part" file and the error text or byte count.
    const std::vector<std::string> warnings = LogCapture::At(MSG_WARNING);
    ASSERT_EQ(warnings.size(), 2u) << log.Text();
    EXPECT_NE(warnings[0].find(")> Unable to save screenshot " + c.name + ".bmp : DX Error: E_FAIL  [MSG_WARNING]\n"),
              std::string::npos)
        << warnings[0];
    const std::string answer = ")> The system's answer: " + std::string(c.call) + " " + c.name + ".bmp.";
    EXPECT_NE(warnings[1].find(answer), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[1].find(std::string(".part: ") + c.why + "  [MSG_WARNING]\n"), std::string::npos)
        << warnings[1];
    EXPECT_TRUE(graphics_->GetPendingScreenshot().empty());
    // The folder must hold neither the bitmap nor its ".part" file, so a failed save leaves
    // nothing behind.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{}) << c.name;
    ASSERT_TRUE(graphics_->BeginScene());
  }
}

TEST_F(Dx8GraphicsTest, LostDeviceIsResetAndFramesResume) {
  IDirect3DDevice8* device = graphics_->GetDevice();
  // The scene is ended first so the loss is met by the next BeginScene.
  graphics_->EndScene();
  platform::testing::LoseDevice(device);
  EXPECT_FALSE(graphics_->BeginScene());  // the cooperative level refuses
  platform::testing::AllowDeviceReset(device);
  // Once the test device allows a reset, ResetDevice with the same windowed 800 x 600 mode clears
  // the lost flag.
  EXPECT_TRUE(graphics_->ResetDevice(800, 600, false));
  EXPECT_FALSE(graphics_->IsDeviceLost());
  EXPECT_TRUE(graphics_->BeginScene());
  graphics_->EndScene();

  // A failing first reset is retried once the device may be reset.
  platform::testing::AllowDeviceReset(device);
  // One failure is scripted. The log must then show both the retry line and the driver's start-up
  // line that follows the successful second try.
  platform::testing::FailNextResets(device, 1);
  LogCapture log;
  EXPECT_TRUE(graphics_->ResetDevice(800, 600, false));
  EXPECT_TRUE(LogCapture::Has("Unable to reset 3D Device.. try with delay"));
  EXPECT_TRUE(LogCapture::Has("Driver successfully initalized!"));

  // A device that stays lost keeps the flag, and the next frame tries again.
  platform::testing::LoseDevice(device);
  // While the device is lost and no reset is allowed, ResetDevice fails and leaves IsDeviceLost
  // true.
  EXPECT_FALSE(graphics_->ResetDevice(800, 600, false));
  EXPECT_TRUE(graphics_->IsDeviceLost());
  platform::testing::AllowDeviceReset(device);
  EXPECT_FALSE(graphics_->BeginScene());  // resets, and reports no frame yet
  EXPECT_FALSE(graphics_->IsDeviceLost());
  // The previous BeginScene already reset the device, so this one opens a frame.
  EXPECT_TRUE(graphics_->BeginScene());
}

TEST(Dx8GraphicsReportTest, ReportListsEverySectionInOrder) {
  LogCapture log;
  Dx8Graphics::Create();
  ASSERT_TRUE(GetDx8Graphics()->Init());
  const char* const expected[] = {
      "Initializing D3D8", "D3D8 COM Object created", "System has ", " Adapter : 0", " - Device Name\t\t: ",
      " - Description\t\t: ", " - Driver\t\t\t: ", " - Driver Version\t: [", " - Vendor Info\t\t: [",
      " - Device supports HAL", "SYSTEM INFORMATION", " - supports HW T&L : Yes", " - consider graphics card DX7 class.",
      "Texture info", " - Max texture size : [", " - supports only square textures : No", "Texture Adress info",
      "Vertex & Pixel Shaders", " - No Pixel Shaders supported", " - supports dynamic textures : ", "Adapter info",
      " - Device\t\t: ", "System Info", " - Clockspeed : 0 mhz", " - CPU Count  : ", " - OS Version : ",
      " - Network Enabled : ", " - Total Physical RAM\t\t: ", " - Available Virtual RAM\t: ", "Viable Display Modes",
      " - [", "D3D8 Initialized successfully"};
  // at only moves forward and does not step past a match, so each text is searched from where the
  // one before it was found; two texts may therefore match the same line.
  size_t at = 0;
  for (const char* text : expected) {
    while (at < LogCapture::Lines().size() && LogCapture::Lines()[at].find(text) == std::string::npos) ++at;
    EXPECT_LT(at, LogCapture::Lines().size()) << "missing or out of order: " << text;
  }
  // The report's lines are bare, without call site or level tag; the lines
  // after it have both again.
  auto logged = [](const std::string& line) {
    return std::count(LogCapture::Lines().begin(), LogCapture::Lines().end(), line) > 0;
  };
  // These are exact line matches: the report writes bare lines ending in " \n". The virtual RAM
  // figure below is 2^47 bytes / 2^20 = 2^27 = 134217728 MB.
  EXPECT_TRUE(logged(" Adapter : 0 \n"));
  EXPECT_TRUE(logged("Viable Display Modes \n"));
  EXPECT_TRUE(LogCapture::Has("> D3D8 Initialized successfully  [MSG_INIT]"));
  // The 47-bit address space in megabytes: figures past 4 GB need 64 bits.
  EXPECT_TRUE(logged(" - Total Virtual RAM\t\t: 134217728 MB \n"));
  // With full capabilities the hardware class is 1, the back buffer is not 16-bit, and the summary
  // starts with "[Linux " and has a CPU field.
  EXPECT_EQ(GetDx8Graphics()->GetHardwareClass(), 1u);
  EXPECT_FALSE(GetDx8Graphics()->SixteenBitBackBuffer());
  EXPECT_EQ(GetDx8Graphics()->GetSystemSummary().rfind("[Linux ", 0), 0u);
  EXPECT_NE(GetDx8Graphics()->GetSystemSummary().find("][CPU:8664 x "), std::string::npos);
  // Pairs with Create above; the next report test calls Create again.
  Graphics::SHUTDOWN();
}

TEST(Dx8GraphicsReportTest, NoCapabilitiesOnAnyAdapterFailsStartUp) {
  // Makes every adapter's capability query fail, so Init finds no adapter; the flag is cleared at
  // the end so later tests get capabilities again.
  platform::testing::SetCapsUnavailable(true);
  LogCapture log;
  Dx8Graphics::Create();
  EXPECT_FALSE(GetDx8Graphics()->Init());
  EXPECT_TRUE(LogCapture::Has("Can't find a valid adaptor!"));
  EXPECT_TRUE(GetLog().prefix);  // back on for the lines after the report
  // Without capabilities the hardware class is 3.
  EXPECT_EQ(GetDx8Graphics()->GetHardwareClass(), 3u);
  Graphics::SHUTDOWN();
  platform::testing::SetCapsUnavailable(false);
}

// Draws go into an image premultiplied; the image drawn on the screen later,
// with source blend one, blends as the same draws made straight on the screen.
TEST_F(Dx8GraphicsTest, AnImageDrawnIntoBlendsLaterAsItsDrawsWould) {
  // An 8 x 8 target that the test owns and deletes at the end.
  Image* target = graphics_->CreateRenderTarget(8, 8);
  ASSERT_NE(target, nullptr);
  // The screen is cleared to opaque blue before the target is bound, so both squares blend over
  // blue.
  graphics_->Clear(0xFF0000FFu, 1.0f, 0, 1, 0, 0);
  Vertex2D half[6];
  const math::Vec2 whole(0.0f, 0.0f), all(1.0f, 1.0f);
  // A half-transparent red square over the image's top-left 4 x 4 pixels.
  BuildRectQuad(half, whole, math::Vec2(4.0f / 800.0f, 4.0f / 600.0f), whole, all, 0x80FF0000u);
  ASSERT_TRUE(graphics_->SetRenderTarget(target));
  // The target starts at 0 in every channel, alpha included, which is what lets the screen show
  // through outside the square.
  graphics_->Clear(0u, 1.0f, 0, 1, 0, 0);
  graphics_->DrawArray2D(half, 6, Graphics::kTriangleList);
  ASSERT_TRUE(graphics_->SetRenderTarget(nullptr));
  // The screen kept its blue; the same square straight on it at (100, 0).
  EXPECT_EQ(Pixel(2, 2), 0x0000FFu);
  // The same square is moved 100 pixels right and drawn straight onto the blue screen, with the
  // blend state the target draw used.
  for (Vertex2D& vertex : half) vertex.x += 100.0f;
  graphics_->DrawArray2D(half, 6, Graphics::kTriangleList);
  Vertex2D image[6];
  BuildRectQuad(image, whole, math::Vec2(8.0f / 800.0f, 8.0f / 600.0f), whole, all, 0xFFFFFFFFu);
  // Source blend one adds the texel colour unscaled, because the texel already holds the square's
  // colour times its alpha; scaling by alpha again would darken the red.
  graphics_->SetRenderState(Graphics::kSourceBlend, Graphics::kBlendOne);
  graphics_->SetTexture(0, target);
  graphics_->DrawArray2D(image, 6, Graphics::kTriangleList);
  const uint32_t straight = Pixel(102, 2);
  // For the straight draw, 0x80 of red gives 128 = 0x80 and blue × (1 − 128/255) ≈ 127 = 0x7F, so
  // the pixel is 0x80007F within 2 per channel.
  EXPECT_TRUE(Near(straight, 0x80007Fu, 2)) << std::hex << straight;
  // The image drawn at (0, 0) must match the straight draw exactly.
  EXPECT_EQ(Pixel(2, 2), straight);
  // Where the image holds nothing the screen shows through.
  EXPECT_EQ(Pixel(6, 6), 0x0000FFu);
  delete target;
}

}  // namespace

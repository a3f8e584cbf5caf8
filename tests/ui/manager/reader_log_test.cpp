// Every reader of a data file writes a few lines of each fault its entries
// show and one line counting the rest, however many entries the file holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/audio.h"
#include "audio/audio_set.h"
#include "core/warning_budget.h"
#include "log_capture.h"
#include "render/particles/part2d.h"
#include "render/particles/particle_system.h"
#include "render/sprites/sprite_set.h"
#include "ui/manager/ui_manager.h"
#include "ui/ui_test_support.h"

namespace {

class ReaderLogTest : public ui_testing::UITest {};

TEST_F(ReaderLogTest, EachReaderWritesAFewLinesOfAFaultAndCountsTheRest) {
  constexpr const char* kOutside = "file names outside the game's data";
  struct Case {
    const char* file;
    const char* tables;  // Lua: `entry`, and the table `list` holds it 1,000 times
    const char* list;
    const char* kind;  // in the line counting the lines left out
    std::function<void(const std::string&)> load;
  } cases[] = {
      {"sprites.lua", "local entry = { Name = 's', ImageFile = '/outside.png', SpriteC = 1 } Sprites = {}", "Sprites",
       kOutside, [](const std::string& path) { ui::GetSpriteSet()->Load(path); }},
      {"bank.lua", "local entry = '/outside.wav' local files = {} SoundBank = { { Name = 'many', Files = files } }",
       "files", kOutside, [](const std::string& path) { audio::AudioSet(audio::GetAudio()).Load(path); }},
      {"segments.lua", "local entry = { Name = 'm', File = '/outside.ogg' } AudioSegments = {}", "AudioSegments",
       kOutside, [](const std::string& path) { audio::GetAudio().LoadSegments(path); }},
      {"many.ui", "local entry = 5 local children = {} Panel = { Name = 'many', Children = children }", "children",
       "children not created", [](const std::string& path) { GetUIMan()->AddPanel(path); }},
      {"part2d.lua", "local entry = { Image = '/outside.png', MaxC = -1 } Part2D = {}", "Part2D",
       "particle pools refused", [](const std::string& path) { part2d::Part2D().Load(path); }},
      {"particles.lua", "local entry = { Texture = '/outside.png', MaxC = -1 } ParticleGroups = {}",
       "ParticleGroups", kOutside, [](const std::string& path) { partsys::ParticleSystem().Load(path); }},
  };
  for (const Case& c : cases) {
    WriteText(c.file, std::string(c.tables) + "\nfor i = 1, 1000 do " + c.list + "[i] = entry end\n");
    LogCapture log;
    c.load(c.file);
    EXPECT_LT(log.Lines().size(), 100u) << c.file << "\n" << log.Text().substr(0, 4000);
    const std::string counted =
        "... and " + std::to_string(1000 - WarningBudget::kLinesPerKind) + " more " + c.kind + " in " + c.file;
    EXPECT_TRUE(log.Has(counted)) << c.file << "\n" << log.Text().substr(0, 4000);
  }
}

// However many widgets of a panel name files that are missing, or one file
// that is faulty, a load of it logs a few lines of each.
TEST_F(ReaderLogTest, APanelOfManyWidgetsNamingMissingFilesLogsABoundedLoad) {
  WriteText("faulty.p2d", "Part2D = { { Image = 5, MaxC = 'many' } }\n");
  WriteText("many.ui",
            "local children = {}\n"
            "local kinds = {\n"
            "  function(i) return { Name = 'v' .. i, MouseOff = 'missing_' .. i .. '.avi' } end,\n"
            "  function(i) return { Name = 'f' .. i, Type = 'flash', FlashMovie = 'missing_' .. i .. '.swf' } end,\n"
            "  function(i) return { Name = 'p' .. i, Type = 'part2d', Partsys = 'missing_' .. i .. '.p2d' } end,\n"
            "  function(i) return { Name = 's' .. i, Type = 'partsys', Partsys = 'missing_' .. i .. '.lua' } end,\n"
            "  function(i) return { Name = 'q' .. i, Type = 'part2d', Partsys = 'faulty.p2d' } end,\n"
            "}\n"
            "for i = 1, 100000 do children[i] = kinds[i % 5 + 1](i) end\n"
            "Panel = { Name = 'many', Children = children }\n");
  LogCapture log;
  ASSERT_NE(GetUIMan()->AddPanel("many.ui"), nullptr);
  GetLog().Close();  // writes what the places owe
  EXPECT_TRUE(log.Has("more like \"")) << log.Text().substr(0, 4000);
  EXPECT_LT(log.Text().size(), 1000u * 1000) << log.Text().substr(0, 4000);
}

}  // namespace

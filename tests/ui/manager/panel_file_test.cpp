/*
 * Tests how the UI manager turns Lua panel files into widget trees and writes them back. AddPanel
 * runs a file and builds widgets from its Panel table, SavePanel writes a tree as Lua text, and
 * several tests load what they saved to check that each side takes back what the other gives.
 * Every test captures the log and compares its messages with the call-site prefixes cut off. Files
 * are written to and read from the current directory. Tests on the game's own panels switch to the
 * data folder after starting a real device, registering the game's fonts and loading the sprite
 * set, then switch back. Saving refuses a panel that names a file outside the data, or one read
 * only in part over its own file, and leaves that file's bytes as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/script/lua_test_support.h"
#include "full_disk.h"
#include "log_capture.h"
#include "platform/codecs/image_decoder.h"
#include "read_file.h"
#include "render/sprites/sprite_set.h"
#include "ui/manager/ui_manager.h"
#include "ui/ui_device_test_support.h"
#include "ui/widgets/kinds/ui_flash_widget.h"
#include "ui/widgets/kinds/ui_part2d_widget.h"
#include "ui/widgets/kinds/ui_part_widget.h"
#include "ui/widgets/ui_widget.h"

namespace {

using Strings = std::vector<std::string>;

// The fonts the game makes at its start besides the fixture's "SmallFont",
// which its panels name, as fixed-width stand-ins while this lives.
class GameFonts {
 public:
  // The font manager is given raw pointers while fonts_ owns the fonts. EXPECT_TRUE marks the test
  // failed when an Add returns false.
  GameFonts() {
    for (const char* name : kNames) {
      fonts_.push_back(std::make_unique<ui_testing::FixedFont>(name));
      EXPECT_TRUE(GetFontManager()->Add(name, fonts_.back().get()));
    }
  }
  ~GameFonts() {
    // The destructor body removes the entries before the members are destroyed, so the manager
    // never holds a pointer to a freed font.
    for (const char* name : kNames) GetFontManager()->Entries().erase(GetFontManager()->KeyOf(name));
  }
  // Not copyable, since each instance's destructor removes the names it added.
  GameFonts(const GameFonts&) = delete;
  GameFonts& operator=(const GameFonts&) = delete;

 private:
  static constexpr const char* kNames[] = {"BigFont", "MediumFont", "TinyFont"};
  std::vector<std::unique_ptr<ui_testing::FixedFont>> fonts_;
};

class PanelFileTest : public ui_testing::UITest {
 protected:
  // Built from the working directory at call time, so a test that changes directory must compute
  // its paths before the change.
  std::string Here(const std::string& name) { return std::filesystem::current_path().string() + "/" + name; }
  std::string Write(const std::string& name, const std::string& text) {
    WriteText(name, text);
    return Here(name);
  }
  // The log's messages, without their call-site prefixes.
  static Strings Messages() {
    Strings messages;
    for (const std::string& line : LogCapture::Lines()) {
      // Drops everything up to and including the first ")> "; a line without it is kept whole, so
      // "x.cpp(9)> Saved" becomes "Saved".
      size_t at = line.find(")> ");
      messages.push_back(at == std::string::npos ? line : line.substr(at + 3));
    }
    return messages;
  }
  // SavePanel's result is ignored here; if the save fails, this returns whatever the file already
  // held.
  std::string SaveText(ui::UIWidget* panel, const std::string& name) {
    GetUIMan()->SavePanel(panel, Here(name));
    return ReadFile(Here(name));
  }
};

// A syntax error, a Panel that is not a table, and a good file each take a different path. The
// first two give no widget with different messages, and a name already listed returns the existing
// widget.
TEST_F(PanelFileTest, AddPanelReportsFilesThatGiveNoPanelAndReturnsOneAlreadyListed) {
  const std::string broken = Write("broken.ui", "Panel = {");
  const std::string notTable = Write("number.ui", "Panel = 5");
  const std::string good = Write("good.ui", "Panel = { Name = 'Menu', on_load = \"table.insert(Events, 'loaded')\" }");
  const std::string again = Write("again.ui", "Panel = { Name = 'MENU', on_load = \"table.insert(Events, 'again')\" }");
  {
    LogCapture log;
    EXPECT_EQ(GetUIMan()->AddPanel(broken), nullptr);
    EXPECT_EQ(Messages(), (Strings{"?:1: unexpected symbol near <eof>  [MSG_SCRIPT]\n",
                                   "Unable to parse script file " + broken + "  [MSG_SCRIPT]\n",
                                   "Unable to load UI panel " + broken + "!  [MSG_ERROR]\n"}));
  }
  {
    LogCapture log;
    EXPECT_EQ(GetUIMan()->AddPanel(notTable), nullptr);
    EXPECT_EQ(Messages(), (Strings{"LUA Script " + notTable + " Loaded from " + notTable + "  [MSG_INIT]\n",
                                   "Unable to load UI panel " + notTable + "!  [MSG_ERROR]\n"}));
  }
  LogCapture log;
  ui::UIWidget* menu = GetUIMan()->AddPanel(good);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Messages().back(), "UI panel Menu loaded from file " + good + "  [MSG_LOAD]\n");
  EXPECT_EQ(menu->GetSourceFile(), good);
  // The lookup "menu" finds the panel named "Menu", so panel names match in any case; that is why
  // "MENU" counts as already listed.
  EXPECT_EQ(GetUIMan()->GetPanel("menu"), menu);
  // The name is listed: the file runs again to read it, nothing else happens.
  LogCapture::Lines().clear();
  EXPECT_EQ(GetUIMan()->AddPanel(again), menu);
  EXPECT_EQ(Messages(), (Strings{"LUA Script " + again + " Loaded from " + again + "  [MSG_INIT]\n"}));
  // Only "loaded": the second file ran but its on_load did not.
  EXPECT_EQ(Events(), Strings{"loaded"});
}

TEST_F(PanelFileTest, LoadingReadsEveryKeyWithItsDefault) {
  const std::string path = Write("keys.ui", R"lua(
    Panel = {
      Pos = { 0.1, 0.2 }, Size = { 0.5 }, Active = 2, PlaySound = 0, BlockAll = true, Type = "CHECKBOX",
      Color = { 1, 0, 0, 1 }, HJust = "Right", VJust = "top", CanEdit = 1, Text = "typed",
      MouseOff = "off_64x32.png", MouseOver = "over_64x32.png", Additive = 1, CanDrag = 3, Rotation = 12,
      lmb_release = "x = 1", gain_focus = "y = 2", tab_key = 7,
      Children = {
        { Pos = { 0.1, 0.1 }, Size = { 0.2, 0.1 }, on_load = "table.insert(Events, 'first')" },
        { Name = "twin", on_load = "table.insert(Events, 'twin 1')" },
        { Name = "TWIN", on_load = "table.insert(Events, 'twin 2')" },
        "not a table",
      },
      on_load = "table.insert(Events, 'panel')",
    })lua");
  LogCapture log;
  ui::UIWidget* panel = GetUIMan()->AddPanel(path);
  ASSERT_NE(panel, nullptr);
  // The first child is therefore "Noname_widget1".
  EXPECT_EQ(panel->GetName(), "Noname_widget0");  // named before its children load
  EXPECT_FALSE(panel->IsActive());
  EXPECT_FALSE(panel->PlaysSound());
  EXPECT_TRUE(panel->BlocksAll());
  EXPECT_TRUE(panel->CanDrag());
  EXPECT_EQ(panel->GetType(), ui::UIWidget::kTypeCheckBox);  // the type name in any case
  EXPECT_FLOAT_EQ(panel->GetSize().x, 0.3f);  // a one-entry size is no size
  // Alpha sits in the top byte, then red, green, blue: {1, 0, 0, 1} packs to 0xFFFF0000.
  EXPECT_EQ(panel->GetColor(), 0xFFFF0000u);
  EXPECT_EQ(panel->GetTextBlock().GetHJust(), ui::UIText::kBottomOrRight);
  EXPECT_EQ(panel->GetTextBlock().GetVJust(), ui::UIText::kTopOrLeft);
  EXPECT_TRUE(panel->IsEditable());
  EXPECT_EQ(panel->GetText(), "typed");
  EXPECT_EQ(panel->GetImage(ui::UIWidget::kImageOver).GetName(), "over_64x32.png");
  // The image's 64-pixel width divided by 800.
  EXPECT_FLOAT_EQ(panel->GetImage(ui::UIWidget::kImageOff).size.x, 64 / 800.0f);  // native size
  EXPECT_EQ(panel->GetImage(ui::UIWidget::kImageOff).additive, 1);
  EXPECT_EQ(panel->GetEvent(ui::UIWidget::kGainFocus), "y = 2");
  EXPECT_EQ(panel->GetEvent(ui::UIWidget::kTabKey), "");  // not a string

  // Children load in order; their on_load runs inside the panel's load, the
  // panel's last; a second name is loaded but not entered.
  EXPECT_EQ(Events(), (Strings{"first", "twin 1", "twin 2", "panel"}));
  ui::UIWidget* first = panel->Find("Noname_widget1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetParent(), panel);
  // The child's Pos of 0.1 plus the panel's 0.1.
  EXPECT_FLOAT_EQ(first->GetPosition().x, 0.2f);
  // Only the first child and "twin" are entered: the string entry creates no widget and "TWIN"
  // repeats a name.
  EXPECT_EQ(panel->Count(), 2u);
  // And one more saying what the panel left out of its file.
  EXPECT_EQ(LogCapture::At(MSG_WARNING).size(), 2u);
  EXPECT_TRUE(LogCapture::Has("Unable to create child!"));
  EXPECT_TRUE(LogCapture::Has("Read in part: " + path + " (left out: a second child widget named TWIN)"))
      << LogCapture::Text();
}

TEST_F(PanelFileTest, ChildrenNestedTooDeepOrHoldingThemselvesAreRefused) {
  // The second line makes the Panel table its own child, so the loader would recurse without end
  // unless it stops at a depth.
  const std::string path = Write("loop.ui", "Panel = { Name = 'loop', Children = {} }\n"
                                            "Panel.Children[1] = Panel\n");
  LogCapture log;
  ui::UIWidget* panel = GetUIMan()->AddPanel(path);
  ASSERT_NE(panel, nullptr);
  int levels = 1;
  // Follows the child named "loop" down each level until Find returns null, counting the panel
  // itself as level 1.
  for (ui::UIWidget* at = panel; (at = at->Find("loop"));) ++levels;
  EXPECT_EQ(levels, ui::UIWidget::kMaxNesting);
  EXPECT_EQ(LogCapture::At(MSG_WARNING).size(), 2u);
  EXPECT_TRUE(LogCapture::Has("Read in part: " + path + " (left out: a child widget not created)"))
      << LogCapture::Text();
}


// Every picture, movie and particle file a panel names stays inside the game's
// data: each name reaching outside is refused in its own line, whatever kind
// of widget gives it.
TEST_F(PanelFileTest, FileNamesOutsideTheDataAreRefusedByEveryKind) {
  // Thirteen names, one for each file key the panel below sets, from the panel's three mouse
  // images down to the part2d widget.
  const Strings outside = {"/tmp/off.png",   "../over.png",   "/tmp/click.png", "../full.png",
                           "/tmp/empty.png", "../knob.png",   "/tmp/drop.png",  "../list.png",
                           "/tmp/tick.png",  "../clear.png",  "/tmp/movie.swf", "../sparks.lua",
                           "/tmp/glow.lua"};
  const std::string path = Write("outside.ui", R"lua(
    Panel = { Name = "outside", MouseOff = "/tmp/off.png", MouseOver = "../over.png", MouseClick = "/tmp/click.png",
      Children = {
        { Type = "progress", ProgressFull = "../full.png", ProgressEmpty = "/tmp/empty.png" },
        { Type = "slider", SliderIcon = "../knob.png" },
        { Type = "dropdown", DropButton = "/tmp/drop.png", DropBG = "../list.png" },
        { Type = "checkbox", CheckedImg = "/tmp/tick.png", UncheckedImg = "../clear.png" },
        { Type = "flash", FlashMovie = "/tmp/movie.swf" },
        { Type = "partsys", Partsys = "../sparks.lua" },
        { Type = "part2d", Partsys = "/tmp/glow.lua" },
      } })lua");
  LogCapture log;
  ASSERT_NE(GetUIMan()->AddPanel(path), nullptr);
  for (const std::string& name : outside)
    EXPECT_TRUE(LogCapture::Has("Refused the file name " + name + " ")) << name << "\n" << LogCapture::Text();
  // One warning per refused name plus one saying the panel was read in part.
  EXPECT_EQ(LogCapture::At(MSG_WARNING).size(), outside.size() + 1) << LogCapture::Text();
  EXPECT_TRUE(LogCapture::Has("Read in part: " + path + " (left out: the file name ")) << LogCapture::Text();
  // No refused name reached the texture loader.
  EXPECT_FALSE(LogCapture::Has("Loaded texture")) << LogCapture::Text();
}
// What a panel's save writes its load takes back: a picture, movie or
// particle file named outside the game's data (here set in code, as a script
// sets it), on any kind of widget below the panel, keeps the panel from being
// saved, with one line, false and the file saved before left as it was.
TEST_F(PanelFileTest, APanelNamingAFileALoadRefusesIsNotSaved) {
  using ui::UIWidget;
  // The name is captured by value so the setter outlives the call that made it.
  const auto image = [](int slot, std::string name) {
    return [slot, name](UIWidget* widget) { widget->SetImage(slot, name); };
  };
  const struct {
    const char* type;
    std::string name;
    std::function<void(UIWidget*)> set;
  } cases[] = {
      {"widget", "/tmp/off.png", image(UIWidget::kImageOff, "/tmp/off.png")},
      {"widget", "../over.png", image(UIWidget::kImageOver, "../over.png")},
      {"widget", "/tmp/click.png", image(UIWidget::kImageClick, "/tmp/click.png")},
      {"progress", "../full.png", image(UIWidget::kImageProgressFull, "../full.png")},
      {"progress", "/tmp/empty.png", image(UIWidget::kImageProgressEmpty, "/tmp/empty.png")},
      {"slider", "../knob.png", image(UIWidget::kImageIcon, "../knob.png")},
      {"dropdown", "/tmp/drop.png", image(UIWidget::kImageIcon, "/tmp/drop.png")},
      {"dropdown", "../list.png", image(UIWidget::kImageListBack, "../list.png")},
      {"checkbox", "/tmp/tick.png", image(UIWidget::kImageChecked, "/tmp/tick.png")},
      {"checkbox", "../clear.png", image(UIWidget::kImageUnchecked, "../clear.png")},
      {"flash", "/tmp/movie.swf",
       [](UIWidget* widget) { static_cast<ui::UIFlashWidget*>(widget)->SetFlashClip("/tmp/movie.swf"); }},
      {"partsys", "../sparks.lua",
       [](UIWidget* widget) { static_cast<ui::UIPartWidget*>(widget)->SetPartFile("../sparks.lua"); }},
      {"part2d", "/tmp/glow.p2d",
       [](UIWidget* widget) { static_cast<ui::UIPart2DWidget*>(widget)->SetPartFile("/tmp/glow.p2d"); }},
  };
  const std::string path = Here("kept.ui");
  for (const auto& entry : cases) {
    UIWidget* panel = Make(nullptr, "kept");
    UIWidget* box = Make(panel, "box");
    // CreateWidget makes the class that the type string names. The flash, partsys and part2d
    // setters static_cast to that class, so each case's type and setter must match.
    UIWidget* widget = GetUIMan()->CreateWidget(box, entry.type);
    ASSERT_NE(widget, nullptr) << entry.type;
    widget->Init("named", {0, 0}, {0.1f, 0.1f});
    ASSERT_TRUE(box->Add("named", widget));
    // A save before the bad name is set gives the bytes that the refused save must leave alone.
    ASSERT_TRUE(GetUIMan()->SavePanel(panel, path)) << entry.name;
    const std::string saved = ReadFile(path);
    entry.set(widget);
    {
      LogCapture log;
      EXPECT_FALSE(GetUIMan()->SavePanel(panel, path)) << entry.name;
      EXPECT_EQ(Messages(), Strings{"UI panel " + path + " not saved: a widget's file " + entry.name +
                                    " names no file inside the game's data, which a load leaves out; the file is "
                                    "left as it was  [MSG_ERROR]\n"});
    }
    EXPECT_EQ(ReadFile(path), saved) << entry.name;
    // Dropped so the next case can make a panel named "kept" again.
    GetUIMan()->DropPanel(panel, true);
  }
}

// A panel made in code: every key the writer writes, a child, a grandchild.
class PanelFixture : public PanelFileTest {
 protected:
  // Sets values away from their defaults so the writer emits them: CanEdit, CanDrag, Active,
  // PlaySound and BlockAll appear in the expected text only on the widget that changed them.
  ui::UIWidget* MakePanel() {
    ui::UIWidget* panel = Make(nullptr, "fixture", {0.1f, 0.2f}, {0.5f, 0.4f});
    panel->SetText("title_key");
    panel->SetColor(1, 0, 0, 1);
    panel->SetImage(ui::UIWidget::kImageOff, "bg_64x64.png");
    panel->SetEvent(ui::UIWidget::kLmbRelease, "Close(\"menu\")");
    panel->SetEvent(ui::UIWidget::kOnLoad, "table.insert(Events, 'on_load')");
    panel->SetBlockAll(true);
    ui::UIWidget* ok = Make(panel, "ok", {0.05f, 0.3f}, {0.1f, 0.05f});
    ok->SetCanDrag(true);
    ok->SetPlaySound(false);
    ok->SetIsActive(false);
    ok->SetRotation(90);
    ok->GetTextBlock().SetHJust("left");
    ok->GetTextBlock().SetVJust("bottom");
    ok->GetTextBlock().editable = 1;
    // Colours are kept as bytes: alpha 0.5 becomes 127, which is written back as 127 / 255 =
    // 0.498040.
    ok->SetTextColor(0, 0, 0, 0.5f);
    ok->SetImage(ui::UIWidget::kImageOver, "glow_32x32.png");
    ok->SetImage(ui::UIWidget::kImageClick, "press_32x32.png");
    Make(ok, "label", {0, 0}, {0.1f, 0.05f});
    return panel;
  }
};

TEST_F(PanelFixture, SavingWritesTheExpectedText) {
  ui::UIWidget* panel = MakePanel();
  const std::string expected =
      "Panel = \n"
      "{ \n"
      "   Name = \"fixture\",\n"
      "   Font = \"SmallFont\",\n"
      "   Text = \"title_key\",\n"
      "   BorderSize = { 0.005000, 0.005000 },\n"
      "   Pos = { 0.100000, 0.200000 },\n"
      "   Size = { 0.500000, 0.400000 },\n"
      "   UV1 = { 0.000000, 0.000000 },\n"
      "   UV2 = { 1.000000, 1.000000 },\n"
      "   Color = { 1.000000, 0.000000, 0.000000, 1.000000 },\n"
      "   Additive = 0,\n"
      "   Rotation = 0.000000,\n"
      "   HJust = \"center\",\n"
      "   VJust = \"center\",\n"
      "   BlockAll = 1,\n"
      "   TextColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
      "   MouseOff = \"bg_64x64.png\",\n"
      "   Type = \"widget\",\n"
      "   on_load = \"table.insert(Events, 'on_load')\",\n"
      "   lmb_release = \"Close(\\\"menu\\\")\",\n"
      "   Children = \n"
      "   { \n"
      "      -- Child entry = \n"
      "      { \n"
      "         Name = \"ok\",\n"
      "         Font = \"SmallFont\",\n"
      "         Text = \"\",\n"
      "         BorderSize = { 0.005000, 0.005000 },\n"
      "         Pos = { 0.050000, 0.300000 },\n"
      "         Size = { 0.100000, 0.050000 },\n"
      "         UV1 = { 0.000000, 0.000000 },\n"
      "         UV2 = { 1.000000, 1.000000 },\n"
      "         Color = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
      "         Additive = 0,\n"
      "         Rotation = 90.000000,\n"
      "         HJust = \"left\",\n"
      "         VJust = \"bottom\",\n"
      "         CanEdit = 1,\n"
      "         CanDrag = 1,\n"
      "         Active = 0,\n"
      "         PlaySound = 0,\n"
      "         TextColor = { 0.000000, 0.000000, 0.000000, 0.498040 },\n"
      "         MouseOver = \"glow_32x32.png\",\n"
      "         MouseClick = \"press_32x32.png\",\n"
      "         Type = \"widget\",\n"
      "         Children = \n"
      "         { \n"
      "            -- Child entry = \n"
      "            { \n"
      "               Name = \"label\",\n"
      "               Font = \"SmallFont\",\n"
      "               Text = \"\",\n"
      "               BorderSize = { 0.005000, 0.005000 },\n"
      "               Pos = { 0.000000, 0.000000 },\n"
      "               Size = { 0.100000, 0.050000 },\n"
      "               UV1 = { 0.000000, 0.000000 },\n"
      "               UV2 = { 1.000000, 1.000000 },\n"
      "               Color = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
      "               Additive = 0,\n"
      "               Rotation = 0.000000,\n"
      "               HJust = \"center\",\n"
      "               VJust = \"center\",\n"
      "               TextColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
      "               Type = \"widget\",\n"
      "            }, \n"
      "         }, \n"
      "      }, \n"
      "   }, \n"
      "}\n";
  // Then stock Lua runs the saved file, showing it is plain Lua; BlockAll prints as 1 because it
  // is written as a number.
  EXPECT_EQ(SaveText(panel, "fixture.ui"), expected);
  EXPECT_EQ(testsupport::RunStockLua(Here("fixture.ui"),
                                     "print(Panel.Name, Panel.Children[1].Children[1].Name, Panel.BlockAll)"),
            "fixture\tlabel\t1\n");
  // A null panel writes no file at all.
  GetUIMan()->SavePanel(nullptr, Here("none.ui"));
  EXPECT_FALSE(std::filesystem::exists(Here("none.ui")));
}

TEST_F(PanelFixture, LoadSaveLoadKeepsThePanel) {
  const std::string first = SaveText(MakePanel(), "first.ui");
  // Dropping the panels first frees the name "fixture", and clearing the events leaves only the
  // reloaded panel's on_load.
  GetUIMan()->DropAllPanels();
  ClearEvents();
  ui::UIWidget* loaded = GetUIMan()->AddPanel(Here("first.ui"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Events(), Strings{"on_load"});
  EXPECT_TRUE(loaded->BlocksAll());
  EXPECT_EQ(loaded->GetTextBlock().GetSource(), u"title_key");
  ui::UIWidget* ok = loaded->Find("ok");
  ASSERT_NE(ok, nullptr);
  // Black text with alpha byte 0x7F, from the 0.5 set in MakePanel.
  EXPECT_EQ(ok->GetTextBlock().colour, 0x7F000000u);
  EXPECT_FALSE(ok->IsActive());
  EXPECT_NE(ok->Find("label"), nullptr);
  // The second save matches the first byte for byte.
  EXPECT_EQ(SaveText(loaded, "second.ui"), first);
}

TEST_F(PanelFileTest, EveryColourByteSurvivesSavingAndLoading) {
  ui::UIWidget* panel = Make(nullptr, "colours");
  // Adding 0.5 puts each float at the centre of its byte's range, so it maps back to the same byte
  // whether the conversion rounds or truncates: byte 4 gives 4.5 / 255.
  auto component = [](int byte) { return (static_cast<float>(byte) + 0.5f) / 255.0f; };
  // 64 swatches of four components cover each byte 0 to 255 once in Color and once, counting down,
  // in TextColor.
  for (int i = 0; i < 64; ++i) {
    ui::UIWidget* swatch = Make(panel, "swatch" + std::to_string(i));
    swatch->SetColor(component(4 * i), component(4 * i + 1), component(4 * i + 2), component(4 * i + 3));
    swatch->SetTextColor(component(255 - 4 * i), component(254 - 4 * i), component(253 - 4 * i),
                         component(252 - 4 * i));
  }
  GetUIMan()->SavePanel(panel, Here("colours.ui"));
  GetUIMan()->DropAllPanels();
  ui::UIWidget* loaded = GetUIMan()->AddPanel(Here("colours.ui"));
  ASSERT_NE(loaded, nullptr);
  for (int i = 0; i < 64; ++i) {
    ui::UIWidget* swatch = loaded->Find("swatch" + std::to_string(i));
    ASSERT_NE(swatch, nullptr);
    const uint32_t b = static_cast<uint32_t>(4 * i);
    // The packed colour puts the fourth component (alpha) on top, then the first three: swatch 1
    // packs to 0x07040506.
    EXPECT_EQ(swatch->GetColor(), (b + 3) << 24 | b << 16 | (b + 1) << 8 | (b + 2)) << i;
    EXPECT_EQ(swatch->GetTextBlock().colour, (252 - b) << 24 | (255 - b) << 16 | (254 - b) << 8 | (253 - b)) << i;
  }
  // Whole bytes are written plainly.
  const std::string text = ReadFile(Here("colours.ui"));
  // The file holds byte / 255, not the value set: 1 / 255 prints as 0.003922.
  EXPECT_NE(text.find("Color = { 0.000000, 0.003922, 0.007844, 0.011765 }"), std::string::npos);
  EXPECT_NE(text.find("TextColor = { 1.000000, 0.996079, 0.992157, 0.988236 }"), std::string::npos);
}

TEST_F(PanelFileTest, TheGamesPanelsLoadWithoutAWarningAndRoundTrip) {
  // The game's own files on the real renderer; a movie player made anew draws on its device.
  ui_testing::RealDevice device;
  ASSERT_NO_FATAL_FAILURE(device.Start());
  const GameFonts fonts;
  const std::filesystem::path scratch = std::filesystem::current_path();
  // These paths are computed before the directory change below, so the saves land in the scratch
  // directory.
  std::vector<std::pair<std::string, std::string>> files;  // saved, saved again
  for (const char* name : {"title", "options", "loading", "movie", "editor", "editor_3"})
    files.emplace_back(Here(std::string(name) + "_saved.ui"), Here(std::string(name) + "_again.ui"));
  std::filesystem::current_path(VANTOR_SOURCE_DIR "/data");
  ui::GetSpriteSet()->Load("img/sprites.lua");
  for (const auto& [saved, again] : files) {
    SCOPED_TRACE(saved);
    LogCapture log;
    const std::string name = std::filesystem::path(saved).filename().string();
    // Cuts at the last underscore, so "editor_3_saved.ui" loads "ui/editor_3.ui".
    ui::UIWidget* panel = GetUIMan()->AddPanel("ui/" + name.substr(0, name.rfind('_')) + ".ui");
    ASSERT_NE(panel, nullptr);
    // The game's own file must be read whole.
    EXPECT_TRUE(panel->GetFilesReadInPart().Empty());
    if (panel->GetName() == "title") {
      EXPECT_EQ(panel->Count(), 15u);
      EXPECT_TRUE(panel->Find("guard")->BlocksAll());
      EXPECT_TRUE(panel->Find("name_box")->IsEditable());
      EXPECT_TRUE(panel->Find("scarab")->CanDrag());
      EXPECT_NE(panel->Find("scarab")->GetImage(ui::UIWidget::kImageOff).GetEntry(), nullptr);
      EXPECT_TRUE(panel->Find("play")->GetImage(ui::UIWidget::kImageClick).HasImage());
    }
    if (panel->GetName() == "movie") {
      ui::UIWidget* desert = panel->Find("desert");
      ASSERT_NE(desert, nullptr);
      ASSERT_EQ(desert->GetType(), ui::UIFlashWidget::kType);
      const flash::FlashMovie* movie = static_cast<ui::UIFlashWidget*>(desert)->GetMovie();
      ASSERT_NE(movie, nullptr);
      EXPECT_NE(movie->GetInstance(), nullptr);
      EXPECT_TRUE(movie->IsLooping());
    }
    // Saved, dropped, loaded from the save and saved again; the two saves must match.
    GetUIMan()->SavePanel(panel, saved);
    GetUIMan()->DropAllPanels();
    ui::UIWidget* reloaded = GetUIMan()->AddPanel(saved);
    ASSERT_NE(reloaded, nullptr);
    GetUIMan()->SavePanel(reloaded, again);
    GetUIMan()->DropAllPanels();
    EXPECT_TRUE(LogCapture::At(MSG_WARNING).empty()) << LogCapture::Text();
    EXPECT_TRUE(LogCapture::At(MSG_ERROR).empty()) << LogCapture::Text();
    EXPECT_EQ(ReadFile(again), ReadFile(saved));
  }
  std::filesystem::current_path(scratch);
}

// The tablet behind the title, options, pause and movie panels: its rounded
// frame shows over what lies behind, so no square corner is drawn around it.
TEST(PanelImageTest, TheTabletIsClearOutsideItsRoundedFrame) {
  const std::string bytes = ReadFile(VANTOR_SOURCE_DIR "/data/ui_img/title_back.png");
  platform::DecodedImage image;
  ASSERT_TRUE(platform::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));
  const uint32_t w = image.width, h = image.height;
  ASSERT_GT(w, 40u);
  ASSERT_GT(h, 40u);
  // Alpha is the top byte of each 32-bit pixel.
  auto alpha = [&](uint32_t x, uint32_t y) { return image.pixels[size_t(y) * w + x] >> 24; };
  // The four corners and a point 2 pixels in must be clear. The centre and points 1 pixel in from
  // the top and left edges, halfway along them, must be opaque; the size checks above keep every
  // point inside the image.
  for (auto [x, y] : {std::pair{0u, 0u}, {w - 1, 0u}, {0u, h - 1}, {w - 1, h - 1}, {2u, 2u}})
    EXPECT_EQ(alpha(x, y), 0u) << x << "," << y;
  for (auto [x, y] : {std::pair{w / 2, h / 2}, {w / 2, 1u}, {1u, h / 2}}) EXPECT_EQ(alpha(x, y), 0xFFu) << x << "," << y;
}

// A panel saved onto a full disk answers false and leaves the old file byte
// for byte with nothing beside it, also when the write that falls short is
// one in the middle of the file.
TEST_F(PanelFileTest, ASaveTheDiskCannotTakeLeavesTheOldFileAsItWas) {
  std::string children;
  // 400 children make the saved file larger than kFileOfManyWrites, so a save takes more than one
  // write.
  for (int child = 0; child < 400; ++child) children += "{ Name = 'Child" + std::to_string(child) + "' }, ";
  const std::string path = Write("big.ui", "Panel = { Name = 'Big', Children = { " + children + "} }\n");
  ui::UIWidget* panel = GetUIMan()->AddPanel(path);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(GetUIMan()->SavePanel(panel, path));
  const std::string old = ReadFile(path);
  ASSERT_GT(old.size(), kFileOfManyWrites);
  // The folder's listing, so that a failed save leaving any extra file behind is caught.
  const std::vector<std::string> files = FilesIn(Here(""));
  // Moving the panel makes any save that does succeed differ from the old bytes.
  panel->SetPosition({5.0f, 7.0f});
  for (const DiskFault fault : kDiskFaults) {
    bool saved = true;
    {
      // Half the old file's size puts the short write in the middle of the file. The scope ends
      // the fault before the file is read back and before the next fault starts.
      const FullDisk disk(fault, old.size() / 2);
      saved = GetUIMan()->SavePanel(panel, path);
    }
    EXPECT_FALSE(saved) << NameOf(fault);
    EXPECT_EQ(ReadFile(path), old) << NameOf(fault);
    EXPECT_EQ(FilesIn(Here("")), files) << NameOf(fault);
  }
  // With the disk back, the same save succeeds and changes the file.
  ASSERT_TRUE(GetUIMan()->SavePanel(panel, path));
  EXPECT_NE(ReadFile(path), old);
  GetUIMan()->DropPanel(panel, true);
}


// Every panel that comes with the game is read whole, and so is what a save
// of it writes: a copy of each is saved over, twice.
TEST_F(PanelFileTest, EveryShippedPanelAndItsSaveAreReadWhole) {
  ui_testing::RealDevice device;
  ASSERT_NO_FATAL_FAILURE(device.Start());
  const GameFonts fonts;
  const std::filesystem::path scratch = std::filesystem::current_path();
  std::filesystem::current_path(VANTOR_SOURCE_DIR "/data");
  ui::GetSpriteSet()->Load("img/sprites.lua");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("ui")) {
    if (entry.path().extension() != ".ui") continue;
    ++files;
    SCOPED_TRACE(entry.path().string());
    // Each panel is copied into the scratch directory, so saving never touches the shipped files.
    const std::string copy = (scratch / entry.path().filename()).string();
    std::filesystem::copy_file(entry.path(), copy, std::filesystem::copy_options::overwrite_existing);
    // The second round loads what the first round saved.
    for (int round = 0; round < 2; ++round) {
      LogCapture log;
      ui::UIWidget* panel = GetUIMan()->AddPanel(copy);
      ASSERT_NE(panel, nullptr);
      EXPECT_TRUE(GetUIMan()->SavePanel(panel, copy)) << log.Text();
      GetUIMan()->DropAllPanels();
    }
  }
  std::filesystem::current_path(scratch);
  // Guards against an iteration that finds no panels and so checks nothing.
  EXPECT_GT(files, 30);
}

// A panel read in part (a child not made, a second child of a name, a file
// name outside the game's data, a child of no known kind, a key it does not
// read or reads as another type, a value it does not keep as it is: a font or
// justification of no name it knows, a colour or number outside its range, a
// text it does not hold, a picture that does not load) is never saved over
// its file, which keeps its bytes; it saves under another name. A panel read
// whole is saved over.
TEST_F(PanelFileTest, APanelReadInPartIsNeverSavedOverItsFile) {
  const struct {
    const char* name;
    const char* text;
    const char* leftOut;  // null: read whole
  } cases[] = {
      {"whole", "Panel = { Name = 'whole', Children = { { Name = 'a' } } }", nullptr},
      {"child", "Panel = { Name = 'child', Children = { { Name = 'a' }, 7 } }", "a child widget not created"},
      {"twice", "Panel = { Name = 'twice', Children = { { Name = 'a' }, { Name = 'a', Text = 'second' } } }",
       "a second child widget named a"},
      {"picture", "Panel = { Name = 'picture', Children = { { Name = 'a', MouseOff = '/tmp/off.png' } } }",
       "the file name /tmp/off.png, outside the game's data"},
      {"kind", "Panel = { Name = 'kind', Children = { { Name = 'a', Type = 'Gauge' } } }",
       "the kind Gauge of a widget, which the panel does not know"},
      {"unread key", "Panel = { Name = 'unread', Tooltip = 'hello' }",
       "the key Panel.Tooltip, which the panel does not read"},
      {"wrong type", "Panel = { Name = 'wrong', Text = 5 }", "the key Panel.Text, which the panel does not read"},
      {"short", "Panel = { Name = 'short', Children = { { Name = 'a', Pos = { 0.5 } } } }",
       "the key Panel.Children[1].Pos[1], which the panel does not read"},
      {"own table", "Panel = { Name = 'notes' }\nNotes = { 'drawn by hand' }",
       "the key Notes, which the panel does not read"},
      {"understood values",
       "Panel = { Name = 'understood', Font = 'smallfont', HJust = 'Left', VJust = 'center', Color = { 0, 0.5, 1, 1 },"
       " TextColor = { 1, 1, 1, 0 }, MouseOff = 'off.png', Text = 'caf\xC3\xA9', Children = {"
       " { Name = 'bar', Type = 'progress', Progress = 1, ProgressFull = 'full.png' },"
       " { Name = 'knob', Type = 'slider', SliderValue = 0 },"
       " { Name = 'motes', Type = 'partsys', Partsys = 'one_group.lua', PartIndex = 1 } } }",
       nullptr},
      {"font", "Panel = { Name = 'font', Font = 'Comic' }", "the Font Comic, which names no font"},
      {"hjust", "Panel = { Name = 'hjust', HJust = 'middle' }", "the HJust middle, which names no justification"},
      {"vjust", "Panel = { Name = 'vjust', VJust = 'centre' }", "the VJust centre, which names no justification"},
      {"colour", "Panel = { Name = 'colour', Color = { 1.5, 0, 0, 1 } }", "the Color 1.5, outside 0 to 1"},
      {"text colour", "Panel = { Name = 'ink', TextColor = { 0, -0.25, 0, 1 } }",
       "the TextColor -0.25, outside 0 to 1"},
      {"text", "Panel = { Name = 'text', Text = 'caf\xE9' }",
       "the Text caf\\xe9, which a widget does not hold as it is"},
      {"missing picture",
       "Panel = { Name = 'gone', Children = { { Name = 'box', Type = 'checkbox', CheckedImg = 'missing.png' } } }",
       "the CheckedImg missing.png, a picture that does not load"},
      {"progress", "Panel = { Name = 'bar', Type = 'progress', Progress = 1.5 }", "the Progress 1.5, outside 0 to 1"},
      {"slider", "Panel = { Name = 'knob', Type = 'slider', SliderValue = -0.5 }",
       "the SliderValue -0.5, outside 0 to 1"},
      {"part index", "Panel = { Name = 'motes', Type = 'partsys', Partsys = 'one_group.lua', PartIndex = 5 }",
       "the PartIndex 5, outside 0 to 1"},
  };
  // The particle widgets' file: one group.
  Write("one_group.lua", "ParticleGroups = { { MaxC = 1 } }");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(std::string(c.name) + ".ui", c.text);
    // The panel is loaded before the capture starts, so only the save's messages are compared.
    ui::UIWidget* panel = GetUIMan()->AddPanel(path);
    ASSERT_NE(panel, nullptr);
    LogCapture log;
    // Saving over the file it came from succeeds only for the cases marked as read whole.
    EXPECT_EQ(GetUIMan()->SavePanel(panel, path), c.leftOut == nullptr);
    if (c.leftOut) {
      EXPECT_EQ(ReadFile(path), c.text);
      EXPECT_EQ(Messages(), Strings{"Not saved over " + path +
                                    ": what is saved was read from that file in part (left out: " + c.leftOut +
                                    "), and would replace all of it; it is saved under another name only; the file "
                                    "is left as it was  [MSG_ERROR]\n"});
    }
    // Under another name every panel saves, read in part or not.
    EXPECT_TRUE(GetUIMan()->SavePanel(panel, Here(std::string(c.name) + "_elsewhere.ui")));
    // Drops the panel so each case starts with none listed.
    GetUIMan()->DropAllPanels();
  }
}

}  // namespace

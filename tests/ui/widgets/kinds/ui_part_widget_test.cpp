// The particle widgets: generation inside the widget, the guards on the
// generation rate and the pool, the two drawing passes, panel keys and
// clones, and the script class "Part2DWidget".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/math/random.h"
#include "core/script/script_helper.h"
#include "log_capture.h"
#include "read_file.h"
#include "platform/d3d8/d3d8_testing.h"
#include "render/dx8/dx8_graphics.h"
#include "render/cameras/perspective_camera.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/kinds/ui_part2d_widget.h"
#include "ui/widgets/kinds/ui_part_widget.h"
#include "ui/ui_device_test_support.h"

namespace {

using ui::UIPart2DWidget;
using ui::UIPartWidget;

// A 3D effect of two groups: a long-lived one the widget feeds and a second
// one; neither bursts.
constexpr const char* kWorldEffect =
    "ParticleGroups = {\n"
    "  { Texture = 'mote_8x8.png', StartC = 0, MaxC = 10, Rebirth = 0,\n"
    "    Emitter = { Type = 'Box', MinLife = 100, MaxLife = 100, MinSize = 2, MaxSize = 2,\n"
    "                MinForce = { 0, 0, 0 }, MaxForce = { 0, 0, 0 } } },\n"
    "  { Texture = 'mote_8x8.png', StartC = 0, MaxC = 10, Rebirth = 0, Emitter = {} },\n"
    "}\n";
// A 2D effect of two groups, long-lived particles, the first generating
// every 0.1 s and standing still, the second never generating.
constexpr const char* kScreenEffect =
    "Part2D = {\n"
    "  { Image = 'spark_8x8.png', MaxC = 20, Lifespan = { 100, 100 }, GenRate = 0.1,\n"
    "    MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 } },\n"
    "  { Image = 'dot_8x8.png', MaxC = 20, Lifespan = { 100, 100 }, GenRate = 0 },\n"
    "}\n";

// Fixture for the particle widget tests. Before each test it fixes the random seed, writes both
// effect files and gives the manager this fixture's camera. TearDown clears the camera before the
// base teardown, so that teardown never works through a pointer into this fixture. Tests that set
// the camera to null or change it need no cleanup of their own.
class UIPartWidgetTest : public ui_testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Emitter positions and lifetimes come from this generator, so the seed makes the positions
    // checked below the same on every run.
    num::GetRandom().Seed(99);
    WriteText("world.lua", kWorldEffect);
    WriteText("screen.p2d", kScreenEffect);
    // The world widget generates only while the manager has a camera (see the no-camera guard
    // case), so each test starts with one.
    GetUIMan()->SetCamera(&camera_);
  }
  void TearDown() override {
    GetUIMan()->SetCamera(nullptr);
    UITest::TearDown();
  }

  // The widget is created through the manager by its kind's type name, and the static_cast relies
  // on that. Position and size are screen fractions; the defaults make a box from 0.2 to 0.6
  // across and 0.3 to 0.5 down. EXPECT is used rather than ASSERT because the helper returns a
  // value.
  template <typename Widget>
  Widget* MakeParticleWidget(ui::UIWidget* parent, const std::string& name, const std::string& file,
                             math::Vec2 position = {0.2f, 0.3f}, math::Vec2 size = {0.4f, 0.2f}) {
    auto* widget = static_cast<Widget*>(
        GetUIMan()->CreateWidget(parent, ui::GetWidgetTypeName(Widget::kType)));
    widget->Init(name, position, size);
    // With no parent the widget becomes a panel of its own, so the manager's Update and Render
    // reach it either way.
    if (parent)
      EXPECT_TRUE(parent->Add(name, widget));
    else
      GetUIMan()->InsertPanel(widget);
    // An empty name leaves the widget with no system, as the "empty" widget of the save test
    // needs.
    if (!file.empty()) {
      EXPECT_TRUE(widget->SetPartFile(file));
    }
    return widget;
  }
  // The text with every line's indentation taken off.
  static std::string Unindented(const std::string& text) {
    // Only spaces at the start of a line are dropped; spaces inside a line and tabs stay. For
    // example, "  a = 1,\n  b" becomes "a = 1,\nb", so the key searches below ignore the saved
    // file's nesting.
    std::string out;
    bool lineStart = true;
    for (char c : text) {
      if (lineStart && c == ' ') continue;
      lineStart = c == '\n';
      out += c;
    }
    return out;
  }
  static int Alive(part2d::PartGroup* group) {
    // Walks every slot of the fixed pool and counts the alive flags, so the result never exceeds
    // GetMaxC().
    int alive = 0;
    for (int i = 0; i < group->GetMaxC(); ++i) alive += group->GetParticles()[i].alive ? 1 : 0;
    return alive;
  }
  // The texture binds recorded, as image names, in order.
  std::vector<std::string> Binds(const std::vector<std::string>& names) {
    // Only bind calls whose texture is one of the named images are kept, in call order. Binds of
    // any other texture are skipped, so the lists compared below show only the listed images.
    std::vector<std::string> binds;
    for (const RecordingGraphics::Call& call : graphics_.calls) {
      if (call.kind != RecordingGraphics::Call::kBind) continue;
      for (const std::string& name : names)
        if (call.texture == graphics_.TextureOf(name)) binds.push_back(name);
    }
    return binds;
  }

  // The title screen's camera: 20 units in front of the z = 0 plane.
  camera::PerspectiveCamera camera_{{0, 0, -20}, {0, 0, 0}, {0, 1, 0}, 60.0f, 4.0f / 3.0f, 5.0f, 4000.0f};
};

TEST_F(UIPartWidgetTest, WorldWidgetGeneratesOnThePlaneUnderItsRectangle) {
  auto* widget = MakeParticleWidget<UIPartWidget>(nullptr, "motes", "world.lua");
  widget->SetGenTime(0.25f);
  widget->Update(1.0f);
  partsys::ParticleGroup* group = widget->GetPartsys()->GetGroup(0);
  // 1.0 -> 0.75 -> 0.5 -> 0.25, which is not more than 0.25.
  EXPECT_EQ(group->liveCount, 3);
  // The time that is left is kept for the next update rather than reset to zero.
  EXPECT_FLOAT_EQ(widget->GetGenerationTime(), 0.25f);
  // The default part index 0 feeds only group 0, and neither group starts with particles (StartC =
  // 0).
  EXPECT_EQ(widget->GetPartsys()->GetGroup(1)->liveCount, 0);

  // Each particle, centred on its point, lies on z = 0 under the widget:
  // the ray through the point meets the plane where the camera shows it.
  const math::Matrix4& viewProjection = camera_.GetViewProjection();
  for (int i = 0; i < group->GetMaxC(); ++i) {
    const partsys::Particle& p = group->GetParticles()[i];
    if (!p.alive) continue;
    // A particle's position is its corner, so half its size (here 2 / 2 = 1) is added to reach the
    // centre.
    const math::Vec3 centre(p.position.x + p.size / 2, p.position.y + p.size / 2, p.position.z);
    EXPECT_NEAR(centre.z, 0.0f, 1e-3f);
    const float x = centre.x * viewProjection.m[0][0] + centre.y * viewProjection.m[1][0] +
                    centre.z * viewProjection.m[2][0] + viewProjection.m[3][0];
    const float y = centre.x * viewProjection.m[0][1] + centre.y * viewProjection.m[1][1] +
                    centre.z * viewProjection.m[2][1] + viewProjection.m[3][1];
    const float w = centre.x * viewProjection.m[0][3] + centre.y * viewProjection.m[1][3] +
                    centre.z * viewProjection.m[2][3] + viewProjection.m[3][3];
    const math::Vec2 screen((x / w + 1) / 2, (1 - y / w) / 2);
    EXPECT_TRUE(widget->IsInside(screen)) << screen.x << ", " << screen.y;
  }
}

TEST_F(UIPartWidgetTest, WorldWidgetGenerationGuards) {
  struct Case {
    const char* what;
    float genTime;
    int partIndex;
    bool camera;
    float dt;
    int expectedLive;
    float expectedTime;
  };
  // The pool of group 0 holds 10. A rate of 1e-9 over one second would ask for a billion
  // particles, and 0.1 over 50 s for 500; both stop at 10 and drop the time that is left. Index 5
  // names no group, so nothing is fed, yet the time is still used up.
  const Case cases[] = {
      {"no rate: nothing, and no time gathered", 0.0f, 0, true, 1.0f, 0, 0.0f},
      {"a negative rate: the same", -1.0f, 0, true, 1.0f, 0, 0.0f},
      {"a tiny rate fills the pool and drops the rest of the time", 1e-9f, 0, true, 1.0f, 10, 0.0f},
      {"a long frame: the same", 0.1f, 0, true, 50.0f, 10, 0.0f},
      {"an index past the groups: nothing, the time goes", 0.25f, 5, true, 1.0f, 0, 0.0f},
      {"no camera: nothing, no time gathered", 0.25f, 0, false, 1.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* widget = MakeParticleWidget<UIPartWidget>(nullptr, "motes", "world.lua");
    widget->SetGenTime(c.genTime);
    widget->SetPartIndex(c.partIndex);
    // Each case sets its own camera; TearDown clears whatever the last case left.
    GetUIMan()->SetCamera(c.camera ? &camera_ : nullptr);
    widget->Update(c.dt);
    int live = 0;
    // Summing over both groups means a particle put into the wrong group would still fail the
    // count.
    for (size_t g = 0; g < widget->GetPartsys()->GroupC(); ++g) live += widget->GetPartsys()->GetGroup(g)->liveCount;
    EXPECT_EQ(live, c.expectedLive);
    EXPECT_FLOAT_EQ(widget->GetGenerationTime(), c.expectedTime);
    // Each case's panel is dropped so the next case's widget, also named "motes", is the only one.
    GetUIMan()->DropPanel(widget, true);
  }
}

TEST_F(UIPartWidgetTest, PartFilesAndIndexes) {
  auto* widget = MakeParticleWidget<UIPartWidget>(nullptr, "motes", "world.lua");
  partsys::ParticleSystem* first = widget->GetPartsys();
  {
    LogCapture log;
    // Setting the same file again returns true, logs exactly one warning and keeps the loaded
    // system.
    EXPECT_TRUE(widget->SetPartFile("world.lua"));
    EXPECT_EQ(LogCapture::At(MSG_WARNING).size(), 1u);
    EXPECT_TRUE(LogCapture::Has("Trying to re-set the file. Reset instead?"));
  }
  EXPECT_EQ(widget->GetPartsys(), first);
  EXPECT_EQ(first->GroupC(), 2u) << "not loaded again";

  // With two groups the index is clamped into 0..2: -3 gives 0, 7 gives 2, and 1 and 2 stay as
  // set.
  for (auto [index, expected] : std::vector<std::pair<int, int>>{{-3, 0}, {1, 1}, {2, 2}, {7, 2}}) {
    widget->SetPartIndex(index);
    EXPECT_EQ(widget->GetPartIndex(), expected) << index;
  }

  {
    LogCapture log;
    // A failed load returns false and logs an error, yet the widget keeps a system with no groups.
    EXPECT_FALSE(widget->SetPartFile("nowhere.lua"));
    EXPECT_FALSE(LogCapture::At(MSG_ERROR).empty());
  }
  ASSERT_NE(widget->GetPartsys(), nullptr) << "a failed load keeps the empty system";
  EXPECT_EQ(widget->GetPartsys()->GroupC(), 0u);

  // An empty name removes the system and returns false.
  EXPECT_FALSE(widget->SetPartFile(""));
  EXPECT_EQ(widget->GetPartsys(), nullptr);
  widget->SetPartIndex(1);
  EXPECT_EQ(widget->GetPartIndex(), 2) << "no system: the index stays";
  // With no system, Update and Render still report success and issue no 3D draws.
  graphics_.draws3D.clear();
  EXPECT_TRUE(widget->Update(1.0f));
  EXPECT_TRUE(widget->Render(false));
  EXPECT_TRUE(graphics_.draws3D.empty());

  // The 2D widget follows the same rules for setting a file and for the empty name. Its GroupC is
  // compared to a plain int, while the 3D system's is compared to an unsigned value.
  auto* flat = MakeParticleWidget<UIPart2DWidget>(nullptr, "sparks", "screen.p2d");
  EXPECT_TRUE(flat->SetPartFile("screen.p2d"));
  EXPECT_EQ(flat->GetPartsys()->GroupC(), 2);
  EXPECT_FALSE(flat->SetPartFile(""));
  EXPECT_EQ(flat->GetPartsys(), nullptr);
}

TEST_F(UIPartWidgetTest, WorldWidgetDrawsUnderItsChildrenOrOnTop) {
  auto* widget = MakeParticleWidget<UIPartWidget>(nullptr, "motes", "world.lua");
  widget->SetImage(ui::UIWidget::kImageOff, "frame_16x16.png");
  widget->SetGenTime(0.25f);
  // Three particles are generated here, so the mote texture has something to bind in the passes
  // below.
  widget->Update(1.0f);
  const std::vector<std::string> names = {"mote_8x8.png", "frame_16x16.png"};

  struct Case {
    const char* what;
    bool onTop, visible, active, camera;
    std::vector<std::string> normalPass, onTopPass;
  };
  // In the normal case the particles bind before the widget's own image. When drawing on top,
  // neither texture binds in the normal pass. An inactive widget binds nothing, not even its
  // image, and with no camera only the image binds.
  const std::vector<Case> cases = {
      {"normal: the particles, then the image", false, true, true, true, names, {}},
      {"on top: nothing in the normal pass", true, true, true, true, {}, {"mote_8x8.png"}},
      {"hidden: nothing", false, false, true, true, {}, {}},
      {"inactive: nothing, not even the image", false, true, false, true, {}, {}},
      {"inactive on top: nothing", true, true, false, true, {}, {}},
      {"no camera: the image alone", false, true, true, false, {"frame_16x16.png"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All four settings are set in every case, so the cases do not depend on their order.
    widget->SetForceOnTop(c.onTop);
    widget->SetIsVisible(c.visible);
    widget->SetIsActive(c.active);
    GetUIMan()->SetCamera(c.camera ? &camera_ : nullptr);
    // The recorded calls are cleared before each pass so each pass's binds are checked on their
    // own.
    graphics_.calls.clear();
    widget->Render(false);
    EXPECT_EQ(Binds(names), c.normalPass);
    graphics_.calls.clear();
    widget->RenderOnTop();
    EXPECT_EQ(Binds(names), c.onTopPass);
  }
}

TEST_F(UIPartWidgetTest, ScreenWidgetGeneratesPausesAndKeepsToItsPool) {
  auto* widget = MakeParticleWidget<UIPart2DWidget>(nullptr, "sparks", "screen.p2d");
  part2d::Part2D* system = widget->GetPartsys();
  // At one particle every 0.1 s, 0.35 s runs 0.35 -> 0.25 -> 0.15 -> 0.05, giving three particles
  // with 0.05 left.
  widget->Update(0.35f);
  EXPECT_EQ(Alive(system->GetGroup(0)), 3);
  EXPECT_EQ(Alive(system->GetGroup(1)), 0) << "a rate of 0 generates nothing";
  for (int i = 0; i < system->GetGroup(0)->GetMaxC(); ++i) {
    const part2d::Particle& p = system->GetGroup(0)->GetParticles()[i];
    if (p.alive) {
      // 2D particle positions are screen fractions, so they go straight to IsInside with no
      // projection.
      EXPECT_TRUE(widget->IsInside(p.position)) << p.position.x << ", " << p.position.y;
    }
  }

  widget->SetPaused(true);
  EXPECT_TRUE(widget->IsPaused());
  widget->Update(10.0f);
  EXPECT_EQ(Alive(system->GetGroup(0)), 3) << "paused: no generation";
  widget->SetPaused(false);

  // A tiny rate or a long frame: one pool at most, the rest of the time dropped.
  system->GetGroup(0)->ClearParticles();
  // A billion particles' worth of time in one second stops at the pool of 20.
  system->GetGroup(0)->SetGenRate(1e-9f);
  widget->Update(1.0f);
  EXPECT_EQ(Alive(system->GetGroup(0)), 20);
  system->GetGroup(0)->ClearParticles();
  system->GetGroup(0)->SetGenRate(0.1f);
  widget->Update(0.05f);
  // If the surplus from the last second had been kept, this short step would generate many
  // particles; generating none shows it was dropped.
  EXPECT_EQ(Alive(system->GetGroup(0)), 0) << "the dropped time does not come back";

  // Triggers go to group 0 alone, and no more than its pool.
  widget->ClearParticles();
  widget->TriggerParticles(3);
  EXPECT_EQ(Alive(system->GetGroup(0)), 3);
  EXPECT_EQ(Alive(system->GetGroup(1)), 0);
  // A count near the int maximum is clamped to the pool of 20 and goes only to group 0.
  widget->TriggerParticles(2000000000);
  EXPECT_EQ(Alive(system->GetGroup(0)), 20);
  widget->ClearParticles();
  EXPECT_EQ(Alive(system->GetGroup(0)), 0);
}

TEST_F(UIPartWidgetTest, ScreenWidgetDrawsInsteadOfItsImageAndOnTopAfterItsSiblings) {
  // The panel holds the spark widget and a sibling, and the spark widget has a child "inner" of
  // its own. All images are bound from the "Off" image slot.
  ui::UIWidget* panel = Make(nullptr, "panel", {0, 0}, {1, 1});
  auto* widget = MakeParticleWidget<UIPart2DWidget>(panel, "sparks", "screen.p2d");
  widget->SetImage(ui::UIWidget::kImageOff, "never_16x16.png");
  Make(widget, "inner")->SetImage(ui::UIWidget::kImageOff, "inner_16x16.png");
  Make(panel, "sibling")->SetImage(ui::UIWidget::kImageOff, "sibling_16x16.png");
  widget->TriggerParticles(3);
  const std::vector<std::string> names = {"spark_8x8.png", "never_16x16.png", "inner_16x16.png",
                                          "sibling_16x16.png"};

  graphics_.calls.clear();
  GetUIMan()->Render();
  // In the normal pass the sparks draw where the widget's own image would go, since
  // never_16x16.png is never bound. Then come the widget's child and after it the sibling.
  EXPECT_EQ(Binds(names), (std::vector<std::string>{"spark_8x8.png", "inner_16x16.png", "sibling_16x16.png"}));

  widget->SetForceOnTop(true);
  graphics_.calls.clear();
  GetUIMan()->Render();
  // Forced on top, the sparks draw after every sibling rather than in the widget's place.
  EXPECT_EQ(Binds(names), (std::vector<std::string>{"inner_16x16.png", "sibling_16x16.png", "spark_8x8.png"}));

  GetUIMan()->SetCamera(nullptr);
  graphics_.calls.clear();
  GetUIMan()->Render();
  // Without a camera the sparks draw in neither pass, but the other widgets still draw.
  EXPECT_EQ(Binds(names), (std::vector<std::string>{"inner_16x16.png", "sibling_16x16.png"}));
}

TEST_F(UIPartWidgetTest, PanelsSaveAndReloadTheirParticleWidgets) {
  ui::UIWidget* panel = Make(nullptr, "effects", {0, 0}, {1, 1});
  auto* world = MakeParticleWidget<UIPartWidget>(panel, "motes", "world.lua");
  world->SetGenTime(0.1f);
  world->SetPartIndex(1);
  world->SetForceOnTop(true);
  MakeParticleWidget<UIPart2DWidget>(panel, "sparks", "screen.p2d");
  MakeParticleWidget<UIPart2DWidget>(panel, "empty", "");
  GetUIMan()->SavePanel(panel, "effects.ui");
  const std::string first = ReadFile("effects.ui");
  const std::string keys = Unindented(first);
  // Saved keys come in this order; GenTime is written with six decimals (0.1 becomes 0.100000).
  EXPECT_NE(keys.find("Type = \"partsys\",\nPartsys = \"world.lua\",\nGenTime = 0.100000,\nForceOnTop = 1,\n"
                      "PartIndex = 1,\n"),
            std::string::npos)
      << first;
  // The 2D kind saves no GenTime or PartIndex.
  EXPECT_NE(keys.find("Type = \"part2d\",\nPartsys = \"screen.p2d\",\nForceOnTop = 0,\n"), std::string::npos) << first;
  // A widget with no file saves only its type, and the closing brace follows straight after.
  EXPECT_NE(keys.find("Type = \"part2d\",\n}"), std::string::npos) << "no file, no particle keys";
  GetUIMan()->DropAllPanels();

  ui::UIWidget* loaded = GetUIMan()->AddPanel("effects.ui");
  ASSERT_NE(loaded, nullptr);
  auto* motes = dynamic_cast<UIPartWidget*>(loaded->Find("motes"));
  ASSERT_NE(motes, nullptr);
  ASSERT_NE(motes->GetPartsys(), nullptr);
  EXPECT_EQ(motes->GetPartsys()->GetFileName(), "world.lua");
  EXPECT_FLOAT_EQ(motes->GetGenTime(), 0.1f);
  EXPECT_EQ(motes->GetPartIndex(), 1);
  EXPECT_TRUE(motes->IsForcedOnTop());
  // The lookup by name ignores case, since "SPARKS" finds "sparks".
  ASSERT_NE(loaded->GetPartWidgetByName("SPARKS"), nullptr);
  EXPECT_EQ(loaded->GetPartWidgetByName("sparks")->GetPartsys()->GroupC(), 2);
  EXPECT_EQ(loaded->GetPartWidgetByName("empty")->GetPartsys(), nullptr);
  // GetPartWidgetByName finds only the 2D kind, so the 3D widget gives null.
  EXPECT_EQ(loaded->GetPartWidgetByName("motes"), nullptr) << "only the 2D kind";
  GetUIMan()->SavePanel(loaded, "again.ui");
  // Saving the reloaded panel gives the same bytes, so load and save lose or reorder nothing.
  EXPECT_EQ(ReadFile("again.ui"), first);

  // A clone is of the same kind, holds no system and starts from the defaults.
  std::unique_ptr<ui::UIWidget> worldClone(motes->GetClone());
  auto* cloned = dynamic_cast<UIPartWidget*>(worldClone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->GetPartsys(), nullptr);
  // A clone does not copy GenTime 0.1 or the on-top flag; it has the default GenTime of 1.0 and
  // the default flag. Only its geometry matches the source.
  EXPECT_FLOAT_EQ(cloned->GetGenTime(), 1.0f);
  EXPECT_FALSE(cloned->IsForcedOnTop());
  EXPECT_EQ(cloned->GetPosition().x, motes->GetPosition().x);
  EXPECT_EQ(cloned->GetPosition().y, motes->GetPosition().y);
  std::unique_ptr<ui::UIWidget> flatClone(loaded->GetPartWidgetByName("sparks")->GetClone());
  ASSERT_NE(dynamic_cast<UIPart2DWidget*>(flatClone.get()), nullptr);
  EXPECT_EQ(static_cast<UIPart2DWidget*>(flatClone.get())->GetPartsys(), nullptr);
  EXPECT_EQ(flatClone->GetType(), UIPart2DWidget::kType);
}

TEST_F(UIPartWidgetTest, WidgetsWhoseFileDoesNotLoadSaveItAsGiven) {
  WriteText("broken.ui",
            "Panel = { Name = 'broken', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
            "  { Name = 'motes', Type = 'partsys', Partsys = 'missing.lua', GenTime = 0.25, ForceOnTop = 1,"
            " PartIndex = 3 },\n"
            "  { Name = 'sparks', Type = 'part2d', Partsys = 'missing.p2d', ForceOnTop = 1 } } }\n");
  LogCapture log;
  ui::UIWidget* panel = GetUIMan()->AddPanel("broken.ui");
  ASSERT_NE(panel, nullptr);
  GetUIMan()->SavePanel(panel, "saved.ui");
  const std::string first = ReadFile("saved.ui");
  const std::string keys = Unindented(first);
  // PartIndex 3 is kept as given because there is no system to clamp it against.
  EXPECT_NE(keys.find("Type = \"partsys\",\nPartsys = \"missing.lua\",\nGenTime = 0.250000,\nForceOnTop = 1,\n"
                      "PartIndex = 3,\n"),
            std::string::npos)
      << first;
  EXPECT_NE(keys.find("Type = \"part2d\",\nPartsys = \"missing.p2d\",\nForceOnTop = 1,\n"), std::string::npos)
      << first;
  GetUIMan()->DropAllPanels();
  ASSERT_NE(GetUIMan()->AddPanel("saved.ui"), nullptr);
  GetUIMan()->SavePanel(GetUIMan()->GetPanel("broken"), "again.ui");
  EXPECT_EQ(ReadFile("again.ui"), first);
}

TEST_F(UIPartWidgetTest, ScriptsReachTheScreenWidgetAndItsSystem) {
  ui::UIManager::RegisterLua(console_->GetState());
  ui::UIWidget* panel = Make(nullptr, "panel", {0, 0}, {1, 1});
  auto* widget = MakeParticleWidget<UIPart2DWidget>(panel, "sparks", "screen.p2d");
  Make(panel, "plain");
  // "plain" is not a particle widget, so the lookup gives nil to the script. The later 20 is MaxC
  // of the effect's first group.
  console_->Do(
      "local panel = GetUIMan():GetPanel('panel')\n"
      "sparks = panel:GetPartWidgetByName('sparks')\n"
      "table.insert(Events, tostring(panel:GetPartWidgetByName('plain')))\n"
      "sparks:TriggerParticles(3)\n"
      "sparks:SetPaused(true)\n"
      "table.insert(Events, tostring(sparks:IsPaused()))\n"
      "local system = sparks:GetPartsys()\n"
      "table.insert(Events, tostring(system:GroupC()))\n"
      "table.insert(Events, tostring(system:GetGroup(0):GetMaxC()))\n");
  EXPECT_EQ(Events(), (std::vector<std::string>{"nil", "true", "2", "20"}));
  EXPECT_TRUE(widget->IsPaused());
  EXPECT_EQ(Alive(widget->GetPartsys()->GetGroup(0)), 3);
  ClearEvents();
  // The copy is saved before the system is removed, and it is checked by loading it afresh below.
  console_->Do(
      "sparks:SavePartFile('copy.p2d')\n"
      "sparks:ClearParticles()\n"
      "sparks:SetPartFile('')\n"
      "table.insert(Events, tostring(sparks:GetPartsys()))\n");
  EXPECT_EQ(Events(), (std::vector<std::string>{"nil"}));
  EXPECT_EQ(widget->GetPartsys(), nullptr);
  part2d::Part2D copy;
  ASSERT_TRUE(copy.Load("copy.p2d"));
  EXPECT_EQ(copy.GroupC(), 2);
}

// The widget answers whether its effect was saved. A file that would not
// load back as a particle file (here one past a data file's instructions)
// is not saved, and the old file of that name stays as it was; nor is one
// that no folder holds.
TEST_F(UIPartWidgetTest, SavePartFileAnswersWhetherTheFileWasSaved) {
  auto* widget = MakeParticleWidget<UIPart2DWidget>(nullptr, "sparks", "screen.p2d");
  ASSERT_TRUE(widget->SavePartFile("copy.p2d"));
  part2d::Part2D copy;
  ASSERT_TRUE(copy.Load("copy.p2d"));
  EXPECT_EQ(copy.GroupC(), 2);
  WriteText("old.p2d", kScreenEffect);
  {
    LogCapture log;
    // With a budget of one instruction, loading the written file back stops at once, so the save
    // must refuse. The budget is restored right after the call, before any check, so later loads
    // get the usual limit.
    const int budget = script::DataFileLimits::instructions;
    script::DataFileLimits::instructions = 1;
    const bool saved = widget->SavePartFile("old.p2d");
    script::DataFileLimits::instructions = budget;
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.Has("WriteLua file old.p2d left as it was: what was written would not load back (Script stopped: "))
        << log.Text();
  }
  // The old file keeps its exact contents: nothing was written over it.
  EXPECT_EQ(ReadFile("old.p2d"), kScreenEffect);
  // A path through folders that do not exist is reported as not saved.
  EXPECT_FALSE(widget->SavePartFile("no/such/folder/copy.p2d"));
}

// The whole path on the real renderer: a panel's two effects, generated
// under their widgets and drawn in the UI pass through the screen's camera,
// show inside their widgets and nowhere else.
TEST_F(UIPartWidgetTest, BothEffectsShowInsideTheirWidgetsOnTheRealRenderer) {
  ui_testing::RealDevice device;
  ASSERT_NO_FATAL_FAILURE(device.Start());
  // Data files name pictures inside the game's data: copy one in.
  const std::string dot = "soft_dot.png";
  // The picture is copied into the working folder because data files may only name pictures inside
  // the game's data.
  std::filesystem::copy_file(VANTOR_SOURCE_DIR "/data/particles/soft_dot.png", dot,
                             std::filesystem::copy_options::overwrite_existing);
  // A pure green, non-additive effect with motionless particles of size 0.5 and a pool of 200. At
  // GenTime 0.005, one second asks for 1.0 / 0.005 = 200, about the whole pool.
  WriteText("green.lua", "ParticleGroups = { { Texture = [[" + dot + "]], StartC = 0, MaxC = 200, Additive = 0,\n"
                         "  StartColor = { 0, 1, 0 }, EndColor = { 0, 1, 0 }, StartAlpha = 1, EndAlpha = 1,\n"
                         "  Emitter = { Type = 'Box', MinForce = { 0, 0, 0 }, MaxForce = { 0, 0, 0 },\n"
                         "              MinSize = 0.5, MaxSize = 0.5, MinLife = 100, MaxLife = 100 } } }\n");
  // The red 2D effect: motionless particles of fixed size 0.02 generated every 0.005 s, which over
  // one second also reaches about its pool of 200.
  WriteText("red.p2d", "Part2D = { { Image = [[" + dot + "]], MaxC = 200, Lifespan = { 100, 100 }, GenRate = 0.005,\n"
                       "  SizeFromMin = { 0.02, 0.02 }, SizeFromMax = { 0.02, 0.02 },\n"
                       "  SizeToMin = { 0.02, 0.02 }, SizeToMax = { 0.02, 0.02 },\n"
                       "  MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, Color = { { 1, 0, 0, 1 } } } }\n");
  {
    ui::UIWidget* panel = Make(nullptr, "panel", {0, 0}, {1, 1});
    MakeParticleWidget<UIPartWidget>(panel, "motes", "green.lua", {0.6f, 0.6f}, {0.2f, 0.2f})->SetGenTime(0.005f);
    MakeParticleWidget<UIPart2DWidget>(panel, "red", "red.p2d", {0.1f, 0.1f}, {0.2f, 0.2f});
    camera_.SetClearColour(0xFF000000u);
    GetUIMan()->Update(1.0f);
    // Begin clears to the black set just before, so any lit pixel comes from the UI pass.
    ASSERT_TRUE(camera_.Begin(true));
    GetDx8Graphics()->SetDefaultRenderStates();
    // The cursor is hidden only for this render, so it adds no lit pixels.
    GetUIMan()->ShowCursor(false);
    GetUIMan()->Render();
    GetUIMan()->ShowCursor(true);
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    // The frame is read back before the camera's End.
    ASSERT_TRUE(platform::testing::ReadBackFrame(GetDx8Graphics()->GetDevice(), pixels, width, height));
    camera_.End();
    ASSERT_EQ(width * height, 800u * 600u);
    // Pixels strong in the channel (bit shift) and weak in the others,
    // inside the box (screen fractions), and outside it grown by a margin
    // for the particles' own size.
    struct Counts {
      int inside = 0, outside = 0;
    };
    // A shift of 8 tests green and 16 tests red. A pixel shows if that channel is at least 128 and
    // both others are at most 64: 0x00FF00 shows for green, 0x808080 for neither. Pixels in the
    // margin band around the box count as neither inside nor outside. Dividing by 800 and 600
    // relies on the size asserted above.
    auto count = [&](int shift, math::Vec2 low, math::Vec2 high, float margin) {
      Counts counts;
      for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
          const uint32_t pixel = pixels[y * width + x];
          bool shows = true;
          for (int channel = 0; channel < 24; channel += 8) {
            const uint32_t value = pixel >> channel & 0xFF;
            shows = shows && (channel == shift ? value >= 128 : value <= 64);
          }
          if (!shows) continue;
          const math::Vec2 at(x / 800.0f, y / 600.0f);
          if (at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y) {
            ++counts.inside;
          } else if (at.x < low.x - margin || at.x > high.x + margin || at.y < low.y - margin ||
                     at.y > high.y + margin) {
            ++counts.outside;
          }
        }
      }
      return counts;
    };
    const Counts green = count(8, {0.6f, 0.6f}, {0.8f, 0.8f}, 0.05f);
    // The green box is 160 x 120 = 19,200 pixels, so at least 2000 lit means the effect fills a
    // real part of it.
    EXPECT_GT(green.inside, 2000);
    EXPECT_EQ(green.outside, 0);
    // The red effect's margin is narrower than green's, since each margin only has to cover its
    // own particles' size.
    const Counts red = count(16, {0.1f, 0.1f}, {0.3f, 0.3f}, 0.03f);
    EXPECT_GT(red.inside, 2000);
    EXPECT_EQ(red.outside, 0);
    // The panels are dropped inside this block, while the real device is still running.
    GetUIMan()->DropAllPanels();
  }
}

}  // namespace

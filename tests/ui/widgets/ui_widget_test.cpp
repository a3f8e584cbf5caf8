/*
 * Tests UIWidget's tree handling (lookup by name, renaming and removing children), cloning,
 * drawing order, position and text setters, and the free functions that map type and event indices
 * to names. UIWidgetTest builds widgets through UITest's Make and records output through the
 * fixture's graphics_ and font_. The drawing checks therefore compare the recorded bind and draw
 * calls and the drawn strings.
 */
#include "ui/widgets/ui_widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/manager/ui_manager.h"
#include "ui/ui_test_support.h"

namespace {

using Strings = std::vector<std::string>;

class UIWidgetTest : public ui_testing::UITest {
 protected:
  // Collects the names WalkForward visits, in its order; returning false from the callback lets
  // the walk carry on through every child.
  static Strings ChildNames(ui::UIWidget* widget) {
    Strings names;
    widget->WalkForward([&names](ui::UIWidget* child) {
      names.push_back(child->GetName());
      return false;
    });
    return names;
  }
};

TEST(WidgetNamesTest, TypesAndEventsHaveTheirPanelFileNames) {
  const char* const types[] = {"widget",   "progress", "slider",  "dropdown", "multiline",
                               "checkbox", "flash",    "partsys", "part2d"};
  // Indices 0 to 8 map to the type names; any index outside that range, such as 9 or -1, falls
  // back to widget.
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(ui::GetWidgetTypeName(i), types[i]);
  EXPECT_STREQ(ui::GetWidgetTypeName(9), "widget");
  EXPECT_STREQ(ui::GetWidgetTypeName(-1), "widget");
  const char* const events[] = {"on_load",     "gain_focus",    "loose_focus",   "drag",         "drop",
                                "mouse_over",  "mouse_off",     "hoover",        "lmb_click",    "lmb_dbl_click",
                                "lmb_repeat",  "rmb_click",     "rmb_dbl_click", "rmb_repeat",   "lmb_release",
                                "rmb_release", "slider_change", "clip_ended",    "text_enter",   "selected",
                                "up_key",      "down_key",      "left_key",      "right_key",    "tab_key"};
  // Indices 0 to 24 map to the event names; 25 and -1 both give unknown.
  for (int i = 0; i < 25; ++i) EXPECT_STREQ(ui::GetEventName(i), events[i]);
  EXPECT_STREQ(ui::GetEventName(25), "unknown");
  EXPECT_STREQ(ui::GetEventName(-1), "unknown");
}

TEST_F(UIWidgetTest, LookupRenameAndDeletionWorkOnTheTree) {
  ui::UIWidget* panel = Make(nullptr, "Panel");
  ui::UIWidget* first = Make(panel, "first");
  ui::UIWidget* second = Make(panel, "second");
  ui::UIWidget* deep = Make(second, "deep");
  // Name lookups ignore case: PANEL finds Panel and DEEP finds a grandchild.
  EXPECT_EQ(panel->GetWidgetByName("PANEL"), panel);  // itself before its children
  EXPECT_EQ(panel->GetWidgetByName("DEEP"), deep);
  EXPECT_EQ(panel->GetWidgetByName("none"), nullptr);
  // Find also ignores case when looking among the panel's children.
  EXPECT_EQ(panel->Find("First"), first);

  // A renamed child goes last; a sibling's name is refused, and so is no
  // name, which a panel file would not keep: its load makes one up.
  EXPECT_TRUE(first->RenameWidget("third"));
  EXPECT_EQ(ChildNames(panel), (Strings{"second", "third"}));
  for (const char* refused : {"SECOND", ""}) {
    // The sibling check ignores case, so SECOND clashes with second; a refusal keeps both the name
    // and the child order.
    EXPECT_FALSE(first->RenameWidget(refused)) << refused;
    EXPECT_EQ(first->GetName(), "third");
    EXPECT_EQ(ChildNames(panel), (Strings{"second", "third"}));
  }
  // A panel refuses an empty name, as a child does.
  EXPECT_FALSE(panel->RenameWidget(""));
  EXPECT_EQ(panel->GetName(), "Panel");

  // A renamed panel comes to the front, as does one made active: the
  // back-most of two panels of a name is the one found.
  ui::UIWidget* other = Make(nullptr, "renamed");
  EXPECT_TRUE(panel->RenameWidget("renamed"));
  EXPECT_EQ(GetUIMan()->GetPanel("RENAMED"), other);
  other->SetIsActive(true);
  EXPECT_EQ(GetUIMan()->GetPanel("renamed"), panel);
  other->SetIsActive(false);
  EXPECT_EQ(GetUIMan()->GetPanel("renamed"), panel);

  // DeleteChild takes only the entry holding that very child.
  ui::UIWidget stranger(nullptr, "second");
  // A stranger that shares a child's name is not removed, because only the very pointer matches.
  EXPECT_FALSE(panel->DeleteChild(&stranger, true));
  EXPECT_FALSE(panel->DeleteChild(nullptr, true));
  EXPECT_EQ(panel->Find("second"), second);
  // With false, second is taken out of the list but keeps its parent pointer, and the test deletes
  // it itself afterwards.
  EXPECT_TRUE(panel->DeleteChild(second, false));
  EXPECT_EQ(panel->Find("second"), nullptr);
  EXPECT_EQ(second->GetParent(), panel);  // left as it was
  // Once second is out of the list, a second delete finds nothing.
  EXPECT_FALSE(panel->DeleteChild(second, true));
  delete second;
  EXPECT_TRUE(panel->DeleteChild(first, true));
  EXPECT_EQ(panel->Count(), 0u);
}

TEST_F(UIWidgetTest, ClonesCopyTheWidgetButNotItsChildren) {
  ui::UIWidget* panel = Make(nullptr, "panel");
  ui::UIWidget* original = Make(panel, "original", {0.2f, 0.3f}, {0.1f, 0.05f});
  Make(original, "child");
  original->SetImage(ui::UIWidget::kImageOff, "off_32x32.png");
  original->SetText("label");
  original->SetEvent(ui::UIWidget::kLmbRelease, "x = 1");
  original->SetColor(1, 0, 0, 1);
  original->SetIsVisible(false);
  original->SetPlaySound(false);
  original->SetCanDrag(true);
  std::unique_ptr<ui::UIWidget> clone(original->GetClone());
  std::unique_ptr<ui::UIWidget> second(original->GetClone());
  // Clone names count up from Clone_0 with each clone made.
  EXPECT_EQ(clone->GetName(), "Clone_0");
  EXPECT_EQ(second->GetName(), "Clone_1");
  EXPECT_EQ(clone->GetParent(), panel);
  // A clone points at the parent but is not added to the parent's children.
  EXPECT_EQ(panel->Find("Clone_0"), nullptr);
  // Visibility and sound come back true although the original had both off, while the drag flag is
  // kept.
  EXPECT_TRUE(clone->IsVisible());
  EXPECT_TRUE(clone->PlaysSound());
  EXPECT_TRUE(clone->CanDrag());
  EXPECT_EQ(clone->Count(), 0u);
  // SetColor(1, 0, 0, 1) packs to 0xFFFF0000: alpha and red at full, green and blue at zero.
  EXPECT_EQ(clone->GetColor(), 0xFFFF0000u);
  EXPECT_EQ(clone->GetText(), "label");
  // The clone's text block points at the clone, not at the original.
  EXPECT_EQ(clone->GetTextBlock().owner, clone.get());
  EXPECT_EQ(clone->GetEvent(ui::UIWidget::kLmbRelease), "x = 1");
  EXPECT_EQ(clone->GetImage(ui::UIWidget::kImageOff).GetName(), "off_32x32.png");
  EXPECT_NE(clone->GetImage(ui::UIWidget::kImageOff).GetImage(),
            original->GetImage(ui::UIWidget::kImageOff).GetImage());  // its own copy
  EXPECT_EQ(clone->GetPosition().x, 0.2f);
}

TEST_F(UIWidgetTest, DrawingShowsImageThenTextThenChildrenAndSkipsTheDragTarget) {
  ui::UIWidget* panel = Make(nullptr, "panel", {0, 0}, {1, 1});
  panel->SetImage(ui::UIWidget::kImageOff, "back_800x600.png");
  panel->SetText("title");
  ui::UIWidget* first = Make(panel, "first", {0.1f, 0.1f}, {0.2f, 0.2f});
  first->SetImage(ui::UIWidget::kImageOff, "first_64x64.png");
  first->SetImage(ui::UIWidget::kImageOver, "first_over_64x64.png");
  ui::UIWidget* second = Make(panel, "second", {0.5f, 0.1f}, {0.2f, 0.2f});
  second->SetImage(ui::UIWidget::kImageOff, "second_64x64.png");
  second->SetText("two");
  first->OnMouseMove({0.9f, 0.9f}, {0.15f, 0.15f});  // shows the over image

  EXPECT_TRUE(panel->Render(false));
  using R = RecordingGraphics;
  // Each image gives one bind and one six-vertex draw, in the order panel, first, second; after
  // the move, first draws its over image.
  EXPECT_EQ(graphics_.calls,
            (std::vector<R::Call>{R::Bind(graphics_.TextureOf("back_800x600.png")), R::Draw(6),
                                  R::Bind(graphics_.TextureOf("first_over_64x64.png")), R::Draw(6),
                                  R::Bind(graphics_.TextureOf("second_64x64.png")), R::Draw(6)}));
  // Texts are drawn only for the two widgets that have one, the panel's first.
  ASSERT_EQ(font_->draws.size(), 2u);
  EXPECT_EQ(font_->draws[0].text, u"title");
  EXPECT_EQ(font_->draws[1].text, u"two");
  // The image takes the widget's rectangle and colour.
  EXPECT_FLOAT_EQ(graphics_.drawn[1][1].x, 0.1f * 800 - 0.5f);

  graphics_.calls.clear();
  GetUIMan()->SetDragTarget(second);
  panel->Render(false);
  // With second as the drag target, the panel draws only its own image and first's: four calls.
  EXPECT_EQ(graphics_.calls.size(), 4u);
  // second draws only when called with true, which adds its bind and draw.
  EXPECT_FALSE(second->Render(false));
  EXPECT_TRUE(second->Render(true));
  EXPECT_EQ(graphics_.calls.size(), 6u);
  panel->SetIsVisible(false);
  // A hidden panel returns false and adds no calls.
  EXPECT_FALSE(panel->Render(false));
  EXPECT_EQ(graphics_.calls.size(), 6u);
}

TEST_F(UIWidgetTest, PositionsAreRelativeToTheParentAndTextsFormatWithinTheirBuffer) {
  ui::UIWidget* panel = Make(nullptr, "panel", {0.1f, 0.2f}, {0.5f, 0.5f});
  ui::UIWidget* child = Make(panel, "child", {0.1f, 0.1f}, {0.1f, 0.1f});
  // The child's 0.1 adds to the panel's 0.1, giving 0.2; moving the panel to 0.3 carries the child
  // to 0.4.
  EXPECT_FLOAT_EQ(child->GetPosition().x, 0.2f);
  panel->SetPosition({0.3f, 0.2f});
  EXPECT_FLOAT_EQ(child->GetPosition().x, 0.4f);
  child->SetPositionRelativeToParent({0.5f, 0.5f});
  // After SetPositionRelativeToParent(0.5, 0.5), the position reads 0.5, the value passed.
  EXPECT_FLOAT_EQ(child->GetPosition().x, 0.5f);
  // The child now spans 0.5 to 0.6, and both edges count as inside.
  EXPECT_TRUE(child->IsInside({0.6f, 0.6f}));  // edges inside
  EXPECT_FALSE(child->IsInside({0.6001f, 0.6f}));

  ui::UIWidget::SetTextFormatted(child, "%s %d", "score", 42);
  EXPECT_EQ(child->GetText(), "score 42");
  const std::string longText(3000, 'z');
  ui::UIWidget::SetTextFormatted(child, "%s", longText.c_str());
  // A 3000-character result is cut to 1023 characters.
  EXPECT_EQ(child->GetText().size(), 1023u);
  // A null widget is accepted; the test only needs the call to return.
  ui::UIWidget::SetTextFormatted(nullptr, "%s", "nothing");
}

}  // namespace

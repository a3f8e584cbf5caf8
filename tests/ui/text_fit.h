// Whether the texts of a panel read whole: each as its widget draws it (its
// box, justification and wrapping, UIText::GetDrawnRect) inside the widget's
// own box and clear of every other text of the panel. A text that wraps past
// its box's bottom or a box too narrow for it fails here, whatever a measure
// of the bare text would say. A dropdown's text stands left of its button.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/math/vector.h"
#include "render/fonts/font.h"
#include "ui/widgets/kinds/ui_drop_down.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/ui_widget.h"

namespace ui_testing {

// Every text of the panel, shown or not; with `oneLine`, each also on one
// line of its font. Returns how many texts were looked at.
inline int ExpectTextsWholeInTheirBoxes(ui::UIWidget* panel, const std::string& what, bool oneLine) {
  struct Drawn {
    std::string name;
    math::Vec2 min, max;
  };
  std::vector<Drawn> drawn;
  panel->WalkForward([&](ui::UIWidget* widget) {
    const ui::UIText& text = widget->GetTextBlock();
    if (text.GetDisplayed().empty()) return false;
    const std::string name = what + "/" + widget->GetName() + ": " + widget->GetText();
    EXPECT_NE(text.GetFont(), nullptr) << name;
    if (!text.GetFont()) return false;
    math::Vec2 corner, size;
    text.GetDrawnRect(corner, size);
    const math::Vec2 boxMin = widget->GetPosition();
    math::Vec2 boxMax = widget->GetPosition() + widget->GetSize();
    // A dropdown's button is drawn over the right end of its box.
    if (const auto* list = dynamic_cast<const ui::UIDropDown*>(widget); list && list->DrawsButton())
      boxMax.x = list->GetButtonPosition().x;
    EXPECT_GE(corner.x, boxMin.x) << name;
    EXPECT_GE(corner.y, boxMin.y) << name;
    EXPECT_LE(corner.x + size.x, boxMax.x) << name;
    EXPECT_LE(corner.y + size.y, boxMax.y) << name;
    if (oneLine) {
      EXPECT_LE(size.y, text.GetFont()->GetHeight()) << name << " takes more than one line";
    }
    drawn.push_back({name, corner, corner + size});
    return false;
  });
  for (size_t i = 0; i < drawn.size(); ++i) {
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const Drawn& a = drawn[i];
      const Drawn& b = drawn[j];
      const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
      EXPECT_TRUE(apart) << a.name << " runs into " << b.name;
    }
  }
  return static_cast<int>(drawn.size());
}

}  // namespace ui_testing

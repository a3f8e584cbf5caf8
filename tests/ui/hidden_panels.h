// Hides every panel shown while it lives, so that only the panels and board a
// test drives take its clicks and draws, and shows them again as it goes.
#pragma once
#include <vector>

#include "ui/manager/ui_manager.h"
#include "ui/widgets/ui_widget.h"

namespace ui_testing {

class HiddenPanels {
 public:
  HiddenPanels() {
    GetUIMan()->ForEachPanel([this](ui::UIWidget* panel) {
      if (panel->IsVisible()) hidden_.push_back(panel);
      panel->SetIsVisible(false);
    });
  }
  ~HiddenPanels() {
    for (ui::UIWidget* panel : hidden_) panel->SetIsVisible(true);
  }
  HiddenPanels(const HiddenPanels&) = delete;
  HiddenPanels& operator=(const HiddenPanels&) = delete;

 private:
  std::vector<ui::UIWidget*> hidden_;
};

}  // namespace ui_testing

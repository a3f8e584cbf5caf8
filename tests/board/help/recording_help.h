// A help for the board's tests that opens each hint it is given at once, in
// a box that shows nothing and stays closed, and keeps every hint it opened;
// switched off, it declines them all.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/help/qor_game_help.h"
#include "well/help/help_panel.h"

namespace help_testing {

class RecordingHelp : public QORGameHelp {
 public:
  struct Hint {
    int32_t id;
    math::Vec2 topLeft;
    std::string image;
  };

  bool CanShow(int32_t) override { return on; }
  void CreatePanel() override { panel_ = std::make_unique<BlankPanel>(); }

  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const Hint& hint : hints) ids.push_back(hint.id);
    return ids;
  }

  bool on = true;
  std::vector<Hint> hints;

 protected:
  void OnOpening(const QueuedHint& hint) override { hints.push_back({hint.id, hint.min, hint.icon}); }

 private:
  // Never opens, so that the next hint queued opens at once.
  class BlankPanel : public well::HelpPanel {
   public:
    BlankPanel() : HelpPanel(0.0f, 0.0f, math::Vec2(1.0f, 1.0f)) {}
    void Open(const math::Vec2&, const math::Vec2&, const std::string&) override {}
    void SetFont(const std::string&) override {}
    void SetTextBorder(const math::Vec2&) override {}
    math::Vec2 GetBoxSize() const override { return math::Vec2(0.0f, 0.0f); }
  };
};

}  // namespace help_testing

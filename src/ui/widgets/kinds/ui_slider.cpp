/*
 * A slider holding a value from 0 to 1, drawn as the base widget with an icon centred on that
 * share of its width. Holding the mouse on it, dragging or dropping sets the value from the
 * pointer's x and runs slider_change. The value, the icon size and the icon picture are loaded,
 * saved and cloned with it.
 */
#include "ui/widgets/kinds/ui_slider.h"

#include <algorithm>

#include "core/script/lua_writer.h"
#include "core/script/script_helper.h"
#include "ui/widgets/widget_lifetime.h"

namespace ui {

UISlider::UISlider(UIWidget* parent, const std::string& name) : UIWidget(parent, name) { type_ = kTypeSlider; }

void UISlider::SetSlider(float value) { value_ = std::clamp(value, 0.0f, 1.0f); }

bool UISlider::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  const std::string icon = script::ReadDataName(table, "SliderIcon", "");
  const float value = script::ReadFloat(table, "SliderValue", 0.0f);
  script::NoteIfOutside("SliderValue", value, 0.0f, 1.0f);
  SetSlider(value);
  // Without SliderSize the icon is a square as tall as the slider.
  iconSize_ = script::ReadVec2(table, "SliderSize", {size_.y, size_.y});
  if (!icon.empty()) LoadKindImage(kImageIcon, "SliderIcon", icon, uv1_, uv2_).Tick(0);
  return true;
}

bool UISlider::Update(float dt) {
  images_[kImageIcon].Tick(dt);
  return UIWidget::Update(dt);
}

bool UISlider::Render(bool force) {
  // The base draw goes first and refuses a hidden or dragged slider, so the icon sits over the
  // image, the text and the children.
  if (!UIWidget::Render(force)) return false;
  // With x 0.1, width 0.5, value 0.5 and an icon 0.04 wide, the icon's left edge is at 0.1 + 0.25
  // - 0.02 = 0.33.
  UISprite& icon = images_[kImageIcon];
  // The icon's centre column stands at the value.
  icon.SetRect({position_.x + size_.x * value_ - iconSize_.x * 0.5f, position_.y + (size_.y - iconSize_.y) * 0.5f},
               iconSize_, rotation_, 0, colour_);
  icon.Render();
  return true;
}

// With a left edge at 0.2 and width 0.4, a pointer at 0.5 gives 0.75, and one at 0.7 gives 1.25,
// which is pinned to 1. slider_change runs even when the value is unchanged.
void UISlider::SetFromPoint(const math::Vec2& point) {
  // A slider with no width has nowhere to slide: 0, never a division by 0.
  SetSlider(size_.x > 0.0f ? (point.x - position_.x) / size_.x : 0.0f);
  RunEvent(kSliderChange);
}

bool UISlider::OnMouseHeld(const math::Vec2& point, int button) {
  if (!Takes(point)) return false;
  WidgetCallScope scope;
  SetFromPoint(point);
  // The result comes from the children alone; moving the slider itself does not make it true.
  return AnyChildForward([&](UIWidget* child) { return child->OnMouseHeld(point, button); });
}

bool UISlider::OnDrag(const math::Vec2& start, const math::Vec2& point) {
  // Drag and drop test where the drag began, so the slider keeps following a pointer that has left
  // it.
  if (!Takes(start)) return false;
  WidgetCallScope scope;
  SetFromPoint(point);
  return AnyChildForward([&](UIWidget* child) { return child->OnDrag(start, point); });
}

bool UISlider::OnDrop(const math::Vec2& start, const math::Vec2& point, bool) {
  if (!Takes(start)) return false;
  WidgetCallScope scope;
  SetFromPoint(point);
  // lmb_release runs after the value is set and slider_change has run.
  RunEvent(kLmbRelease);
  // Children are offered the drag, not the drop.
  return AnyChildForward([&](UIWidget* child) { return child->OnDrag(start, point); });
}

UIWidget* UISlider::GetClone() {
  UISlider* clone = new UISlider(parent_, NextCloneName());
  CopyInto(*clone);
  clone->value_ = value_;
  clone->iconSize_ = iconSize_;
  return clone;
}

bool UISlider::SaveType(WriteLua& writer) {
  writer.WriteString("Type", GetWidgetTypeName(kTypeSlider));
  writer.WriteFloat("SliderValue", value_);
  writer.WriteVec2("SliderSize", iconSize_);
  writer.WriteString("SliderIcon", images_[kImageIcon].GetName());
  return true;
}

}  // namespace ui

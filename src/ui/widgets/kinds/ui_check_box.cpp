/*
 * A two-state widget that flips its checked flag on a mouse release inside it and draws one of two
 * whole-texture images depending on that flag. Load reads the flag and both image names, Render
 * picks the image from the flag, and SaveType writes back the same keys that Load reads.
 */
#include "ui/widgets/kinds/ui_check_box.h"

#include "audio/audio.h"
#include "core/script/lua_writer.h"
#include "core/script/script_helper.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/widget_lifetime.h"

namespace ui {

UICheckBox::UICheckBox(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  type_ = kTypeCheckBox;
}

bool UICheckBox::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  // The flag goes to SaveType as the integer 1 or 0 under the same key.
  checked_ = script::ReadBool(table, "IsChecked", false);
  // The whole texture, whatever the widget's UV keys say.
  LoadKindImage(kImageUnchecked, "UncheckedImg", script::ReadDataName(table, "UncheckedImg", ""), {0, 0}, {1, 1});
  LoadKindImage(kImageChecked, "CheckedImg", script::ReadDataName(table, "CheckedImg", ""), {0, 0}, {1, 1});
  return true;
}

bool UICheckBox::Update(float dt) {
  const bool shown = UIWidget::Update(dt);
  // Both images tick every frame, whichever one is shown.
  images_[kImageUnchecked].Tick(dt);
  images_[kImageChecked].Tick(dt);
  return shown;
}

bool UICheckBox::Render(bool force) {
  // Unless forced, a hidden widget or the manager's current drag target draws nothing; the
  // children are drawn after the image so they sit on top.
  if (!force && (!visible_ || uiManager_->GetDragTarget() == this)) return false;
  UISprite& image = images_[checked_ ? kImageChecked : kImageUnchecked];
  image.SetRect(position_, size_, rotation_, 0, colour_);
  image.Render();
  EachChildForward([](UIWidget* child) { child->Render(false); });
  return true;
}

bool UICheckBox::OnMouseUp(const math::Vec2& point, int button) {
  if (!active_ || !visible_ || !IsInside(point)) return false;
  WidgetCallScope scope;
  // The flag flips before the children are asked, so it also flips when a child takes the release.
  checked_ = !checked_;
  audio::GetAudio().PlaySound("button_press");
  if (AnyChildForward([&](UIWidget* child) { return child->OnMouseHeld(point, button); })) return true;
  // The release event runs only when no child took the release, and then the method returns false.
  RunEvent(kLmbRelease);
  return false;
}

UIWidget* UICheckBox::GetClone() {
  UICheckBox* clone = new UICheckBox(parent_, NextCloneName());
  CopyInto(*clone);
  // CopyInto does not carry the flag, so it is copied here.
  clone->checked_ = checked_;
  return clone;
}

bool UICheckBox::SaveType(WriteLua& writer) {
  writer.WriteString("Type", GetWidgetTypeName(kTypeCheckBox));
  writer.WriteInt("IsChecked", checked_ ? 1 : 0);
  writer.WriteString("UncheckedImg", images_[kImageUnchecked].GetName());
  writer.WriteString("CheckedImg", images_[kImageChecked].GetName());
  return true;
}

}  // namespace ui

/*
 * Keeps the dropdown's options as owned UIText rows, with selected_ as an index into them (-1 for
 * none). Load builds the options, reads covers_, and fixes the button rectangle; SetPosition then
 * moves that rectangle along with the widget. When the list is open, IsInside grows to cover the
 * rows, OnMouseUp hit-tests the rows before the button, and Render re-places each row every frame.
 * With covers_ set, both SetText paths leave the widget's own text alone.
 */
#include "ui/widgets/kinds/ui_drop_down.h"

#include "core/script/lua_writer.h"
#include "core/script/script_helper.h"
#include "core/text/utf.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/widget_lifetime.h"

namespace ui {

namespace {
// Rows start in from the left edge by this fraction of the width.
constexpr float kRowIndent = 0.05f;
}  // namespace

UIDropDown::UIDropDown(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  type_ = kTypeDropDown;
}

UIDropDown::~UIDropDown() = default;

// Inclusive on every edge. A point on the border between two rows matches the lower-indexed row,
// because OnMouseUp tests rows in order.
bool UIDropDown::Within(const math::Vec2& point, const math::Vec2& position, const math::Vec2& size) {
  return position.x <= point.x && point.x <= position.x + size.x && position.y <= point.y &&
         point.y <= position.y + size.y;
}

void UIDropDown::PlaceOption(UIText& option, size_t index) const {
  // Each row is one widget height tall. For example, index 0 sits directly below the widget at
  // position_.y + size_.y, and index 2 sits three heights down; each row is indented by 5% of the
  // width.
  option.SetRect({position_.x + kRowIndent * size_.x, position_.y + size_.y * static_cast<float>(index + 1)}, size_);
}

bool UIDropDown::AddOption(const std::string& utf8) {
  auto option = std::make_unique<UIText>();
  option->SetFont(text_.GetFontName());
  option->editable = option->swearFilter = 0;
  option->SetHJust("left");
  option->colour = text_.colour;
  option->owner = this;
  // On its row before the text is measured.
  PlaceOption(*option, options_.size());
  option->SetText(lang::UTF8ToWide(utf8));
  // Only the first option added to an empty selection becomes current. It is shown without running
  // "selected".
  if (selected_ < 0) {
    selected_ = 0;
    SetTextW(option->GetDisplayed());
  }
  options_.push_back(std::move(option));
  return true;
}

void UIDropDown::SelectOption(int index, bool fire) {
  // The index is stored even when it names no option. In that case the shown text and the manager
  // stay unchanged, but `fire` still runs the event.
  selected_ = index;
  if (const UIText* option = Selected()) {
    if (!covers_) SetTextW(option->GetDisplayed());
    // Only the manager's record is cleared here; open_ itself is left as it was.
    if (uiManager_->GetOpenDropdown() == this) uiManager_->SetOpenDropdown(nullptr);
  }
  if (fire) RunEvent(kSelected);
}

void UIDropDown::SetCurrentOptionFromText(const std::string& utf8) {
  const std::u16string text = lang::UTF8ToWide(utf8);
  // The match is on untranslated text, so it works whatever the current language is.
  for (size_t i = 0; i < options_.size(); ++i)
    if (options_[i]->GetSource() == text) {
      SelectOption(static_cast<int>(i), false);
      return;
    }
}

const UIText* UIDropDown::Selected() const {
  return selected_ >= 0 && static_cast<size_t>(selected_) < options_.size() ? options_[selected_].get() : nullptr;
}

std::string UIDropDown::GetSelectedText() const {
  const UIText* option = Selected();
  return option ? lang::WideToUTF8(option->GetDisplayed()) : std::string();
}

std::string UIDropDown::GetOriginalSelectedText() const {
  const UIText* option = Selected();
  return option ? lang::WideToUTF8(option->GetSource()) : std::string();
}

void UIDropDown::Clear() {
  options_.clear();
  // With -1, the next AddOption makes its option current again.
  selected_ = -1;
}

bool UIDropDown::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  LuaPlus::LuaObject options = table["Options"];
  // Lua arrays start at 1, and non-string entries are skipped. The options are added before
  // CoversCompletely is read, so the first option's SetTextW uses whatever covers_ holds at that
  // moment.
  if (options.IsTable())
    for (int i = 1, count = options.GetTableCount(); i <= count; ++i)
      if (options[i].IsString()) AddOption(options[i].GetString());
  covers_ = script::ReadBool(table, "CoversCompletely", false);
  for (auto [index, key] : {std::pair<int, const char*>{kImageIcon, "DropButton"}, {kImageListBack, "DropBG"}}) {
    const std::string name = script::ReadDataName(table, key, "");
    if (!name.empty()) LoadKindImage(index, key, name, uv1_, uv2_).Tick(0);
  }
  // The button is the square at the right end, or without an image the
  // whole widget.
  if (DrawsButton()) {
    // Example: position (0.1, 0.2) and size (0.3, 0.05) give a 0.05 square button at x = 0.35,
    // flush with the right edge.
    buttonPosition_ = {position_.x + size_.x - size_.y, position_.y};
    buttonSize_ = {size_.y, size_.y};
  } else {
    buttonPosition_ = position_;
    buttonSize_ = size_;
  }
  // This must follow the button setup, because TextBoxSize subtracts buttonSize_.
  text_.SetRect(position_, TextBoxSize());
  return true;
}

math::Vec2 UIDropDown::TextBoxSize() const {
  return DrawsButton() ? math::Vec2(size_.x - buttonSize_.x, size_.y) : size_;
}

void UIDropDown::SetPosition(const math::Vec2& relative) {
  // GetPositionInParent is read before the base call moves the widget, so the difference is
  // exactly the move.
  buttonPosition_ = buttonPosition_ + (relative - GetPositionInParent());
  UIWidget::SetPosition(relative);
}

bool UIDropDown::IsInside(const math::Vec2& point) const {
  if (!open_) return UIWidget::IsInside(point);
  // For example, with 3 options and a height of 0.05, the open widget counts as 0.2 tall: the
  // header plus three rows.
  return Within(point, position_, {size_.x, size_.y * static_cast<float>(options_.size() + 1)});
}

bool UIDropDown::HasImage() const { return images_[kImageListBack].HasImage(); }

void UIDropDown::SetText(const std::string& utf8) {
  if (!covers_) UIWidget::SetText(utf8);
}

bool UIDropDown::SetTextW(const std::u16string& text) { return covers_ || UIWidget::SetTextW(text); }

bool UIDropDown::Update(float dt) {
  images_[kImageIcon].Tick(dt);
  images_[kImageListBack].Tick(dt);
  UIWidget::Update(dt);
  return true;
}

bool UIDropDown::Render(bool force) {
  // The rows are re-placed on every draw so that they follow any move of the widget.
  if (!UIWidget::Render(force)) return false;
  UISprite& button = images_[kImageIcon];
  button.SetRect(buttonPosition_, buttonSize_, rotation_, 0, colour_);
  button.Render();
  if (!open_) return true;
  UISprite& back = images_[kImageListBack];
  // The background starts at the widget's bottom edge and spans one height per option.
  back.SetRect({position_.x, position_.y + size_.y}, {size_.x, size_.y * static_cast<float>(options_.size())},
               rotation_, 0, colour_);
  back.Render();
  for (size_t i = 0; i < options_.size(); ++i) {
    PlaceOption(*options_[i], i);
    options_[i]->Render();
  }
  return true;
}

bool UIDropDown::OnMouseUp(const math::Vec2& point, int button) {
  if (!active_ || !visible_ || !IsInside(point)) return false;
  WidgetCallScope scope;
  if (open_)
    for (size_t i = 0; i < options_.size(); ++i)
      if (Within(point, options_[i]->GetTextPosition(), size_)) {
        open_ = false;
        SelectOption(static_cast<int>(i), true);
        return true;
      }
  const bool onRow = covers_ && Within(point, position_, {size_.x + buttonSize_.x, buttonSize_.y});
  if (onRow || Within(point, buttonPosition_, buttonSize_)) {
    // The manager is told only on opening; this method does not clear its record on closing.
    if (!open_) uiManager_->SetOpenDropdown(this);
    open_ = !open_;
    return true;
  }
  // A release inside the widget that hits neither a row nor the button goes to the children.
  return AnyChildForward([&](UIWidget* child) { return child->OnMouseHeld(point, button); });
}

bool UIDropDown::OnMouseHeld(const math::Vec2& point, int) { return active_ && visible_ && IsInside(point); }

void UIDropDown::RefreshText() {
  UIWidget::RefreshText();
  // Options are translated text too, so each one is refreshed alongside the widget's text.
  for (const std::unique_ptr<UIText>& option : options_) option->Refresh();
}

UIWidget* UIDropDown::GetClone() {
  UIDropDown* clone = new UIDropDown(parent_, NextCloneName());
  CopyInto(*clone);
  clone->selected_ = selected_;
  clone->open_ = open_;
  clone->buttonPosition_ = buttonPosition_;
  clone->buttonSize_ = buttonSize_;
  clone->covers_ = covers_;
  // New rows are built from the untranslated text. Because selected_ was already copied, it
  // survives, except that a source with -1 gets the first option chosen in the clone.
  for (const std::unique_ptr<UIText>& option : options_) clone->AddOption(lang::WideToUTF8(option->GetSource()));
  return clone;
}

bool UIDropDown::SaveType(WriteLua& writer) {
  writer.WriteString("Type", GetWidgetTypeName(kTypeDropDown));
  // Only images that exist are written. Options and selection are left for scripts.
  if (DrawsButton()) writer.WriteString("DropButton", images_[kImageIcon].GetName());
  if (images_[kImageListBack].HasImage()) writer.WriteString("DropBG", images_[kImageListBack].GetName());
  writer.WriteInt("CoversCompletely", covers_ ? 1 : 0);
  return true;
}

}  // namespace ui

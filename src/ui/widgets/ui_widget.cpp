/*
 * A UI widget is a node in a tree. It owns its children in a list keyed by name, keeps an absolute
 * position while children keep their offsets from it, and carries three mouse-state images, a
 * text, a script for each event and a queue of movers. Load reads a Lua table key by key, builds
 * children through the UI manager and runs on_load last. Save writes the same keys back, with
 * positions relative to the parent, then the kind's own keys through SaveType and the children as
 * nested tables. Update and Render recurse through the tree, name lookups search it depth first
 * without regard to case, and GetClone copies one widget, without children, through CopyInto.
 */
#include "ui/widgets/ui_widget.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/script/console.h"
#include "core/log.h"
#include "core/warning_budget.h"
#include "core/script/script_helper.h"
#include "core/script/table_entries.h"
#include "core/text/utf.h"
#include "core/script/lua_writer.h"
#include "core/script/run_log.h"
#include "render/fonts/font_manager.h"
#include "render/device/graphics.h"
#include "audio/audio.h"
#include "ui/widgets/kinds/ui_check_box.h"
#include "ui/widgets/kinds/ui_drop_down.h"
#include "ui/widgets/kinds/ui_flash_widget.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_mover.h"
#include "ui/widgets/kinds/ui_multi_line.h"
#include "ui/widgets/kinds/ui_progress.h"
#include "ui/widgets/kinds/ui_slider.h"
#include "ui/widgets/kinds/ui_part2d_widget.h"
#include "ui/widgets/widget_lifetime.h"

namespace ui {

namespace {

// Indexed by type code; GetWidgetTypeName gives "widget" for any code outside the table.
const char* const kTypeNames[] = {"widget",   "progress", "slider",  "dropdown", "multiline",
                                  "checkbox", "flash",    "partsys", "part2d"};
// In event-index order; each name is also the Lua key under which Load reads, and Save writes,
// that event's script.
const char* const kEventNames[UIWidget::kEventCount] = {
    "on_load",       "gain_focus",  "loose_focus", "drag",          "drop",        "mouse_over",   "mouse_off",
    "hoover",        "lmb_click",   "lmb_dbl_click", "lmb_repeat",  "rmb_click",   "rmb_dbl_click", "rmb_repeat",
    "lmb_release",   "rmb_release", "slider_change", "clip_ended",  "text_enter",  "selected",     "up_key",
    "down_key",      "left_key",    "right_key",   "tab_key"};
// Indexed by UIText's justification codes: centre 0, then left or top 1, right or bottom 2.
const char* const kHJustNames[] = {"center", "left", "right"};
const char* const kVJustNames[] = {"center", "top", "bottom"};
// GetEvent returns this by reference for a bad index, so it must outlive the call.
const std::string kNoScript;

constexpr size_t kFormattedBytes = 1024;

// Shared by all widgets; ResetNameCounters sets both back to 0.
int g_nonameCount = 0;
int g_cloneCount = 0;

// Post-increment: a fresh counter gives "Noname_widget0", then "Noname_widget1".
std::string Numbered(const char* prefix, int& counter) { return prefix + std::to_string(counter++); }

// A colour byte as a number that reads back as the same byte: byte / 255,
// rounded up at the sixth decimal (the reader truncates byte x 255).
float ColourComponent(uint32_t byte) { return static_cast<float>((byte * 1000000u + 254u) / 255u) / 1e6f; }

}  // namespace

const char* GetWidgetTypeName(int type) {
  return type >= 0 && type < static_cast<int>(sizeof kTypeNames / sizeof kTypeNames[0]) ? kTypeNames[type]
                                                                                          : kTypeNames[0];
}

const char* GetEventName(int index) {
  return index >= 0 && index < UIWidget::kEventCount ? kEventNames[index] : "unknown";
}

void UIWidget::ResetNameCounters() {
  g_nonameCount = 0;
  g_cloneCount = 0;
}

// The images and the text get this widget as owner, which UIText::ContainsPoint and the Return key
// use.
UIWidget::UIWidget(UIWidget* parent, const std::string& name)
    : NamedList<UIWidget>(true, &DestroyWidget), uiManager_(GetUIMan()), parent_(parent), name_(name) {
  for (UISprite& image : images_) image.owner = this;
  text_.owner = this;
}

// Children are cleared before the manager is told to forget this widget.
UIWidget::~UIWidget() {
  Clear();
  uiManager_->ForgetWidget(this);
}

// Marks the whole subtree, not just this widget.
void UIWidget::MarkDead() {
  dead_ = true;
  EachChildForward([](UIWidget* child) { child->MarkDead(); });
}

// A root widget has depth 0 and its child depth 1.
int UIWidget::Depth() const {
  int depth = 0;
  for (const UIWidget* up = parent_; up; up = up->parent_) ++depth;
  return depth;
}

bool UIWidget::Init(const std::string& name, const math::Vec2& position, const math::Vec2& size) {
  SetPosition(position);
  SetSize(size);
  uv1_ = {0, 0};
  uv2_ = {1, 1};
  SetColor(1, 1, 1, 1);
  name_ = name;
  rotation_ = 0;
  SetFont(uiManager_->GetFontName());
  SetTextW(u"");
  active_ = true;
  // Only the three mouse-state images get the widget's texture range.
  for (int i = kImageOff; i <= kImageClick; ++i) {
    images_[i].owner = this;
    images_[i].uv1 = uv1_;
    images_[i].uv2 = uv2_;
  }
  sourceFile_ = "unknown";
  return true;
}

// The order matters: position comes before anything placed from it, editable before the text so
// that SetText knows whether to translate, images before Additive because LoadKindImage resets it,
// and children before on_load, which runs last.
bool UIWidget::Load(const LuaPlus::LuaObject& table) {
  WidgetCallScope scope;
  SetPosition(script::ReadVec2(table, "Pos", {0, 0}));
  SetSize(script::ReadVec2(table, "Size", {0.3f, 0.3f}));
  uv1_ = script::ReadVec2(table, "UV1", {0, 0});
  uv2_ = script::ReadVec2(table, "UV2", {1, 1});
  playSound_ = script::ReadBool(table, "PlaySound", true);
  blockAll_ = script::ReadBool(table, "BlockAll", false);
  const math::Vec4 colour = ReadColour(table, "Color");
  const math::Vec4 textColour = ReadColour(table, "TextColor");
  SetColor(colour.x, colour.y, colour.z, colour.w);
  SetTextColor(textColour.x, textColour.y, textColour.z, textColour.w);
  rotation_ = script::ReadFloat(table, "Rotation", 0);
  name_ = script::ReadString(table, "Name", "");
  if (name_.empty()) name_ = Numbered("Noname_widget", g_nonameCount);
  LoadFont(table);
  text_.border = script::ReadVec2(table, "BorderSize", {0.005f, 0.005f});
  // A widget's own justification stands for a key it lacks.
  text_.SetHJust(script::ReadString(table, "HJust", kHJustNames[text_.GetHJust()]));
  text_.SetVJust(script::ReadString(table, "VJust", kVJustNames[text_.GetVJust()]));
  const bool canEdit = script::ReadBool(table, "CanEdit", false);
  // Editing and the swear filter are switched on together.
  text_.editable = text_.swearFilter = canEdit ? 1 : 0;
  LoadText(table);

  const char* const imageKeys[] = {"MouseOff", "MouseOver", "MouseClick"};
  std::string imageNames[kImageClick + 1];
  for (int i = kImageOff; i <= kImageClick; ++i) imageNames[i] = script::ReadDataName(table, imageKeys[i], "");
  for (int i = kImageOff; i <= kImageClick; ++i)
    if (!imageNames[i].empty()) LoadKindImage(i, imageKeys[i], imageNames[i], uv1_, uv2_).Tick(0);
  const uint8_t additive = script::ReadBool(table, "Additive", false) ? 1 : 0;
  for (UISprite& image : images_) image.additive = additive;
  for (int i = 0; i < kEventCount; ++i) {
    LuaPlus::LuaObject script = table[kEventNames[i]];
    // Entries that are not strings leave the event without a script.
    if (script.IsString()) events_[i] = script.GetString();
  }
  LoadChildren(table["Children"]);
  if (script::ReadInt(table, "CanDrag", 0) != 0) canDrag_ = true;
  // Any value other than 1 makes the widget inactive; 0 is what Save writes.
  if (script::ReadInt(table, "Active", 1) != 1) active_ = false;
  RunEvent(kOnLoad);
  return true;
}

// A missing key gives opaque white.
math::Vec4 UIWidget::ReadColour(const LuaPlus::LuaObject& table, const char* key) {
  const math::Vec4 colour = script::ReadVec4(table, key, {1, 1, 1, 1});
  // Packed into bytes, a component outside 0 to 1 wraps round.
  for (float component : {colour.x, colour.y, colour.z, colour.w}) script::NoteIfOutside(key, component, 0.0f, 1.0f);
  return colour;
}

void UIWidget::LoadFont(const LuaPlus::LuaObject& table) {
  const LuaPlus::LuaObject name = table["Font"];
  // A missing or non-string Font takes the manager's font without a note.
  if (!name.IsString()) {
    SetFont(uiManager_->GetFontName());
    return;
  }
  const std::string font = name.GetString();
  // The current font stands in for a name of no font, and a save writes its name.
  if (!text_.SetFont(font)) WarningBudget::NoteLeftOut("the Font " + script::Readable(font) + ", which names no font");
}

// Text that does not come back the same after a trip to UTF-16 and back is noted, but it is still
// set.
void UIWidget::LoadText(const LuaPlus::LuaObject& table) {
  const std::string text = script::ReadString(table, "Text", "");
  // The widget holds the text as UTF-16, cut to what it and a save take.
  if (lang::WideToUTF8(lang::UTF8ToWide(text)) != text)
    WarningBudget::NoteLeftOut("the Text " + script::Readable(text) + ", which a widget does not hold as it is");
  SetText(text);
}

// An empty name returns the slot untouched apart from its owner. Otherwise the picture loads, the
// sprite takes its native size and the given texture range, and additive is reset, which is why
// Load applies Additive afterwards.
UISprite& UIWidget::LoadKindImage(int index, const char* key, const std::string& name, const math::Vec2& uv1,
                                  const math::Vec2& uv2) {
  UISprite& image = images_[index];
  image.owner = this;
  if (name.empty()) return image;
  image.LoadImage(name);
  // A picture that did not load is not saved.
  if (!image.HasImage())
    WarningBudget::NoteLeftOut("the " + std::string(key) + " " + script::Readable(name) +
                               ", a picture that does not load");
  image.GetNativeSize(image.size);
  image.uv1 = uv1;
  image.uv2 = uv2;
  image.additive = 0;
  return image;
}

void UIWidget::LoadChildren(const LuaPlus::LuaObject& children) {
  const auto refuse = [](int) {
    LOG_BOUNDED(MSG_WARNING, "children not created", "Unable to create child!");
    WarningBudget::NoteLeftOut("a child widget not created");
  };
  // Counted once: a child's "on_load" does not change how many are read.
  script::ForEachTableEntry(
      children,
      [this, &refuse](const LuaPlus::LuaObject& entry, int index) {
        // A table nested too deep, or holding itself, would exhaust the stack.
        UIWidget* child = Depth() + 1 < kMaxNesting ? uiManager_->CreateWidgetFromTable(this, entry) : nullptr;
        if (!child) {
          refuse(index);
          return;
        }
        child->parent_ = this;
        // A second child of the same name stays out of the tree and goes.
        if (Add(child->GetName(), child)) return;
        WarningBudget::NoteLeftOut("a second child widget named " + script::Readable(child->GetName()));
        // Destroyed here, because the list never took it.
        DestroyWidget(child);
      },
      refuse);
}

// The packed colour holds alpha in its top byte, then red, green and blue; Lua gets red, green,
// blue, alpha. A byte of 128 is written as 0.501961, and 0.501961 × 255 = 128.000055, which reads
// back as 128.
void UIWidget::WriteColour(WriteLua& writer, const char* key, uint32_t colour) const {
  writer.WriteVec4(key, {ColourComponent(colour >> 16 & 0xFF), ColourComponent(colour >> 8 & 0xFF),
                         ColourComponent(colour & 0xFF), ColourComponent(colour >> 24)});
}

bool UIWidget::Save(WriteLua& writer) {
  writer.WriteString("Name", name_);
  writer.WriteString("Font", text_.GetFontName());
  writer.WriteWString("Text", SavedText());
  writer.WriteVec2("BorderSize", text_.border);
  // Relative to the parent, the inverse of SetPosition: a child at (0.25, 0.15) under a parent at
  // (0.2, 0.1) writes (0.05, 0.05).
  writer.WriteVec2("Pos", parent_ ? position_ - parent_->position_ : position_);
  writer.WriteVec2("Size", size_);
  writer.WriteVec2("UV1", uv1_);
  writer.WriteVec2("UV2", uv2_);
  WriteColour(writer, "Color", colour_);
  // Additive comes from the first image that holds a picture, and is 0 when none does.
  int additive = 0;
  for (const UISprite& image : images_) {
    if (!image.HasImage()) continue;
    additive = image.additive ? 1 : 0;
    break;
  }
  writer.WriteInt("Additive", additive);
  writer.WriteFloat("Rotation", rotation_);
  writer.WriteString("HJust", kHJustNames[text_.GetHJust()]);
  writer.WriteString("VJust", kVJustNames[text_.GetVJust()]);
  // Flags at their defaults are left out, and Load's defaults bring them back.
  if (text_.editable) writer.WriteInt("CanEdit", 1);
  if (canDrag_) writer.WriteInt("CanDrag", 1);
  if (!active_) writer.WriteInt("Active", 0);
  if (!playSound_) writer.WriteInt("PlaySound", 0);
  // Written so that a saved modal panel stays modal.
  if (blockAll_) writer.WriteInt("BlockAll", 1);
  WriteColour(writer, "TextColor", text_.colour);
  const char* const imageKeys[] = {"MouseOff", "MouseOver", "MouseClick"};
  for (int i = kImageOff; i <= kImageClick; ++i)
    if (images_[i].HasImage()) writer.WriteString(imageKeys[i], images_[i].GetName());
  // The kind's keys follow the base keys.
  SaveType(writer);
  for (int i = 0; i < kEventCount; ++i)
    if (!events_[i].empty()) writer.WriteString(kEventNames[i], events_[i]);
  // A widget without children writes no Children table.
  if (Count() == 0) return true;
  writer.BeginTable("Children");
  EachChildForward([&writer](UIWidget* child) {
    writer.BeginTable("-- Child entry");
    child->Save(writer);
    writer.EndTable(true);
  });
  writer.EndTable(true);
  return true;
}

void UIWidget::AddSavedFileNames(std::vector<std::string>& names) const {
  // Each kind writes every picture it holds.
  for (const UISprite& image : images_)
    if (image.HasImage()) names.push_back(image.GetName());
}

// The first name, from this widget's own list and then from its children depth first, that a load
// would not take as a data name; empty when there is none. Empty names are skipped.
std::string UIWidget::FileNameALoadRefuses() {
  std::vector<std::string> names;
  AddSavedFileNames(names);
  for (const std::string& name : names)
    if (!name.empty() && !script::IsDataName(name)) return name;
  std::string refused;
  EachChildForward([&refused](UIWidget* child) {
    if (refused.empty()) refused = child->FileNameALoadRefuses();
  });
  return refused;
}

bool UIWidget::SaveType(WriteLua& writer) {
  writer.WriteString("Type", GetWidgetTypeName(0));
  return true;
}

// The image of the current mouse state, or else the off image, or null when neither has a picture.
UISprite* UIWidget::ShownImage() {
  if (images_[currentImage_].HasImage()) return &images_[currentImage_];
  return images_[kImageOff].HasImage() ? &images_[kImageOff] : nullptr;
}

// A hidden widget updates nothing, its children included. The entered and left flags last only
// until the next update.
bool UIWidget::Update(float dt) {
  if (!visible_) return false;
  WidgetCallScope scope;
  entered_ = left_ = false;
  UpdateMovers(dt);
  if (UISprite* image = ShownImage()) image->Tick(dt);
  EachChildForward([dt](UIWidget* child) { child->Update(dt); });
  return true;
}

// Only the first mover advances, so movers run one after another; finished movers are removed from
// anywhere in the list.
void UIWidget::UpdateMovers(float dt) {
  if (movers_.empty()) return;
  if (!movers_.front()->IsDone()) movers_.front()->Update(dt);
  // Movers taken out as done are destroyed, not leaked.
  movers_.erase(std::remove_if(movers_.begin(), movers_.end(),
                               [](const std::unique_ptr<UIMover>& mover) { return mover->IsDone(); }),
                movers_.end());
}

void UIWidget::AddMover(std::unique_ptr<UIMover> mover) {
  if (mover) movers_.push_back(std::move(mover));
}

// Each mover is cleared but stays listed; UpdateMovers removes it once IsDone holds.
void UIWidget::ClearMovers() {
  for (const std::unique_ptr<UIMover>& mover : movers_) mover->Clear();
}

void UIWidget::DeleteMovers() {
  // Moved out first: a mover's destruction must not find itself half-erased.
  std::vector<std::unique_ptr<UIMover>> gone;
  gone.swap(movers_);
}

// Hands ownership to the caller, or returns null when the mover is not listed. DropMover lets the
// returned pointer destroy it.
std::unique_ptr<UIMover> UIWidget::TakeMover(UIMover* mover) {
  const auto at = std::find_if(movers_.begin(), movers_.end(),
                               [mover](const std::unique_ptr<UIMover>& listed) { return listed.get() == mover; });
  if (at == movers_.end()) return nullptr;
  std::unique_ptr<UIMover> taken = std::move(*at);
  movers_.erase(at);
  return taken;
}

void UIWidget::DropMover(UIMover* mover) { TakeMover(mover); }

math::Vec2 UIWidget::GetPositionInParent() const {
  return parent_ ? position_ - parent_->position_ : position_;
}

// A hidden widget, or the one being dragged, draws only when forced; children are never forced.
bool UIWidget::Render(bool force) {
  if (!force && (!visible_ || uiManager_->GetDragTarget() == this)) return false;
  if (UISprite* image = ShownImage()) {
    image->SetRect(position_, size_, rotation_, 0, colour_);
    image->Render();
  }
  text_.Render();
  EachChildForward([](UIWidget* child) { child->Render(false); });
  return true;
}

// The base kind draws nothing on top itself; it only passes the call down.
bool UIWidget::RenderOnTop() {
  if (!visible_ || !active_) return false;
  EachChildForward([](UIWidget* child) { child->RenderOnTop(); });
  return true;
}

// Always returns false, active or not, and an inactive widget passes nothing down.
bool UIWidget::ForwardToChildren(int value) {
  if (active_) EachChildForward([value](UIWidget* child) { child->ForwardToChildren(value); });
  return false;
}

void UIWidget::ResetResources() {
  EachChildForward([](UIWidget* child) { child->ResetResources(); });
}

// Edges count as inside, and rotation is not taken into account.
bool UIWidget::IsInside(const math::Vec2& point) const {
  return position_.x <= point.x && point.x <= position_.x + size_.x && position_.y <= point.y &&
         point.y <= position_.y + size_.y;
}

// A parent at (0.2, 0.1) and a relative position of (0.05, 0.05) give (0.25, 0.15). Each child's
// offset is its position less this widget's old one, so the children move by the same amount.
void UIWidget::SetPosition(const math::Vec2& relative) {
  const math::Vec2 old = position_;
  position_ = parent_ ? relative + parent_->position_ : relative;
  text_.SetRect(position_, TextBoxSize());
  // Children keep their offsets.
  EachChildForward([&old](UIWidget* child) { child->SetPosition(child->position_ - old); });
}

// Takes a screen position and stores it as an offset from the parent.
void UIWidget::SetPositionRelativeToParent(const math::Vec2& absolute) {
  SetPosition(parent_ ? absolute - parent_->position_ : absolute);
}

void UIWidget::SetSize(const math::Vec2& size) {
  size_ = size;
  text_.SetRect(position_, TextBoxSize());
}

bool UIWidget::HasImage() const {
  return images_[currentImage_].HasImage() || images_[kImageOff].HasImage();
}

void UIWidget::SetText(const std::string& utf8) { SetTextW(lang::UTF8ToWide(utf8)); }

// The box is set before the text so that Refresh lays out in the current rectangle.
bool UIWidget::SetTextW(const std::u16string& text) {
  text_.owner = this;
  text_.SetRect(position_, TextBoxSize());
  text_.SetText(text);
  return true;
}

void UIWidget::AppendText(const std::string& utf8) { AppendTextW(lang::UTF8ToWide(utf8)); }

bool UIWidget::AppendTextW(const std::u16string& text) {
  text_.AppendText(text);
  return true;
}

void UIWidget::RefreshText() {
  text_.Refresh();
  EachChildForward([](UIWidget* child) { child->RefreshText(); });
}

std::string UIWidget::GetText() const { return lang::WideToUTF8(text_.GetDisplayed()); }

void UIWidget::SetFont(const std::string& name) { text_.SetFont(name); }

// Selects from 0 to the text length and measures the caret again.
void UIWidget::SelectAllText() {
  text_.caret = 0;
  text_.selectionEnd = static_cast<int>(text_.GetDisplayed().size());
  text_.UpdateSelection();
}

void UIWidget::SetColor(float r, float g, float b, float a) { colour_ = PackARGB(r, g, b, a); }

void UIWidget::SetTextColor(float r, float g, float b, float a) { text_.colour = PackARGB(r, g, b, a); }

// An index outside the image slots is ignored.
void UIWidget::SetImage(int index, const std::string& name) {
  if (index >= 0 && index < kImageCount) images_[index].LoadImage(name);
}

// A null widget does nothing; the text is formatted into 1024 bytes.
void UIWidget::SetTextFormatted(UIWidget* widget, const char* format, ...) {
  if (!widget) return;
  char buffer[kFormattedBytes];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a longer text and always terminates it.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  widget->SetText(buffer);
}

const std::string& UIWidget::GetEvent(int index) const {
  return index >= 0 && index < kEventCount ? events_[index] : kNoScript;
}

void UIWidget::SetEvent(int index, const std::string& script) {
  if (index >= 0 && index < kEventCount) events_[index] = script;
}

// Only localised pictures reload, by the name they already hold, throughout the subtree.
void UIWidget::ReloadImages() {
  for (UISprite& image : images_)
    if (image.IsLocalised()) {
      const std::string name = image.GetName();
      image.LoadImage(name);
    }
  EachChildForward([](UIWidget* child) { child->ReloadImages(); });
}

// Case-insensitive: this widget first, then each child's subtree in order, stopping at the first
// match.
UIWidget* UIWidget::GetWidgetByName(const std::string& name) {
  if (strcasecmp(name_.c_str(), name.c_str()) == 0) return this;
  UIWidget* found = nullptr;
  WalkForward([&](UIWidget* child) { return (found = child->GetWidgetByName(name)) != nullptr; });
  return found;
}

// A name that matches a widget of another type gives null, even if a later widget of that name has
// the right type.
UIWidget* UIWidget::GetWidgetOfType(const std::string& name, int type) {
  UIWidget* found = GetWidgetByName(name);
  return found && found->type_ == type ? found : nullptr;
}

// The cast rests on the type code having matched.
UISlider* UIWidget::GetSliderByName(const std::string& name) {
  return static_cast<UISlider*>(GetWidgetOfType(name, kTypeSlider));
}

UIProgress* UIWidget::GetProgressByName(const std::string& name) {
  return static_cast<UIProgress*>(GetWidgetOfType(name, kTypeProgress));
}

UIDropDown* UIWidget::GetDropDownByName(const std::string& name) {
  return static_cast<UIDropDown*>(GetWidgetOfType(name, kTypeDropDown));
}

UIMultiLine* UIWidget::GetMultiLineByName(const std::string& name) {
  return static_cast<UIMultiLine*>(GetWidgetOfType(name, kTypeMultiLine));
}

UICheckBox* UIWidget::GetCheckBoxByName(const std::string& name) {
  return static_cast<UICheckBox*>(GetWidgetOfType(name, kTypeCheckBox));
}

UIFlashWidget* UIWidget::GetFlashWidgetByName(const std::string& name) {
  return static_cast<UIFlashWidget*>(GetWidgetOfType(name, UIFlashWidget::kType));
}

UIPart2DWidget* UIWidget::GetPartWidgetByName(const std::string& name) {
  return static_cast<UIPart2DWidget*>(GetWidgetOfType(name, UIPart2DWidget::kType));
}

// A child without a name is refused.
bool UIWidget::DeleteChild(UIWidget* child, bool destroy) {
  if (!child || child->GetName().empty()) return false;
  return RemoveValue(child, destroy);
}

// A sibling with that name blocks the rename, while keeping the widget's own name is allowed. A
// child is filed under the new name only if its parent listed it, and a panel is taken out of the
// manager and put back.
bool UIWidget::RenameWidget(const std::string& name) {
  // A panel file keeps a widget under its name, and a load gives a nameless
  // one a made-up name.
  if (name.empty()) return false;
  if (parent_) {
    UIWidget* sibling = parent_->Find(name);
    if (sibling && sibling != this) return false;
    const bool listed = parent_->RemoveValue(this, false);
    name_ = name;
    if (listed) parent_->Add(name_, this);
    return true;
  }
  uiManager_->DropPanel(this, false);
  name_ = name;
  uiManager_->InsertPanel(this);
  return true;
}

// Making a panel inactive leaves it where it is.
void UIWidget::SetIsActive(bool active) {
  active_ = active;
  // An activated panel comes to the front.
  if (active && !parent_ && uiManager_->DropPanel(this, false)) uiManager_->InsertPanel(this);
}

std::string UIWidget::NextCloneName() { return Numbered("Clone_", g_cloneCount); }

UIWidget* UIWidget::GetClone() {
  UIWidget* clone = new UIWidget(parent_, NextCloneName());
  CopyInto(*clone);
  return clone;
}

// Images reload by name and events are copied, but children and movers are not. The clone points
// at the parent but is not added to its list here, and it keeps the name its constructor was
// given.
void UIWidget::CopyInto(UIWidget& clone) const {
  clone.uiManager_ = uiManager_;
  clone.parent_ = parent_;
  clone.currentImage_ = currentImage_;
  clone.text_.CopyFrom(text_);
  clone.text_.owner = &clone;
  clone.type_ = type_;
  clone.sourceFile_ = sourceFile_;
  clone.active_ = active_;
  clone.canDrag_ = canDrag_;
  clone.position_ = position_;
  clone.size_ = size_;
  clone.uv1_ = uv1_;
  clone.uv2_ = uv2_;
  clone.rotation_ = rotation_;
  clone.scale_ = scale_;
  clone.colour_ = colour_;
  clone.entered_ = entered_;
  clone.left_ = left_;
  clone.blockAll_ = blockAll_;
  for (int i = 0; i < kImageCount; ++i) {
    UISprite& copy = clone.images_[i];
    copy.LoadImage(images_[i].GetName());
    copy.uv1 = images_[i].uv1;
    copy.uv2 = images_[i].uv2;
    copy.additive = images_[i].additive;
  }
  for (int i = 0; i < kEventCount; ++i) clone.events_[i] = events_[i];
}

}  // namespace ui

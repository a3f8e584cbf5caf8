/*
 * Implements the panel manager. Panels are read from Lua data scripts into widget trees through
 * CreateWidgetFromTable, which picks a widget class by type name and then lets the widget load
 * itself from the table. Loaded panels are appended to panels_, whose order is drawing order,
 * back-most first. Update, Render and ResetResources walk that list back to front, while HitTest
 * walks it front to back and stops at the first hit. Focus, drag target, open dropdown and edit
 * widget are raw pointers into the widget trees, which ForgetWidget and ForgetDeadWidgets clear.
 * The one manager lives in GetUIMan's function-local static.
 */
#include "ui/manager/ui_manager.h"

#include <strings.h>

#include "core/script/console.h"
#include "core/log.h"
#include "core/warning_budget.h"
#include "core/memory/profiler.h"
#include "core/script/lua_writer.h"
#include "core/script/run_log.h"
#include "core/script/script_helper.h"
#include "platform/lua/fields_taken.h"
#include "swf/engine/flash_driver.h"
#include "ui/widgets/kinds/ui_check_box.h"
#include "ui/widgets/kinds/ui_drop_down.h"
#include "ui/widgets/kinds/ui_flash_widget.h"
#include "ui/widgets/kinds/ui_multi_line.h"
#include "ui/widgets/kinds/ui_progress.h"
#include "ui/widgets/kinds/ui_slider.h"
#include "ui/widgets/kinds/ui_part2d_widget.h"
#include "ui/widgets/kinds/ui_part_widget.h"
#include "ui/widgets/ui_widget.h"
#include "ui/widgets/widget_lifetime.h"

namespace ui {

namespace {

// Process-wide, so the static ForceLeftAlign and IsForceLeftAlign work without an instance.
bool g_forceLeftAlign = false;

}  // namespace

UIManager::UIManager() {
  SetSpriteHost(this);
  SetCursor("Cursor.png", {0, 0}, {kCursorSize, kCursorSize});
}

// Panels are destroyed while the Flash driver and the sprite host registration still stand; the
// host is cleared last.
UIManager::~UIManager() {
  DropAllPanels();
  ShutdownFlash();
  SetSpriteHost(nullptr);
}

UIWidget* UIManager::CreateWidget(UIWidget* parent, const std::string& typeName) {
  // strcasecmp ignores letter case, so "slider" and "SLIDER" both make a UISlider; the first
  // matching kind below wins.
  auto is = [&typeName](int type) { return strcasecmp(typeName.c_str(), GetWidgetTypeName(type)) == 0; };
  if (is(UIWidget::kTypeSlider)) return new UISlider(parent, "");
  if (is(UIWidget::kTypeProgress)) return new UIProgress(parent, "");
  if (is(UIWidget::kTypeDropDown)) return new UIDropDown(parent, "");
  if (is(UIWidget::kTypeCheckBox)) return new UICheckBox(parent, "");
  if (is(UIWidget::kTypeFlash)) return new UIFlashWidget(parent, "");
  if (is(UIPartWidget::kType)) return new UIPartWidget(parent, "");
  if (is(UIPart2DWidget::kType)) return new UIPart2DWidget(parent, "");
  if (is(UIWidget::kTypeMultiLine)) return new UIMultiLine(parent, "");
  // A save writes it as the plain widget, without its kind's keys.
  if (!is(UIWidget::kTypeWidget))
    WarningBudget::NoteLeftOut("the kind " + script::Readable(typeName) + " of a widget, which the panel does not know");
  // Also reached for "Widget" itself, which is not noted as left out.
  return new UIWidget(parent, "");
}

UIWidget* UIManager::CreateWidgetFromTable(UIWidget* parent, const LuaPlus::LuaObject& table) {
  // A non-table makes no widget at all.
  if (!table.IsTable()) return nullptr;
  WidgetCallScope scope;
  // A table without "Type" makes the plain widget.
  UIWidget* widget = CreateWidget(parent, script::ReadString(table, "Type", "Widget"));
  // A widget whose Load fails is destroyed here, so the caller never gets a half-loaded one.
  if (widget->Load(table)) return widget;
  DestroyWidget(widget);
  return nullptr;
}

UIWidget* UIManager::AddPanel(const std::string& path) {
  const std::string failure = "Unable to load UI panel " + path + "!";
  // Spans the whole load, so warnings.LeftOut() can hand the notes gathered while reading to the
  // panel.
  WarningBudget warnings(path);
  LuaPlus::LuaState* state = script::CreateDataState();
  UIWidget* panel = nullptr;
  // Every object must be gone before the state is.
  {
    // Tracks which fields the reading takes, so the fields never read can be noted as left out.
    LuaPlus::FieldsTaken taken(state);
    if (!script::LoadDataScript(state, path)) {
      LOG_LINE(MSG_ERROR, failure);
    } else {
      LuaPlus::LuaObject table = script::GetGlobalObject(state, "Panel");
      if (!table.IsTable()) {
        LOG_LINE(MSG_ERROR, failure);
      } else if (UIWidget* listed = GetPanel(script::ReadString(table, "Name", ""))) {
        panel = listed;
      } else if ((panel = CreateWidgetFromTable(nullptr, table))) {
        InsertPanel(panel);
        LOG_LINE(MSG_LOAD, "UI panel " + script::Readable(panel->GetName()) + " loaded from file " + path);
        panel->SetSourceFile(path);
        WarningBudget::NoteLeftOut(taken.NotTaken("the panel"));
        panel->GetFilesReadInPart().Add(path, warnings.LeftOut());
      }
    }
  }
  // Runs after the scope closes, on success and on failure alike.
  LuaPlus::LuaState::Destroy(state);
  return panel;
}

bool UIManager::SavePanel(UIWidget* panel, const std::string& path) {
  if (!panel) return false;
  // Refused before the file is opened: a reload would leave the file out.
  const std::string refused = panel->FileNameALoadRefuses();
  if (!refused.empty()) {
    LOG_LINE(MSG_ERROR, "UI panel " + path + " not saved: a widget's file " + script::Readable(refused) +
                            " names no file inside the game's data, which a load leaves out; the file is left as it was");
    return false;
  }
  WriteLua writer;
  // The file list read in part goes to the writer with the file.
  if (!writer.Open(path, panel->GetFilesReadInPart())) return false;
  writer.BeginTable("Panel");
  panel->Save(writer);
  writer.EndTable(false);
  // Success depends on Close as well, not only on Open.
  return writer.Close();
}

bool UIManager::IsListed(const UIWidget* panel) { return panels_.IndexOf(panel) != WalkList<PanelEntry>::kNone; }

void UIManager::InsertPanel(UIWidget* panel) {
  // Null and already listed panels are ignored, so each panel appears once.
  if (panel && !IsListed(panel)) panels_.Append({panel});
}

bool UIManager::DropPanel(UIWidget* panel, bool destroy) {
  const size_t at = panels_.IndexOf(panel);
  if (at == WalkList<PanelEntry>::kNone) return false;
  // Unlinked before destruction, so the list never holds a freed pointer.
  panels_.Unlink(at);
  if (destroy) DestroyWidget(panel);
  return true;
}

void UIManager::DropAllPanels() { panels_.Clear(&DestroyWidget); }

UIWidget* UIManager::GetWidget(const std::string& name) {
  UIWidget* found = nullptr;
  // The walk stops at the first panel that returns a widget; if none does, found is left null.
  BackToFront([&](UIWidget* panel) { return (found = panel->GetWidgetByName(name)) != nullptr; });
  return found;
}

void UIManager::PushPanelToFront(UIWidget* panel) {
  const size_t at = panels_.IndexOf(panel);
  if (at == WalkList<PanelEntry>::kNone) return;
  // Unlink plus Append moves the panel to the end: A,B,C with A pushed gives B,C,A.
  panels_.Unlink(at);
  panels_.Append({panel});
}

void UIManager::PushPanelToBack(UIWidget* panel) {
  const size_t at = panels_.IndexOf(panel);
  if (at == WalkList<PanelEntry>::kNone) return;
  panels_.Unlink(at);
  panels_.Prepend({panel});
}

bool UIManager::HitTest(const math::Vec2& point) {
  // The front-most panel is asked first, and the first true answer ends the walk.
  return FrontToBack([&point](UIWidget* panel) { return panel->HitTest(point); });
}

void UIManager::Update(float dt) {
  util::ProfileScope timing(kProfileSection);
  WidgetCallScope scope;
  ForEachPanel([dt](UIWidget* panel) { panel->Update(dt); });
}

void UIManager::Render() {
  util::ProfileScope timing(kProfileSection);
  WidgetCallScope scope;
  ForEachPanel([](UIWidget* panel) {
    panel->Render(false);
    panel->RenderOnTop();
  });
  // Drawn after every panel, so the dragged widget shows above them all.
  if (dragTarget_) dragTarget_->Render(true);
  if (cursorShown_) {
    // The rectangle is placed again each frame, at the tracked position shifted by the offset.
    cursor_.SetRect(cursorPosition_ + cursorOffset_, cursorSize_, 0, 0, 0xFFFFFFFFu);
    cursor_.Render();
  }
}

void UIManager::InitFlash() {
  // A second call keeps the existing driver.
  if (flashDriver_) return;
  flashDriver_ = std::make_unique<flash::FlashDriver>();
  flashDriver_->Init();
}

void UIManager::ShutdownFlash() { flashDriver_.reset(); }

void UIManager::ResetResources() {
  InitFlash();
  WidgetCallScope scope;
  ForEachPanel([](UIWidget* panel) { panel->ResetResources(); });
}

void UIManager::SetCursor(const std::string& image, const math::Vec2& offset, const math::Vec2& size) {
  cursor_.LoadImage(image);
  // The UVs span the whole image.
  cursor_.uv1 = {0, 0};
  cursor_.uv2 = {1, 1};
  cursor_.additive = 0;
  cursorOffset_ = offset;
  cursorSize_ = size;
}

UIWidget* UIManager::GetPanel(const std::string& name) {
  // The list runs back-most first, so on duplicate names the back-most panel is the one found.
  const size_t at =
      panels_.IndexWhere([&name](const PanelEntry& e) { return strcasecmp(e.value->GetName().c_str(), name.c_str()) == 0; });
  return at == WalkList<PanelEntry>::kNone ? nullptr : panels_.At(at).value;
}

void UIManager::SetFocus(UIWidget* widget) {
  // Setting the same widget keeps the edit box; the drag target is not touched here.
  if (widget == focus_) return;
  editWidget_ = nullptr;
  editTextBox_ = nullptr;
  focus_ = widget;
}

void UIManager::SetEditWidget(UIWidget* widget) {
  // Cleared on every call, whether or not the widget is editable.
  dragTarget_ = nullptr;
  if (widget && widget->IsEditable()) {
    focus_ = widget;
    editWidget_ = widget;
    editTextBox_ = &widget->GetTextBlock();
  } else {
    focus_ = nullptr;
    editWidget_ = nullptr;
    editTextBox_ = nullptr;
  }
}

void UIManager::ClearEditWidget() {
  focus_ = nullptr;
  dragTarget_ = nullptr;
  editWidget_ = nullptr;
  editTextBox_ = nullptr;
}

void UIManager::ForgetDeadWidgets() {
  if (focus_ && focus_->IsDead()) focus_ = nullptr;
  if (dragTarget_ && dragTarget_->IsDead()) dragTarget_ = nullptr;
  if (openDropdown_ && openDropdown_->IsDead()) openDropdown_ = nullptr;
  // The edit box belongs to the edit widget, so the two are cleared together.
  if (editWidget_ && editWidget_->IsDead()) {
    editWidget_ = nullptr;
    editTextBox_ = nullptr;
  }
}

void UIManager::ForgetWidget(const UIWidget* widget) {
  if (focus_ == widget) focus_ = nullptr;
  if (dragTarget_ == widget) dragTarget_ = nullptr;
  if (openDropdown_ == widget) openDropdown_ = nullptr;
  if (editWidget_ == widget) {
    editWidget_ = nullptr;
    editTextBox_ = nullptr;
  }
}

void UIManager::ExecuteScript(const std::string& script) {
  console::Console* console = GetConsole();
  // Nothing runs without a console state or for an empty script.
  if (console->GetState() && !script.empty()) console->Do(script);
}

void UIManager::RunClipEnded(UIWidget* owner) {
  if (owner) owner->RunEvent(UIWidget::kClipEnded);
}

void UIManager::ForceLeftAlign(bool on) { g_forceLeftAlign = on; }

bool UIManager::IsForceLeftAlign() { return g_forceLeftAlign; }

}  // namespace ui

ui::UIManager* GetUIMan() {
  // Built on the first call and destroyed at program exit.
  static ui::UIManager manager;
  return &manager;
}

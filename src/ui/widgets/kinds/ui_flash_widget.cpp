/*
 * Wraps one owned flash movie in a widget. Load reads its file name and looping flag, Update
 * advances it by frame time, and Render displays it in the widget's rectangle before drawing the
 * children. Every method that touches the movie first checks that one exists, and ResetResources
 * rebuilds it from its file name after a device reset.
 */
#include "ui/widgets/kinds/ui_flash_widget.h"

#include "core/log.h"
#include "core/script/lua_writer.h"
#include "core/script/script_helper.h"
#include "ui/manager/ui_manager.h"

namespace ui {

UIFlashWidget::UIFlashWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  type_ = kType;
  // Every construction, including a clone, asks the UI manager to prepare the flash driver.
  uiManager_->InitFlash();
}

UIFlashWidget::~UIFlashWidget() = default;

bool UIFlashWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  const std::string file = script::ReadDataName(table, "FlashMovie", "");
  const bool looping = script::ReadBool(table, "Looping", false);
  SetFlashClip(file);
  // Looping applies only when a movie object exists, that is, when the file name was non-empty.
  if (movie_) movie_->SetLooping(looping);
  return true;
}

bool UIFlashWidget::SaveType(WriteLua& writer) {
  // The type is written so that the widget reloads with its movie.
  writer.WriteString("Type", GetWidgetTypeName(kType));
  // With no movie, only the type is saved, so a reload gives an empty flash widget.
  if (!movie_) return true;
  writer.WriteString("FlashMovie", movie_->GetFileName());
  writer.WriteInt("Looping", movie_->IsLooping() ? 1 : 0);
  return true;
}

void UIFlashWidget::AddSavedFileNames(std::vector<std::string>& names) const {
  UIWidget::AddSavedFileNames(names);
  // The movie's file is listed with the widget's other saved files.
  if (movie_) names.push_back(movie_->GetFileName());
}

bool UIFlashWidget::Update(float dt) {
  UIWidget::Update(dt);
  // The movie advances even while the widget is hidden, because Render's visibility test comes
  // later.
  if (movie_) movie_->Advance(dt);
  return true;
}

bool UIFlashWidget::Render(bool force) {
  // Unless forced, a hidden widget or the manager's drag target draws nothing.
  if (!force && (!visible_ || uiManager_->GetDragTarget() == this)) return false;
  if (movie_) movie_->Display(position_, size_);
  EachChildForward([](UIWidget* child) { child->Render(false); });
  return true;
}

void UIFlashWidget::ResetResources() {
  if (movie_) {
    // The name is copied out first, because reset destroys the movie that holds it.
    const std::string file = movie_->GetFileName();
    movie_.reset();
    // With movie_ now empty, the restart branch is skipped and the file loads afresh.
    SetFlashClip(file);
  }
  UIWidget::ResetResources();
}

UIWidget* UIFlashWidget::GetClone() {
  auto* clone = new UIFlashWidget(parent_, NextCloneName());
  CopyInto(*clone);
  return clone;
}

void UIFlashWidget::SetFlashClip(const std::string& file) {
  // A movie that did not load keeps its name for saving; the same name loads it anew.
  if (movie_ && movie_->GetInstance() && movie_->GetFileName() == file) {
    LOG_LINE(MSG_WARNING, "Trying to re-set the file. Reset instead?");
    movie_->Restart();
    return;
  }
  // Resetting first destroys the old movie, even when the new name is empty.
  movie_.reset();
  if (file.empty()) return;
  movie_ = std::make_unique<flash::FlashMovie>();
  movie_->Load(file);
}

void UIFlashWidget::Reset() {
  if (movie_) movie_->Restart();
}

void UIFlashWidget::SetLoop(bool looping) {
  if (movie_) movie_->SetLooping(looping);
}

void UIFlashWidget::PauseClip(bool paused) {
  if (movie_) movie_->SetPaused(paused);
}

bool UIFlashWidget::IsLooping() const { return movie_ && movie_->IsLooping(); }

bool UIFlashWidget::IsPaused() const { return movie_ && movie_->IsPaused(); }

}  // namespace ui

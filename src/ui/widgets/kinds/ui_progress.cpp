/*
 * Shows a fraction from 0 to 1 as a bar cut in two: the full image over the done share and the
 * empty image over the rest, side by side when horizontal and stacked when vertical, with Flipped
 * measuring the share from the other end. Load reads this kind's keys after the base widget's,
 * Update ticks both images, and Render lays out the two parts and hands each to DrawPart, which
 * cuts the texture range to the same share so the picture is cropped rather than squeezed.
 * GetClone and SaveType carry the three fields of this kind on top of what the base copies and
 * writes.
 */
#include "ui/widgets/kinds/ui_progress.h"

#include <algorithm>

#include "core/script/lua_writer.h"
#include "core/script/script_helper.h"
#include "render/device/graphics.h"
#include "render/sprites/quad_builders.h"
#include "ui/manager/ui_manager.h"

namespace ui {

UIProgress::UIProgress(UIWidget* parent, const std::string& name) : UIWidget(parent, name) { type_ = kTypeProgress; }

// Out-of-range values are pinned: 1.4 becomes 1 and -0.2 becomes 0.
void UIProgress::SetProgress(float value) { progress_ = std::clamp(value, 0.0f, 1.0f); }

bool UIProgress::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  const std::string full = script::ReadDataName(table, "ProgressFull", "");
  const std::string empty = script::ReadDataName(table, "ProgressEmpty", "");
  const float progress = script::ReadFloat(table, "Progress", 0.0f);
  // An out-of-range value is reported before SetProgress pins it, so the figure in the file and
  // the stored one can differ.
  script::NoteIfOutside("Progress", progress, 0.0f, 1.0f);
  SetProgress(progress);
  if (!full.empty()) LoadKindImage(kImageProgressFull, "ProgressFull", full, uv1_, uv2_).Tick(0);
  if (!empty.empty()) LoadKindImage(kImageProgressEmpty, "ProgressEmpty", empty, uv1_, uv2_).Tick(0);
  horizontal_ = script::ReadBool(table, "HorizProgress", false);
  flipped_ = script::ReadBool(table, "Flipped", false);
  return true;
}

bool UIProgress::Update(float dt) {
  images_[kImageProgressFull].Tick(dt);
  images_[kImageProgressEmpty].Tick(dt);
  return UIWidget::Update(dt);
}

void UIProgress::DrawPart(UISprite& image, const math::Vec2& position, const math::Vec2& size, float from,
                          float to) const {
  Graphics* graphics = GetGraphics();
  if (!image.GetImage() || !graphics) return;
  // The texture range of the image, or of its sprite-set frame, cut.
  math::Vec2 uvMin, uvMax;
  image.GetUVs(uvMin, uvMax);
  // References into the corners pick the axis to cut: u when horizontal, v when vertical. high is
  // set from the unchanged low before low moves, so low 0.2, high 0.6, from 0.5 and to 1 give 0.4
  // to 0.6.
  float& low = horizontal_ ? uvMin.x : uvMin.y;
  float& high = horizontal_ ? uvMax.x : uvMax.y;
  const float span = high - low;
  high = low + to * span;
  low += from * span;
  Vertex2D vertices[UISprite::kQuadVertices];
  BuildOrientedQuad(vertices, position, size, uvMin, uvMax, colour_, 0);
  image.BindTexture();
  graphics->DrawArray2D(vertices, UISprite::kQuadVertices, Graphics::kTriangleList);
}

bool UIProgress::Render(bool force) {
  if (!force && (!visible_ || uiManager_->GetDragTarget() == this)) return false;
  // Flipped counts from the other end: a progress of 0.3 draws as 0.7.
  const float p = flipped_ ? 1.0f - progress_ : progress_;
  const float x = position_.x, y = position_.y, w = size_.x, h = size_.y;
  UISprite& full = images_[kImageProgressFull];
  UISprite& empty = images_[kImageProgressEmpty];
  if (horizontal_) {
    // With width 0.4 and p 0.25, the full part is 0.1 wide over texture 0 to 0.25, and the empty
    // part starts at x + 0.1 and is 0.3 wide over 0.25 to 1.
    DrawPart(full, {x, y}, {p * w, h}, 0.0f, p);
    DrawPart(empty, {x + p * w, y}, {(1.0f - p) * w, h}, p, 1.0f);
  } else {
    // The empty part on top: with nothing done the full image fills the bar.
    DrawPart(empty, {x, y}, {w, p * h}, 0.0f, p);
    DrawPart(full, {x, y + p * h}, {w, (1.0f - p) * h}, p, 1.0f);
  }
  text_.Render();
  EachChildForward([](UIWidget* child) { child->Render(false); });
  return true;
}

// CopyInto gives the base fields; the three progress fields are copied here.
UIWidget* UIProgress::GetClone() {
  UIProgress* clone = new UIProgress(parent_, NextCloneName());
  CopyInto(*clone);
  clone->horizontal_ = horizontal_;
  clone->progress_ = progress_;
  clone->flipped_ = flipped_;
  return clone;
}

// Booleans are written as 1 or 0, which ReadBool in Load takes back.
bool UIProgress::SaveType(WriteLua& writer) {
  writer.WriteString("Type", GetWidgetTypeName(kTypeProgress));
  writer.WriteString("ProgressEmpty", images_[kImageProgressEmpty].GetName());
  writer.WriteString("ProgressFull", images_[kImageProgressFull].GetName());
  writer.WriteFloat("Progress", progress_);
  writer.WriteInt("HorizProgress", horizontal_ ? 1 : 0);
  writer.WriteInt("Flipped", flipped_ ? 1 : 0);
  return true;
}

}  // namespace ui

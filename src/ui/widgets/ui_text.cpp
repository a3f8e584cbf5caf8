/*
 * Keeps a widget's text twice, as set (the source) and as shown (translated unless editable), and
 * places it in the widget's box by a border and two justification codes, measuring everything
 * through the font. Setting text runs SetText, then Refresh to translate, measure and note whether
 * the text spans several lines, then Justify to place it. Editable text takes keys through
 * HandleKey, which moves the caret, erases, pastes, copies or types through Type and EraseRange,
 * each going back through SetText, and ends with UpdateSelection, which measures the caret
 * rectangle. Render draws the text and, for the UI manager's edit box only, the caret sprite.
 */
#include "ui/widgets/ui_text.h"

#include <algorithm>
#include <cctype>

#include "core/input/input.h"
#include "core/input/keyboard.h"
#include "core/script/run_log.h"
#include "core/warning_budget.h"
#include "core/text/strman.h"
#include "core/script/swear_filter.h"
#include "core/text/utf.h"
#include "platform/input/dinput.h"
#include "render/fonts/font.h"
#include "render/fonts/font_manager.h"
#include "render/sprites/ui_sprite.h"
#include "audio/audio.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/ui_widget.h"

namespace ui {

namespace {

constexpr const char* kCaretImage = "ui_img/cursor.png";
constexpr const char* kKeySound = "textbox_new_text";
// Text more than 1.9 font heights tall counts as tall: with a font 0.02 high, a block 0.05 high is
// tall and one 0.03 high is not.
constexpr float kTallLines = 1.9f;
constexpr float kFitShare = 0.9f;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The code of a justification's name, in any case: "center" 0, `first` 1,
// `second` 2. Any other name centres too, and is noted as left out of the
// file being read, as a save writes "center" in its place.
int JustificationCode(const char* key, const std::string& name, const char* first, const char* second) {
  const std::string lower = Lower(name);
  if (lower == first) return UIText::kTopOrLeft;
  if (lower == second) return UIText::kBottomOrRight;
  if (lower != "center")
    WarningBudget::NoteLeftOut(std::string("the ") + key + " " + script::Readable(name) +
                               ", which names no justification");
  return UIText::kCentre;
}

// The table's text for the key, or none.
const std::u16string& Translation(const std::u16string& key) { return lang::GetStrMan().LookupWide(key); }

// A missing keyboard reads as a key that is not down.
bool KeyDown(const input::Keyboard* keyboard, int code) {
  return keyboard && keyboard->GetKeyState(static_cast<uint8_t>(code)).down;
}

}  // namespace

UIText::UIText() = default;

UIText::~UIText() = default;

// The caret image is not copied; the copy's Render makes its own when it first needs one.
void UIText::CopyFrom(const UIText& other) {
  textPosition_ = other.textPosition_;
  textSize_ = other.textSize_;
  border = other.border;
  vJust_ = other.vJust_;
  hJust_ = other.hJust_;
  boxPosition_ = other.boxPosition_;
  innerSize_ = other.innerSize_;
  displayed_ = other.displayed_;
  source_ = other.source_;
  font_ = other.font_;
  colour = other.colour;
  caret = other.caret;
  selectionEnd = other.selectionEnd;
  caretRect_ = other.caretRect_;
  editable = other.editable;
  swearFilter = other.swearFilter;
  tall_ = other.tall_;
}

void UIText::SetText(const std::u16string& text) {
  source_ = swearFilter ? GetSwearFilter().FilterWide(text) : text;
  Refresh();
  // The caret and the selection end go to length + 1, one past the end.
  if (!editable) return;
  caret = selectionEnd = static_cast<int>(displayed_.size()) + 1;
  UpdateSelection();
}

void UIText::AppendText(const std::u16string& text) {
  // The displayed text, possibly already translated, becomes part of the new source, and Refresh
  // then looks the joined text up as a whole.
  const std::u16string& translated = Translation(text);
  SetText(displayed_ + (translated.empty() ? text : translated));
}

void UIText::Refresh() {
  // Editable text is never translated, so what is typed stays as typed.
  const std::u16string& translated = editable ? std::u16string() : Translation(source_);
  displayed_ = translated.empty() ? source_ : translated;
  // Without text or a font, textSize_ and tall_ keep their last values.
  if (!displayed_.empty() && font_) {
    math::Vec2 corner;
    Measure(displayed_, innerSize_, kNoJustification, corner, textSize_);
    tall_ = font_->GetHeight() * kTallLines < textSize_.y ? 1 : 0;
  }
  Justify();
}

void UIText::SetRect(const math::Vec2& boxPosition, const math::Vec2& boxSize) {
  boxPosition_ = boxPosition;
  // A box 0.3 by 0.1 with a border of 0.005 leaves an inner size of 0.29 by 0.09.
  innerSize_ = {boxSize.x - 2 * border.x, boxSize.y - 2 * border.y};
  Justify();
}

// Centred: with an inner width of 0.29 and text 0.1 wide, the text starts 0.095 in from the box's
// corner.
void UIText::Justify() {
  switch (vJust_) {
    case kCentre: textPosition_.y = (innerSize_.y - textSize_.y) * 0.5f + boxPosition_.y; break;
    case kBottomOrRight: textPosition_.y = innerSize_.y - textSize_.y + boxPosition_.y - border.y; break;
    default: textPosition_.y = boxPosition_.y + border.y; break;
  }
  switch (hJust_) {
    case kCentre: textPosition_.x = (innerSize_.x - textSize_.x) * 0.5f + boxPosition_.x; break;
    case kBottomOrRight: textPosition_.x = innerSize_.x - textSize_.x + boxPosition_.x - border.x; break;
    default: textPosition_.x = boxPosition_.x + border.x; break;
  }
}

void UIText::SetVJust(const std::string& name) {
  vJust_ = JustificationCode("VJust", name, "top", "bottom");
  Justify();
}

void UIText::SetHJust(const std::string& name) {
  hJust_ = JustificationCode("HJust", name, "left", "right");
  Justify();
}

Font* UIText::SetFont(const std::string& name) {
  Font* found = GetFontManager()->Find(name);
  // An unknown name falls back to the current font but returns null, so LoadFont can note the name
  // as unfound.
  font_ = found ? found : GetFontManager()->GetCurrentFont();
  return found;
}

std::string UIText::GetFontName() const { return font_ ? font_->GetName() : "unknown"; }

// Top or left adds no flag.
uint32_t UIText::JustificationFlags() const {
  uint32_t flags = 0;
  if (hJust_ == kCentre) flags |= Font::kCentre;
  if (hJust_ == kBottomOrRight) flags |= Font::kRight;
  if (vJust_ == kCentre) flags |= Font::kVerticalCentre;
  if (vJust_ == kBottomOrRight) flags |= Font::kBottom;
  return flags;
}

// Needs a font; each caller checks font_ first.
void UIText::Measure(const std::u16string& text, const math::Vec2& box, uint32_t flags, math::Vec2& corner,
                     math::Vec2& size) const {
  corner = {0, 0};
  font_->GetTextRectW(text, box, corner, size, flags);
}

bool UIText::IsEditBox() const { return GetUIMan()->GetEditTextBox() == this; }

math::Vec2 UIText::DrawPosition() const { return {boxPosition_.x + border.x, boxPosition_.y + border.y}; }

// The drawing box is one border narrower than the inner size.
math::Vec2 UIText::DrawBox() const { return {innerSize_.x - border.x, innerSize_.y}; }

uint32_t UIText::DrawFlags() const {
  uint32_t flags = JustificationFlags();
  // Long blocks of centred text read better from the left when asked.
  if (UIManager::IsForceLeftAlign() && tall_) flags &= ~static_cast<uint32_t>(Font::kCentre | Font::kRight);
  return flags;
}

void UIText::GetDrawnRect(math::Vec2& corner, math::Vec2& size) const {
  corner = DrawPosition();
  size = {0, 0};
  if (font_ && !displayed_.empty()) font_->GetTextRectW(displayed_, DrawBox(), corner, size, DrawFlags());
}

// The text is flushed straight away, before the caret sprite draws; the caret image is made on
// first use.
bool UIText::Render() {
  if (!font_) return false;
  if (!displayed_.empty()) {
    font_->DrawTextW(displayed_, DrawPosition(), DrawBox(), DrawFlags(), colour, 0);
    font_->Flush();
  }
  if (editable && IsEditBox()) {
    if (!caretImage_) {
      caretImage_ = std::make_unique<UISprite>();
      caretImage_->Setup(kCaretImage, {0, 0}, {1, 1}, false);
    }
    caretImage_->SetRect({boxPosition_.x + border.x + caretRect_.x, boxPosition_.y + border.y + caretRect_.y},
                         {caretRect_.width, caretRect_.height}, 0, 0, 0xFFFFFFFFu);
    caretImage_->Render();
  }
  return true;
}

bool UIText::ContainsPoint(const math::Vec2& point) const {
  // With an owner the whole widget rectangle counts, not just the inked text; edges count as
  // inside.
  if (owner) return owner->IsInside(point);
  return point.x >= textPosition_.x && point.x <= textPosition_.x + textSize_.x && point.y >= textPosition_.y &&
         point.y <= textPosition_.y + textSize_.y;
}

// Measures each prefix in turn and returns the first character count whose width passes the point.
// For "abc" at 0.01 a letter starting at x 0.1, a point at 0.115 lies over "b": the two-letter
// prefix is the first to pass it, so 2 comes back and the caret goes to 1, before "b".
int UIText::GetCharIndexAt(const math::Vec2& point) const {
  const int afterEnd = static_cast<int>(displayed_.size()) + 1;
  if (!font_) return afterEnd;
  math::Vec2 corner, size;
  Measure(displayed_, innerSize_, JustificationFlags(), corner, size);
  const float left = boxPosition_.x + border.x + corner.x;
  // Left of the text gives 1, a caret at 0; right of it gives length + 1, a caret at the end.
  if (point.x < left) return 1;
  if (point.x > left + size.x) return afterEnd;
  for (size_t i = 0; i < displayed_.size(); ++i) {
    math::Vec2 partCorner, partSize;
    Measure(displayed_.substr(0, i), innerSize_, kNoJustification, partCorner, partSize);
    if (left + partSize.x > point.x) return static_cast<int>(i);
  }
  return afterEnd;
}

// The end goes after the character under `to`. When `from` lies right of `to`, they swap: `from`
// over index 4 and `to` over index 1 first give caret 4 and end 2, then caret 1 and end 5, which
// selects indices 1 to 4.
void UIText::SelectRange(const math::Vec2& from, const math::Vec2& to) {
  caret = GetCharIndexAt(from) - 1;
  selectionEnd = GetCharIndexAt(to);
  if (caret > selectionEnd) {
    const int oldCaret = caret;
    caret = GetCharIndexAt(to) - 1;
    selectionEnd = oldCaret + 1;
  }
  caret = std::max(caret, 0);
  selectionEnd = std::min(selectionEnd, static_cast<int>(displayed_.size()));
  UpdateSelection();
}

// Each is clamped on its own: on "abc" a caret of 4 becomes 3 and one of -1 becomes 0.
void UIText::ClampedRange(size_t& from, size_t& to) const {
  const int length = static_cast<int>(displayed_.size());
  from = static_cast<size_t>(std::clamp(caret, 0, length));
  to = static_cast<size_t>(std::clamp(selectionEnd, 0, length));
}

// The caret rectangle starts at the width of the text before the caret and is as wide as the
// selection, found as the difference of two prefix widths. An empty prefix is measured as a space,
// and an empty selection as the next character, so the caret keeps a width. A space under the
// caret is measured as "i", and an empty selection at the end adds "X".
void UIText::UpdateSelection() {
  if (!editable || !font_) return;
  const math::Vec2 box{innerSize_.x - 2 * border.x, innerSize_.y};
  size_t from = 0, to = 0;
  ClampedRange(from, to);
  std::u16string a, b, whole;
  if (displayed_.empty()) {
    a = u" ";
    b = u"X";
    whole = u" ";
  } else {
    a = displayed_.substr(0, from);
    b = displayed_.substr(0, to);
    if (a.empty()) a = u" ";
    if (b.empty()) b = u" ";
    // An empty selection still marks the character after the caret.
    if (a.size() == b.size()) {
      if (to < displayed_.size())
        b = displayed_.substr(0, to) + (displayed_[to] == u' ' ? u'i' : displayed_[to]);
      else
        b += u'X';
    }
    whole = displayed_;
  }
  math::Vec2 aCorner, aSize, bCorner, bSize, wholeCorner, wholeSize;
  Measure(a, box, kNoJustification, aCorner, aSize);
  Measure(b, box, kNoJustification, bCorner, bSize);
  Measure(whole, box, JustificationFlags(), wholeCorner, wholeSize);
  // With the caret at 0, `a` holds a single space. Taking a space's width off the corner and
  // adding it to b's width cancels it, so on "abc" the caret starts at the text's corner and is as
  // wide as "a". The same shift applies when `a` is one real character.
  if (a.size() < 2) {
    math::Vec2 spaceCorner, spaceSize;
    font_->GetTextRect(" ", innerSize_, spaceCorner, spaceSize, kNoJustification);
    wholeCorner.x -= spaceSize.x;
    bSize.x += spaceSize.x;
  }
  caretRect_.x = aSize.x + wholeCorner.x;
  caretRect_.y = wholeCorner.y;
  caretRect_.width = (bSize.x - bCorner.x) - (aSize.x - aCorner.x);
  caretRect_.height = bSize.y - bCorner.y;
}

// Erases from the displayed text and makes the result the new source. SetText then puts the caret
// past the end, so callers set it afterwards.
void UIText::EraseRange(size_t from, size_t to) {
  std::u16string text = displayed_;
  text.erase(from, to - from);
  SetText(text);
}

void UIText::HandleKey(const input::KeyState* key) {
  if (!key) return;
  const int code = key->code;
  input::Keyboard* keyboard = input::GetInput().GetKeyboard();
  const bool shift = KeyDown(keyboard, DIK_LSHIFT) || KeyDown(keyboard, DIK_RSHIFT);
  const bool control = KeyDown(keyboard, DIK_LCONTROL) || KeyDown(keyboard, DIK_RCONTROL);
  // Every key but the shift and control keys plays the typing sound.
  if (code != DIK_LSHIFT && code != DIK_RSHIFT && code != DIK_LCONTROL && code != DIK_RCONTROL)
    audio::GetAudio().PlaySound(kKeySound);
  size_t from = 0, to = 0;
  ClampedRange(from, to);
  const size_t length = displayed_.size();
  const bool selected = from < to;
  switch (code) {
    case DIK_HOME: caret = selectionEnd = 0; break;
    case DIK_END: caret = selectionEnd = static_cast<int>(length); break;
    // The arrows drop any selection and step from its start.
    case DIK_LEFT:
      if (from > 0) caret = selectionEnd = static_cast<int>(from) - 1;
      break;
    case DIK_RIGHT:
      if (from < length) caret = selectionEnd = static_cast<int>(from) + 1;
      break;
    case DIK_RETURN:
      if (owner) owner->RunEvent(UIWidget::kTextEnter);
      break;
    case DIK_BACK:
      if (from == 0 && !selected) break;
      // Backspace erases the selection, or else the character before the caret: "abcd" with the
      // caret at 2 becomes "acd" with the caret at 1.
      EraseRange(selected ? from : from - 1, selected ? to : from);
      caret = selectionEnd = static_cast<int>(selected ? from : from - 1);
      break;
    case DIK_DELETE:
      // At the end nothing can be selected, because the end is clamped too, so there is nothing to
      // delete.
      if (from == length) break;
      EraseRange(from, selected ? to : from + 1);
      caret = selectionEnd = static_cast<int>(from);
      break;
    default:
      // Shift+Insert pastes. Control+Insert copies the selection, or the whole text when nothing
      // is selected.
      if (code == DIK_INSERT && shift) {
        std::string pasted;
        if (keyboard) keyboard->GetClipboardText(pasted);
        // A paste goes on the end of the text, wherever the caret is, and whatever no longer fits
        // is cut.
        SetText(displayed_ + lang::UTF8ToWide(pasted));
        TrimToFit();
      } else if (code == DIK_INSERT && control) {
        if (keyboard) keyboard->SetClipboardText(selected ? displayed_.substr(from, to - from) : displayed_);
      } else {
        Type(code);
      }
      break;
  }
  // Runs after every key, so the caret rectangle follows whatever changed.
  UpdateSelection();
}

void UIText::Type(int code) {
  char typed[8] = {};
  input::Keyboard::ScanCodeToAscii(static_cast<uint32_t>(code), typed);
  // Characters below 32 are dropped, and so are bytes from 128 up, which are negative as signed
  // char.
  if (static_cast<signed char>(typed[0]) < 32) return;
  size_t from = 0, to = 0;
  ClampedRange(from, to);
  // Typing replaces a selection.
  if (from < to) EraseRange(from, to);
  // The cap is checked after the erase, so a full text still loses its selection but takes no new
  // character.
  if (displayed_.size() >= kMaxTypedLength) {
    caret = selectionEnd = static_cast<int>(from);
    return;
  }
  std::u16string text = displayed_;
  text.insert(std::min(from, text.size()), 1, static_cast<char16_t>(typed[0]));
  SetText(text);
  size_t at = from + 1;
  // When the new character pushed the text past the box, the caret goes to the end of what is
  // left.
  if (TrimToFit()) at = displayed_.size();
  caret = selectionEnd = static_cast<int>(at);
}

// Only the displayed text is cut; the source keeps the longer text. An inner width of 0.29 with a
// border of 0.005 gives a limit of 0.261 - 0.01 = 0.251.
bool UIText::TrimToFit() {
  if (!font_) return false;
  const float limit = innerSize_.x * kFitShare - 2 * border.x;
  math::Vec2 corner, size;
  Measure(displayed_, innerSize_, kNoJustification, corner, size);
  bool trimmed = false;
  while (size.x > limit && !displayed_.empty()) {
    displayed_.pop_back();
    trimmed = true;
    Measure(displayed_, innerSize_, kNoJustification, corner, size);
  }
  return trimmed;
}

// "  a  b " becomes "a b". Like TrimToFit, it changes only the displayed text.
void UIText::TrimSpaces() {
  std::u16string text;
  for (char16_t c : displayed_) {
    if (c == u' ' && (text.empty() || text.back() == u' ')) continue;
    text.push_back(c);
  }
  if (!text.empty() && text.back() == u' ') text.pop_back();
  displayed_ = text;
}

}  // namespace ui

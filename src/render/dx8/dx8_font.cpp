/*
 * Draws text through Direct3D 8 by rasterising each character once with GDI into an A4R4G4B4 glyph
 * texture, then emitting six vertices for each visible character. DrawTextW and GetTextRectW both
 * run LayoutText and then RenderText. LayoutText fetches glyphs from the cache, RenderGlyphs
 * rasterises the new ones and widens the texture leftward when a new cell lies left of
 * firstColumn_, and then lines are broken. RenderText walks the lines, applying alignment, tabs
 * and colour switches, growing the bounds and filling the file-scope vertex array, which is drawn
 * in one call. Resize must run before drawing, since the texture starts null.
 */
#include "render/dx8/dx8_font.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/frame_timer.h"
#include "core/log.h"
#include "core/text/utf.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx/dxerr8.h"
#include "render/dx8/dx8_graphics.h"

namespace {

// The glyph cell size is the line height times this, truncated: a 20-pixel line gives 36-pixel
// cells.
constexpr float kCellPerHeight = 1.8f;
// Six vertices per character because each quad is two independent triangles of a triangle list,
// with no index buffer.
constexpr size_t kMaxVertices = text::kMaxChars * 6;

// Shared by every font: one text is laid out and drawn at a time.
std::array<text::Line, text::kMaxLines> g_lines;
// Indexed like the text: one entry per laid-out character, null for control characters.
std::array<const GlyphCache::Glyph*, text::kMaxChars> g_glyphs;
std::array<Vertex2D, kMaxVertices> g_vertices;

// Null when no Dx8Graphics instance exists; callers then skip drawing.
IDirect3DDevice8* Device() {
  Dx8Graphics* graphics = GetDx8Graphics();
  return graphics ? graphics->GetDevice() : nullptr;
}

}  // namespace

DX8Font::DX8Font(const std::string& name) : Font(name) {}

DX8Font::~DX8Font() { DeInit(); }

// Returns to the no-texture state: firstColumn_ at kTextureSize means the texture holds no
// columns, matching a null texture_.
void DX8Font::DeInit() {
  rasteriser_.Release();
  if (texture_) texture_->Release();
  texture_ = nullptr;
  firstColumn_ = kTextureSize;
  cache_.Clear();
  lineHeight_ = 0;
}

void DX8Font::Resize(const std::string& face, int width, int height, int weight, int charset) {
  DeInit();
  face_ = face;
  width_ = width;
  height_ = height;
  weight_ = weight;

  // The GDI fonts come first: a height of 0 leaves the cell height to GDI.
  const bool fonts = rasteriser_.Create(face, width, height, weight, charset);
  lineHeight_ = height > 0 ? height : rasteriser_.CellHeight();
  // The cache needs the cell size before any glyph is requested, so it is rebuilt on every resize
  // together with the discarded glyphs.
  cache_.Build(int(lineHeight_ * kCellPerHeight), width, lineHeight_);

  const Dx8Graphics* graphics = GetDx8Graphics();
  // Devices that take only square textures get all kTextureSize columns at once, so firstColumn_
  // becomes 0 and Widen is never needed; others start with the rightmost kFirstWidth columns.
  const int textureWidth = graphics && graphics->SquareTexturesOnly() ? kTextureSize : kFirstWidth;
  HRESULT result = D3DERR_INVALIDCALL;
  texture_ = CreateTexture(textureWidth, result);
  // Without a texture the GDI fonts are released as well, and firstColumn_ stays at kTextureSize;
  // DrawTextW returns early while texture_ is null.
  if (!texture_) {
    rasteriser_.Release();
    LOG_LINE(MSG_ERROR, "Unable to create Font texture for " + face + " : " + DXGetErrorString8(result));
    return;
  }
  // For example a 64-wide texture gives firstColumn_ = kTextureSize - 64: texel column 0 of the
  // texture is glyph-texture column firstColumn_.
  firstColumn_ = kTextureSize - textureWidth;
  // A font failure is only logged once the texture exists; the texture is kept.
  if (!fonts) LOG_LINE(MSG_ERROR, "Unable to create Font Object for " + face);
}

IDirect3DTexture8* DX8Font::CreateTexture(int width, HRESULT& result) {
  IDirect3DDevice8* device = Device();
  IDirect3DTexture8* texture = nullptr;
  // One level: glyphs are written to the top level only and drawn 1:1, so
  // smaller levels would be memory holding blank texels.
  result = device ? device->CreateTexture(UINT(width), kTextureSize, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture)
                  : D3DERR_INVALIDCALL;
  if (FAILED(result)) return nullptr;
  // Each row's width * 2 bytes are zeroed (two bytes per A4R4G4B4 texel), stepping by Pitch
  // because a locked row can be padded. Unused cells thus start transparent black; if the lock
  // fails the texture is returned uncleared.
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
    for (int row = 0; row < kTextureSize; ++row)
      std::memset(static_cast<uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch, 0, size_t(width) * 2);
    texture->UnlockRect(0);
  }
  return texture;
}

bool DX8Font::Widen(int column) {
  // Doubles from kFirstWidth until the texture reaches from `column` to the right edge: column 900
  // of 1024 needs 124 columns, so 64 becomes 128.
  int width = kFirstWidth;
  while (width < kTextureSize - column) width *= 2;
  HRESULT result = D3D_OK;
  IDirect3DTexture8* wider = CreateTexture(width, result);
  D3DLOCKED_RECT to{}, from{};
  if (!wider || FAILED(wider->LockRect(0, &to, nullptr, 0))) {
    if (wider) wider->Release();
    return false;
  }
  // The old columns go to the right end of each new row, offset by width - oldWidth texels: from
  // 64 to 128 the old texels start at texel 64, so every glyph keeps its glyph-texture column.
  const int oldWidth = kTextureSize - firstColumn_;
  if (SUCCEEDED(texture_->LockRect(0, &from, nullptr, D3DLOCK_READONLY))) {
    for (int row = 0; row < kTextureSize; ++row)
      std::memcpy(static_cast<uint8_t*>(to.pBits) + size_t(row) * to.Pitch + size_t(width - oldWidth) * 2,
                  static_cast<const uint8_t*>(from.pBits) + size_t(row) * from.Pitch, size_t(oldWidth) * 2);
    texture_->UnlockRect(0);
  }
  wider->UnlockRect(0);
  texture_->Release();
  texture_ = wider;
  // Updated only after the copy, so cellX converts to the new texture's columns from here on.
  firstColumn_ = kTextureSize - width;
  return true;
}

// Each lookup is stamped with the frame timer's total time.
DX8Font::Glyph* DX8Font::GetGlyph(char16_t code) { return cache_.Get(code, GetFrameTimer().GetTotalTime()); }

void DX8Font::RenderGlyphs() {
  // With no new glyphs the texture is neither widened nor locked.
  if (cache_.PendingCount() < 1) return;
  cache_.CollectPending(pending_);
  const bool border = HasBorder();
  int column = firstColumn_;
  // The leftmost pending cell decides whether the texture must grow.
  for (const Glyph* glyph : pending_) column = std::min(column, glyph->cellX);
  // When widening fails, the warning is logged and the glyphs are written into the current
  // texture.
  if (texture_ && column < firstColumn_ && !Widen(column))
    LOG_LINE(MSG_WARNING, "Unable to widen the glyph texture of " + face_);
  D3DLOCKED_RECT locked{};
  // Only the glyphs' cells change: they are marked one by one, so that no
  // more than they goes to the device.
  bool writable = texture_ && SUCCEEDED(texture_->LockRect(0, &locked, nullptr, D3DLOCK_NO_DIRTY_UPDATE));
  if (texture_ && !writable) LOG_LINE(MSG_WARNING, "Unable to lock rect!");
  // Draw can take fewer glyphs than offered, so the rest are fed in again; a return of 0 stops the
  // loop, which would otherwise never advance.
  for (size_t done = 0; done < pending_.size();) {
    size_t drawn = rasteriser_.Draw(pending_.data() + done, pending_.size() - done, cache_.CellSize(), border);
    if (drawn == 0) break;
    if (writable) {
      rasteriser_.Copy(pending_.data() + done, drawn, static_cast<uint8_t*>(locked.pBits), locked.Pitch,
                       cache_.CellSize(), border, firstColumn_);
      // Each written cell is marked dirty by hand, since the lock itself marked nothing.
      for (size_t i = done; i < done + drawn; ++i) MarkCellDirty(*pending_[i], border);
    }
    done += drawn;
  }
  if (writable) texture_->UnlockRect(0);
  // Pending glyphs are cleared whether or not they reached the texture.
  cache_.ClearPending();
}

// The texels Copy wrote for the glyph: its size, a column further with the
// border, within its cell and the texture.
void DX8Font::MarkCellDirty(const Glyph& glyph, bool border) {
  const int cell = cache_.CellSize();
  const int width = std::min(glyph.width + (border ? 1 : 0), cell), height = std::min(glyph.height, cell);
  // The rectangle is shifted into the texture's own columns and clipped to the texture edge: cellX
  // 1000, width 30, texture size 1024 and firstColumn_ 960 give left 40 and right 64.
  RECT area{glyph.cellX - firstColumn_, glyph.cellY, std::min(glyph.cellX + width, kTextureSize) - firstColumn_,
            std::min(glyph.cellY + height, kTextureSize)};
  // Cells left of the texture (negative left) and empty areas are skipped.
  if (area.left >= 0 && area.right > area.left && area.bottom > area.top) texture_->AddDirtyRect(&area);
}

int DX8Font::LayoutText(const std::u16string& text, int boxWidth, Line* lines, const Glyph** glyphs,
                        int& lineCount, int& charCount) {
  // Characters past text::kMaxChars are ignored, so the vertex array cannot overflow.
  charCount = int(std::min(text.size(), text::kMaxChars));
  for (int i = 0; i < charCount; ++i) glyphs[i] = text::IsControlChar(text[i]) ? nullptr : GetGlyph(text[i]);
  // New glyphs reach the texture before BreakLines and RenderText use them.
  RenderGlyphs();
  lineCount = text::BreakLines(text.data(), charCount, glyphs, boxWidth, lines);
  return lineCount;
}

math::Vec2 DX8Font::ScreenPixels() {
  const Graphics* graphics = GetGraphics();
  if (!graphics) return math::Vec2();
  return math::Vec2(graphics->GetScreenWidth(), graphics->GetScreenHeight());
}

void DX8Font::RenderText(const char16_t* text, const math::Vec2& position, const math::Vec2& box, uint32_t colour,
                         const Line* lines, const Glyph* const* glyphs, int lineCount, uint32_t flags, bool draw) {
  const math::Vec2 screen = ScreenPixels();
  const math::Vec2 boxPixels(screen.x * box.x, screen.y * box.y);
  // A bordered font draws with white vertex colour, whatever colour was asked.
  if (HasBorder()) colour = 0xFFFFFFFFu;
  const float pitch = float(lineHeight_ + lineSpacing_);
  // Bounds start inverted so the first inked glyph sets both corners; they stay inverted when
  // nothing is inked, which GetTextRectW tests.
  boundsMin_ = math::Vec2(1e6f, 1e6f);
  boundsMax_ = math::Vec2(-1e6f, -1e6f);

  const float x0 = screen.x * position.x;
  float y = screen.y * position.y;
  // kBottom takes precedence over kVerticalCentre: with 3 lines, a pitch of 20 and a 100-pixel
  // box, bottom moves y down by 40 and centre by 20.
  if (flags & kBottom)
    y += boxPixels.y - lineCount * pitch;
  else if (flags & kVerticalCentre)
    y += (boxPixels.y - lineCount * pitch) * 0.5f;

  // Without a device or texture the pass only measures: bounds grow but no vertices are written.
  IDirect3DDevice8* device = draw ? Device() : nullptr;
  draw = draw && device && texture_;
  if (draw) {
    device->SetTexture(0, texture_);
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  }

  size_t count = 0;
  bool alternate = false;  // a coloured phrase keeps its colour across a wrap
  for (int k = 0; k < lineCount; ++k) {
    const float lineY = y + k * pitch;
    float penX = x0;
    // kCentre takes precedence over kRight; slack is negative when a line is wider than the box.
    const float slack = boxPixels.x - lines[k].width;
    if (flags & kCentre)
      penX += slack * 0.5f;
    else if (flags & kRight)
      penX += slack;
    for (int i = lines[k].first; i < lines[k].end; ++i) {
      const char16_t c = text[i];
      if (c == text::kTab) {
        // The pen moves exactly one tab stop further from where it is, not to the next multiple:
        // with penX 10 and a stop of 32 it lands at 42.
        penX = (penX / text::kTabStop + 1.0f) * text::kTabStop;
        continue;
      }
      if (c == text::kColourSwitch) {
        alternate = !alternate;
        continue;
      }
      const Glyph* glyph = glyphs[i];
      if (!glyph) continue;
      const uint32_t current = alternate ? alternateColour_ : colour;
      // Glyph corners are truncated to whole pixels; the pen itself keeps its fraction.
      const int ix = int(penX), iy = int(lineY);
      const float w = float(glyph->width), h = float(glyph->height);
      if (draw) {
        const float textureWidth = float(kTextureSize - firstColumn_);
        // u counts from the texture's own left edge, since the texture covers only kTextureSize -
        // firstColumn_ columns; v uses the full texture height.
        const float ul = float(glyph->cellX - firstColumn_) / textureWidth, vt = glyph->uv.y;
        const float ur = ul + w / textureWidth, vb = vt + h / kTextureSize;
        const float left = ix + 0.5f, top = iy + 0.5f, right = ix + w + 0.5f, bottom = iy + h + 0.5f;
        // Two triangles: left-bottom, left-top, right-bottom, then right-top, right-bottom,
        // left-top.
        const Vertex2D quad[6] = {
            {left, bottom, 0, 1, current, ul, vb},  {left, top, 0, 1, current, ul, vt},
            {right, bottom, 0, 1, current, ur, vb}, {right, top, 0, 1, current, ur, vt},
            {right, bottom, 0, 1, current, ur, vb}, {left, top, 0, 1, current, ul, vt},
        };
        std::copy(quad, quad + 6, g_vertices.begin() + count);
        count += 6;
      }
      boundsMin_ = math::Vec2(std::min(boundsMin_.x, float(ix)), std::min(boundsMin_.y, float(iy)));
      boundsMax_ = math::Vec2(std::max(boundsMax_.x, ix + w), std::max(boundsMax_.y, iy + h));
      // Advances by the glyph width alone, with no kerning.
      penX += w;
    }
  }
  // One draw call per text; DrawArray2D unbinds texture 0 afterwards.
  if (draw && count > 0) GetGraphics()->DrawArray2D(g_vertices.data(), uint32_t(count), Graphics::kTriangleList);
}

void DX8Font::DrawTextW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box,
                        uint32_t flags, uint32_t colour, int) {
  // Nothing is drawn for an empty text, a box of practically no width or a font without texture.
  if (text.empty() || box.x <= 0.00001f || !texture_) return;
  IDirect3DDevice8* device = Device();
  if (!device) return;
  // Linear filtering is set on stage 0 and left in place after the draw.
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
  int lineCount = 0, charCount = 0;
  // The box width is converted to whole pixels, truncated, for line breaking.
  LayoutText(text, int(box.x * ScreenPixels().x), g_lines.data(), g_glyphs.data(), lineCount, charCount);
  RenderText(text.data(), position, box, colour, g_lines.data(), g_glyphs.data(), lineCount, flags, true);
}

void DX8Font::DrawText(const std::string& text, const math::Vec2& position, const math::Vec2& box,
                       uint32_t flags, uint32_t colour, int unused) {
  DrawTextW(lang::UTF8ToWide(text), position, box, flags, colour, unused);
}

void DX8Font::GetTextRectW(const std::u16string& text, const math::Vec2& box, math::Vec2& position,
                           math::Vec2& size, uint32_t flags) {
  if (text.empty()) return;
  const math::Vec2 screen = ScreenPixels();
  if (screen.x <= 0 || screen.y <= 0) return;
  math::Vec2 measured = box;
  // A box of one pixel or less is measured as a whole screen unit on that axis.
  if (box.x * screen.x <= 1.0f) measured.x = 1.0f;
  if (box.y * screen.y <= 1.0f) measured.y = 1.0f;
  int lineCount = 0, charCount = 0;
  LayoutText(text, int(measured.x * screen.x), g_lines.data(), g_glyphs.data(), lineCount, charCount);
  // A measuring pass: draw is false, so only the bounds are built.
  RenderText(text.data(), position, measured, 0xFFFFFFFFu, g_lines.data(), g_glyphs.data(), lineCount, flags,
             false);
  // Still inverted means nothing was inked: size is zeroed and position keeps its incoming value.
  if (boundsMax_.x < boundsMin_.x) {
    size = math::Vec2();
    return;
  }
  // Pixels back to screen units.
  position = math::Vec2(boundsMin_.x / screen.x, boundsMin_.y / screen.y);
  size = math::Vec2((boundsMax_.x - boundsMin_.x) / screen.x, (boundsMax_.y - boundsMin_.y) / screen.y);
}

void DX8Font::GetTextRect(const std::string& text, const math::Vec2& box, math::Vec2& position,
                          math::Vec2& size, uint32_t flags) {
  GetTextRectW(lang::UTF8ToWide(text), box, position, size, flags);
}

// A font over Direct3D 8 and GDI: each character is rasterised once into a
// 1024 x 1024 glyph texture and text is drawn as two textured triangles per
// character, one draw call per text. Glyphs take the cells from the right,
// so the texture holds only the columns from the leftmost cell in use to
// the right edge, widened (to a power of two) as glyphs reach further left:
// the columns no glyph has reached would be memory holding blank texels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/hresult.h"
#include "render/fonts/font.h"
#include "render/fonts/glyph_cache.h"
#include "render/fonts/glyph_rasteriser.h"
#include "render/fonts/text_layout.h"

class IDirect3DTexture8;

class DX8Font : public Font {
 public:
  using Glyph = GlyphCache::Glyph;
  using Line = text::Line;

  explicit DX8Font(const std::string& name);
  ~DX8Font() override;

  // Discards every glyph and builds the texture, the cells and the GDI fonts
  // for the new size; logs and stops at the first part that fails.
  void Resize(const std::string& face, int width, int height, int weight, int charset) override;
  void DrawTextW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, uint32_t flags,
                 uint32_t colour, int unused) override;
  void DrawText(const std::string& text, const math::Vec2& position, const math::Vec2& box, uint32_t flags,
                uint32_t colour, int unused) override;
  // An empty text leaves the outputs alone; a text that inks nothing gives
  // the box position and an empty size.
  void GetTextRectW(const std::u16string& text, const math::Vec2& box, math::Vec2& position, math::Vec2& size,
                    uint32_t flags) override;
  void GetTextRect(const std::string& text, const math::Vec2& box, math::Vec2& position, math::Vec2& size,
                   uint32_t flags) override;

  // Fetches a glyph per character (at most text::kMaxChars), renders the new
  // ones, then breaks the lines; returns the line count (0 when abandoned).
  int LayoutText(const std::u16string& text, int boxWidth, Line* lines, const Glyph** glyphs, int& lineCount,
                 int& charCount);
  // Builds the quads of laid-out text at a position within a box, both in
  // screen units, growing the text bounds; draws them when asked.
  void RenderText(const char16_t* text, const math::Vec2& position, const math::Vec2& box, uint32_t colour,
                  const Line* lines, const Glyph* const* glyphs, int lineCount, uint32_t flags, bool draw);
  Glyph* GetGlyph(char16_t code);
  void DeInit();

  int GetCellSize() const { return cache_.CellSize(); }
  // The columns the texture holds, from the right edge; 0 without one.
  int GetTextureWidth() const { return texture_ ? kTextureSize - firstColumn_ : 0; }
  const GlyphCache& GetCache() const { return cache_; }

 private:
  static constexpr int kTextureSize = GlyphCache::kTextureSize;
  static constexpr int kFirstWidth = 64;

  void RenderGlyphs();
  // A blank texture of the glyph texture's right `width` columns, or null
  // with the device's answer in `result`.
  IDirect3DTexture8* CreateTexture(int width, HRESULT& result);
  // Makes the texture hold the column and the rest of the glyph texture
  // right of it, keeping the glyphs it holds; false when it cannot.
  bool Widen(int column);
  void MarkCellDirty(const Glyph& glyph, bool border);
  // Screen size in pixels; zero without a device.
  static math::Vec2 ScreenPixels();

  IDirect3DTexture8* texture_ = nullptr;
  int firstColumn_ = kTextureSize;  // the glyph texture's column at the texture's left edge
  GlyphRasteriser rasteriser_;
  GlyphCache cache_;
  std::vector<Glyph*> pending_;
  int lineHeight_ = 0;  // pixels: the asked height, else the one GDI chose
  math::Vec2 boundsMin_;
  math::Vec2 boundsMax_;
  uint32_t alternateColour_ = 0xFFFFFF00u;
};

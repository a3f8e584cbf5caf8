// GDI fonts on FreeType faces: sizing by cell height and average width,
// weights by emboldening, extents, coverage and Unicode ranges.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/gdi/gdi_font_testing.h"
#include "platform/gdi/gdi_internal.h"
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace platform::gdi {
namespace {

// A requested height of 0 takes this cell height in pixels.
constexpr int kDefaultCellHeight = 16;
// Larger requests are clamped: a glyph bitmap is allocated per character.
constexpr double kMaxPixelsPerEm = 1024.0;
// FreeType's synthetic bold moves the outline by em / 24; GDI's bold is 300
// weight units above normal.
constexpr double kBoldStrengthPerEm = 1.0 / 24.0;
// A font asked 300 weight units above its file's own (400 to 700) is emboldened by ppem / 24
// pixels; asked 150 above, by half that.
constexpr double kBoldWeightStep = 300.0;

struct VerticalMetrics {
  double ascent;   // font units
  double descent;  // font units, positive
};

// Prefers the OS/2 table's Windows ascent and descent, whose sum is the cell; falls back to the
// face's ascender and descender, then to an 80/20 split of the em when each pair sums to zero or
// less.
VerticalMetrics MetricsOf(FT_Face face) {
  auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) return {double(os2->usWinAscent), double(os2->usWinDescent)};
  if (face->ascender - face->descender > 0) return {double(face->ascender), double(-face->descender)};
  return {double(face->units_per_EM) * 0.8, double(face->units_per_EM) * 0.2};
}

// The OS/2 average character width when positive, else half the em; both the width request and
// averageWidth_ are scaled from it.
double AverageWidthUnits(FT_Face face) {
  auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
  return face->units_per_EM / 2.0;
}

// Keeps a pixel size between 1 and kMaxPixelsPerEm, so a tiny or huge request still gives FreeType
// a usable size.
double ClampPpem(double ppem) { return std::clamp(ppem, 1.0, kMaxPixelsPerEm); }

}  // namespace

Font::Font(Library library, std::shared_ptr<const FontBytes> bytes, FT_Face face, const FontFile& file, int height,
           int width, int weight)
    : Object(ObjectKind::kFont), library_(std::move(library)), bytes_(std::move(bytes)), face_(face), path_(file.path) {
  // A face that reports no units per em is sized as if it had 1000.
  const double em = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
  const VerticalMetrics v = MetricsOf(face);
  const double cellUnits = v.ascent + v.descent;
  if (height == 0) height = kDefaultCellHeight;
  // A positive height is the whole cell (ascent plus descent), turned into pixels per em; a
  // negative one is the em itself. Example: height 20, em 2048, cell 2400 units gives 20 * 2048 /
  // 2400 = 17.07 ppem.
  double ppemY = height > 0 ? height * em / cellUnits : -double(height);
  ppemY = ClampPpem(ppemY);
  // Width 0 follows the vertical size; otherwise |width| is the average character width in pixels.
  // Example: width 8, em 1000, average 500 units gives 16 ppem.
  double ppemX = width == 0 ? ppemY : ClampPpem(std::abs(double(width)) * em / AverageWidthUnits(face));
  // FreeType takes 26.6 fixed point, and at 72 dpi a point is a pixel: 17.07 ppem becomes 1092.
  FT_Set_Char_Size(face_, FT_F26Dot6(std::lround(ppemX * 64)), FT_F26Dot6(std::lround(ppemY * 64)), 72, 72);

  // Worked from the clamped size, so the metrics match what is rendered; the cell and average
  // width never drop below 1 and the ascent never exceeds the cell.
  cellHeight_ = std::max(1, int(std::lround(cellUnits * ppemY / em)));
  ascent_ = std::min(cellHeight_, int(std::lround(v.ascent * ppemY / em)));
  averageWidth_ = std::max(1, int(std::lround(AverageWidthUnits(face) * ppemX / em)));
  // A weight of 0 or less means normal; anything above 1000 is capped there.
  weight_ = weight <= 0 ? FW_NORMAL : std::min(weight, 1000);
  // Only a weight above the file's own is synthesized; a lighter request uses the file as it is.
  if (weight_ > file.weight)
    embolden_ = FT_Pos(std::lround(ppemY * kBoldStrengthPerEm * (weight_ - file.weight) / kBoldWeightStep * 64));
}

// The body runs before library_ and bytes_ are destroyed, so the face is done while its library
// and bytes still live.
Font::~Font() { FT_Done_Face(face_); }

// Loads the code's glyph as an outline, embedded bitmaps ignored, with light hinting, and
// emboldens it in the face's glyph slot for the caller; a code the face lacks gets glyph index 0.
bool Font::Load(uint32_t code) {
  FT_UInt index = FT_Get_Char_Index(face_, code);
  if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
  FT_GlyphSlot slot = face_->glyph;
  if (embolden_ > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, embolden_);
  return true;
}

int Font::Advance(uint32_t code) {
  if (!Load(code)) return 0;
  // The advance is 26.6 and widened by the emboldening; +32 then >> 6 rounds to whole pixels: 620
  // + 40 + 32 = 692, which gives 10.
  return int((face_->glyph->advance.x + embolden_ + 32) >> 6);
}

bool Font::Rasterise(uint32_t code, const FT_Bitmap** bitmap, int* left, int* top) {
  // The bitmap stays in the face's glyph slot, so the next Load overwrites it; anything but 8-bit
  // grey coverage is refused.
  if (!Load(code) || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& b = face_->glyph->bitmap;
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  *bitmap = &b;
  *left = face_->glyph->bitmap_left;
  *top = face_->glyph->bitmap_top;
  return true;
}

// Walks the charmap upward; the loop ends when FreeType returns index 0 or the code passes 0xFFFF.
std::vector<uint16_t> Font::MappedCodes() const {
  std::vector<uint16_t> codes;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face_, &index); index != 0 && code <= 0xFFFF;
       code = FT_Get_Next_Char(face_, code, &index))
    codes.push_back(uint16_t(code));
  return codes;
}

}  // namespace platform::gdi

using platform::gdi::Font;

// Only height, width, weight and the face name are used. Null when no file is registered, FreeType
// cannot start, or the bytes or the memory face cannot be had.
HFONT CreateFontA(int height, int width, int, int, int weight, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, DWORD, LPCSTR face) {
  const int asked = weight <= 0 ? FW_NORMAL : weight;
  const platform::gdi::FontFile* file = platform::gdi::FindFontFile(face ? face : "", asked);
  platform::gdi::Library library = platform::gdi::SharedLibrary();
  if (!file || !library) return nullptr;
  std::shared_ptr<const platform::gdi::FontBytes> bytes = platform::gdi::FontBytes::Share(file->path);
  FT_Face ftFace = nullptr;
  if (!bytes || FT_New_Memory_Face(library.get(), bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &ftFace) != 0)
    return nullptr;
  FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);
  // The font takes over the face and keeps the library and bytes it reads from alive.
  auto* font = new Font(library, std::move(bytes), ftFace, *file, height, width, asked);
  platform::gdi::Track(font);
  return reinterpret_cast<HFONT>(static_cast<platform::gdi::Object*>(font));
}

// With a null table returns only the size to allocate; called again with that buffer, fills it.
// Consecutive codes merge into runs: codes 65, 66, 67, 70 give {65, 3} and {70, 1}, sized with one
// WCRANGE beyond the declared one.
DWORD GetFontUnicodeRanges(HDC handle, GLYPHSET* table) {
  HDC__* dc = platform::gdi::LookupDC(handle);
  if (!dc || !dc->font) return 0;
  const std::vector<uint16_t> codes = dc->font->MappedCodes();
  std::vector<WCRANGE> ranges;
  for (uint16_t code : codes) {
    // A range counts at most 0xFFFF codes in its 16 bits; a longer run starts another.
    if (!ranges.empty() && ranges.back().wcLow + ranges.back().cGlyphs == code && ranges.back().cGlyphs < 0xFFFF)
      ++ranges.back().cGlyphs;
    else
      ranges.push_back({code, 1});
  }
  // GLYPHSET declares one range itself, so only the others add to the size.
  const size_t extra = ranges.empty() ? 0 : ranges.size() - 1;
  const DWORD size = DWORD(sizeof(GLYPHSET) + extra * sizeof(WCRANGE));
  if (!table) return size;
  table->cbThis = size;
  table->flAccel = 0;
  table->cGlyphsSupported = DWORD(codes.size());
  table->cRanges = DWORD(ranges.size());
  // The ranges run on past the declared one, into the caller's size-queried
  // buffer; a face that maps no code has none.
  if (!ranges.empty())
    std::memcpy(reinterpret_cast<unsigned char*>(table) + offsetof(GLYPHSET, ranges), ranges.data(),
                ranges.size() * sizeof(WCRANGE));
  return size;
}

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* metrics) {
  HDC__* dc = platform::gdi::LookupDC(handle);
  if (!dc || !dc->font || !metrics) return FALSE;
  Font& font = *dc->font;
  metrics->tmHeight = font.CellHeight();
  metrics->tmAscent = font.Ascent();
  // The descent is whatever the cell leaves below the ascent, so height always equals ascent plus
  // descent.
  metrics->tmDescent = font.CellHeight() - font.Ascent();
  metrics->tmAveCharWidth = font.AverageWidth();
  metrics->tmWeight = font.Weight();
  return TRUE;
}

// Sums the rounded advance of each UTF-16 unit looked up on its own, so a surrogate pair counts as
// two codes; the height is the cell height whatever the text, and a count of 0 gives width 0.
BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, SIZE* size) {
  HDC__* dc = platform::gdi::LookupDC(handle);
  if (!dc || !dc->font || !size || count < 0 || (count > 0 && !text)) return FALSE;
  LONG width = 0;
  for (int i = 0; i < count; ++i) width += dc->font->Advance(text[i]);
  size->cx = width;
  size->cy = dc->font->CellHeight();
  return TRUE;
}

namespace platform::testing {
// The file a live font handle was made from; empty for any other handle.
std::string FontFileOf(HFONT handle) {
  auto* font = static_cast<Font*>(platform::gdi::Lookup(handle, platform::gdi::ObjectKind::kFont));
  return font ? font->path() : std::string();
}
}  // namespace platform::testing

#include "platform/text/freetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/text/font_file.h"
#include "platform/text/text_lock.h"

namespace win::detail::text {

namespace {

constexpr std::size_t kMaxCachedGlyphs = 8192;
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// Characters whose glyph is expected to have ink: all but separators (spaces), controls,
// format characters and unassigned code points.
bool ShouldHaveInk(char32_t cp) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
    case HB_UNICODE_GENERAL_CATEGORY_UNASSIGNED:
      return false;
    default:
      return true;
  }
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    return lib;
  }();
  return library;
}

void FillDesignMetrics(FT_Face face, FaceDesignMetrics& m) {
  m.units_per_em = face->units_per_EM ? face->units_per_EM : 2048;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    m.win_ascent = os2->usWinAscent;
    m.win_descent = os2->usWinDescent;
    m.strike_position = os2->yStrikeoutPosition;
    m.strike_thickness = os2->yStrikeoutSize;
    m.average_width = os2->xAvgCharWidth;
  } else {
    m.win_ascent = face->ascender;
    m.win_descent = -face->descender;
  }
  if (m.strike_thickness <= 0) {
    m.strike_position = m.units_per_em / 4;
    m.strike_thickness = std::max(1, m.units_per_em / 20);
  }
  m.line_gap = std::max(0, static_cast<int>(face->height) - (m.win_ascent + m.win_descent));
  m.underline_position = face->underline_position;
  m.underline_thickness = face->underline_thickness;
  if (m.underline_thickness <= 0)
    m.underline_thickness = std::max(1, m.units_per_em / 20);
  if (m.underline_position == 0)
    m.underline_position = -m.units_per_em / 10;
  m.max_advance = face->max_advance_width;
}

}  // namespace

bool FreetypeFace::ReadDesignMetrics(const std::string& file, int index, FaceDesignMetrics& out) {
  const std::shared_ptr<const FontFile> bytes = FontFile::Open(file);
  FT_Face face = nullptr;
  if (!bytes || FT_New_Memory_Face(Library(), bytes->data(), static_cast<FT_Long>(bytes->size()),
                                   index, &face) != 0)
    return false;
  FillDesignMetrics(face, out);
  FT_Done_Face(face);
  return true;
}

std::shared_ptr<FreetypeFace> FreetypeFace::Open(const FaceKey& key) {
  std::shared_ptr<const FontFile> bytes = FontFile::Open(key.file);
  FT_Face face = nullptr;
  if (!bytes || FT_New_Memory_Face(Library(), bytes->data(), static_cast<FT_Long>(bytes->size()),
                                   key.index, &face) != 0)
    return nullptr;
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::max(0, key.em_x)),
                         static_cast<FT_UInt>(std::max(1, key.em))) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  std::shared_ptr<FreetypeFace> result(new FreetypeFace());
  result->key_ = key;
  result->file_ = std::move(bytes);
  result->face_ = face;
  FillDesignMetrics(face, result->design_);
  result->hb_font_ = hb_ft_font_create_referenced(face);
  hb_ft_font_set_load_flags(result->hb_font_, kLoadFlags);
  if (key.synthetic_bold)
    result->bold_extra_ = std::max(1, key.em / 24);
  return result;
}

FreetypeFace::~FreetypeFace() {
  // The last font using the face may let it go on any thread; FreeType's library is shared.
  std::lock_guard lock(TextEngineMutex());
  if (hb_font_)
    hb_font_destroy(hb_font_);
  if (face_)
    FT_Done_Face(face_);
}

bool FreetypeFace::HasGlyphFor(char32_t cp) {
  const FT_UInt glyph_id = FT_Get_Char_Index(face_, cp);
  if (glyph_id == 0)
    return false;
  return !ShouldHaveInk(cp) || !IsBlankOutline(glyph_id);
}

// Loaded unscaled, so the answer holds for every size; a glyph that does not load as an outline
// (a bitmap or colour glyph) counts as drawn.
bool FreetypeFace::IsBlankOutline(std::uint32_t glyph_id) {
  auto it = blank_outlines_.find(glyph_id);
  if (it != blank_outlines_.end())
    return it->second;
  bool blank = false;
  if (FT_Load_Glyph(face_, glyph_id, FT_LOAD_NO_SCALE) == 0) {
    const FT_GlyphSlot slot = face_->glyph;
    blank = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours == 0;
  }
  blank_outlines_.emplace(glyph_id, blank);
  return blank;
}

std::uint32_t FreetypeFace::GlyphIndex(char32_t cp) const {
  return FT_Get_Char_Index(face_, cp);
}

int FreetypeFace::GlyphAdvance(std::uint32_t glyph_id) {
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face_, glyph_id, kLoadFlags, &advance) != 0)
    return 0;
  return static_cast<int>((advance + 0x8000) >> 16) + bold_extra_;
}

const GlyphImage& FreetypeFace::Glyph(std::uint32_t glyph_id) {
  auto it = glyphs_.find(glyph_id);
  if (it == glyphs_.end()) {
    // A face that has drawn very many glyphs (CJK text) starts its cache afresh.
    if (glyphs_.size() >= kMaxCachedGlyphs)
      glyphs_.clear();
    it = glyphs_.emplace(glyph_id, Render(glyph_id)).first;
  }
  return it->second;
}

void FreetypeFace::ClearGlyphs() {
  glyphs_.clear();
}

GlyphImage FreetypeFace::Render(std::uint32_t glyph_id) {
  GlyphImage image;
  if (FT_Load_Glyph(face_, glyph_id, kLoadFlags) != 0)
    return image;
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (key_.synthetic_italic) {
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (key_.synthetic_bold)
      FT_Outline_EmboldenXY(&slot->outline, bold_extra_ * 64, 0);
  }
  FT_Render_Mode mode = key_.monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
  if (FT_Render_Glyph(slot, mode) != 0)
    return image;
  const FT_Bitmap& bitmap = slot->bitmap;
  image.left = slot->bitmap_left;
  image.top = slot->bitmap_top;
  image.width = static_cast<int>(bitmap.width);
  image.height = static_cast<int>(bitmap.rows);
  image.coverage.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t value = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        value = row[x];
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      }
      image.coverage[static_cast<std::size_t>(y) * image.width + x] = value;
    }
  }
  return image;
}

}  // namespace win::detail::text

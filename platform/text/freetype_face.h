// One font file opened with FreeType at one pixel size, with its HarfBuzz font and glyph cache.
// Not thread-safe by itself: callers hold the text engine's lock (text_lock.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/text/glyph_source.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace win::detail::text {

class FontFile;

struct FaceKey {
  std::string file;
  int index = 0;
  int em = 0;    // pixels
  int em_x = 0;  // horizontal pixel size; 0 means the same as em
  bool synthetic_bold = false;
  bool synthetic_italic = false;
  bool monochrome = false;  // two-level glyphs instead of grey-scale anti-aliasing
  friend bool operator==(const FaceKey&, const FaceKey&) = default;
};

// Design metrics of a face in font units, read before a size is chosen.
struct FaceDesignMetrics {
  int units_per_em = 0;
  int win_ascent = 0;
  int win_descent = 0;
  int line_gap = 0;
  int underline_position = 0;  // negative below the baseline
  int underline_thickness = 0;
  int strike_position = 0;
  int strike_thickness = 0;
  int max_advance = 0;
  int average_width = 0;
};

class FreetypeFace : public GlyphSource {
 public:
  // Opens the face; null when the file cannot be read.
  static std::shared_ptr<FreetypeFace> Open(const FaceKey& key);
  static bool ReadDesignMetrics(const std::string& file, int index, FaceDesignMetrics& out);
  ~FreetypeFace() override;

  const FaceKey& Key() const { return key_; }
  const FaceDesignMetrics& Design() const { return design_; }
  hb_font_t* HarfBuzzFont() const { return hb_font_; }
  // True when the face draws `cp`: it maps it to a glyph, and that glyph has an outline unless the
  // character is one that draws nothing (spaces, controls, format characters). Some faces map
  // letters they do not draw to empty glyphs; those letters must come from a fallback face.
  bool HasGlyphFor(char32_t cp);
  std::uint32_t GlyphIndex(char32_t cp) const;
  // Unshaped advance of a glyph in whole pixels (synthetic bold included).
  int GlyphAdvance(std::uint32_t glyph_id);
  // Extra advance that synthetic emboldening adds to every glyph.
  int BoldExtra() const { return bold_extra_; }

  const GlyphImage& Glyph(std::uint32_t glyph_id) override;
  void ClearGlyphs();

 private:
  FreetypeFace() = default;
  GlyphImage Render(std::uint32_t glyph_id);
  bool IsBlankOutline(std::uint32_t glyph_id);

  FaceKey key_;
  FaceDesignMetrics design_;
  std::shared_ptr<const FontFile> file_;  // the bytes the face reads; they outlive it
  FT_FaceRec_* face_ = nullptr;
  hb_font_t* hb_font_ = nullptr;
  int bold_extra_ = 0;
  std::unordered_map<std::uint32_t, GlyphImage> glyphs_;
  std::unordered_map<std::uint32_t, bool> blank_outlines_;  // by glyph id
};

}  // namespace win::detail::text

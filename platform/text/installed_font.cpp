#include "platform/text/installed_font.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/text/font_cache.h"
#include "platform/text/font_candidates.h"
#include "platform/text/utf16.h"

namespace win::detail::text {

namespace {

int Scale(long long units, int pixels, int units_per_em) {
  return static_cast<int>(std::lround(static_cast<double>(units) * pixels / units_per_em));
}

int RoundPixels(hb_position_t value) {
  return static_cast<int>(std::lround(value / 64.0));
}

// Characters that belong with the character before them and should come from the same face.
bool JoinsPrevious(char32_t cp) {
  if (cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F))
    return true;
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

bool IsNeutralScript(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

struct Item {
  std::size_t begin;
  std::size_t end;
  std::size_t face;
  hb_script_t script;
};

class InstalledFont : public TextFont {
 public:
  InstalledFont(const FontRequest& request, std::shared_ptr<const FontCandidates> candidates,
                std::shared_ptr<FreetypeFace> primary, int em, int em_x)
      : TextFont(request),
        candidates_(std::move(candidates)),
        em_(em),
        em_x_(em_x),
        faces_(candidates_->Count()) {
    faces_[0] = std::move(primary);
    ComputeMetrics();
  }

  const FontMetrics& Metrics() const override { return metrics_; }

  std::u16string FaceName() const override {
    if (!Request().face_name.empty())
      return Request().face_name;
    return Utf8ToUtf16(candidates_->At(0).family);
  }

  int ShapeRun(std::u16string_view text, std::size_t begin, std::size_t end, bool rtl,
               std::vector<ShapedGlyph>& out, int pen_x) override {
    std::vector<Item> items = Itemise(text, begin, end);
    if (rtl)
      std::reverse(items.begin(), items.end());
    hb_buffer_t* buffer = hb_buffer_create();
    for (const Item& item : items) {
      hb_buffer_clear_contents(buffer);
      hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()),
                          static_cast<int>(text.size()), static_cast<unsigned>(item.begin),
                          static_cast<int>(item.end - item.begin));
      hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer, item.script);
      hb_buffer_guess_segment_properties(buffer);
      FreetypeFace* face = faces_[item.face].get();
      hb_shape(face->HarfBuzzFont(), buffer, nullptr, 0);
      unsigned count = 0;
      hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
      hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
      for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph g;
        g.source = face;
        g.id = infos[i].codepoint;
        g.pen_x = pen_x;
        g.advance = RoundPixels(positions[i].x_advance);
        if (g.advance > 0)
          g.advance += face->BoldExtra();
        g.x_offset = RoundPixels(positions[i].x_offset);
        g.y_offset = RoundPixels(positions[i].y_offset);
        g.cluster = infos[i].cluster;
        pen_x += g.advance;
        out.push_back(g);
      }
    }
    hb_buffer_destroy(buffer);
    return pen_x;
  }

  int CharAdvance(char32_t cp) override {
    if (cp < 0x20)
      return 0;
    FreetypeFace* face = Face(FaceIndexFor(cp, kNoFace));
    return face->GlyphAdvance(face->GlyphIndex(cp));
  }

 private:
  static constexpr std::size_t kNoFace = static_cast<std::size_t>(-1);

  void ComputeMetrics() {
    const FaceDesignMetrics& d = faces_[0]->Design();
    int upem = d.units_per_em;
    FontMetrics& m = metrics_;
    m.em = em_;
    if (Request().height > 0) {
      int cell = Request().height;
      m.ascent = static_cast<int>(
          std::lround(static_cast<double>(d.win_ascent) * cell / (d.win_ascent + d.win_descent)));
      m.descent = cell - m.ascent;
    } else {
      m.ascent = Scale(d.win_ascent, em_, upem);
      m.descent = Scale(d.win_descent, em_, upem);
    }
    m.internal_leading = std::max(0, m.ascent + m.descent - em_);
    m.external_leading = Scale(d.line_gap, em_, upem);
    int x_pixels = em_x_ > 0 ? em_x_ : em_;
    m.average_char_width = d.average_width > 0
                               ? Scale(d.average_width, x_pixels, upem)
                               : faces_[0]->GlyphAdvance(faces_[0]->GlyphIndex('x'));
    m.average_char_width = std::max(1, m.average_char_width + faces_[0]->BoldExtra());
    m.max_char_width = std::max(m.average_char_width, Scale(d.max_advance, x_pixels, upem));
    m.underline_thickness = std::max(1, Scale(d.underline_thickness, em_, upem));
    m.underline_offset =
        std::max(1, Scale(-d.underline_position, em_, upem) - m.underline_thickness / 2);
    if (m.underline_offset + m.underline_thickness > m.descent) {
      m.underline_offset = std::max(0, m.descent - m.underline_thickness);
    }
    m.strike_thickness = std::max(1, Scale(d.strike_thickness, em_, upem));
    m.strike_offset = Scale(d.strike_position, em_, upem);
  }

  // The pixel size of a fallback face: the font's own, or smaller when the face rises higher
  // above the baseline than the font's ascent, so that its tallest glyphs (a Thai tone mark
  // stacked over a vowel) stay inside the font's cell instead of being clipped at the line top,
  // as linked fonts are scaled to the font they serve. Half a pixel is kept spare for hinting,
  // which can lift an edge.
  int FallbackEm(const FontCandidate& c) const {
    FaceDesignMetrics design;
    if (!FreetypeFace::ReadDesignMetrics(c.file, c.index, design) || design.win_ascent <= 0)
      return em_;
    const long long fitting =
        (2LL * metrics_.ascent - 1) * design.units_per_em / (2LL * design.win_ascent);
    return static_cast<int>(std::clamp<long long>(fitting, 1, em_));
  }

  FreetypeFace* Face(std::size_t index) {
    if (!faces_[index]) {
      const FontCandidate& c = candidates_->At(index);
      const int em = FallbackEm(c);
      FaceKey key{c.file,
                  c.index,
                  em,
                  em_x_ * em / em_,
                  Request().weight >= 600 && !c.bold,
                  Request().italic && !c.italic,
                  !Request().antialiased};
      faces_[index] = OpenSharedFace(key);
      if (!faces_[index])
        faces_[index] = faces_[0];  // unreadable file: use the primary face
    }
    return faces_[index].get();
  }

  std::size_t FaceIndexFor(char32_t cp, std::size_t previous) {
    if (previous != kNoFace && JoinsPrevious(cp) && Face(previous)->HasGlyphFor(cp)) {
      return previous;
    }
    if (cp < 0x20 || Face(0)->HasGlyphFor(cp))
      return 0;
    auto it = fallback_.find(cp);
    if (it != fallback_.end())
      return it->second;
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < candidates_->Count(); ++i) {
      if (candidates_->Covers(i, cp) && Face(i)->HasGlyphFor(cp)) {
        chosen = i;
        break;
      }
    }
    fallback_.emplace(cp, chosen);
    return chosen;
  }

  std::vector<Item> Itemise(std::u16string_view text, std::size_t begin, std::size_t end) {
    std::vector<Item> items;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::size_t previous_face = kNoFace;
    for (std::size_t i = begin; i < end;) {
      CodePoint cp = CodePointAt(text, i);
      std::size_t face = FaceIndexFor(cp.value, previous_face);
      hb_script_t script = hb_unicode_script(unicode, cp.value);
      bool neutral = IsNeutralScript(script);
      if (!items.empty() && items.back().face == face &&
          (neutral || IsNeutralScript(items.back().script) || items.back().script == script)) {
        items.back().end = i + cp.units;
        if (IsNeutralScript(items.back().script) && !neutral)
          items.back().script = script;
      } else {
        items.push_back({i, i + cp.units, face, script});
      }
      previous_face = face;
      i += cp.units;
    }
    return items;
  }

  std::shared_ptr<const FontCandidates> candidates_;
  int em_;
  int em_x_;
  std::vector<std::shared_ptr<FreetypeFace>> faces_;
  std::unordered_map<char32_t, std::size_t> fallback_;
  FontMetrics metrics_;
};

int EmFor(const FontRequest& request, const FaceDesignMetrics& design) {
  if (request.height < 0)
    return -request.height;
  if (request.height == 0)
    return kDefaultEmPixels;
  int cell_units = std::max(1, design.win_ascent + design.win_descent);
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(request.height) *
                                                  design.units_per_em / cell_units)));
}

}  // namespace

std::unique_ptr<TextFont> CreateInstalledFont(const FontRequest& request,
                                              const FaceChoice& choice) {
  auto candidates = FindFontCandidates(choice, request.weight, request.italic);
  if (!candidates)
    return nullptr;
  const FontCandidate& first = candidates->At(0);
  FaceDesignMetrics design;
  if (!FreetypeFace::ReadDesignMetrics(first.file, first.index, design))
    return nullptr;
  int em = EmFor(request, design);
  int em_x = 0;
  if (request.width > 0 && design.average_width > 0) {
    em_x = std::max(1, static_cast<int>(std::lround(static_cast<double>(request.width) *
                                                    design.units_per_em / design.average_width)));
  }
  FaceKey key{first.file,
              first.index,
              em,
              em_x,
              request.weight >= 600 && !first.bold,
              request.italic && !first.italic,
              !request.antialiased};
  auto primary = OpenSharedFace(key);
  if (!primary)
    return nullptr;
  return std::make_unique<InstalledFont>(request, std::move(candidates), std::move(primary), em,
                                         em_x);
}

}  // namespace win::detail::text

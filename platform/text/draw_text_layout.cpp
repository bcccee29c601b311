#include "platform/text/draw_text_layout.h"

#include <algorithm>
#include <numeric>

#include "platform/text/draw_text_flags.h"
#include "platform/text/utf16.h"

namespace win::detail {

namespace {

constexpr int kTabStopChars = 8;
constexpr std::u16string_view kEllipsis = u"...";

bool IsLineBreak(char16_t c) {
  return c == u'\r' || c == u'\n';
}
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\u3000';
}

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Combining marks and the like must stay on the line of the character before them.
bool AttachesToPrevious(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0591 && cp <= 0x05C7) ||
         (cp >= 0x0610 && cp <= 0x061A) || (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 ||
         (cp >= 0x0E31 && cp <= 0x0E3A && cp != 0x0E32 && cp != 0x0E33) ||
         (cp >= 0x0E47 && cp <= 0x0E4E) || cp == 0x200C || cp == 0x200D ||
         (cp >= 0xFE00 && cp <= 0xFE0F);
}

struct Paragraph {
  std::size_t begin;  // offsets into the prefix-stripped text
  std::size_t end;
};

std::vector<Paragraph> SplitParagraphs(std::u16string_view text, bool single_line) {
  if (single_line)
    return {{0, text.size()}};
  std::vector<Paragraph> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsLineBreak(text[i]))
      continue;
    out.push_back({start, i});
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  out.push_back({start, text.size()});
  return out;
}

struct Segment {
  std::size_t begin;
  std::size_t end;  // trailing spaces excluded
};

class LineBreaker {
 public:
  LineBreaker(std::u16string_view text, const std::vector<int>& advances, int width)
      : text_(text), advances_(advances), width_(width), split_ok_(text.size() + 1, false) {
    for (const CodePoint& cp : DecodeUtf16(text)) {
      split_ok_[cp.offset] = !AttachesToPrevious(cp.value);
      kinds_.push_back(cp);
    }
  }

  std::vector<Segment> Break() {
    std::vector<Segment> lines;
    std::size_t start = 0;
    while (start < text_.size()) {
      std::size_t end = FindEnd(start);
      std::size_t trimmed = end;
      while (trimmed > start && IsSpace(text_[trimmed - 1]))
        --trimmed;
      lines.push_back({start, trimmed});
      start = end;
      while (start < text_.size() && IsSpace(text_[start]))
        ++start;
    }
    if (lines.empty())
      lines.push_back({0, 0});
    return lines;
  }

 private:
  // End of the line that starts at `start`: the last break opportunity that fits, or the longest
  // run of whole characters that fits when a single word is too wide.
  std::size_t FindEnd(std::size_t start) {
    int used = 0;
    std::size_t last_break = 0;
    std::size_t last_fit = start;
    auto first = std::lower_bound(kinds_.begin(), kinds_.end(), start,
                                  [](const CodePoint& cp, std::size_t v) { return cp.offset < v; });
    for (auto k = static_cast<std::size_t>(first - kinds_.begin()); k < kinds_.size(); ++k) {
      const CodePoint& cp = kinds_[k];
      bool space = IsSpace(text_[cp.offset]);
      if (cp.offset > start && split_ok_[cp.offset]) {
        bool after_space = IsSpace(text_[cp.offset - 1]) && !space;
        bool cjk = BreaksAnywhere(cp.value) || BreaksAnywhere(PreviousValue(k));
        if (after_space || cjk)
          last_break = cp.offset;
      }
      int advance = AdvanceOf(cp);
      if (!space && used + advance > width_ && cp.offset > start) {
        if (last_break > start)
          return last_break;
        return split_ok_[cp.offset] ? cp.offset : std::max(last_fit, NextSplit(start));
      }
      used += advance;
      if (split_ok_[cp.offset])
        last_fit = cp.offset;
    }
    return text_.size();
  }

  char32_t PreviousValue(std::size_t k) const { return k > 0 ? kinds_[k - 1].value : 0; }

  int AdvanceOf(const CodePoint& cp) const {
    int sum = 0;
    for (std::size_t u = cp.offset; u < cp.offset + cp.units; ++u)
      sum += advances_[u];
    return sum;
  }

  std::size_t NextSplit(std::size_t start) const {
    for (std::size_t i = start + 1; i < text_.size(); ++i) {
      if (split_ok_[i])
        return i;
    }
    return text_.size();
  }

  std::u16string_view text_;
  const std::vector<int>& advances_;
  int width_;
  std::vector<bool> split_ok_;
  std::vector<CodePoint> kinds_;
};

// Shortens the line from its end until it fits with "..." after it.
std::u16string WithEndEllipsis(TextFont& font, std::u16string_view line, bool rtl, int tab_width,
                               int width) {
  std::vector<CodePoint> cps = DecodeUtf16(line);
  for (std::size_t n = cps.size(); n-- > 0;) {
    std::u16string candidate(line.substr(0, cps[n].offset));
    while (!candidate.empty() && IsSpace(candidate.back()))
      candidate.pop_back();
    candidate += kEllipsis;
    if (ShapeLineWithTabs(font, candidate, rtl, tab_width).width <= width || n == 0) {
      return candidate;
    }
  }
  return std::u16string(kEllipsis);
}

int AlignedX(unsigned format, int rect_width, int line_width) {
  if (format & DT_CENTER)
    return (rect_width - line_width) / 2;
  if (format & DT_RIGHT)
    return rect_width - line_width;
  return 0;
}

}  // namespace

PrefixedText StripPrefixes(std::u16string_view text, bool handle_prefix, bool drop_line_breaks) {
  PrefixedText out;
  out.text.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (drop_line_breaks && IsLineBreak(c))
      continue;
    if (handle_prefix && c == u'&') {
      if (i + 1 >= text.size())
        break;  // a trailing "&" shows nothing
      if (text[i + 1] == u'&') {
        out.text.push_back(u'&');
        ++i;
        continue;
      }
      if (!out.underline && !(drop_line_breaks && IsLineBreak(text[i + 1]))) {
        out.underline = out.text.size();
      }
      continue;
    }
    out.text.push_back(c);
  }
  return out;
}

DrawTextLayout LayoutDrawText(TextFont& font, std::u16string_view text, int rect_width,
                              int rect_height, unsigned format) {
  const bool single_line = format & DT_SINGLELINE;
  const bool rtl = format & DT_RTLREADING;
  const FontMetrics& metrics = font.Metrics();
  const int tab_width = (format & DT_EXPANDTABS) ? kTabStopChars * metrics.average_char_width : 0;
  const int line_height =
      metrics.height() + ((format & DT_EXTERNALLEADING) ? metrics.external_leading : 0);

  PrefixedText prefixed = StripPrefixes(text, !(format & DT_NOPREFIX), single_line);
  DrawTextLayout layout;
  if (prefixed.text.empty())
    return layout;

  const bool wrap = (format & DT_WORDBREAK) && !single_line;
  for (const Paragraph& para : SplitParagraphs(prefixed.text, single_line)) {
    std::u16string_view para_text =
        std::u16string_view(prefixed.text).substr(para.begin, para.end - para.begin);
    std::vector<Segment> segments{{0, para_text.size()}};
    if (wrap) {
      ShapedLine whole = ShapeLineWithTabs(font, para_text, rtl, tab_width);
      if (whole.width > rect_width) {
        std::vector<int> advances = LogicalAdvances(whole, para_text.size());
        segments = LineBreaker(para_text, advances, rect_width).Break();
      }
    }
    for (const Segment& seg : segments) {
      std::u16string line(para_text.substr(seg.begin, seg.end - seg.begin));
      LaidOutLine out;
      out.shaped = ShapeLineWithTabs(font, line, rtl, tab_width);
      std::size_t line_start = para.begin + seg.begin;
      if (prefixed.underline && *prefixed.underline >= line_start &&
          *prefixed.underline < line_start + line.size()) {
        out.underline = *prefixed.underline - line_start;
      }
      if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT) && out.shaped.width > rect_width) {
        line = WithEndEllipsis(font, line, rtl, tab_width, rect_width);
        out.shaped = ShapeLineWithTabs(font, line, rtl, tab_width);
        if (out.underline && *out.underline + kEllipsis.size() >= line.size()) {
          out.underline.reset();
        }
      }
      out.y = static_cast<int>(layout.lines.size()) * line_height;
      layout.width = std::max(layout.width, out.shaped.width);
      layout.lines.push_back(std::move(out));
    }
  }
  for (LaidOutLine& line : layout.lines) {
    line.x = AlignedX(format, rect_width, line.shaped.width);
  }
  layout.height = static_cast<int>(layout.lines.size()) * line_height;
  if (single_line && (format & DT_VCENTER)) {
    layout.top_offset = (rect_height - layout.height) / 2;
  } else if (single_line && (format & DT_BOTTOM)) {
    layout.top_offset = rect_height - layout.height;
  }
  return layout;
}

}  // namespace win::detail

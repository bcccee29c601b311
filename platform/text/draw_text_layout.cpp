#include "platform/text/draw_text_layout.h"

#include <algorithm>

#include "platform/text/break_points.h"
#include "platform/text/draw_text_flags.h"
#include "platform/text/utf16.h"

namespace win::detail::text {

namespace {

constexpr int kTabStopChars = 8;
constexpr std::u16string_view kEllipsis = u"...";

bool IsLineBreak(char16_t c) {
  return c == u'\r' || c == u'\n';
}
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\u3000';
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
  LineBreaker(std::u16string_view text, const std::vector<int>& advances, int width,
              bool break_words)
      : text_(text),
        advances_(advances),
        width_(width),
        break_words_(break_words),
        points_(FindBreakPoints(text)) {}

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
  // End of the line that starts at `start`: the last word boundary that fits. A single word too
  // wide for the line stands alone on it, overflowing, unless words may be broken (an edit
  // control's wrapping): then the line takes the most whole grapheme clusters that fit (at
  // least one).
  std::size_t FindEnd(std::size_t start) {
    int used = 0;
    std::size_t last_word = start;
    std::size_t last_cluster = start;
    for (std::size_t i = start; i < text_.size(); ++i) {
      if (i > start && points_.line[i]) {
        if (last_word == start && used > width_)
          return i;  // the overflowing word ends here
        last_word = i;
      }
      if (i > start && points_.cluster[i])
        last_cluster = i;
      // A cluster that starts here and overflows the line ends it (trailing spaces may hang).
      if (points_.cluster[i] && i > start && !IsSpace(text_[i]) &&
          used + ClusterAdvance(i) > width_) {
        if (last_word > start)
          return last_word;
        if (break_words_)
          return last_cluster;
      }
      used += advances_[i];
    }
    return text_.size();
  }

  int ClusterAdvance(std::size_t begin) const {
    int sum = advances_[begin];
    for (std::size_t i = begin + 1; i < text_.size() && !points_.cluster[i]; ++i)
      sum += advances_[i];
    return sum;
  }

  std::u16string_view text_;
  const std::vector<int>& advances_;
  int width_;
  bool break_words_;
  BreakPoints points_;
};

// Code points past the first prefix that the whole line's advances rule out, tried all the same:
// shaped on their own, prefixes may come out a little narrower (kerning at the cut).
constexpr std::size_t kEllipsisSlack = 2;

// The code point from which, by the advances of the whole line, a prefix followed by "..." no
// longer fits `width` (the line's code point count when every prefix does).
std::size_t FirstPrefixOver(TextFont& font, const std::vector<CodePoint>& cps,
                            const std::vector<int>& advances, bool rtl, int tab_width, int width) {
  int used = ShapeLineWithTabs(font, kEllipsis, rtl, tab_width).width;
  for (std::size_t n = 0; n < cps.size(); ++n) {
    if (used > width)
      return n;
    for (std::size_t unit = 0; unit < cps[n].units; ++unit)
      used += advances[cps[n].offset + unit];
  }
  return cps.size();
}

// Shortens the line from its end until it fits with "..." after it: the longest prefix (its
// trailing blanks dropped) that does, or "..." alone. Only the few prefixes around the length that
// the whole line's advances allow are shaped, so a line of any length costs about one shaping.
std::u16string WithEndEllipsis(TextFont& font, std::u16string_view line, const ShapedLine& whole,
                               bool rtl, int tab_width, int width) {
  const std::vector<CodePoint> cps = DecodeUtf16(line);
  const std::vector<int> advances = LogicalAdvances(whole, line.size());
  const std::size_t over = FirstPrefixOver(font, cps, advances, rtl, tab_width, width);
  for (std::size_t n = std::min(cps.size(), over + kEllipsisSlack); n-- > 0;) {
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

namespace {

// Lays out the paragraphs of one DrawText call, line by line.
class Layouter {
 public:
  Layouter(TextFont& font, int rect_width, unsigned format)
      : font_(font),
        rect_width_(rect_width),
        format_(format),
        rtl_(format & DT_RTLREADING),
        tab_width_((format & DT_EXPANDTABS) ? kTabStopChars * font.Metrics().average_char_width
                                            : 0),
        line_height_(font.Metrics().height() +
                     ((format & DT_EXTERNALLEADING) ? font.Metrics().external_leading : 0)) {}

  DrawTextLayout Run(const PrefixedText& prefixed, int rect_height) {
    const bool single_line = format_ & DT_SINGLELINE;
    for (const Paragraph& para : SplitParagraphs(prefixed.text, single_line)) {
      std::u16string_view para_text =
          std::u16string_view(prefixed.text).substr(para.begin, para.end - para.begin);
      for (const Segment& seg : Wrap(para_text)) {
        std::size_t line_start = para.begin + seg.begin;
        std::optional<std::size_t> underline;
        if (prefixed.underline && *prefixed.underline >= line_start &&
            *prefixed.underline < para.begin + seg.end) {
          underline = *prefixed.underline - line_start;
        }
        AddLine(std::u16string(para_text.substr(seg.begin, seg.end - seg.begin)), underline);
      }
    }
    layout_.height = static_cast<int>(layout_.lines.size()) * line_height_;
    if (single_line && (format_ & DT_VCENTER)) {
      layout_.top_offset = (rect_height - layout_.height) / 2;
    } else if (single_line && (format_ & DT_BOTTOM)) {
      layout_.top_offset = rect_height - layout_.height;
    }
    return std::move(layout_);
  }

 private:
  std::vector<Segment> Wrap(std::u16string_view para) const {
    if (!(format_ & DT_WORDBREAK) || (format_ & DT_SINGLELINE))
      return {{0, para.size()}};
    ShapedLine whole = ShapeLineWithTabs(font_, para, rtl_, tab_width_);
    if (whole.width <= rect_width_)
      return {{0, para.size()}};
    std::vector<int> advances = LogicalAdvances(whole, para.size());
    return LineBreaker(para, advances, rect_width_, format_ & DT_EDITCONTROL).Break();
  }

  void AddLine(std::u16string line, std::optional<std::size_t> underline) {
    LaidOutLine out;
    out.underline = underline;
    out.shaped = ShapeLineWithTabs(font_, line, rtl_, tab_width_);
    if ((format_ & DT_END_ELLIPSIS) && !(format_ & DT_CALCRECT) && out.shaped.width > rect_width_) {
      line = WithEndEllipsis(font_, line, out.shaped, rtl_, tab_width_, rect_width_);
      out.shaped = ShapeLineWithTabs(font_, line, rtl_, tab_width_);
      if (out.underline && *out.underline + kEllipsis.size() >= line.size()) {
        out.underline.reset();
      }
    }
    out.x = AlignedX(format_, rect_width_, out.shaped.width);
    out.y = static_cast<int>(layout_.lines.size()) * line_height_;
    layout_.width = std::max(layout_.width, out.shaped.width);
    layout_.lines.push_back(std::move(out));
  }

  TextFont& font_;
  const int rect_width_;
  const unsigned format_;
  const bool rtl_;
  const int tab_width_;
  const int line_height_;
  DrawTextLayout layout_;
};

}  // namespace

DrawTextLayout LayoutDrawText(TextFont& font, std::u16string_view text, int rect_width,
                              int rect_height, unsigned format) {
  PrefixedText prefixed = StripPrefixes(text, !(format & DT_NOPREFIX), format & DT_SINGLELINE);
  if (prefixed.text.empty())
    return {};
  return Layouter(font, rect_width, format).Run(prefixed, rect_height);
}

}  // namespace win::detail::text

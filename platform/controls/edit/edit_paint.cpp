// Drawing an Edit: background and colours from the parent, the shown lines, the selection, the
// caret, and the frame with its scroll bar.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/edit_control.h"
#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace win::detail::edit {

namespace {

using Span = std::pair<int, int>;

// The horizontal spans (line-relative) covered by the glyphs of units [from, to).
std::vector<Span> SelectedSpans(const LineGeometry& g, std::size_t from, std::size_t to) {
  // Units are in text order, so their spans may be unordered or lie apart on screen when text
  // directions mix; hence a list of spans and not one pair of ends.
  std::vector<Span> spans;
  for (std::size_t k = from; k < to; ++k) {
    // Units without a caret stop or without width add no span.
    if (g.caret_stop[k] && g.extent_right[k] > g.extent_left[k])
      spans.emplace_back(g.extent_left[k], g.extent_right[k]);
  }
  // Sorted by left edge, so that the merge below need compare a span only with the last merged
  // one.
  std::sort(spans.begin(), spans.end());
  std::vector<Span> merged;
  for (const Span& s : spans) {
    // Touching spans join too: (0,5), (5,9), (12,15) become (0,9), (12,15), which saves the caller
    // a fill and a text call.
    if (!merged.empty() && s.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, s.second);
    else
      merged.push_back(s);
  }
  return merged;
}

// Besides returning a brush, the parent's handler may set the text colour in `dc`, which Paint
// reads back afterwards. Without a parent, or when it answers 0, the default procedure chooses.
HBRUSH AskColours(HWND hwnd, HDC dc, UINT msg) {
  HWND parent = GetParent(hwnd);
  LRESULT brush = 0;
  if (parent)
    brush = SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  if (!brush)
    brush = DefWindowProcW(hwnd, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  return reinterpret_cast<HBRUSH>(brush);
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  OwnedBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &r, brush.get());
}

}  // namespace

// Paints back to front: background, lines, the selected parts of each line again in highlight
// colours, and the caret last.
void EditControl::Paint(HDC dc) {
  const bool disabled = !IsWindowEnabled(hwnd_);
  HBRUSH background =
      AskColours(hwnd_, dc, (ReadOnly() || disabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  // Comes after the parent's answer, so that grey replaces whatever text colour the parent set.
  if (disabled)
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // Kept because the highlight pass changes the colour in the dc; every row starts from this one
  // again, and the caret uses it.
  const COLORREF text_colour = GetTextColor(dc);
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, background ? background : GetSysColorBrush(COLOR_WINDOW));

  SelectedObject font(dc, font_handle_ ? font_handle_ : GetStockObject(SYSTEM_FONT));
  // An opaque mode would paint the text's background colour over the parent's brush and the
  // highlight.
  SetBkMode(dc, TRANSPARENT);
  const bool rtl = Rtl();
  const UINT options = ETO_CLIPPED | (rtl ? ETO_RTLREADING : 0);
  const RECT text_rect = TextRect();
  const int height = font_->LineHeight();
  const int count = LineCount();
  const bool show_selection =
      anchor_ != caret_ && (focused_ || (GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_NOHIDESEL));
  const std::u16string_view all(buffer_.Text());

  // A row cut by the bottom edge is still drawn: with height 16 and a bottom of 40, rows at 0, 16
  // and 32 are drawn, and the one at 48 is not.
  for (int row = 0; top_line_ + row < count && row * height < client.bottom; ++row) {
    const ShownLine line = layout_.Line(buffer_, top_line_ + row);
    const std::u16string_view text = all.substr(line.begin, line.end - line.begin);
    const int y = row * height;
    const RECT band{text_rect.left, y, text_rect.right, y + height};
    const LineGeometry g = font_->Measure(text, rtl);
    const int x = LineLeft(g, text);
    SetTextColor(dc, text_colour);
    ExtTextOutW(dc, x, y, options, &band, text.data(), static_cast<UINT>(text.size()), nullptr);
    if (!show_selection)
      continue;
    // The selection is cut to this line: 3 to 12 on a line of 5 to 10 leaves 5 to 10, which is 0
    // to 5 relative to the line.
    const std::size_t from = std::max(SelectionStart(), line.begin);
    const std::size_t to = std::min(SelectionEnd(), line.end);
    if (from >= to)
      continue;
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    for (const Span& span : SelectedSpans(g, from - line.begin, to - line.begin)) {
      // Horizontal scrolling can push a span past the band, so it is trimmed here and dropped
      // below when nothing remains.
      RECT part{std::max<LONG>(band.left, x + span.first), band.top,
                std::min<LONG>(band.right, x + span.second), band.bottom};
      if (part.right <= part.left)
        continue;
      FillRect(dc, &part, GetSysColorBrush(COLOR_HIGHLIGHT));
      // The whole line is drawn again at the same origin and clipped to the span, so that glyphs
      // keep the shapes and places of the first pass.
      ExtTextOutW(dc, x, y, options, &part, text.data(), static_cast<UINT>(text.size()), nullptr);
    }
  }

  const int caret_line = LineOfPosition(caret_);
  if (focused_ && caret_line >= top_line_ && (caret_line - top_line_) * height < client.bottom) {
    const int x = CaretXInLine(layout_.Line(buffer_, caret_line), caret_);
    const int y = (caret_line - top_line_) * height;
    FillSolid(dc, RECT{x, y, x + 1, y + height}, text_colour);
  }
}

void EditControl::PaintFrame() {
  WindowDC window_dc(hwnd_, WindowDC::Area::kWholeWindow);
  HDC dc = window_dc.get();
  if (!dc)
    return;
  RECT window{};
  GetWindowRect(hwnd_, &window);
  // The window rectangle is in screen coordinates, while a whole-window dc starts at the window's
  // corner.
  RECT frame{0, 0, window.right - window.left, window.bottom - window.top};
  if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_BORDER) {
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Shrunk by the one-pixel border, so that the sunken edge is drawn inside it.
    frame = RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  }
  if (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
  DrawScrollBarsInto(hwnd_, dc);
}

}  // namespace win::detail::edit

// Lines, scrolling and where text stands in an Edit.
#include <algorithm>

#include "platform/controls/edit/edit_control.h"
#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/window/window.h"

namespace win::detail::edit {

int EditControl::LineCount() {
  return layout_.LineCount(buffer_);
}

// A position past the end of the text is taken as the end, so it gives the line of the last
// position.
int EditControl::LineOfPosition(std::size_t pos) {
  return layout_.LineOfPosition(buffer_, std::min(pos, buffer_.Size()));
}

std::size_t EditControl::LineStart(int line) {
  return layout_.Line(buffer_, line).begin;
}

std::size_t EditControl::LineLength(int line) {
  ShownLine shown = layout_.Line(buffer_, line);
  return shown.end - shown.begin;
}

void EditControl::UpdateScrollBar() {
  if (!(GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VSCROLL))
    return;
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range is inclusive: 30 lines give 0 to 29, and with a page of 10 the bar stops at 20,
  // where the last line is at the bottom.
  info.nMax = LineCount() - 1;
  info.nPage = static_cast<UINT>(VisibleLines());
  info.nPos = top_line_;
  SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

// Callers may overshoot, as paging does: the target is clamped first, and when the top line stays
// the same nothing is redrawn.
void EditControl::ScrollToLine(int line) {
  line = std::clamp(line, 0, MaxTopLine());
  if (line == top_line_)
    return;
  top_line_ = line;
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void EditControl::ScrollLines(int delta) {
  ScrollToLine(top_line_ + delta);
}

void EditControl::ScrollRequest(WORD request, int thumb_pos) {
  switch (request) {
    case SB_LINEUP:
      ScrollLines(-1);
      break;
    case SB_LINEDOWN:
      ScrollLines(1);
      break;
    case SB_PAGEUP:
      ScrollLines(-VisibleLines());
      break;
    case SB_PAGEDOWN:
      ScrollLines(VisibleLines());
      break;
    case SB_TOP:
      ScrollToLine(0);
      break;
    case SB_BOTTOM:
      ScrollToLine(MaxTopLine());
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The bar's track position has 32 bits; the one in the message only 16, so it serves
      // only an Edit without a bar.
      SCROLLINFO info;
      info.fMask = SIF_TRACKPOS;
      // When the bar's position cannot be read, the position from the message is used as well.
      const bool has_bar = (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VSCROLL) &&
                           GetScrollInfo(hwnd_, SB_VERT, &info);
      ScrollToLine(has_bar ? info.nTrackPos : thumb_pos);
      break;
    }
    default:
      break;
  }
}

void EditControl::ScrollCaretIntoView() {
  const int line = LineOfPosition(caret_);
  const int visible = VisibleLines();
  if (line < top_line_)
    ScrollToLine(line);
  else if (line >= top_line_ + visible)
    ScrollToLine(line - visible + 1);
  // Wrapped lines are fitted to the width, so there is no horizontal scrolling to keep.
  if (Wraps()) {
    x_offset_ = 0;
    return;
  }
  const RECT r = TextRect();
  const int width = static_cast<int>(r.right - r.left);
  const int x = CaretXInLine(layout_.Line(buffer_, line), caret_) + x_offset_;  // unscrolled
  int offset = x_offset_;
  // Goes a third of the width further than needed, so that typing on does not scroll at every
  // character. With a text area of 0 to 300 and no offset, a caret at 450 gives an offset of 251
  // and then shows at 199.
  if (x - offset < r.left)
    offset = std::max(0, static_cast<int>(x - r.left) - width / 3);
  else if (x - offset >= r.right)
    offset = static_cast<int>(x - r.right) + 1 + width / 3;
  if (offset != x_offset_) {
    x_offset_ = offset;
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

int EditControl::LineLeft(const LineGeometry& g, std::u16string_view text) const {
  // Blanks that end a wrapped line hang over the edge: they do not count when aligning. They
  // stand at the right end of a left-to-right line and at the left end of a right-to-left one.
  int left_end = 0;
  int right_end = g.width;
  std::size_t k = text.size();
  while (k > 0 && (text[k - 1] == u' ' || text[k - 1] == u'\t'))
    --k;
  if (k < text.size()) {
    int blank_width = 0;
    for (std::size_t i = k; i < text.size(); ++i)
      blank_width += g.extent_right[i] - g.extent_left[i];
    if (Rtl())
      left_end = std::min(blank_width, g.width);
    else
      right_end = std::max(0, g.width - blank_width);
  }
  const int width = right_end - left_end;
  const RECT r = TextRect();
  int left = r.left;
  switch (Alignment()) {
    case 2:
      left = r.right - width;
      break;
    case 1:
      left = (r.left + r.right - width) / 2;
      break;
    default:
      break;
  }
  return left - left_end - x_offset_;
}

int EditControl::CaretXInLine(const ShownLine& line, std::size_t pos) {
  std::u16string_view text =
      std::u16string_view(buffer_.Text()).substr(line.begin, line.end - line.begin);
  LineGeometry g = font_->Measure(text, Rtl());
  // Both ends are limited by `pos`, so the difference cannot go below zero: on a line from 10 to
  // 20, positions 5, 15 and 25 give 0, 5 and 10.
  const std::size_t k = std::min(pos, line.end) - std::min(pos, line.begin);
  return LineLeft(g, text) + g.caret_x[std::min(k, text.size())];
}

}  // namespace win::detail::edit

/*
 * Creates, places and paints the popup list of a combo and turns mouse input into scrolling,
 * highlighting or a call to CloseDropDown. The functions work on the shared ComboState, where
 * `top` is the first row shown and `hot` the highlighted one. The scroll range, the hand-drawn
 * scroll bar and EnsureVisible rest on VisibleRows, so they agree on how many rows fit. The class
 * has to be registered before CreateDropList is called.
 */
#include "platform/controls/combobox/drop_list.h"

#include <algorithm>

#include "platform/controls/combobox/combo_actions.h"
#include "platform/controls/combobox/combo_paint.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail::combo {

namespace {

// The list draws its own one-pixel frame; rows and the scroll bar lie inside it.
RECT InnerRect(HWND list) {
  RECT r{};
  GetClientRect(list, &r);
  InflateRect(&r, -1, -1);
  return r;
}

bool HasScrollBar(const ComboState& s) {
  return s.model.Count() > VisibleRows(s);
}

// When all rows fit, the result is an empty rectangle at the right edge: RowsRect then takes the
// full width, and no press can hit the bar.
RECT ScrollBarRect(const ComboState& s) {
  RECT inner = InnerRect(s.list);
  if (!HasScrollBar(s))
    return {inner.right, inner.top, inner.right, inner.bottom};
  return {inner.right - GetSystemMetrics(SM_CXVSCROLL), inner.top, inner.right, inner.bottom};
}

RECT RowsRect(const ComboState& s) {
  RECT inner = InnerRect(s.list);
  inner.right = ScrollBarRect(s).left;
  return inner;
}

int MaxTop(const ComboState& s) {
  return std::max(0, s.model.Count() - VisibleRows(s));
}

void ScrollTo(ComboState& s, int top) {
  top = std::clamp(top, 0, MaxTop(s));
  if (top != s.top) {
    s.top = top;
    InvalidateRect(s.list, nullptr, TRUE);
  }
}

// Gives -1 outside the rows and below the last item. With top 5 and rows 16 pixels high, a point
// 40 pixels down is row 5 + 40 / 16 = 7.
int RowAt(const ComboState& s, POINT pt) {
  RECT rows = RowsRect(s);
  if (!PtInRect(&rows, pt) || s.item_height <= 0)
    return -1;
  int row = s.top + (pt.y - rows.top) / s.item_height;
  return s.model.IsValid(row) ? row : -1;
}

void PaintScrollBar(const ComboState& s, HDC dc) {
  RECT bar = ScrollBarRect(s);
  if (bar.right <= bar.left)
    return;
  // Capped at half the bar so that the two arrows do not overlap in a very short list.
  const int arrow = std::min<int>(GetSystemMetrics(SM_CYVSCROLL), (bar.bottom - bar.top) / 2);
  RECT up{bar.left, bar.top, bar.right, bar.top + arrow};
  RECT down{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
  RECT track{bar.left, up.bottom, bar.right, down.top};
  FillRect(dc, &track, GetSysColorBrush(COLOR_3DLIGHT));
  DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP);
  DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
  const int count = s.model.Count();
  const int span = track.bottom - track.top;
  if (count <= 0 || span <= 0)
    return;
  // With 40 items, 10 of them visible, and a 200-pixel track, the thumb is 50 pixels high; at top
  // 15 of at most 30 it starts 150 * 15 / 30 = 75 pixels down the track.
  int thumb_h = std::max(8, span * VisibleRows(s) / count);
  int thumb_top = track.top + (span - thumb_h) * s.top / std::max(1, MaxTop(s));
  RECT thumb{bar.left, thumb_top, bar.right, thumb_top + thumb_h};
  FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

void Paint(const StatePtr& s, HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc)
    return;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HWND colour_owner = s->ex ? s->ex : GetParent(s->combo);
  // The default colours are set before this call so that the receiver can replace them in the DC.
  // The receiver may also move the list, so the rectangles are read only afterwards.
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(colour_owner, WM_CTLCOLORLISTBOX,
                                                     reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(hwnd)));
  if (!brush)
    brush = GetSysColorBrush(COLOR_WINDOW);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, brush);
  FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
  RECT rows = RowsRect(*s);
  SelectClipRgn(dc, OwnedRegion(CreateRectRgnIndirect(&rows)).get());  // copied into the DC
  for (int row = s->top; row < s->model.Count(); ++row) {
    int y = rows.top + (row - s->top) * s->item_height;
    if (y >= rows.bottom)
      break;
    RECT r{rows.left, y, rows.right, y + s->item_height};
    DrawListRow(*s, dc, r, s->model.At(row), row == s->hot);
  }
  // The scroll bar lies outside the rows, so the clipping must be lifted before it is drawn.
  SelectClipRgn(dc, nullptr);
  PaintScrollBar(*s, dc);
  EndPaint(hwnd, &ps);
}

// Outside the arrows, the half of the bar that was pressed sets the direction, not the thumb. A
// page is one row less than what is visible, which keeps one row in view as context.
void ScrollBarPress(ComboState& s, POINT pt) {
  RECT bar = ScrollBarRect(s);
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  const int page = std::max(1, VisibleRows(s) - 1);
  if (pt.y < bar.top + arrow)
    ScrollTo(s, s.top - 1);
  else if (pt.y >= bar.bottom - arrow)
    ScrollTo(s, s.top + 1);
  else if (pt.y < (bar.top + bar.bottom) / 2)
    ScrollTo(s, s.top - page);
  else
    ScrollTo(s, s.top + page);
}

void ButtonDown(const StatePtr& s, HWND hwnd, POINT pt) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Presses outside the window arrive here while it holds the mouse capture; they cancel the list.
  if (!PtInRect(&client, pt)) {
    CloseDropDown(s, false);
    return;
  }
  RECT bar = ScrollBarRect(*s);
  if (PtInRect(&bar, pt)) {
    ScrollBarPress(*s, pt);
    return;
  }
  int row = RowAt(*s, pt);
  if (row >= 0 && row != s->hot) {
    s->hot = row;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

void MouseMove(const StatePtr& s, HWND hwnd, POINT pt) {
  int row = RowAt(*s, pt);
  if (row >= 0 && row != s->hot) {
    s->hot = row;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

// A release over a row chooses it; elsewhere (the press that opened the list, say) it does
// nothing.
void ButtonUp(const StatePtr& s, POINT pt) {
  int row = RowAt(*s, pt);
  if (row < 0)
    return;
  // CloseDropDown takes no row, so the choice is handed over in `hot`.
  s->hot = row;
  CloseDropDown(s, true);
}

LRESULT DropListProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
    // lpCreateParams points to a local of CreateDropList, which is valid only while
    // CreateWindowExW runs. Messages sent before this one find no state and get the default
    // handling.
    AttachWindowState(hwnd, *static_cast<StatePtr*>(cs->lpCreateParams));
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  StatePtr s = WindowState<ComboState>(hwnd);
  if (!s)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  const POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (msg) {
    case WM_PAINT:
      Paint(s, hwnd);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      MouseMove(s, hwnd, pt);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ButtonDown(s, hwnd, pt);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      RECT client;
      GetClientRect(hwnd, &client);
      if (!PtInRect(&client, pt))
        CloseDropDown(s, false);
      return 0;
    }
    case WM_LBUTTONUP:
      ButtonUp(s, pt);
      return 0;
    case WM_MOUSEWHEEL:
      // One notch (120) scrolls three rows. The product is formed before the division, so a finer
      // step of 40 still scrolls one row; anything smaller rounds to none.
      ScrollTo(*s, s->top - 3 * GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window cancels the list; once `dropped` is false, the
      // message is ignored.
      if (s->dropped && reinterpret_cast<HWND>(lparam) != hwnd)
        CloseDropDown(s, false);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

RECT WorkAreaAt(const RECT& r) {
  MONITORINFO info;
  if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info))
    return info.rcWork;
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

void RegisterDropListClass() {
  // With CS_DBLCLKS a quick second press arrives as WM_LBUTTONDBLCLK, which DropListProc treats
  // like a plain press.
  RegisterClassOnce(kDropListClass, DropListProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS);
}

HWND CreateDropList(const StatePtr& s) {
  StatePtr param = s;
  HWND owner = GetAncestor(s->combo, GA_ROOT);
  return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kDropListClass, u"",
                         WS_POPUP | WS_CLIPSIBLINGS, 0, 0, 0, 0, owner, nullptr, nullptr, &param);
}

RECT DropListRect(const ComboState& s) {
  RECT field{};
  GetWindowRect(s.combo, &field);
  const int width = std::max<int>(field.right - field.left, s.dropped_width);
  // The list never gets smaller than one row plus its two frame lines.
  const int height = std::max(s.full_height - (field.bottom - field.top), s.item_height + 2);
  RECT work = WorkAreaAt(field);
  int top = field.bottom;
  // Moves above only if the list fits there in full. A field at 700 to 722 with a 178-pixel list
  // and a work area of 0 to 768 would reach 900, so the list starts at 522.
  if (top + height > work.bottom && field.top - height >= work.top)
    top = field.top - height;
  return {field.left, top, field.left + width, top + height};
}

int VisibleRows(const ComboState& s) {
  if (s.item_height <= 0)
    return 1;
  RECT r = s.kind == CBS_SIMPLE ? SimpleListRect(s) : DropListRect(s);
  // While dropped, the window's real size counts, since the list may have been moved or resized
  // after DropListRect placed it.
  if (s.list && s.dropped)
    GetWindowRect(s.list, &r);
  return std::max(1, static_cast<int>(r.bottom - r.top - 2) / s.item_height);
}

// Scrolls by the least amount needed: with 10 rows visible from top 0, row 14 gives top 5, which
// makes it the last visible row.
void EnsureVisible(ComboState& s, int row) {
  if (row < 0)
    return;
  const int rows = VisibleRows(s);
  int top = s.top;
  if (row < top)
    top = row;
  else if (row >= top + rows)
    top = row - rows + 1;
  top = std::clamp(top, 0, MaxTop(s));
  if (top != s.top) {
    s.top = top;
    InvalidateRect(s.kind == CBS_SIMPLE ? s.combo : s.list, nullptr, TRUE);
  }
}

}  // namespace win::detail::combo

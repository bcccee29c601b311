// Painting of "Button": the classic raised push button, the check box and the etched group box.
#include <string>

#include "platform/base/region.h"
#include "platform/controls/button/button.h"
#include "platform/controls/button/button_state.h"
#include "platform/controls/window_text.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace win::detail::button {

namespace {

constexpr int kCheckBoxSize = 13;
constexpr int kCheckTextGap = 4;
constexpr int kGroupTextIndent = 8;

// Falls back to the stock system font, which must not be deleted, when the control has been given
// no font.
HFONT FontOf(HWND hwnd) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The brush the parent gives for the background, with the text colour it sets.
HBRUSH AskColours(HWND hwnd, HDC dc) {
  const UINT msg = IsPushButton(hwnd) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
  LRESULT brush = 0;
  if (HWND parent = GetParent(hwnd))
    brush = SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  // Without a parent, or when it answers null, the default handling picks brush and colours. The
  // brush is borrowed: nothing here frees it.
  if (!brush)
    brush = DefWindowProcW(hwnd, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  return reinterpret_cast<HBRUSH>(brush);
}

// Text with its access key; a disabled control's text is embossed in the classic way.
void DrawLabel(HWND hwnd, HDC dc, const std::u16string& text, RECT r, UINT format) {
  SetBkMode(dc, TRANSPARENT);
  if (IsWindowEnabled(hwnd)) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    return;
  }
  // The light copy goes one pixel down and to the right and is drawn first, so the grey text lies
  // on top and leaves just a bright edge showing.
  RECT shifted = OffsetRectBy(r, 1, 1);
  SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// DT_CALCRECT draws nothing and fits the rectangle to the text. `r` is a copy, so the caller's
// rectangle is unchanged. The font must already be selected into `dc`.
RECT LabelExtent(HDC dc, const std::u16string& text, RECT r, UINT format) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  return r;
}

void PaintPushButton(HWND hwnd, HDC dc, const ButtonState& s, const RECT& client) {
  // The returned brush is not used, since DrawFrameControl paints the face, and the text colour is
  // set again below.
  AskColours(hwnd, dc);
  RECT r = client;
  const bool default_look = HasDefaultLook(hwnd);
  // The dark frame takes one pixel from every side, and the raised edge is drawn in what is left:
  // 75 x 23 becomes 73 x 21.
  if (default_look) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  UINT state = DFCS_BUTTONPUSH;
  // A mouse press gives the button the focus and with it the default look, so it is drawn flat
  // inside its frame with the label moved by one pixel. The sunken edge is for a button pressed
  // without that look, for instance by BM_SETSTATE.
  if (s.pushed)
    state |= default_look ? DFCS_FLAT : DFCS_PUSHED;
  if (!IsWindowEnabled(hwnd))
    state |= DFCS_INACTIVE;
  RECT face = r;
  DrawFrameControl(dc, &face, DFC_BUTTON, state);
  if (s.pushed && default_look)
    face = OffsetRectBy(face, 1, 1);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const std::u16string text = WindowTextOf(hwnd);
  DrawLabel(hwnd, dc, text, face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (GetFocus() == hwnd) {
    // Taken from `r`, not `face`, so the focus rectangle stays still while the label moves with a
    // press.
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheckBox(HWND hwnd, HDC dc, const ButtonState& s, const RECT& client) {
  // WM_ERASEBKGND leaves the old pixels in place, so the whole client area is filled before
  // anything is drawn.
  if (HBRUSH background = AskColours(hwnd, dc))
    FillRect(dc, &client, background);
  // Centres the box vertically: in a client 20 high, (20 - 13) / 2 puts it 3 pixels down. The text
  // then starts 13 + 4 = 17 pixels from the left.
  const int top = client.top + (client.bottom - client.top - kCheckBoxSize) / 2;
  RECT box{client.left, top, client.left + kCheckBoxSize, top + kCheckBoxSize};
  UINT state = DFCS_BUTTONCHECK;
  if (s.check == BST_CHECKED)
    state |= DFCS_CHECKED;
  if (s.pushed)
    state |= DFCS_PUSHED;
  if (!IsWindowEnabled(hwnd))
    state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);
  RECT text_rect{client.left + kCheckBoxSize + kCheckTextGap, client.top, client.right,
                 client.bottom};
  const std::u16string text = WindowTextOf(hwnd);
  const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  DrawLabel(hwnd, dc, text, text_rect, format);
  if (GetFocus() == hwnd && !text.empty()) {
    RECT extent = LabelExtent(dc, text, text_rect, DT_LEFT | DT_SINGLELINE);
    const int height = extent.bottom - extent.top;
    extent.top = text_rect.top + (text_rect.bottom - text_rect.top - height) / 2;
    extent.bottom = extent.top + height;
    InflateRect(&extent, 1, 1);
    DrawFocusRect(dc, &extent);
  }
}

// The frame runs through the middle of the text's line; the text interrupts it at the top left.
void PaintGroupBox(HWND hwnd, HDC dc, const RECT& client) {
  HBRUSH background = AskColours(hwnd, dc);
  const std::u16string text = WindowTextOf(hwnd);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT frame = client;
  // Moves the top line to the middle of the text: a font 16 high puts it 8 pixels down.
  frame.top += metrics.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (text.empty())
    return;
  RECT label{client.left + kGroupTextIndent, client.top, client.right - kGroupTextIndent,
             client.top + metrics.tmHeight};
  label = LabelExtent(dc, text, label, DT_LEFT | DT_SINGLELINE);
  // Two extra pixels on both sides leave a gap between the line and the text. The fill has to
  // follow DrawEdge, because it wipes out the piece of line behind the label; the left side is
  // then moved back so the text keeps its indent.
  label.left -= 2;
  label.right += 2;
  if (background)
    FillRect(dc, &label, background);
  label.left += 2;
  DrawLabel(hwnd, dc, text, label, DT_LEFT | DT_SINGLELINE);
}

}  // namespace

void PaintButton(HWND hwnd, HDC dc, const ButtonState& s) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Font, text colour and background mode are put back at the end, which matters most for
  // WM_PRINTCLIENT, where the DC belongs to the caller. The font is selected before the painters
  // run because they measure text with it.
  const int saved = SaveDC(dc);
  SelectObject(dc, FontOf(hwnd));
  if (IsPushButton(hwnd))
    PaintPushButton(hwnd, dc, s, client);
  else if (TypeOf(hwnd) == BS_GROUPBOX)
    PaintGroupBox(hwnd, dc, client);
  else
    PaintCheckBox(hwnd, dc, s, client);
  RestoreDC(dc, saved);
}

}  // namespace win::detail::button

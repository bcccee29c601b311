/*
 * Measures and draws the contents of a tip. LayOut turns the text, title and icon into rectangles
 * in client coordinates, and PaintTip draws into those rectangles, so both need the same state,
 * styles and text. They share Font, TitleFont and TextFlags, which keeps the measured line breaks
 * equal to the drawn ones. BalloonRegion gives one outline for both the frame drawn here and the
 * region of the window.
 */
#include <algorithm>

#include "platform/controls/tooltip/tip_state.h"
#include "platform/controls/tooltip/tooltip.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace win::detail::tooltip {

namespace {

constexpr int kMarginX = 4;
constexpr int kMarginY = 2;
constexpr int kBalloonMargin = 10;
constexpr int kBalloonCorner = 12;
constexpr int kTitleGap = 4;

HGDIOBJ Font(const TipState& s) {
  return s.font ? static_cast<HGDIOBJ>(s.font) : GetStockObject(DEFAULT_GUI_FONT);
}

HGDIOBJ TitleFont(const TipState& s) {
  return s.title_font ? static_cast<HGDIOBJ>(s.title_font.get()) : Font(s);
}

// Finds the size the text needs without drawing it, by way of DT_CALCRECT. A width of 0 or less
// means no limit, which suits flags without DT_WORDBREAK. Empty text takes no room, not even the
// height of a line.
SIZE Measure(HDC dc, HGDIOBJ font, const std::u16string& text, UINT flags, int width) {
  if (text.empty())
    return {0, 0};
  SelectedObject chosen(dc, font);
  RECT r{0, 0, width > 0 ? width : 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
  return {r.right - r.left, r.bottom - r.top};
}

void DrawSign(HDC dc, const RECT& r, COLORREF fill, const char16_t* mark, COLORREF mark_color,
              bool triangle) {
  {
    // The inner scope ends before the mark is drawn, and the brush is declared first so that it is
    // destroyed after the selections that use it.
    OwnedBrush brush(CreateSolidBrush(fill));
    SelectedObject brush_chosen(dc, brush.get());
    SelectedObject pen_chosen(dc, GetStockObject(NULL_PEN));
    if (triangle) {
      POINT pts[3] = {{(r.left + r.right) / 2, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
      Polygon(dc, pts, 3);
    } else {
      Ellipse(dc, r.left, r.top, r.right, r.bottom);
    }
  }
  RECT text = r;
  // A triangle is widest at the bottom, so its mark sits lower: in a 16 pixel box the text area
  // starts at 3 and its middle moves from 8 to 9.5.
  if (triangle)
    text.top += 3;
  SetTextColor(dc, mark_color);
  DrawTextW(dc, mark, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawIcon(HDC dc, int icon, const RECT& r) {
  switch (icon) {
    case TTI_INFO:
      DrawSign(dc, r, RGB(0, 90, 200), u"i", RGB(255, 255, 255), false);
      break;
    case TTI_WARNING:
      DrawSign(dc, r, RGB(250, 200, 0), u"!", RGB(0, 0, 0), true);
      break;
    case TTI_ERROR:
      DrawSign(dc, r, RGB(210, 30, 30), u"x", RGB(255, 255, 255), false);
      break;
    default:
      break;
  }
}

bool RightToLeft(DWORD ex_style) {
  return (ex_style & WS_EX_LAYOUTRTL) != 0;
}

// Mirrors a rectangle inside a window of width `width`.
RECT Mirror(const RECT& r, int width) {
  return {width - r.right, r.top, width - r.left, r.bottom};
}

}  // namespace

HWND Tool::Window() const {
  return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd;
}

UINT TextFlags(const TipState& s, DWORD style, DWORD ex_style) {
  UINT flags = DT_EXPANDTABS | DT_NOCLIP;
  // The default of -1 leaves lines unwrapped; line breaks in the text still count, as
  // DT_SINGLELINE is not set.
  if (s.max_width > 0)
    flags |= DT_WORDBREAK;
  if (style & TTS_NOPREFIX)
    flags |= DT_NOPREFIX;
  if (RightToLeft(ex_style))
    flags |= DT_RIGHT | DT_RTLREADING;
  return flags;
}

// Builds the size from the inside out: content, then margins, then one pixel of frame on either
// side. For a plain tip without a title, text of 100 by 16 gives a body of 110 by 22 with the text
// at (5, 3).
TipLayout LayOut(const TipState& s, DWORD style, DWORD ex_style, const std::u16string& text) {
  TipLayout l;
  l.balloon = (style & TTS_BALLOON) != 0;
  WindowDC screen(nullptr);
  SIZE body = Measure(screen.get(), Font(s), text, TextFlags(s, style, ex_style), s.max_width);
  SIZE title = Measure(screen.get(), TitleFont(s), s.title, DT_SINGLELINE | DT_NOPREFIX, 0);
  const bool has_title = !s.title.empty();
  // An icon needs a title to stand beside; without one its number is ignored. With one it takes 22
  // pixels, 16 for the sign and 6 for the gap.
  const int icon_w = has_title && s.icon ? kIconSize + 6 : 0;
  const int title_h = has_title ? std::max<int>(title.cy, icon_w ? kIconSize : 0) : 0;
  const int mx = l.balloon ? kBalloonMargin : kMarginX;
  const int my = l.balloon ? kBalloonMargin : kMarginY;
  const int top = l.balloon ? kStemHeight : 0;
  const int content_w = std::max<int>(body.cx, icon_w + title.cx);
  const int content_h = title_h + (has_title && body.cy ? kTitleGap : 0) + body.cy;
  l.body = {0, top, content_w + 2 * mx + 2, top + content_h + 2 * my + 2};
  l.size = {l.body.right, l.body.bottom};
  const int x = mx + 1;
  const int y = top + my + 1;
  // The icon is centred on the title row: a row 20 high puts it from 2 to 18. Without an icon the
  // rectangle is empty.
  l.icon =
      icon_w ? RECT{x, y + (title_h - kIconSize) / 2, x + kIconSize, y + (title_h + kIconSize) / 2}
             : RECT{x, y, x, y};
  l.title = {x + icon_w, y, x + content_w, y + title_h};
  const int text_top = y + title_h + (has_title && body.cy ? kTitleGap : 0);
  l.text = {x, text_top, x + content_w, text_top + body.cy};
  // The text rectangle needs no mirroring: it spans the whole content width between equal margins,
  // so its mirror image is itself.
  if (RightToLeft(ex_style)) {
    l.icon = Mirror(l.icon, l.size.cx);
    l.title = Mirror(l.title, l.size.cx);
  }
  return l;
}

OwnedRegion BalloonRegion(const TipLayout& l) {
  if (!l.balloon)
    return {};
  OwnedRegion bubble(CreateRoundRectRgn(l.body.left, l.body.top, l.body.right + 1,
                                        l.body.bottom + 1, kBalloonCorner, kBalloonCorner));
  // The base of the stem reaches one row into the bubble, so the two shapes join without a gap.
  // The point is at x 16 on the top edge and the base runs from there to x 30.
  POINT stem[3] = {
      {kStemInset, 0}, {kStemInset, kStemHeight + 1}, {kStemInset + kStemHeight, kStemHeight + 1}};
  OwnedRegion point(CreatePolygonRgn(stem, 3, WINDING));
  CombineRgn(bubble.get(), bubble.get(), point.get(), RGN_OR);
  return bubble;
}

void PaintTip(const TipState& s, HDC dc, const TipLayout& l, DWORD style, DWORD ex_style,
              const std::u16string& text) {
  RECT all{0, 0, l.size.cx, l.size.cy};
  FillRect(dc, &all, OwnedBrush(CreateSolidBrush(s.background)).get());
  OwnedBrush frame(CreateSolidBrush(RGB(0, 0, 0)));
  if (OwnedRegion region = BalloonRegion(l))
    FrameRgn(dc, region.get(), frame.get(), 1, 1);
  else
    FrameRect(dc, &all, frame.get());
  SetBkMode(dc, TRANSPARENT);
  if (!s.title.empty()) {
    DrawIcon(dc, s.icon, l.icon);
    SelectedObject title_font(dc, TitleFont(s));
    // DrawIcon leaves the colour of its mark in the DC, so the text colour is set after it.
    SetTextColor(dc, s.text_color);
    RECT title = l.title;
    UINT align = RightToLeft(ex_style) ? DT_RIGHT | DT_RTLREADING : DT_LEFT;
    DrawTextW(dc, s.title.c_str(), -1, &title, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  SelectedObject font(dc, Font(s));
  SetTextColor(dc, s.text_color);
  RECT body = l.text;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &body, TextFlags(s, style, ex_style));
}

// Changes the weight alone, so face and height follow the given font. The result is a separate
// object and must be made again when that font changes.
OwnedFont MakeTitleFont(HFONT font) {
  LOGFONTW lf{};
  GetObjectW(font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfWeight = FW_BOLD;
  return OwnedFont(CreateFontIndirectW(&lf));
}

}  // namespace win::detail::tooltip

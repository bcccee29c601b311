// The default non-client painting (WM_NCPAINT): borders, 3-D edges and the caption bar with the
// window's text and its buttons, in the system colours. Scroll-bar areas are left to the scroll
// bars.
#include "platform/window/frame_painting.h"

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "platform/window/caption_buttons.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/system_info.h"
#include "platform/window/window_api.h"
#include "platform/window/window_dc.h"

namespace win::detail {

namespace {

// Paints a window's frame from the outside in: a rectangle starts as the whole window, and the
// rings and the caption shrink it so that the next part lies inside. PaintDefaultFrame picks the
// parts by style, with CaptionBar adding buttons and text, and paints nothing for a window that
// has no frame, is not visible or has its frame drawn by the desktop. FillColor skips empty or
// reversed rectangles, which arise when a window is smaller than its frame.
void FillColor(HDC dc, const RECT& r, int sys_color) {
  if (r.right > r.left && r.bottom > r.top)
    FillRect(dc, &r, GetSysColorBrush(sys_color));
}

// One pixel ring: top and left in one colour, bottom and right in another.
void Ring(HDC dc, RECT& r, int top_left, int bottom_right) {
  // The top and left lines stop one pixel short, so the top right and bottom left corners take the
  // second colour. In a 10 by 10 ring the top line covers 0 to 9 and the right line column 9.
  FillColor(dc, {r.left, r.top, r.right - 1, r.top + 1}, top_left);
  FillColor(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  FillColor(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  FillColor(dc, {r.right - 1, r.top, r.right, r.bottom}, bottom_right);
  r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

void Band(HDC dc, RECT& r, int width, int color) {
  for (int i = 0; i < width; ++i)
    Ring(dc, r, color, color);
}

void CaptionText(HDC dc, HWND hwnd, RECT area, bool active) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0)
    return;
  // GetWindowTextW also writes a terminator, hence one unit more. The resize then cuts the string
  // to the count really copied.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  LOGFONTW font{};
  // A negative height asks for the height of the characters, without the internal leading of the
  // cell.
  font.lfHeight = -11;
  font.lfWeight = FW_BOLD;
  const std::u16string face = u"Tahoma";
  face.copy(font.lfFaceName, face.size());
  const OwnedFont bold(CreateFontIndirectW(&font));
  // Declared after `bold`, so it is destroyed first, while the font still exists. Keep this order.
  const SelectedObject chosen(dc, bold.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CaptionBar(HDC dc, const WindowPtr& w, const RECT& bar, bool active) {
  const SIZE size{w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  const auto buttons = CaptionButtons(w->style, w->ex_style, size);
  RECT text_area{bar.left + 4, bar.top, bar.right - 2, bar.bottom};
  for (const CaptionButton& button : buttons) {
    RECT r = button.rect;
    DrawFrameControl(dc, &r, DFC_CAPTION, button.glyph);
    // The last button in the list sets the limit, so the list has to run from right to left, or
    // the text would reach under a button.
    text_area.right = button.rect.left - 2;
  }
  CaptionText(dc, w->handle, text_area, active);
}

}  // namespace

bool HasFrame(const Window& w) {
  LONG width = w.rect.right - w.rect.left;
  LONG height = w.rect.bottom - w.rect.top;
  return w.client.left > 0 || w.client.top > 0 || w.client.right < width ||
         w.client.bottom < height;
}

void PaintDefaultFrame(const WindowPtr& w, bool active) {
  if (!HasFrame(*w) || !IsVisibleOnScreen(*w) || w->desktop_frame)
    return;  // the window manager draws a desktop frame
  const WindowDC window_dc(w->handle, WindowDC::Area::kWholeWindow);
  const HDC dc = window_dc.get();
  if (!dc)
    return;
  RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  const DWORD style = w->style;
  const DWORD ex = w->ex_style;
  // WS_CAPTION contains WS_DLGFRAME, so a window with a caption comes here, and the WS_BORDER
  // branch is left to plain bordered ones.
  if ((style & WS_THICKFRAME) || (style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
    Ring(dc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    Ring(dc, r, COLOR_3DHILIGHT, COLOR_3DSHADOW);
    // The two rings above already took 2 pixels of the frame: a width of 4 leaves a band of 2.
    int rest = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME) - 2;
    Band(dc, r, rest, (style & WS_THICKFRAME) ? COLOR_ACTIVEBORDER : COLOR_3DFACE);
  } else if (style & WS_BORDER) {
    Ring(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int height = GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    const RECT bar{r.left, r.top, r.right, r.top + height - 1};
    FillColor(dc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    FillColor(dc, {r.left, r.top + height - 1, r.right, r.top + height}, COLOR_3DFACE);
    CaptionBar(dc, w, bar, active);
    // Moves the top below the caption, so that the edges that follow enclose only the area under
    // it.
    r.top += height;
  }
  if (ex & WS_EX_CLIENTEDGE) {
    // Dark at the top left and light at the bottom right makes the client area look sunken, the
    // reverse of the outer border.
    Ring(dc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
    Ring(dc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  if (ex & WS_EX_STATICEDGE)
    Ring(dc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
}

}  // namespace win::detail

/*
 * Works out the caption buttons from the window's styles and outer size alone, placing them
 * leftwards from the right edge. The hit code stored with each button is what CaptionButtonCommand
 * later turns into a system command, again judged by the styles.
 */
#include "platform/window/caption_buttons.h"

#include "platform/gdi/gdi.h"
#include "platform/window/message_ids.h"
#include "platform/window/styles.h"
#include "platform/window/system_info.h"

namespace win::detail {

namespace {

// Distance from the window's edge to the caption bar: the border width of the style.
int FrameWidth(DWORD style, DWORD ex_style) {
  // The order matters: a full caption includes WS_DLGFRAME, so a captioned window never gets as
  // far as the WS_BORDER test.
  if (style & WS_THICKFRAME)
    return GetSystemMetrics(SM_CXFRAME);
  if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER)
    return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

}  // namespace

std::vector<CaptionButton> CaptionButtons(DWORD style, DWORD ex_style, SIZE window) {
  std::vector<CaptionButton> buttons;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be compared; a plain "and"
  // would also accept a window with just a border.
  if ((style & WS_CAPTION) != WS_CAPTION || !(style & WS_SYSMENU))
    return buttons;
  const int frame = FrameWidth(style, ex_style);
  const int caption =
      GetSystemMetrics((ex_style & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  const int height = caption - 5;  // two pixels above and below, the caption's last line
  const int width = height + 2;
  const int top = frame + 2;
  // With a caption of 23, a frame of 4 and a window 200 wide, buttons are 20 by 18: close spans
  // 174 to 194, maximise 152 to 172 after the gap of 2, minimise 132 to 152.
  int right = window.cx - frame - 2;
  auto add = [&](LRESULT hit, UINT glyph) {
    buttons.push_back({{right - width, top, right, top + height}, hit, glyph});
    right -= width;
  };
  add(HTCLOSE, DFCS_CAPTIONCLOSE);
  right -= 2;
  // Either box style brings both buttons; the one whose style is absent gets the command 0 from
  // CaptionButtonCommand.
  if (!(ex_style & WS_EX_TOOLWINDOW) && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
    add(HTMAXBUTTON, (style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
    add(HTMINBUTTON, DFCS_CAPTIONMIN);
  }
  return buttons;
}

WPARAM CaptionButtonCommand(LRESULT hit, DWORD style) {
  switch (hit) {
    case HTCLOSE:
      return SC_CLOSE;
    case HTMINBUTTON:
      return (style & WS_MINIMIZEBOX) ? SC_MINIMIZE : 0;
    case HTMAXBUTTON:
      if (!(style & WS_MAXIMIZEBOX))
        return 0;
      return (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    default:
      return 0;
  }
}

}  // namespace win::detail

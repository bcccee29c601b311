// The window procedure and class registration of "Static".
#include "platform/controls/static/static_control.h"

#include "platform/controls/dialog_codes.h"
#include "platform/controls/window_text.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"

namespace win::detail {

namespace {

// Runs the label or owner-drawn area and reports its events to the parent or owner.
// StaticWindowProc sends WM_PAINT and WM_PRINTCLIENT through Paint, which picks DrawOwnerDrawn or
// DrawLabel by the style's type bits. Style, text, font and colours are fetched anew for each
// paint and nothing is cached, so a change of text, style or enabled state only has to invalidate
// the window.
DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

// The window that hears about the Static: the parent of a child, the owner of a popup.
HWND Listener(HWND hwnd) {
  return GetParent(hwnd);
}

// The control's id goes in the low word and the code in the high word; without a parent or owner
// nothing is sent.
void Notify(HWND hwnd, WORD code) {
  if (HWND listener = Listener(hwnd)) {
    SendMessageW(listener, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                 reinterpret_cast<LPARAM>(hwnd));
  }
}

HBRUSH AskColours(HWND hwnd, HDC dc) {
  LRESULT brush = 0;
  if (HWND listener = Listener(hwnd)) {
    brush = SendMessageW(listener, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(hwnd));
  }
  // A listener that is absent or answers 0 leaves the choice to the default procedure, which
  // prepares the DC and supplies the brush.
  if (!brush) {
    brush = DefWindowProcW(hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(hwnd));
  }
  return reinterpret_cast<HBRUSH>(brush);
}

void DrawOwnerDrawn(HWND hwnd, HDC dc, const RECT& client) {
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_STATIC;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
  item.hwndItem = hwnd;
  item.hDC = dc;
  item.rcItem = client;
  // Nothing is filled beforehand, here or in WM_ERASEBKGND, so the listener has to cover the whole
  // rectangle.
  if (HWND listener = Listener(hwnd))
    SendMessageW(listener, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

UINT TextFormat(DWORD style) {
  UINT format = DT_WORDBREAK;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format |= DT_CENTER;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT;
      break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      // Assigned rather than added, which drops DT_WORDBREAK: these two types stay on one line,
      // aligned left.
      format = DT_SINGLELINE;
      break;
    default:
      break;
  }
  if (style & SS_NOPREFIX)
    format |= DT_NOPREFIX;
  return format;
}

void DrawLabel(HWND hwnd, HDC dc, const RECT& client) {
  // Comes first because the listener may set colours on the DC while answering; the grey for a
  // disabled control must override its text colour.
  HBRUSH background = AskColours(hwnd, dc);
  if (background)
    FillRect(dc, &client, background);
  if (!IsWindowEnabled(hwnd))
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::u16string text = WindowTextOf(hwnd);
  auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  SelectedObject chosen(dc, font ? font : GetStockObject(SYSTEM_FONT));
  // Keeps the text from painting its own background boxes over the brush just filled in.
  SetBkMode(dc, TRANSPARENT);
  RECT r = client;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, TextFormat(StyleOf(hwnd)));
}

void Paint(HWND hwnd, HDC dc) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if ((StyleOf(hwnd) & SS_TYPEMASK) == SS_OWNERDRAW)
    DrawOwnerDrawn(hwnd, dc, client);
  else
    DrawLabel(hwnd, dc, client);
}

LRESULT StaticWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_NCHITTEST: {
      LRESULT hit = DefWindowProcW(hwnd, msg, wparam, lparam);
      // Only hits on the client area become transparent; a hit on a border, for example, is passed
      // on unchanged.
      return (hit == HTCLIENT && !(StyleOf(hwnd) & SS_NOTIFY)) ? HTTRANSPARENT : hit;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (HDC dc = BeginPaint(hwnd, &ps)) {
        Paint(hwnd, dc);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    // The caller supplies the DC in wParam, so there is no BeginPaint or EndPaint.
    case WM_PRINTCLIENT:
      Paint(hwnd, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, since DrawLabel fills it while painting; this avoids a
      // flash between the two.
      return 1;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT: {
      // The default procedure has to store the new text before the repaint is requested.
      LRESULT result = DefWindowProcW(hwnd, msg, wparam, lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_STYLECHANGED:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      if (StyleOf(hwnd) & SS_NOTIFY)
        Notify(hwnd, wparam ? STN_ENABLE : STN_DISABLE);
      // Needed with or without SS_NOTIFY, as labels turn grey and owner-drawn items get
      // ODS_DISABLED.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
      if (StyleOf(hwnd) & SS_NOTIFY)
        Notify(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(hwnd) & SS_NOTIFY)
        Notify(hwnd, STN_DBLCLK);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterStaticClass() {
  // CS_DBLCLKS is needed for STN_DBLCLK: without it the second press would arrive as another
  // WM_LBUTTONDOWN.
  RegisterClassOnce(kStaticClassName, &StaticWindowProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC,
                    0);
}

}  // namespace win::detail

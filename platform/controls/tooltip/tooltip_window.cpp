// The tip window's procedure: its tools, the hover delay and showing and hiding the tip.
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/controls/tooltip/tip_state.h"
#include "platform/controls/tooltip/tool_watch.h"
#include "platform/controls/tooltip/tooltip.h"
#include "platform/gdi/gdi.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail::tooltip {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;

DWORD Style(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}
DWORD ExStyle(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
}

// Derives the three times from one: 500 gives 500 ms to show, 5000 ms to stay and 100 ms to
// reshow.
void SetDefaultDelays(TipState& s, UINT initial) {
  s.initial_ms = initial;
  s.autopop_ms = initial * 10;
  s.reshow_ms = initial / 5;
}

// The pointer leads into the tools vector, so it holds until a tool is added or removed. An index
// out of range, such as -1, gives null.
const Tool* CurrentTool(const TipState& s) {
  return s.current >= 0 && s.current < static_cast<int>(s.tools.size()) ? &s.tools[s.current]
                                                                        : nullptr;
}

// Also cancels a hover delay that has not run out, which is why the timers go before the test of
// `shown`. `current` stays, so the tip still knows which tool the pointer is on.
void Hide(TipState& s) {
  KillTimer(s.tip, kShowTimer);
  KillTimer(s.tip, kPopTimer);
  s.pending = false;
  if (!s.shown)
    return;
  s.shown = false;
  ShowWindow(s.tip, SW_HIDE);
}

// The tool of a relayed mouse message, or -1.
int ToolAt(const TipState& s, const MSG& m) {
  // The first match in the order of adding wins where rectangles overlap.
  for (std::size_t i = 0; i < s.tools.size(); ++i) {
    const Tool& t = s.tools[i];
    if (t.flags & TTF_IDISHWND) {
      if (t.Window() == m.hwnd)
        return static_cast<int>(i);
      continue;
    }
    POINT pt = m.pt;
    // Tool rectangles are in client coordinates of their window while the message carries a screen
    // point. PtInRect leaves out the right and bottom edges.
    ScreenToClient(t.hwnd, &pt);
    if (t.hwnd == m.hwnd && PtInRect(&t.rect, pt))
      return static_cast<int>(i);
  }
  return -1;
}

bool MayShow(const TipState& s, const Tool& tool) {
  if (!s.active || tool.text.empty())
    return false;
  if (Style(s.tip) & TTS_ALWAYSTIP)
    return true;
  return GetActiveWindow() == GetAncestor(tool.Window(), GA_ROOT);
}

POINT TipPosition(const TipLayout& l, POINT cursor) {
  // A balloon is moved left by the stem inset, so the stem's point meets the pointer. A plain tip
  // goes two thirds of a cursor height lower: 21 pixels for a cursor of 32.
  POINT at = l.balloon ? POINT{cursor.x - kStemInset, cursor.y}
                       : POINT{cursor.x, cursor.y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3};
  MONITORINFO info;
  if (GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &info)) {
    const RECT& work = info.rcWork;
    // The left edge is applied last, so a tip wider than the work area keeps its beginning
    // visible.
    at.x = std::max<int>(work.left, std::min<int>(at.x, work.right - l.size.cx));
    // With the pointer at y 1070, a plain tip 22 high and a work area ending at 1080, the first
    // place of 1091 does not fit and the tip moves to 1046.
    if (at.y + l.size.cy > work.bottom)
      at.y = cursor.y - l.size.cy - 2;  // no room below the pointer: above it
  }
  return at;
}

// Runs when the hover delay ends, and again when the font of a shown tip changes. Timer and
// `pending` are cleared before the checks, so after a refusal the next mouse move can start a new
// delay.
void Show(TipState& s) {
  KillTimer(s.tip, kShowTimer);
  s.pending = false;
  const Tool* tool = CurrentTool(s);
  if (!tool || !MayShow(s, *tool))
    return;
  const TipLayout layout = LayOut(s, Style(s.tip), ExStyle(s.tip), tool->text);
  POINT cursor{};
  GetCursorPos(&cursor);
  const POINT at = TipPosition(layout, cursor);
  // The region is set before the window appears, so it never shows with the outline of an earlier
  // tip. A plain tip passes null, which removes a balloon's region.
  SetWindowRgn(s.tip, BalloonRegion(layout).release(), FALSE);  // the window owns it
  SetWindowPos(s.tip, HWND_TOPMOST, at.x, at.y, layout.size.cx, layout.size.cy,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(s.tip, nullptr, TRUE);
  s.shown = true;
  // Setting a running timer again restarts it, so a repeated Show gives the full time anew.
  SetTimer(s.tip, kPopTimer, s.autopop_ms, nullptr);
}

// Moves the tip between idle, pending, shown and suppressed. Entering another tool hides the tip
// and starts over; leaving clears the tool; a button press suppresses the tip until one of those
// happens.
void Relay(TipState& s, const MSG& m) {
  switch (m.message) {
    case WM_MOUSEMOVE: {
      int tool = ToolAt(s, m);
      if (tool != s.current) {
        Hide(s);
        s.current = tool;
        s.suppressed = false;
      }
      // Further moves do not restart the delay: it counts from the first move that found the tip
      // idle.
      if (tool < 0 || s.shown || s.pending || s.suppressed)
        return;
      // Leave tracking ends once WM_MOUSELEAVE has been sent, so it is asked for again with every
      // new delay.
      TRACKMOUSEEVENT track;
      track.dwFlags = TME_LEAVE;
      track.hwndTrack = m.hwnd;
      TrackMouseEvent(&track);
      s.pending = true;
      SetTimer(s.tip, kShowTimer, s.initial_ms, nullptr);
      return;
    }
    case WM_MOUSELEAVE:
      Hide(s);
      s.current = -1;
      s.suppressed = false;
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      Hide(s);
      s.suppressed = true;
      return;
    default:
      return;
  }
}

LRESULT AddTool(TipState& s, const TOOLINFOW* info) {
  if (!info)
    return FALSE;
  Tool tool;
  tool.flags = info->uFlags;
  tool.hwnd = info->hwnd;
  tool.id = info->uId;
  tool.rect = info->rect;
  // Values up to 0xFFFF are resource numbers and -1 asks for a callback; neither is a pointer to
  // read. Such a tool keeps an empty text, and MayShow refuses it.
  if (info->lpszText && reinterpret_cast<ULONG_PTR>(info->lpszText) > 0xFFFF &&
      info->lpszText != reinterpret_cast<LPWSTR>(-1)) {
    tool.text = info->lpszText;
  }
  // Window and id together identify a tool; adding the same pair again replaces the entry in its
  // place, so the count does not grow.
  auto same = [&](const Tool& t) { return t.hwnd == tool.hwnd && t.id == tool.id; };
  auto it = std::find_if(s.tools.begin(), s.tools.end(), same);
  if (it != s.tools.end())
    *it = tool;
  else
    s.tools.push_back(tool);
  if (tool.flags & TTF_SUBCLASS)
    WatchTool(tool.Window(), s.tip);
  return TRUE;
}

LRESULT DeleteTool(TipState& s, const TOOLINFOW* info) {
  if (!info)
    return 0;
  auto same = [&](const Tool& t) { return t.hwnd == info->hwnd && t.id == info->uId; };
  auto it = std::find_if(s.tools.begin(), s.tools.end(), same);
  if (it == s.tools.end())
    return 0;
  Hide(s);
  if (it->flags & TTF_SUBCLASS)
    UnwatchTool(it->Window(), s.tip);
  s.tools.erase(it);
  // Erasing shifts the later tools down by one, so the old index could name a different tool. The
  // next mouse move finds it again.
  s.current = -1;
  return 0;
}

LRESULT SetTitle(TipState& s, WPARAM icon, LPARAM title) {
  // A refused call leaves the old title and icon as they were.
  if (!title || icon > TTI_ERROR)
    return FALSE;
  s.title = reinterpret_cast<LPCWSTR>(title);
  s.icon = static_cast<int>(icon);
  return TRUE;
}

LRESULT SetDelay(TipState& s, WPARAM which, LPARAM lparam) {
  // The time is a signed 16-bit value: 600 is taken as it is, while 0xFFFF becomes -1 and picks
  // the default. Anything above 32767 turns negative and does the same.
  const int ms = static_cast<SHORT>(LOWORD(lparam));
  const UINT value = ms < 0 ? GetDoubleClickTime() : static_cast<UINT>(ms);
  switch (which) {
    case TTDT_AUTOMATIC:
      SetDefaultDelays(s, value);
      break;
    case TTDT_INITIAL:
      s.initial_ms = value;
      break;
    case TTDT_AUTOPOP:
      // The defaults keep the proportions of SetDefaultDelays: ten times the double-click time
      // here, a fifth of it for reshowing.
      s.autopop_ms = ms < 0 ? GetDoubleClickTime() * 10 : value;
      break;
    case TTDT_RESHOW:
      s.reshow_ms = ms < 0 ? GetDoubleClickTime() / 5 : value;
      break;
    default:
      break;
  }
  return 0;
}

LRESULT GetDelay(const TipState& s, WPARAM which) {
  switch (which) {
    case TTDT_AUTOPOP:
      return s.autopop_ms;
    case TTDT_RESHOW:
      return s.reshow_ms;
    // TTDT_AUTOMATIC and unknown values get the initial delay, from which the others are derived.
    default:
      return s.initial_ms;
  }
}

void Paint(TipState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(s.tip, &ps);
  if (!dc)
    return;
  // Without a current tool nothing is drawn, but BeginPaint and EndPaint still validate the
  // window, or WM_PAINT would keep coming. The layout is worked out afresh from the current state.
  if (const Tool* tool = CurrentTool(s)) {
    TipLayout layout = LayOut(s, Style(s.tip), ExStyle(s.tip), tool->text);
    PaintTip(s, dc, layout, Style(s.tip), ExStyle(s.tip), tool->text);
  }
  EndPaint(s.tip, &ps);
}

void SetFont(TipState& s, WPARAM font, LPARAM redraw) {
  s.font = reinterpret_cast<HFONT>(font);
  // The bold form is derived from the font and must follow it, or title and text would differ in
  // face and size.
  s.title_font = MakeTitleFont(s.font);
  // Show measures again, since the new font may change the size of the tip.
  if (LOWORD(redraw) && s.shown)
    Show(s);
}

// Runs on WM_NCCREATE and attaches the state that the later messages work on. The low 16 style
// bits are kept because they hold the TTS_ flags.
void Create(HWND hwnd) {
  auto s = std::make_shared<TipState>();
  AttachWindowState(hwnd, s);
  s->tip = hwnd;
  s->background = GetSysColor(COLOR_INFOBK);
  s->text_color = GetSysColor(COLOR_INFOTEXT);
  SetDefaultDelays(*s, GetDoubleClickTime());
  s->title_font = MakeTitleFont(nullptr);
  // A tip is always a frameless popup that never takes the activation.
  SetWindowLongW(hwnd, GWL_STYLE,
                 static_cast<LONG>((Style(hwnd) & 0xFFFF) | WS_POPUP | WS_CLIPSIBLINGS));
  SetWindowLongW(
      hwnd, GWL_EXSTYLE,
      static_cast<LONG>(ExStyle(hwnd) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE));
}

// Takes this tip off the watched windows, which would otherwise go on sending to a destroyed
// handle.
void Destroy(const TipState& s) {
  for (const Tool& tool : s.tools) {
    if (tool.flags & TTF_SUBCLASS)
      UnwatchTool(tool.Window(), s.tip);
  }
}

// An empty result means the message is not one of the tip's own, which a plain 0 could not tell
// apart from a handled one.
std::optional<LRESULT> TipMessage(TipState& s, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case TTM_ADDTOOLW:
      return AddTool(s, reinterpret_cast<const TOOLINFOW*>(lparam));
    case TTM_DELTOOLW:
      return DeleteTool(s, reinterpret_cast<const TOOLINFOW*>(lparam));
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s.tools.size());
    case TTM_RELAYEVENT:
      if (lparam)
        Relay(s, *reinterpret_cast<const MSG*>(lparam));
      return 0;
    case TTM_SETTITLEW:
      return SetTitle(s, wparam, lparam);
    case TTM_SETMAXTIPWIDTH: {
      LRESULT old = s.max_width;
      s.max_width = static_cast<int>(lparam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return s.max_width;
    case TTM_SETTIPBKCOLOR:
      s.background = static_cast<COLORREF>(wparam);
      InvalidateRect(s.tip, nullptr, TRUE);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      s.text_color = static_cast<COLORREF>(wparam);
      InvalidateRect(s.tip, nullptr, TRUE);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return s.background;
    case TTM_GETTIPTEXTCOLOR:
      return s.text_color;
    case TTM_SETDELAYTIME:
      return SetDelay(s, wparam, lparam);
    case TTM_GETDELAYTIME:
      return GetDelay(s, wparam);
    case TTM_ACTIVATE:
      s.active = wparam != 0;
      if (!s.active)
        Hide(s);
      return 0;
    case TTM_POP:
      Hide(s);
      return 0;
    default:
      return std::nullopt;
  }
}

std::optional<LRESULT> WindowMessage(TipState& s, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_TIMER:
      if (wparam == kShowTimer)
        Show(s);
      else if (wparam == kPopTimer)
        Hide(s);
      return 0;
    case WM_PAINT:
      Paint(s);
      return 0;
    case WM_ERASEBKGND:
      // PaintTip fills the whole area itself, so erasing first would only add flicker.
      return 1;
    case WM_NCCALCSIZE:
      // The client area covers the whole window, as the coordinates of LayOut assume.
      return 0;
    case WM_NCHITTEST:
      // Mouse input passes through the tip, so that it does not take the pointer away from the
      // tool below.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_SETFONT:
      SetFont(s, wparam, lparam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_NCDESTROY:
      Destroy(s);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

LRESULT TooltipProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    Create(hwnd);
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  // Messages that arrive before WM_NCCREATE have no state yet and get default handling. The local
  // reference keeps the state alive until the message is done.
  std::shared_ptr<TipState> s = WindowState<TipState>(hwnd);
  if (!s)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  if (auto result = TipMessage(*s, msg, wparam, lparam))
    return *result;
  if (auto result = WindowMessage(*s, msg, wparam, lparam))
    return *result;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

}  // namespace win::detail::tooltip

namespace win::detail {

void RegisterTooltipClass() {
  RegisterClassOnce(TOOLTIPS_CLASSW, tooltip::TooltipProc, CS_GLOBALCLASS | CS_SAVEBITS, 0);
}

}  // namespace win::detail

// The tray icon's balloon: a desktop notification where the session has a notification
// service, else a small topmost popup of the layer with the balloon's title, text and kind of
// icon, beside the icon once the tray has taken it in (at the work area's corner nearest the
// tray until then). It closes after its time-out (NIN_BALLOONTIMEOUT) or when clicked
// (NIN_BALLOONUSERCLICK); both go to the icon's callback message.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_icon_image.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/shell/desktop_notifications.h"
#include "platform/shell/notify_icon.h"
#include "platform/text/text.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"
#include "platform/window/window_state.h"

namespace win::detail {

// What a drawn balloon shows: its window's state.
struct DrawnBalloon {
  // May die before the balloon does, so Notify tests it with IsWindow each time.
  HWND icon_window = nullptr;
  UINT id = 0;
  UINT callback_message = 0;
  // Only drawn here: the balloon never destroys this handle.
  HICON icon = nullptr;
  std::u16string title;
  std::u16string text;
  // The low four bits pick the icon; readers mask the other flags off with 0x0F.
  DWORD kind = NIIF_NONE;
  // Both rectangles are in client coordinates: Layout sets them before the window exists and
  // DrawTexts reads them at each paint.
  RECT title_rect{};
  RECT text_rect{};
};

namespace {

constexpr char16_t kClassName[] = u"LingvaroBalloon";
constexpr UINT_PTR kTimeoutTimer = 1;
constexpr int kPadding = 10;
constexpr int kKindIconSize = 16;
constexpr int kTextWidth = 260;
constexpr int kGapToIcon = 4;
constexpr COLORREF kBackground = RGB(0xFF, 0xFF, 0xE1);

// Posted rather than sent, so the icon's window procedure does not run inside BalloonProc, which
// destroys the balloon right after. A callback message of 0 means that the icon wants none.
void Notify(const DrawnBalloon& balloon, UINT notification) {
  if (balloon.callback_message && IsWindow(balloon.icon_window)) {
    PostMessageW(balloon.icon_window, balloon.callback_message, static_cast<WPARAM>(balloon.id),
                 static_cast<LPARAM>(notification));
  }
}

bool HasKindIcon(const DrawnBalloon& balloon) {
  return (balloon.kind & 0x0F) != NIIF_NONE;
}

void DrawKindIcon(HDC dc, const DrawnBalloon& balloon) {
  const RECT r{kPadding, kPadding, kPadding + kKindIconSize, kPadding + kKindIconSize};
  const DWORD kind = balloon.kind & 0x0F;
  // A user icon that is null draws nothing, though Layout still keeps its space free.
  if (kind == NIIF_USER) {
    if (balloon.icon)
      DrawIconEx(dc, r.left, r.top, balloon.icon, kKindIconSize, kKindIconSize, 0, nullptr,
                 DI_NORMAL);
    return;
  }
  // Kinds other than error and warning get the blue of an information icon.
  const COLORREF fill = kind == NIIF_ERROR     ? RGB(0xD0, 0x20, 0x20)
                        : kind == NIIF_WARNING ? RGB(0xF0, 0xC0, 0x10)
                                               : RGB(0x1E, 0x64, 0xC8);
  const OwnedBrush brush(CreateSolidBrush(fill));
  const OwnedPen pen(CreatePen(PS_SOLID, 1, fill));
  // Declared after the brush and the pen, so both selections are undone before those objects are
  // deleted.
  const SelectedObject brush_selected(dc, brush.get());
  const SelectedObject pen_selected(dc, pen.get());
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

HFONT BalloonFont() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The title stands out in bold (made for each use: the layer's reset takes every font away).
OwnedFont CreateTitleFont() {
  LOGFONTW description{};
  GetObjectW(BalloonFont(), sizeof description, &description);
  description.lfWeight = FW_BOLD;
  return OwnedFont(CreateFontIndirectW(&description));
}

// Places the title and the text; returns the client size.
SIZE Layout(DrawnBalloon& balloon) {
  // The balloon's window does not exist yet, so the texts are measured on the screen's DC.
  const WindowDC screen(nullptr);
  const HDC dc = screen.get();
  const OwnedFont title_font = CreateTitleFont();
  const SelectedObject font(dc, title_font.get());
  // With an icon the texts start at 10 + 16 + 5 = 31, without one at 10.
  const int left = kPadding + (HasKindIcon(balloon) ? kKindIconSize + kPadding / 2 : 0);
  // The height starts at zero: DT_CALCRECT draws nothing and moves the bottom down to fit the
  // wrapped lines.
  RECT title{left, kPadding, left + kTextWidth, kPadding};
  if (!balloon.title.empty())
    DrawTextW(dc, balloon.title.c_str(), -1, &title, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // The text is measured in the plain font; the guard above still puts the DC's first font back at
  // the end.
  SelectObject(dc, BalloonFont());
  const int text_top = balloon.title.empty() ? kPadding : title.bottom + kPadding / 2;
  RECT text{left, text_top, left + kTextWidth, text_top};
  DrawTextW(dc, balloon.text.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  balloon.title_rect = title;
  balloon.text_rect = text;
  const int width = std::max<int>(title.right, text.right) + kPadding;
  // Even a single short line leaves room for the icon: the height is at least 10 + 16 + 10 = 36.
  const int height = std::max<int>(text.bottom, kPadding + kKindIconSize) + kPadding;
  return {width, height};
}

// Fonts and wrapping flags must match those in Layout, or the lines break elsewhere than in the
// measured rectangles.
void DrawTexts(HDC dc, const DrawnBalloon& balloon) {
  const OwnedFont title_font = CreateTitleFont();
  // Declared after the title font, so the DC lets go of that font before it is deleted.
  const SavedDC saved(dc);
  SelectObject(dc, title_font.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // A copy, since DrawTextW takes a rectangle it may change and the balloon is const here.
  RECT title = balloon.title_rect;
  if (!balloon.title.empty())
    DrawTextW(dc, balloon.title.c_str(), -1, &title, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, BalloonFont());
  RECT text = balloon.text_rect;
  DrawTextW(dc, balloon.text.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX);
}

void Paint(HWND hwnd, DrawnBalloon& balloon) {
  const PaintDC painting(hwnd);
  const HDC dc = painting.get();
  RECT client;
  GetClientRect(hwnd, &client);
  // The temporary brush lives until FillRect has returned.
  FillRect(dc, &client, OwnedBrush(CreateSolidBrush(kBackground)).get());
  if (HasKindIcon(balloon))
    DrawKindIcon(dc, balloon);
  DrawTexts(dc, balloon);
}

LRESULT BalloonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Holding a reference keeps the state alive through DestroyWindow below. Messages that arrive
  // during CreateWindowExW, before the state is attached, get the default handling.
  const std::shared_ptr<DrawnBalloon> balloon = WindowState<DrawnBalloon>(hwnd);
  if (!balloon)
    return DefWindowProcW(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *balloon);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would only add flicker.
      return 1;
    case WM_TIMER:
      if (wparam != kTimeoutTimer)
        break;
      Notify(*balloon, NIN_BALLOONTIMEOUT);
      // Destroying the window at the first tick makes the repeating timer fire once.
      DestroyWindow(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      Notify(*balloon, NIN_BALLOONUSERCLICK);
      DestroyWindow(hwnd);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Beside the icon on the side facing the middle of the screen, kept inside the work area.
POINT PlaceBalloon(const RECT& icon, SIZE size, const RECT& work) {
  // For an icon at (1800, 1050)-(1824, 1074), a work area of 1920 by 1040 and a balloon of 300 by
  // 80: the icon's middle, 1062, lies below 520, so the balloon goes above, at x = 1524 and y =
  // 1050 - 4 - 80 = 966, which the clamp lowers to 960.
  const int icon_middle = (icon.top + icon.bottom) / 2;
  const bool above = icon_middle > (work.top + work.bottom) / 2;
  int x = icon.right - size.cx;
  int y = above ? icon.top - kGapToIcon - size.cy : icon.bottom + kGapToIcon;
  // std::clamp needs its upper bound not below its lower one; the inner max ensures that for a
  // balloon larger than the work area, which then starts at the left or top edge.
  x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - size.cx));
  y = std::clamp<int>(y, work.top, std::max<int>(work.top, work.bottom - size.cy));
  return {x, y};
}

RECT PrimaryWorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// The work area of the monitor that holds the middle of `area` (the primary one when none does).
RECT WorkAreaAt(const std::vector<MonitorLayout>& monitors, const RECT& area) {
  const POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  for (const MonitorLayout& monitor : monitors) {
    const RECT& a = monitor.area;
    // Tested against the full area, not the work area, since a tray's panel may lie outside the
    // latter. Right and bottom are exclusive, so a point on a shared edge belongs to one monitor.
    if (middle.x >= a.left && middle.x < a.right && middle.y >= a.top && middle.y < a.bottom)
      return monitor.work;
  }
  return PrimaryWorkArea();
}

}  // namespace

// Compares the icon's balloon number with the one last handled: an equal number changes nothing, 0
// closes the balloon, and another number shows a new one.
void X11Backend::SyncBalloon(TrayEntry& entry, const NotifyIcon& icon) {
  if (icon.balloon == entry.balloon_number)
    return;
  // Recorded before showing, so a balloon whose window could not be made is not tried again until
  // the number changes.
  entry.balloon_number = icon.balloon;
  if (!icon.balloon) {
    CloseBalloon(entry);
    return;
  }
  if (DesktopNotifications* notifications = Notifications()) {
    // Not CloseBalloon, which would also close the notification that Show is about to replace.
    if (entry.balloon && IsWindow(entry.balloon))
      DestroyWindow(entry.balloon);
    entry.balloon = nullptr;
    std::optional<IconPixmap> image;
    if ((icon.info_flags & 0x0F) == NIIF_USER) {
      std::vector<IconPixmap> pixmaps = IconPixmaps(icon.icon);
      if (!pixmaps.empty())
        image = std::move(pixmaps.back());
    }
    // Tells CloseNotification later that there is something to close under this key.
    entry.notified = true;
    notifications->Show(entry.key,
                        {icon.info_title, icon.info, icon.info_flags, image, icon.timeout});
    return;  // it replaces the notification shown before
  }
  CloseBalloon(entry);
  ShowDrawnBalloon(entry, icon);
}

void X11Backend::ShowDrawnBalloon(TrayEntry& entry, const NotifyIcon& icon) {
  RegisterClassOnce(kClassName, &BalloonProc, CS_GLOBALCLASS, 0);
  auto balloon = std::make_shared<DrawnBalloon>();
  balloon->icon_window = icon.window;
  balloon->id = icon.id;
  balloon->callback_message = icon.callback_message;
  balloon->icon = icon.icon;
  balloon->title = icon.info_title;
  balloon->text = icon.info;
  balloon->kind = icon.info_flags;
  // Must come before the window is made: it gives the window's size and sets the rectangles for
  // painting.
  const SIZE client = Layout(*balloon);
  const DWORD style = WS_POPUP | WS_BORDER;
  const DWORD ex_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  // The border grows this outwards, so left and top may turn negative: a border of one pixel makes
  // 300 by 80 into (-1, -1)-(301, 81), a size of 302 by 82.
  RECT outer{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&outer, style, FALSE, ex_style);
  const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
  const POINT at = BalloonPlace(entry, size);
  HWND hwnd = CreateWindowExW(ex_style, kClassName, u"", style, at.x, at.y, size.cx, size.cy,
                              nullptr, nullptr, nullptr, nullptr);
  if (!hwnd)
    return;
  // Attached before the timer starts and the window shows, so the first paint and tick find their
  // state.
  AttachWindowState(hwnd, std::move(balloon));
  SetTimer(hwnd, kTimeoutTimer, BalloonTimeoutMs(icon.timeout), nullptr);
  // The balloon must not take the focus from the window the user works in.
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  entry.balloon = hwnd;
}

void X11Backend::CloseBalloon(TrayEntry& entry) {
  // A balloon that timed out or was clicked has destroyed itself without clearing this handle,
  // hence the IsWindow test.
  if (entry.balloon && IsWindow(entry.balloon))
    DestroyWindow(entry.balloon);
  CloseNotification(entry);
}

void X11Backend::CloseNotification(TrayEntry& entry) {
  // Only forgets the window; CloseBalloon destroys it beforehand.
  entry.balloon = nullptr;
  if (entry.notified && notifications_)
    notifications_->Close(entry.key);
  entry.notified = false;
}

POINT X11Backend::BalloonPlace(const TrayEntry& entry, SIZE size) const {
  const RECT icon_area = TrayIconArea(entry);
  return PlaceBalloon(icon_area, size, WorkAreaAt(monitors_, icon_area));
}

// Moves an open balloon to where its icon is now, keeping its size; one already in place is left
// alone.
void X11Backend::PlaceDrawnBalloon(const TrayEntry& entry) {
  if (!entry.balloon || !IsWindow(entry.balloon))
    return;
  RECT r{};
  GetWindowRect(entry.balloon, &r);
  const POINT at = BalloonPlace(entry, {r.right - r.left, r.bottom - r.top});
  if (at.x != r.left || at.y != r.top)
    SetWindowPos(entry.balloon, nullptr, at.x, at.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// An icon that asked to be docked stays where it was made (the screen's top-left corner) until
// the tray takes it in, so only an embedded icon tells where it is.
RECT X11Backend::TrayIconArea(const TrayEntry& entry) const {
  if (entry.embedded) {
    int x = 0;
    int y = 0;
    ::Window child = 0;
    if (XTranslateCoordinates(display_, entry.xid, root_, 0, 0, &x, &y, &child))
      return {x, y, x + entry.size, y + entry.size};
  }
  // Without a tray that shows where it is, the corner where the desktop's notification area
  // usually is: the bottom right.
  const std::optional<POINT> tray = TrayMiddle();
  // A rectangle of one pixel at the tray's middle picks the monitor the tray is on.
  const RECT work = tray ? WorkAreaAt(monitors_, {tray->x, tray->y, tray->x + 1, tray->y + 1})
                         : PrimaryWorkArea();
  // Without a tray both tests are false, which gives the bottom right.
  const bool left = tray && tray->x < (work.left + work.right) / 2;
  const bool top = tray && tray->y < (work.top + work.bottom) / 2;
  // Right and bottom are exclusive, so the last pixel inside is one less: a work area of 1920 by
  // 1040 gives (1919, 1039)-(1920, 1040).
  const LONG x = left ? work.left : work.right - 1;
  const LONG y = top ? work.top : work.bottom - 1;
  return {x, y, x + 1, y + 1};
}

// Empty when there is no tray manager, its attributes can't be read or it is not viewable;
// TrayIconArea then falls back to the primary work area.
std::optional<POINT> X11Backend::TrayMiddle() const {
  XWindowAttributes attributes{};
  if (!tray_manager_ || !XGetWindowAttributes(display_, tray_manager_, &attributes) ||
      attributes.map_state != IsViewable)
    return std::nullopt;
  int x = 0;
  int y = 0;
  ::Window child = 0;
  // The attributes give a position relative to the parent window, so the tray's origin is
  // translated to the root's coordinates.
  if (!XTranslateCoordinates(display_, tray_manager_, root_, 0, 0, &x, &y, &child))
    return std::nullopt;
  return POINT{x + attributes.width / 2, y + attributes.height / 2};
}

}  // namespace win::detail

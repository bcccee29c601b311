/*
 * Puts a visible popup window on the screen, creates controls as its children and reads their text
 * and selection back through messages. The window procedure has no test object to work with, so it
 * reaches the running test through two static objects, the notification list and the hook. Both
 * outlive a single test and are therefore reset in SetUp and again in TearDown. SetUp must have
 * run before a child is created, since it supplies the parent window and the font.
 */
#include "tests/platform/controls/edit/control_host.h"

#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/system_classes.h"

namespace win::testing {

namespace {

constexpr char16_t kHostClass[] = u"ControlTestHost";

LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  // The hook comes first, so a message it ends is neither recorded nor given default handling.
  if (ControlHostTest::HostHook() && ControlHostTest::HostHook()(msg, wparam, lparam, &result))
    return result;
  // A control puts its own handle in lparam; a menu or accelerator command has zero there and
  // falls through to the default procedure.
  if (msg == WM_COMMAND && lparam) {
    ControlHostTest::Notifications().push_back({reinterpret_cast<HWND>(lparam), HIWORD(wparam)});
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

std::vector<Notification>& ControlHostTest::Notifications() {
  static std::vector<Notification> list;
  return list;
}

std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)>& ControlHostTest::HostHook() {
  static std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> hook;
  return hook;
}

void ControlHostTest::SetUp() {
  LayerTest::SetUp();
  RegisterSystemControlClasses();
  // This happens before the window exists because creating it already sends messages through
  // HostProc.
  Notifications().clear();
  HostHook() = nullptr;
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &HostProc;
  wc.lpszClassName = kHostClass;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  RegisterClassExW(&wc);
  host_ = CreateWindowExW(0, kHostClass, u"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100,
                          760, 480, nullptr, nullptr, nullptr, nullptr);
  font_ =
      CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kTestFontFaceName);
  PumpMessages();
}

void ControlHostTest::TearDown() {
  HostHook() = nullptr;
  Notifications().clear();
  LayerTest::TearDown();
}

HWND ControlHostTest::CreateChild(LPCWSTR class_name, DWORD style, DWORD ex_style, RECT r, int id,
                                  LPCWSTR text) {
  // The rectangle holds edges, so {10, 10, 410, 210} makes a child 400 wide and 200 high. For a
  // child window the menu argument carries the control id.
  HWND child = CreateWindowExW(ex_style, class_name, text, WS_CHILD | WS_VISIBLE | style, r.left,
                               r.top, r.right - r.left, r.bottom - r.top, host_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  PumpMessages();
  return child;
}

POINT ControlHostTest::ScreenPoint(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

std::u16string ControlHostTest::TextOf(HWND hwnd) const {
  const auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
  // The reported length leaves out the terminator that WM_GETTEXT writes, hence one extra unit;
  // the resize below trims it off again.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const auto copied = SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::pair<DWORD, DWORD> ControlHostTest::Selection(HWND hwnd) const {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

}  // namespace win::testing

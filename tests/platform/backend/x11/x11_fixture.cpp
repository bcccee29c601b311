/*
 * Sets up what the X11 tests run on: one X server for the suite and, for each test, a new desktop
 * session with the layer opened over it and a recording window class registered. Windows made by
 * CreateShown carry a pointer to the static seen_, through which their procedure logs the messages
 * that tests read afterwards. The pumping helpers serve the layer and the second X client
 * together, since either may be waiting for the other. Teardown takes the layer down before the
 * session whose display it uses.
 */
#include "tests/platform/backend/x11/x11_fixture.h"

#include <algorithm>

#include "platform/backend/x11/x11_backend.h"
#include "platform/dbus/session_bus.h"
#include "platform/gdi/gdi.h"

namespace win::testing {

namespace {

constexpr const char16_t* kClass = u"X11Recorder";

LRESULT Record(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

}  // namespace

// Static, so the pointers kept in window user data do not depend on one fixture object's lifetime;
// SetUp clears it for each test.
Seen X11BackendTest::seen_;

namespace {

// The client rectangle starts at 0, so window height less client.bottom is the height of the
// frame. A window 400 high with a client of 370 and 300 wanted is sized to 400 - 370 + 300 = 330.
void KeepClientHeight(HWND hwnd, int height) {
  RECT window{}, client{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left,
               window.bottom - window.top - client.bottom + height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Record(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Messages sent during CreateWindowExW arrive before the pointer is stored, so they go
  // unrecorded to the default procedure.
  auto* seen_by = reinterpret_cast<Seen*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!seen_by)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  Seen& seen = *seen_by;
  // Cases that return 0 consume the message. Those that break still reach DefWindowProcW, which
  // for instance destroys the window on WM_CLOSE and carries out system commands.
  switch (msg) {
    case WM_LBUTTONDOWN:
      seen.clicks.push_back({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_CHAR:
      seen.typed.push_back(static_cast<char16_t>(wparam));
      return 0;
    case WM_HOTKEY:
      seen.hot_keys.emplace_back(static_cast<int>(wparam), static_cast<int>(HIWORD(lparam)));
      return 0;
    case WM_CLOSE:
      ++seen.closes;
      break;
    case WM_DRAWCLIPBOARD:
      ++seen.clipboard_changes;
      return 0;
    case WM_ACTIVATE:
      // The high word holds the minimized state, so only the low word is compared. Losing
      // activation later does not clear the flag.
      if (LOWORD(wparam) != WA_INACTIVE)
        seen.activated = true;
      break;
    case WM_SYSCOMMAND:
      // The system uses the low four bits itself: 0xF012 is recorded as 0xF010, SC_MOVE.
      seen.sys_commands.push_back(wparam & 0xFFF0);
      break;
    case WM_MOVE:
      // These macros keep the sign, so a window left of or above the origin gives negative
      // coordinates.
      seen.moves.push_back({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      break;
    case WM_SIZE:
      seen.sizes.push_back({LOWORD(lparam), HIWORD(lparam)});
      // Resizing sends WM_SIZE again from within this call; the height comparison ends that
      // recursion once the client fits. Maximized and minimized sizes are left alone.
      if (seen.kept_client_height && wparam == SIZE_RESTORED &&
          HIWORD(lparam) != *seen.kept_client_height)
        KeepClientHeight(hwnd, *seen.kept_client_height);
      break;
    default:
      if (msg >= WM_APP && msg < 0xC000)
        seen.app_messages.emplace_back(msg, lparam);
      // The number is assigned at run time, so it cannot be a case label.
      if (msg == RegisterWindowMessageW(u"TaskbarCreated"))
        ++seen.taskbar_created;
      break;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

void X11BackendTest::SetUpTestSuite() {
  lingvaro::testing::SuiteXvfb::Start();
}

void X11BackendTest::TearDownTestSuite() {
  lingvaro::testing::SuiteXvfb::Stop();
}

const std::string& X11BackendTest::DisplayName() {
  return lingvaro::testing::SuiteXvfb::DisplayName();
}

void X11BackendTest::SetUp() {
  // The skip returns at once, yet TearDown still runs, so it has to cope with a null session_ and
  // installed_ still false.
  if (!lingvaro::testing::SuiteXvfb::Running())
    GTEST_SKIP() << "no X server could be started for the X11 backend tests: "
                 << lingvaro::testing::SuiteXvfb::Error();
  session_ = std::make_unique<lingvaro::testing::DesktopSession>(desktop());
  ASSERT_TRUE(session_->StartManager());
  LayerTest::SetUp();
  ASSERT_TRUE(session_->OpenDisplay());
  backend_ = &session_->backend();
  peer_ = &session_->peer();
  installed_ = true;
  seen_ = Seen{};
  WNDCLASSW wc{};
  wc.lpfnWndProc = &Record;
  wc.lpszClassName = kClass;
  wc.hbrBackground = CreateSolidBrush(kBackground);
  ASSERT_TRUE(RegisterClassW(&wc));
}

// A test that took the backend away itself has left the layer reset.
void X11BackendTest::TearDown() {
  if (installed_)
    LayerTest::TearDown();
  installed_ = false;
  // backend_ and peer_ point into the session, so they are cleared along with it.
  session_.reset();
  backend_ = nullptr;
  peer_ = nullptr;
}

bool X11BackendTest::CopyText(std::u16string_view text) {
  if (!OpenClipboard(nullptr))
    return false;
  EmptyClipboard();
  // Clipboard memory must be movable, and the extra character is for the null that marks the end
  // of CF_UNICODETEXT.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  auto* chars = static_cast<char16_t*>(GlobalLock(memory));
  std::copy(text.begin(), text.end(), chars);
  chars[text.size()] = 0;
  GlobalUnlock(memory);
  // On success the clipboard owns the memory, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, memory);
  return CloseClipboard();
}

std::u16string X11BackendTest::PastedText() {
  std::u16string text;
  if (!OpenClipboard(nullptr))
    return text;
  // The handle stays the clipboard's: the text is copied out before closing, and the memory is
  // unlocked but not freed.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const char16_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

HWND X11BackendTest::CreateShown(const char16_t* title, RECT rect, DWORD style, DWORD ex_style,
                                 HWND owner) {
  // Created hidden even when WS_VISIBLE is asked for, so that seen_ is attached before showing and
  // the messages showing brings are recorded. `rect` holds edges, not a size: {100, 100, 500, 400}
  // makes a window of 400 x 300.
  HWND hwnd = CreateWindowExW(ex_style, kClass, title, style & ~WS_VISIBLE, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                              nullptr, nullptr);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen_));
  if (style & WS_VISIBLE)
    ShowWindow(hwnd, SW_SHOW);
  PumpMessages();
  backend_->Flush();
  return hwnd;
}

HICON X11BackendTest::MakeRedIcon() {
  constexpr int kSize = 16;
  // The alpha byte is 0 in every pixel, so the mask decides what shows.
  std::vector<std::uint32_t> color(kSize * kSize, 0x00FF0000u);
  std::vector<BYTE> mask(2 * kSize, 0);  // one bit a pixel, rows of two bytes; 1 shows through
  mask[0] = mask[1] = mask[2] = mask[3] = 0xFF;
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = CreateBitmap(kSize, kSize, 1, 32, color.data());
  info.hbmMask = CreateBitmap(kSize, kSize, 1, 1, mask.data());
  HICON icon = CreateIconIndirect(&info);
  // The icon has its own copies of both bitmaps.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

lingvaro::testing::XId X11BackendTest::XWindowOf(HWND hwnd) const {
  return backend_->XWindowOf(hwnd);
}

void X11BackendTest::FlushBackend() {
  backend_->Flush();
}

// The layer's session bus is waited on too, once it is connected.
bool X11BackendTest::PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  const int x_fd = ConnectionNumber(backend_->display());
  return lingvaro::testing::PumpUntil(
      *peer_,
      [x_fd] {
        // Built anew on each call, so a bus that connects while the pump is running is picked up.
        std::vector<int> fds{x_fd};
        if (dbus::Bus* bus = dbus::ConnectedSessionBus())
          fds.push_back(bus->Fd());
        return fds;
      },
      done, timeout_ms);
}

void X11DesktopFixture::SetUp() {
  X11BackendTest::SetUp();
  if (IsSkipped() || HasFatalFailure())
    return;
  events_ = &session_->events();
}

HWND X11DesktopFixture::CreateSettled(const char16_t* title, RECT rect, DWORD style, DWORD ex_style,
                                      HWND owner) {
  HWND hwnd = CreateShown(title, rect, style, ex_style, owner);
  // A window without an X window of its own has nothing to watch. Watching starts before Settle,
  // which counts the events of watched windows.
  if (XWindowOf(hwnd))
    events_->Watch(XWindowOf(hwnd));
  // An ASSERT would not compile here, as it returns without a value; the window is handed back
  // even if the desktop did not settle.
  EXPECT_TRUE(Settle().settled);
  return hwnd;
}

}  // namespace win::testing

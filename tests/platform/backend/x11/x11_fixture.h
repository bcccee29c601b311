// Tests of the X11 backend: a private Xvfb for the whole suite, the backend installed over it
// for each test, and a second X client (the peer) acting as the user and as other programs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/layer_test.h"
#include "platform/window/window.h"
#include "tests/support/x11/x11_peer.h"
#include "tests/support/x11/xvfb_server.h"

namespace win::detail {
class X11Backend;
}

namespace win::testing {

// What the test window's procedure saw.
struct Seen {
  std::vector<POINT> clicks;                  // WM_LBUTTONDOWN client points
  std::u16string typed;                       // WM_CHAR
  std::vector<std::pair<int, int>> hot_keys;  // WM_HOTKEY id, virtual key
  int closes = 0;
  int clipboard_changes = 0;  // WM_DRAWCLIPBOARD
  bool activated = false;
  std::vector<std::pair<UINT, LPARAM>> app_messages;  // WM_APP..0xBFFF: message, lParam
  int taskbar_created = 0;
  std::vector<WPARAM> sys_commands;  // WM_SYSCOMMAND commands (low four bits cleared)
  std::vector<POINT> moves;          // WM_MOVE client origins
};

class X11BackendTest : public LayerTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A shown top-level window of the recording class, painted in `background`.
  HWND CreateShown(const char16_t* title, RECT rect, DWORD style = WS_POPUP | WS_VISIBLE,
                   DWORD ex_style = 0);
  // Pumps the layer and the peer until `done` (bounded; see PumpUntil).
  bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 10000);
  lingvaro::testing::XId XWindowOf(HWND hwnd) const;
  // Everything the backend asked of the X server has been done.
  void FlushBackend();

  static const std::string& DisplayName();
  // A 16 x 16 icon: red, with its two top rows see-through (the caller destroys it).
  static HICON MakeRedIcon();
  static constexpr COLORREF kBackground = RGB(0x20, 0x80, 0xC0);
  // The window classes of the layer's message box and balloon.
  static constexpr char16_t kBoxClass[] = u"LingvaroMessageBox";
  static constexpr char16_t kBalloonClass[] = u"LingvaroBalloon";
  // A timer on the owner of a modal window keeps the window's loop turning while a test plays
  // the user: a tick every kTickMs, and the test gives up after kMaxTicks (ten seconds).
  static constexpr UINT_PTR kTickTimer = 77;
  static constexpr int kTickMs = 20;
  static constexpr int kMaxTicks = 500;

  detail::X11Backend* backend_ = nullptr;
  std::unique_ptr<lingvaro::testing::X11Peer> peer_;
  bool installed_ = false;
  static Seen seen_;
};

}  // namespace win::testing

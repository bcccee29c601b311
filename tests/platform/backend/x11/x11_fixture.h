// Tests of the X11 backend: a private Xvfb for the whole suite, the backend installed over it
// for each test, and a second X client (the peer) acting as the user and as other programs.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/testing/layer_test.h"
#include "platform/window/window.h"
#include "tests/support/x11/desktop.h"
#include "tests/support/x11/desktop_session.h"
#include "tests/support/x11/settling.h"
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
  std::vector<SIZE> sizes;           // WM_SIZE client sizes
  // A layout that keeps the client this high: told of another height, the window sizes itself
  // again (as the translator's main window does below its command bar).
  std::optional<int> kept_client_height;
};

inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const SIZE& s, std::ostream* os) {
  *os << s.cx << " x " << s.cy;
}

class X11BackendTest : public LayerTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
  // The desktop the test runs on, started before the layer opens the display.
  virtual lingvaro::testing::Desktop desktop() const { return lingvaro::testing::Desktop::kBare; }

  // A shown top-level window of the recording class, painted in `background`, owned by `owner`.
  HWND CreateShown(const char16_t* title, RECT rect, DWORD style = WS_POPUP | WS_VISIBLE,
                   DWORD ex_style = 0, HWND owner = nullptr);
  // Pumps the layer and the peer until `done` (bounded; see PumpUntil).
  bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 10000);
  lingvaro::testing::XId XWindowOf(HWND hwnd) const;
  // The program copies `text` to the clipboard; false when it could not be opened.
  static bool CopyText(std::u16string_view text);
  // The clipboard's text (empty when it holds none).
  static std::u16string PastedText();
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

  std::unique_ptr<lingvaro::testing::DesktopSession> session_;
  detail::X11Backend* backend_ = nullptr;
  lingvaro::testing::X11Peer* peer_ = nullptr;
  bool installed_ = false;
  static Seen seen_;
};

// Tests of top-level windows, run on each desktop of a table (a bare server, and one with a real
// window manager): the manager starts before the layer opens the display, as on a desktop. The
// desktop comes from the test's parameter.
class X11DesktopFixture : public X11BackendTest {
 protected:
  void SetUp() override;
  bool Managed() const { return session_->managed(); }
  // Lets the layer, the server and the manager come to rest (see settling.h), counting the
  // structure events of the windows `events_` watches.
  lingvaro::testing::Settling Settle() { return session_->Settle(); }
  // CreateShown, with the window watched by `events_` and the desktop at rest (the manager has
  // framed and mapped it).
  HWND CreateSettled(const char16_t* title, RECT rect, DWORD style = WS_POPUP | WS_VISIBLE,
                     DWORD ex_style = 0, HWND owner = nullptr);
  // Where the layer means `hwnd` to show on the server: its client area when the manager frames
  // it (it has a caption), the whole window otherwise.
  lingvaro::testing::X11Peer::Bounds ExpectedBounds(HWND hwnd) const {
    return session_->ExpectedBounds(hwnd);
  }
  lingvaro::testing::X11Peer::Bounds ShownBounds(HWND hwnd) const {
    return session_->ShownBounds(hwnd);
  }

  lingvaro::testing::StructureEvents* events_ = nullptr;
};

class X11DesktopTest : public X11DesktopFixture,
                       public ::testing::WithParamInterface<lingvaro::testing::Desktop> {
 protected:
  lingvaro::testing::Desktop desktop() const override { return GetParam(); }
};

}  // namespace win::testing

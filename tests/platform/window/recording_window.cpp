/*
 * A window procedure appends each message to one process-wide log before default handling, and the
 * fixture's queries read that log back. SetUp empties the log and registers two window classes on
 * the same procedure, so windows of either class write to the same list. Tests create windows,
 * usually clear the messages of creation, act, and then filter by window, by message or by both.
 * The two text helpers turn message numbers into names for failure output.
 */
#include "tests/platform/window/recording_window.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace win::testing {

namespace {

// A window procedure is a free function with no fixture pointer, so the log lives outside the
// fixture. Being a function-local static, it is built on first use.
std::vector<Recorded>& TheLog() {
  static std::vector<Recorded> log;
  return log;
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Recording comes before the default handling, so a message that DefWindowProcW sends in turn to
  // the same window stands after the one that caused it.
  TheLog().push_back({hwnd, msg, wparam, lparam});
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

void Register(const char16_t* name, UINT style) {
  WNDCLASSEXW wc;
  wc.style = style;
  wc.lpfnWndProc = &RecordingProc;
  // Win32 takes a system colour index plus one as a class brush, so that colour 0 is not mistaken
  // for no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = name;
  ASSERT_NE(RegisterClassExW(&wc), 0);
}

}  // namespace

void RecordingWindowTest::SetUp() {
  LayerTest::SetUp();
  // The log outlives each test, so it is emptied before any window of this test exists.
  TheLog().clear();
  Register(kClass, CS_DBLCLKS);
  Register(kPlainClass, 0);
}

void RecordingWindowTest::TearDown() {
  LayerTest::TearDown();
  // Cleared after the base teardown, so messages recorded during that teardown go as well.
  TheLog().clear();
}

// The rectangle gives edges, while CreateWindowExW wants a size: {60, 0, 110, 50} becomes a window
// of 50 by 50 at (60, 0).
HWND RecordingWindowTest::Create(DWORD style, RECT r, HWND parent, DWORD ex_style,
                                 const char16_t* cls, int id) {
  // For a child window the menu parameter carries the child's id; the default id 0 becomes a null
  // handle.
  return CreateWindowExW(ex_style, cls, u"", style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

std::vector<Recorded> RecordingWindowTest::Log() const {
  return TheLog();
}

std::vector<UINT> RecordingWindowTest::Messages(HWND hwnd) const {
  std::vector<UINT> out;
  for (const Recorded& r : TheLog()) {
    if (r.hwnd == hwnd)
      out.push_back(r.msg);
  }
  return out;
}

// The order of the result is the order of the log, across all windows; the order of the filter has
// no effect, and repeats are kept.
std::vector<UINT> RecordingWindowTest::Messages(const std::vector<UINT>& only) const {
  std::vector<UINT> out;
  for (const Recorded& r : TheLog()) {
    if (std::find(only.begin(), only.end(), r.msg) != only.end())
      out.push_back(r.msg);
  }
  return out;
}

void RecordingWindowTest::ClearLog() {
  TheLog().clear();
}

int RecordingWindowTest::Count(HWND hwnd, UINT msg) const {
  return static_cast<int>(std::count_if(TheLog().begin(), TheLog().end(), [&](const Recorded& r) {
    return r.hwnd == hwnd && r.msg == msg;
  }));
}

std::string MessageName(UINT msg) {
  static const std::map<UINT, const char*> names = {
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_PAINT, "WM_PAINT"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
      {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCHITTEST, "WM_NCHITTEST"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_TIMER, "WM_TIMER"},
  };
  auto it = names.find(msg);
  if (it != names.end())
    return it->second;
  // A message without an entry is shown in hex, so WM_USER (1024) reads 0x400.
  std::ostringstream out;
  out << "0x" << std::hex << msg;
  return out.str();
}

// Joins the names with commas, such as "WM_MOVE, WM_SIZE"; an empty list gives an empty string.
std::string Describe(const std::vector<UINT>& messages) {
  std::string out;
  for (UINT m : messages)
    out += (out.empty() ? "" : ", ") + MessageName(m);
  return out;
}

}  // namespace win::testing

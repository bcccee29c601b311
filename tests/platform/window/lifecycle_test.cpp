// Creation and destruction: message order, failure paths, owned windows, stale handles.
#include <utility>

#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

using LifecycleTest = RecordingWindowTest;

// One window style and the complete list of messages its creation should send, compared in order.
// child decides whether a parent is made for it.
struct CreationCase {
  const char* name;
  DWORD style;
  bool child;
  std::vector<UINT> expected;
};

TEST_F(LifecycleTest, CreationSendsMessagesInWindowsOrder) {
  // Creation sends the same core messages in each row. WM_GETMINMAXINFO comes first for the popups
  // but not for the child; a visible window adds the show and position messages; only the visible
  // popup is activated and given the focus, between the two position messages.
  const std::vector<CreationCase> cases = {
      {"hidden popup",
       WS_POPUP,
       false,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
      {"visible popup",
       WS_POPUP | WS_VISIBLE,
       false,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
        WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
        WM_WINDOWPOSCHANGED}},
      {"visible child",
       WS_CHILD | WS_VISIBLE,
       true,
       {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
        WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeats the fixture's setup for each row, since gtest runs it only once before the test
    // body.
    SetUp();
    // The parent is made before the log is cleared and is itself hidden, so its own creation
    // leaves nothing in the log.
    HWND parent = c.child ? CreateTopLevel({0, 0, 200, 200}, WS_POPUP) : nullptr;
    ClearLog();
    HWND w = Create(c.style, {10, 10, 110, 60}, parent);
    ASSERT_TRUE(IsWindow(w));
    EXPECT_EQ(Describe(Messages(w)), Describe(c.expected));
    if (c.child) {
      // A child announces its creation to its parent, which has to hear of it exactly once.
      EXPECT_EQ(Count(parent, WM_PARENTNOTIFY), 1);
    }
  }
}

// Returning FALSE for WM_NCCREATE stops the creation at its earliest step, before WM_CREATE is
// sent.
LRESULT RefuseNcCreate(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE)
    return FALSE;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Returning -1 for WM_CREATE fails later, when the window already exists and has to be taken down
// again.
LRESULT FailCreate(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CREATE)
    return -1;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

TEST_F(LifecycleTest, RefusedCreationReturnsNullAndLeavesNoWindow) {
  for (WNDPROC proc : {&RefuseNcCreate, &FailCreate}) {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = proc;
    // Each procedure gets a class name of its own, so that FindWindowW can look for a leftover
    // window by class.
    wc.lpszClassName = proc == &RefuseNcCreate ? u"RefuseNc" : u"FailCreate";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND w = CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(FindWindowW(wc.lpszClassName, nullptr), nullptr);
  }
  // An unregistered class has no procedure to ask, so the call itself has to fail.
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
}

TEST_F(LifecycleTest, DestroyTakesOwnedWindowsFirstThenChildrenInsideOut) {
  HWND parent = CreateTopLevel({0, 0, 300, 300});
  HWND child = CreateChild(parent, {10, 10, 200, 200});
  HWND grandchild = CreateChild(child, {5, 5, 50, 50});
  // Not a child but an owned window: it has no place in the parent's child tree, yet it must go
  // down together with its owner.
  HWND owned = Create(WS_POPUP, {50, 50, 100, 100}, parent);
  ClearLog();

  ASSERT_TRUE(DestroyWindow(parent));

  std::vector<std::pair<HWND, UINT>> order;
  for (const Recorded& r : Log()) {
    if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY)
      order.emplace_back(r.hwnd, r.msg);
  }
  // The owned window is finished completely before the parent hears anything. WM_DESTROY then runs
  // from the parent inwards, while WM_NCDESTROY runs from the innermost window outwards, so a
  // window still has its children during WM_DESTROY and has lost them by WM_NCDESTROY.
  const std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY},   {owned, WM_NCDESTROY},    {parent, WM_DESTROY},
      {child, WM_DESTROY},   {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
      {child, WM_NCDESTROY}, {parent, WM_NCDESTROY},
  };
  EXPECT_EQ(order, expected);
  for (HWND h : {parent, child, grandchild, owned})
    EXPECT_FALSE(IsWindow(h));
}

// A window destroying itself from its own procedure keeps working until the call returns.
LRESULT SelfDestroying(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // WM_USER is the trigger, so creation and all other messages take the default path.
  if (msg == WM_USER) {
    DestroyWindow(hwnd);
    // The window is gone, the call goes on safely.
    return IsWindow(hwnd) ? 1 : 2 + DefWindowProcW(hwnd, WM_GETTEXTLENGTH, 0, 0);
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

TEST_F(LifecycleTest, DestroyFromOwnProcedureIsSafe) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &SelfDestroying;
  wc.lpszClassName = u"SelfDestroying";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND w = CreateWindowExW(0, u"SelfDestroying", u"text", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                           nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  // 2 means that the handle was already dead and the default procedure answered 0 for it. A window
  // still alive would give 1, and a length still read from "text" would give 2 + 4 = 6.
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 2);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(LifecycleTest, StaleAndForgedHandlesFailWithoutCrashing) {
  HWND stale = CreateTopLevel({0, 0, 50, 50});
  ASSERT_TRUE(DestroyWindow(stale));
  HWND reused = CreateTopLevel({0, 0, 50, 50});  // may take the same slot
  // Handle values must not repeat straight away, even when the slot does; otherwise the old handle
  // would silently address the new window.
  ASSERT_NE(reused, stale);
  // A value that no creation call returned, in contrast to stale, which was valid once.
  HWND forged = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1234567));
  // Each function reports the bad handle in its own way: FALSE, 0 or null. The queries are here as
  // well as the calls that would change something.
  for (HWND bad : {stale, forged}) {
    RECT r{};
    POINT p{};
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_EQ(SendMessageW(bad, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(bad, WM_USER, 0, 0));
    EXPECT_FALSE(SetWindowPos(bad, nullptr, 0, 0, 10, 10, SWP_NOZORDER));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_FALSE(GetWindowRect(bad, &r));
    EXPECT_FALSE(ClientToScreen(bad, &p));
    EXPECT_EQ(SetWindowLongPtrW(bad, GWLP_USERDATA, 5), 0);
    EXPECT_EQ(GetWindowLongPtrW(bad, GWL_STYLE), 0);
    EXPECT_FALSE(SetPropW(bad, u"p", reinterpret_cast<HANDLE>(1)));
    EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);
    EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
    EXPECT_EQ(GetDC(bad), nullptr);
    EXPECT_EQ(SetFocus(bad), nullptr);
    EXPECT_EQ(SetParent(bad, nullptr), nullptr);
    EXPECT_EQ(GetParent(bad), nullptr);
    EXPECT_FALSE(EnableWindow(bad, FALSE));
    EXPECT_EQ(SetWindowRgn(bad, nullptr, TRUE), 0);
    EXPECT_FALSE(RegisterHotKey(bad, 1, MOD_ALT, 'K'));
  }
  // The loop also called DestroyWindow, ShowWindow and others with the stale handle; none of them
  // may have reached the window that could now occupy its slot.
  EXPECT_TRUE(IsWindow(reused));
}

TEST_F(LifecycleTest, WindowDataAndTextOnAnyWindow) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &DefWindowProcW;
  // Room for two values, at offsets 0 and sizeof(LONG_PTR).
  wc.cbWndExtra = 2 * sizeof(LONG_PTR);
  wc.lpszClassName = u"WithExtra";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND w = CreateWindowExW(0, u"WithExtra", u"caption", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_TRUE(w);
  EXPECT_EQ(GetWindowTextLengthW(w), 7);
  EXPECT_TRUE(SetWindowTextW(w, u"\u0645\u0631\u062D\u0628\u0627 \U0001F600"));
  char16_t buffer[4];
  EXPECT_EQ(GetWindowTextW(w, buffer, 4), 3);  // truncated, NUL-terminated
  EXPECT_EQ(std::u16string(buffer), u"\u0645\u0631\u062D");
  // Five Arabic letters, a space and a surrogate pair: 5 + 1 + 2 = 8. The short read above did not
  // shorten the stored text.
  EXPECT_EQ(GetWindowTextLengthW(w), 8);  // the emoji counts two UTF-16 units

  // The setter returns the previous value, so the 0 also shows that the extra bytes start out
  // zeroed.
  EXPECT_EQ(SetWindowLongPtrW(w, sizeof(LONG_PTR), 42), 0);
  EXPECT_EQ(GetWindowLongPtrW(w, sizeof(LONG_PTR)), 42);
  EXPECT_EQ(GetWindowLongPtrW(w, 2 * sizeof(LONG_PTR)), 0);  // beyond the extra bytes
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, 7), 0);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 7);

  EXPECT_TRUE(SetPropW(w, u"Key", reinterpret_cast<HANDLE>(9)));
  // Property names ignore case: set as "Key", read as "KEY", removed as "key". Removal hands back
  // the stored value, and the name is unknown afterwards.
  EXPECT_EQ(GetPropW(w, u"KEY"), reinterpret_cast<HANDLE>(9));
  EXPECT_EQ(RemovePropW(w, u"key"), reinterpret_cast<HANDLE>(9));
  EXPECT_EQ(GetPropW(w, u"Key"), nullptr);

  DWORD pid = 0;
  // The result is the thread id; the process id comes back through the pointer.
  EXPECT_EQ(GetWindowThreadProcessId(w, &pid), GetCurrentThreadId());
  EXPECT_EQ(pid, GetCurrentProcessId());
}

TEST_F(LifecycleTest, RegisteredMessagesAreUniquePerNameWithoutCase) {
  UINT a = RegisterWindowMessageW(u"Lingvaro.Ping");
  // Registered messages are numbered from 0xC000 up, clear of the WM_USER and WM_APP ranges that
  // programs number themselves.
  EXPECT_GE(a, 0xC000u);
  // A second registration that differs only in case has to give the same number, which is how
  // separate callers agree on a message by name.
  EXPECT_EQ(RegisterWindowMessageW(u"LINGVARO.PING"), a);
  EXPECT_NE(RegisterWindowMessageW(u"Lingvaro.Pong"), a);
  EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

}  // namespace
}  // namespace win::testing

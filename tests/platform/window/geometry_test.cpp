// Z-order with the topmost band, owned windows, SetParent, show states, coordinates, monitors.
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

using GeometryTest = RecordingWindowTest;

// Lists the top-level windows from front to back: GetTopWindow(nullptr) gives the frontmost one
// and GW_HWNDNEXT the one below, so element 0 is on top.
std::vector<HWND> ZOrder() {
  std::vector<HWND> out;
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    out.push_back(h);
  return out;
}

// Reads the style bit and not the position, so the steps below can check that both change
// together.
bool Topmost(HWND h) {
  return (GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

TEST_F(GeometryTest, TopmostBandStaysAboveTheOthers) {
  // Created first, yet expected in front: each later ordinary window goes to the top of its own
  // band only, which gives c, b, a below t.
  HWND t = CreateTopLevel({0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND a = CreateTopLevel({0, 0, 10, 10});
  HWND b = CreateTopLevel({0, 0, 10, 10});
  HWND c = CreateTopLevel({0, 0, 10, 10});
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{t, c, b, a}));
  // With these flags the four zero coordinates are ignored and activation stays put, so only the
  // order changes.
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  // One SetWindowPos call and the state after it. topmost[i] belongs to order[i], and each step
  // starts from the order the step before it left, so the rows cannot be rearranged.
  struct Step {
    HWND window;
    HWND after;
    std::vector<HWND> order;
    std::vector<bool> topmost;
  };
  // From {t, c, b, a}: a gets the topmost bit and passes t; HWND_TOP lifts b only to just below t,
  // since b is not topmost; HWND_NOTOPMOST leaves t at the head of the ordinary band, where it
  // already stood, so only its bit changes; HWND_BOTTOM also strips a's bit; c then goes directly
  // behind a.
  const std::vector<Step> steps = {
      {a, HWND_TOPMOST, {a, t, c, b}, {true, true, false, false}},
      {b, HWND_TOP, {a, t, b, c}, {true, true, false, false}},
      {t, HWND_NOTOPMOST, {a, t, b, c}, {true, false, false, false}},
      {a, HWND_BOTTOM, {t, b, c, a}, {false, false, false, false}},
      {c, a, {t, b, a, c}, {false, false, false, false}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    ASSERT_TRUE(SetWindowPos(steps[i].window, steps[i].after, 0, 0, 0, 0, kKeep));
    EXPECT_EQ(ZOrder(), steps[i].order);
    std::vector<bool> topmost;
    for (HWND h : steps[i].order)
      topmost.push_back(Topmost(h));
    EXPECT_EQ(topmost, steps[i].topmost);
  }
}

TEST_F(GeometryTest, OwnedWindowsStayAboveTheirOwner) {
  HWND owner = CreateTopLevel({0, 0, 10, 10});
  // The style has no WS_CHILD, so the window passed here becomes the owner and not the parent.
  HWND owned = Create(WS_POPUP | WS_VISIBLE, {0, 0, 5, 5}, owner);
  HWND other = CreateTopLevel({0, 0, 10, 10});
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{other, owned, owner}));
  // Raising the owner has to carry its owned window along, still in front of it; other drops to
  // the back.
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{owned, owner, other}));
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
}

TEST_F(GeometryTest, SetParentMakesAChildTopLevelInScreenPixelsAndBack) {
  HWND parent = CreateTopLevel({100, 100, 400, 300});
  // A child's rectangle is relative to the parent's client area, here at (100, 100) on the screen,
  // so {10, 20, 60, 70} becomes {110, 120, 160, 170}.
  HWND child = CreateChild(parent, {10, 20, 60, 70});
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r, (RECT{110, 120, 160, 170}));

  // SetParent does not touch WS_CHILD or WS_POPUP, so the style is switched by hand before each
  // change of parent.
  SetWindowLongPtrW(child, GWL_STYLE, (GetWindowLongPtrW(child, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
  EXPECT_EQ(SetParent(child, nullptr), parent);
  EXPECT_EQ(GetAncestor(child, GA_ROOT), child);
  EXPECT_EQ(GetAncestor(child, GA_PARENT), GetDesktopWindow());
  GetWindowRect(child, &r);
  // The stored position is not converted: the same numbers are now read as screen pixels, and the
  // window moves by (-100, -100).
  EXPECT_EQ(r, (RECT{10, 20, 60, 70}));
  EXPECT_TRUE(IsWindowVisible(child));
  // (30, 40) lies outside the former parent, which starts at (100, 100), so only the window's new
  // place can give this hit.
  EXPECT_EQ(WindowFromPoint({30, 40}), child);
  // It now has a surface of its own to paint into.
  HDC dc = GetDC(child);
  SetPixel(dc, 1, 1, RGB(9, 8, 7));
  ReleaseDC(child, dc);
  EXPECT_EQ(WindowPixel(child, 1, 1), RGB(9, 8, 7));

  SetWindowLongPtrW(child, GWL_STYLE, (GetWindowLongPtrW(child, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
  // For a window that was top-level the previous parent is reported as the desktop window; null is
  // kept for failure, as in the cycle check below.
  EXPECT_EQ(SetParent(child, parent), GetDesktopWindow());
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_TRUE(IsChild(parent, child));
  GetWindowRect(child, &r);
  EXPECT_EQ(r, (RECT{110, 120, 160, 170}));
  EXPECT_EQ(SetParent(parent, child), nullptr);  // no cycles
}

TEST_F(GeometryTest, MinimiseAndRestoreReportSizesAndKeepThePlacement) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 60, 350, 260});
  RECT before;
  GetWindowRect(w, &before);
  ClearLog();
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  // Minimising is a state apart from visibility: WS_VISIBLE stays set while IsIconic is true.
  EXPECT_TRUE(IsWindowVisible(w));
  bool minimized_size = false;
  for (const Recorded& r : Log()) {
    if (r.msg == WM_SIZE && r.wparam == SIZE_MINIMIZED)
      minimized_size = true;
  }
  EXPECT_TRUE(minimized_size);
  ClearLog();
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  RECT after;
  GetWindowRect(w, &after);
  EXPECT_EQ(after, before);
  RECT client;
  GetClientRect(w, &client);
  bool restored = false;
  for (const Recorded& r : Log()) {
    // WM_SIZE carries the client width in the low word and the height in the high word. Each
    // matching message overwrites the flag, so the last one decides.
    if (r.msg == WM_SIZE && r.wparam == SIZE_RESTORED) {
      restored = LOWORD(r.lparam) == client.right && HIWORD(r.lparam) == client.bottom;
    }
  }
  EXPECT_TRUE(restored);
  // The normal rectangle must also survive maximising; it is compared with before again at the
  // end.
  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 1280);  // the frame hangs outside the work area

  // Minimised from maximised: restoring maximises again, a second restore goes back to normal.
  ShowWindow(w, SW_MINIMIZE);
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(w));
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &after);
  EXPECT_EQ(after, before);
}

TEST_F(GeometryTest, MoveSendsPositionMessagesAndMapsPoints) {
  HWND top = CreateTopLevel({100, 100, 300, 300});
  HWND child = CreateChild(top, {10, 10, 50, 50});
  ClearLog();
  // MoveWindow takes a position and a size, not two corners: the child goes from 40x40 at (10, 10)
  // to 60x40 at (20, 30), so both WM_SIZE and WM_MOVE are due.
  ASSERT_TRUE(MoveWindow(child, 20, 30, 60, 40, TRUE));
  EXPECT_EQ(Describe(Messages(child)),
            Describe({WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  POINT p{5, 5};
  MapWindowPoints(child, top, &p, 1);
  EXPECT_EQ(p, (POINT{25, 35}));
  ScreenToClient(child, &p);
  // p still holds coordinates of top, but ScreenToClient reads them as screen pixels. The child's
  // screen origin is (100 + 20, 100 + 30), so the result is (-95, -95), negative and not clipped.
  EXPECT_EQ(p, (POINT{25 - 120, 35 - 130}));
  EXPECT_EQ(ChildWindowFromPoint(top, {25, 35}), child);
  // Inside the parent but on no child gives the parent itself; outside its 200x200 client area
  // gives null.
  EXPECT_EQ(ChildWindowFromPoint(top, {150, 150}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, {500, 500}), nullptr);
}

TEST_F(GeometryTest, MonitorsWorkAreaAndMetrics) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 1280, 770}));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
  // Taken before the layout is replaced, to check below that the handle does not carry over.
  HMONITOR primary = MonitorFromPoint({10, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_TRUE(primary);

  // Each entry is the monitor's rectangle followed by its work area. The second starts at x =
  // 1280, where the first ends, so the virtual screen is 3200 wide.
  SetMonitors(
      {{{0, 0, 1280, 800}, {0, 0, 1280, 770}}, {{1280, 0, 3200, 1080}, {1280, 0, 3200, 1040}}});
  EXPECT_FALSE(GetMonitorInfoW(primary, nullptr));
  MONITORINFO old_info;
  EXPECT_FALSE(GetMonitorInfoW(primary, &old_info));  // the old layout's handle is stale
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
  HMONITOR second = MonitorFromPoint({2000, 500}, MONITOR_DEFAULTTONULL);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfoW(second, &info));
  EXPECT_EQ(info.rcWork, (RECT{1280, 0, 3200, 1040}));
  // No MONITORINFOF_PRIMARY bit: the first entry is the primary monitor.
  EXPECT_EQ(info.dwFlags, 0u);
  EXPECT_EQ(MonitorFromPoint({5000, 5000}, MONITOR_DEFAULTTONULL), nullptr);
  // x = 5000 is past both monitors; the second ends at 3200 and the first at 1280, so the second
  // is nearer.
  EXPECT_EQ(MonitorFromPoint({5000, 500}, MONITOR_DEFAULTTONEAREST), second);
  HWND w = CreateTopLevel({1300, 10, 1400, 110});
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), second);

  SetWorkArea({0, 30, 1280, 800});
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work, (RECT{0, 30, 1280, 800}));
}

TEST_F(GeometryTest, AdjustWindowRectMatchesTheClientArea) {
  struct Case {
    DWORD style;
    DWORD ex_style;
  };
  const std::vector<Case> cases = {{WS_OVERLAPPEDWINDOW, 0},
                                   {WS_POPUP | WS_BORDER, 0},
                                   {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW},
                                   {WS_POPUP, WS_EX_CLIENTEDGE}};
  for (const Case& c : cases) {
    // AdjustWindowRectEx grows this client rectangle outwards, so left and top become zero or
    // negative. Shifting the result by 100 puts the client origin at (100, 100) whatever the
    // frame. With a 4 pixel frame and a client area starting 23 pixels down, the window itself
    // starts at (96, 77).
    RECT r{0, 0, 200, 100};
    ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, FALSE, c.ex_style));
    HWND w = Create(c.style, {100 + r.left, 100 + r.top, 100 + r.right, 100 + r.bottom}, nullptr,
                    c.ex_style);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client, (RECT{0, 0, 200, 100})) << std::hex << c.style;
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin, (POINT{100, 100}));
  }
}

}  // namespace
}  // namespace win::testing

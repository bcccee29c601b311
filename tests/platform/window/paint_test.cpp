// Painting: update regions, one WM_PAINT per batch of invalidations, erasing with the class
// brush, clipping of children and siblings, window DCs reading back what was drawn.
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Paints its whole client area in the colour kept in GWLP_USERDATA.
LRESULT SolidPainter(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

class PaintTest : public RecordingWindowTest {
 protected:
  void SetUp() override {
    RecordingWindowTest::SetUp();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &SolidPainter;
    wc.lpszClassName = u"SolidPainter";
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }
  HWND Painter(DWORD style, RECT r, HWND parent, COLORREF color) {
    HWND w = Create(style, r, parent, 0, u"SolidPainter");
    SetWindowLongPtrW(w, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    return w;
  }
};

TEST_F(PaintTest, InvalidationsBatchIntoOnePaint) {
  HWND w = CreateTopLevel({0, 0, 200, 200});
  PumpMessages();
  ClearLog();
  RECT a{10, 10, 20, 20};
  RECT b{50, 60, 70, 80};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, TRUE);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update, (RECT{10, 10, 70, 80}));
  PumpMessages();
  EXPECT_EQ(Count(w, WM_PAINT), 1);
  EXPECT_EQ(Count(w, WM_ERASEBKGND), 1);
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
  PumpMessages();
  EXPECT_EQ(Count(w, WM_PAINT), 1);
  ValidateRect(w, nullptr);
  InvalidateRect(w, &a, FALSE);
  ValidateRect(w, &a);
  PumpMessages();
  EXPECT_EQ(Count(w, WM_PAINT), 1);
}

LRESULT IgnoresPaint(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT)
    return 0;  // never validates
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

TEST_F(PaintTest, ProcedureIgnoringPaintDoesNotLoopForever) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &IgnoresPaint;
  wc.lpszClassName = u"IgnoresPaint";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND w = CreateWindowExW(0, u"IgnoresPaint", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  EXPECT_LE(PumpMessages(), 2);
}

TEST_F(PaintTest, EraseUsesTheClassBrushAndUpdateWindowPaintsAtOnce) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  UpdateWindow(w);
  EXPECT_EQ(Count(w, WM_PAINT), 1);
  EXPECT_EQ(WindowPixel(w, 50, 50), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ScreenPixel(50, 50), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ScreenPixel(500, 500), GetSysColor(COLOR_DESKTOP));
}

struct ClipCase {
  const char* name;
  DWORD parent_style;
  COLORREF expected_in_child;
};

TEST_F(PaintTest, ParentDrawingSkipsChildrenOnlyWithClipChildren) {
  const std::vector<ClipCase> cases = {
      {"clip children", WS_CLIPCHILDREN, kBlue},
      {"no clipping", 0, kRed},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    HWND parent = Painter(WS_POPUP | WS_VISIBLE | c.parent_style, {0, 0, 200, 200}, nullptr, kRed);
    HWND child = Painter(WS_CHILD | WS_VISIBLE, {50, 50, 100, 100}, parent, kBlue);
    PumpMessages();
    EXPECT_EQ(WindowPixel(parent, 10, 10), kRed);
    EXPECT_EQ(WindowPixel(child, 10, 10), kBlue);
    // The parent draws over its whole client area through a DC of its own.
    HDC dc = GetDC(parent);
    HBRUSH brush = CreateSolidBrush(kRed);
    RECT all{0, 0, 200, 200};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(parent, dc);
    EXPECT_EQ(WindowPixel(child, 10, 10), c.expected_in_child);
  }
}

TEST_F(PaintTest, ChildrenAreClippedToParentAndSiblingsAbove) {
  HWND parent = Painter(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, kRed);
  // The lower sibling is created first; the upper one covers its right half.
  HWND lower = Painter(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {10, 10, 90, 50}, parent, kBlue);
  HWND upper =
      Painter(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {50, 10, 150, 50}, parent, RGB(0, 255, 0));
  PumpMessages();
  InvalidateRect(lower, nullptr, TRUE);
  PumpMessages();  // the lower sibling repaints alone
  EXPECT_EQ(WindowPixel(lower, 5, 5), kBlue);
  EXPECT_EQ(WindowPixel(lower, 60, 5), RGB(0, 255, 0));  // under the upper sibling
  EXPECT_EQ(WindowPixel(parent, 95, 20), RGB(0, 255, 0));
  EXPECT_EQ(WindowPixel(parent, 5, 5), kRed);
  // Nothing of the upper child lands outside the parent's client area.
  EXPECT_EQ(WindowPixel(upper, 60, 5), 0xFFFFFFFFu);
}

// A child that moves repaints at its new place, and what its move or a sibling's shrinking
// uncovers repaints in the parent and in the children below, also under WS_CLIPCHILDREN.
TEST_F(PaintTest, MovingAndShrinkingChildrenRepaintWhatTheyUncover) {
  constexpr COLORREF kGreen = RGB(0, 255, 0);
  constexpr COLORREF kYellow = RGB(255, 255, 0);
  HWND parent = Painter(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 160}, nullptr, kRed);
  HWND top_bar = Painter(WS_CHILD | WS_VISIBLE, {0, 0, 100, 40}, parent, kBlue);
  HWND below = Painter(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {0, 90, 100, 130}, parent, kYellow);
  HWND panel = Painter(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {0, 40, 100, 100}, parent, kGreen);
  PumpMessages();
  ASSERT_EQ(WindowPixel(parent, 50, 95), kGreen);  // the panel covers the top of `below`

  SetWindowPos(top_bar, nullptr, 0, 0, 100, 20, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(panel, nullptr, 0, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  PumpMessages();
  EXPECT_EQ(WindowPixel(parent, 50, 10), kBlue);
  EXPECT_EQ(WindowPixel(parent, 50, 30), kGreen);   // the panel at its new place
  EXPECT_EQ(WindowPixel(parent, 50, 95), kYellow);  // the sibling it no longer covers
  EXPECT_EQ(WindowPixel(parent, 50, 140), kRed);
  EXPECT_EQ(WindowPixel(below, 50, 5), kYellow);
}

TEST_F(PaintTest, WindowDcReadsBackAndWindowRegionClipsDrawing) {
  HWND w = CreateTopLevel({0, 0, 100, 100});
  PumpMessages();
  HDC dc = GetDC(w);
  EXPECT_EQ(WindowFromDC(dc), w);
  SetPixel(dc, 3, 4, RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(dc, 3, 4), RGB(10, 20, 30));
  ReleaseDC(w, dc);
  EXPECT_EQ(WindowPixel(w, 3, 4), RGB(10, 20, 30));

  ASSERT_TRUE(SetWindowRgn(w, CreateRectRgn(0, 0, 50, 100), FALSE));
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(w, copy), SIMPLEREGION);
  DeleteObject(copy);
  dc = GetDC(w);
  HBRUSH brush = CreateSolidBrush(kBlue);
  RECT all{0, 0, 100, 100};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(w, dc);
  EXPECT_EQ(WindowPixel(w, 10, 10), kBlue);
  EXPECT_NE(WindowPixel(w, 70, 10), kBlue);
  EXPECT_EQ(ScreenPixel(70, 10), GetSysColor(COLOR_DESKTOP));  // outside the region
}

TEST_F(PaintTest, ALockedWindowAndItsChildrenPaintOnlyAfterTheUnlock) {
  HWND parent = Painter(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100}, nullptr, kRed);
  HWND child = Painter(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, parent, kBlue);
  HWND other = CreateTopLevel({200, 0, 250, 50});
  PumpMessages();
  ClearLog();

  ASSERT_TRUE(LockWindowUpdate(parent));
  EXPECT_FALSE(LockWindowUpdate(other)) << "one locked window at a time";
  SetWindowLongPtrW(parent, GWLP_USERDATA, static_cast<LONG_PTR>(kBlue));
  SetWindowLongPtrW(child, GWLP_USERDATA, static_cast<LONG_PTR>(kRed));
  InvalidateRect(parent, nullptr, TRUE);
  InvalidateRect(child, nullptr, TRUE);
  UpdateWindow(parent);
  PumpMessages();
  HDC dc = GetDC(parent);
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  RECT all{0, 0, 100, 100};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(parent, dc);
  EXPECT_EQ(WindowPixel(parent, 5, 5), kRed) << "nothing drawn while locked";
  EXPECT_EQ(WindowPixel(child, 5, 5), kBlue);

  ASSERT_TRUE(LockWindowUpdate(nullptr));
  PumpMessages();
  EXPECT_EQ(WindowPixel(parent, 5, 5), kBlue);
  EXPECT_EQ(WindowPixel(child, 5, 5), kRed);

  // A locked window that goes away leaves the lock free.
  ASSERT_TRUE(LockWindowUpdate(other));
  DestroyWindow(other);
  EXPECT_TRUE(LockWindowUpdate(parent));
  EXPECT_TRUE(LockWindowUpdate(nullptr));
}

TEST_F(PaintTest, HiddenWindowsGetNoPaintUntilShown) {
  HWND w = CreateTopLevel({0, 0, 100, 100}, WS_POPUP);
  InvalidateRect(w, nullptr, TRUE);
  PumpMessages();
  EXPECT_EQ(Count(w, WM_PAINT), 0);
  ShowWindow(w, SW_SHOWNA);
  PumpMessages();
  EXPECT_EQ(Count(w, WM_PAINT), 1);
}

TEST_F(PaintTest, LayeredWindowsBlendIntoTheScreen) {
  HWND below = Painter(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, RGB(0, 0, 0));
  HWND glass = Painter(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, RGB(200, 100, 0));
  SetWindowLongPtrW(glass, GWL_EXSTYLE, WS_EX_LAYERED);
  EXPECT_FALSE(SetLayeredWindowAttributes(below, 0, 128, LWA_ALPHA));  // not layered
  ASSERT_TRUE(SetLayeredWindowAttributes(glass, 0, 128, LWA_ALPHA));
  PumpMessages();
  COLORREF mixed = ScreenPixel(50, 50);
  EXPECT_NEAR(GetRValue(mixed), 100, 1);
  EXPECT_NEAR(GetGValue(mixed), 50, 1);

  // A per-pixel-alpha image replaces the window's drawing.
  HWND sprite = CreateTopLevel({200, 0, 210, 10}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 10, 10);
  HGDIOBJ old = SelectObject(mem, bitmap);
  RECT all{0, 0, 10, 10};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(mem, &all, white);
  DeleteObject(white);
  BLENDFUNCTION blend{};
  blend.SourceConstantAlpha = 255;
  POINT dst{300, 0};
  SIZE size{10, 10};
  POINT src{0, 0};
  ASSERT_TRUE(UpdateLayeredWindow(sprite, nullptr, &dst, &size, mem, &src, 0, &blend, ULW_ALPHA));
  RECT r;
  GetWindowRect(sprite, &r);
  EXPECT_EQ(r, (RECT{300, 0, 310, 10}));
  EXPECT_EQ(ScreenPixel(305, 5), RGB(255, 255, 255));
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
}

// The memory screen blends layered windows; tests can have it say it does not, as a display
// without a compositing manager does.
TEST_F(PaintTest, CompositionIsReportedAndCanBeSwitchedOffForTests) {
  BOOL composed = FALSE;
  EXPECT_EQ(DwmIsCompositionEnabled(&composed), 0);
  EXPECT_TRUE(composed);
  SetLayeredWindowComposition(false);
  EXPECT_EQ(DwmIsCompositionEnabled(&composed), 0);
  EXPECT_FALSE(composed);
  ResetLayer();
  EXPECT_EQ(DwmIsCompositionEnabled(&composed), 0);
  EXPECT_TRUE(composed);
  EXPECT_NE(DwmIsCompositionEnabled(nullptr), 0);
}

}  // namespace
}  // namespace win::testing

namespace win::testing {
namespace {

TEST_F(PaintTest, DefaultFrameShowsBordersEdgesAndTheCaptionState) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 250});
  HWND edit = Create(WS_CHILD | WS_VISIBLE, {10, 10, 110, 40}, w, WS_EX_CLIENTEDGE);
  HWND boxed = Create(WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 50, 110, 80}, w);
  PumpMessages();
  EXPECT_EQ(ScreenPixel(150, 110), GetSysColor(COLOR_ACTIVECAPTION));
  POINT edit_origin{0, 0};
  ClientToScreen(edit, &edit_origin);
  // Sunken client edge: shadow outside, dark shadow inside, on the top-left.
  EXPECT_EQ(ScreenPixel(edit_origin.x - 2, edit_origin.y + 5), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(ScreenPixel(edit_origin.x - 1, edit_origin.y + 5), GetSysColor(COLOR_3DDKSHADOW));
  POINT box_origin{0, 0};
  ClientToScreen(boxed, &box_origin);
  EXPECT_EQ(ScreenPixel(box_origin.x - 1, box_origin.y + 5), GetSysColor(COLOR_WINDOWFRAME));

  ActivateOtherProgram();
  EXPECT_EQ(ScreenPixel(150, 110), GetSysColor(COLOR_INACTIVECAPTION));
}

}  // namespace
}  // namespace win::testing

namespace win::testing {
namespace {

TEST_F(PaintTest, DropShadowClassesDarkenTheScreenBelowAndRight) {
  WNDCLASSEXW wc;
  wc.style = CS_DROPSHADOW;
  wc.lpfnWndProc = &SolidPainter;
  wc.lpszClassName = u"ShadowedPopup";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND w = CreateWindowExW(0, u"ShadowedPopup", u"", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50,
                           nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtrW(w, GWLP_USERDATA, static_cast<LONG_PTR>(RGB(255, 255, 255)));
  PumpMessages();
  const COLORREF desktop = GetSysColor(COLOR_DESKTOP);
  const COLORREF below = ScreenPixel(130, 150);
  const COLORREF right = ScreenPixel(150, 130);
  EXPECT_LT(GetBValue(below), GetBValue(desktop));
  EXPECT_LT(GetBValue(right), GetBValue(desktop));
  EXPECT_EQ(ScreenPixel(130, 160), desktop);  // the shadow is a few pixels deep
  EXPECT_EQ(ScreenPixel(101, 151), desktop);  // and starts inside from the corner
}

TEST_F(PaintTest, TheDesktopWindowsDcDrawsOnTheWholeScreen) {
  for (HWND window : {HWND{nullptr}, GetDesktopWindow()}) {
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1280);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 800);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
  }
}

}  // namespace
}  // namespace win::testing

// Per-pixel alpha: layered windows shown while a compositing manager runs get a 32-bit visual
// and their alpha reaches the server; otherwise they stay opaque windows of the screen's depth.
#include <gmock/gmock.h>

#include <memory>
#include <optional>

#include "platform/backend/x11/x11_backend.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/x11/compositor_stand_in.h"

// The X headers come after the test framework's: their macros clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace win::testing {
namespace {

constexpr int kSide = 20;
// Premultiplied half-transparent red, as BGRA memory reads it: alpha 0x80, red 0x80.
constexpr std::uint32_t kHalfRed = 0x80800000u;

class X11ArgbTest : public X11BackendTest {
 protected:
  void TearDown() override {
    compositor_.reset();
    X11BackendTest::TearDown();
  }

  void StartCompositor() {
    compositor_ = std::make_unique<lingvaro::testing::CompositorStandIn>(DisplayName());
    ASSERT_TRUE(compositor_->owns_selection());
  }

  // A layered window given a per-pixel-alpha image before it is shown, as programs do.
  HWND ShowAlphaImageWindow(RECT place) {
    HWND w = CreateShown(u"Alpha", place, WS_POPUP, WS_EX_LAYERED);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_TRUE(bitmap && bits);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill(pixels, pixels + kSide * kSide, kHalfRed);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BLENDFUNCTION blend{};
    blend.AlphaFormat = AC_SRC_ALPHA;
    POINT dst{place.left, place.top};
    SIZE size{kSide, kSide};
    POINT src{0, 0};
    EXPECT_TRUE(UpdateLayeredWindow(w, nullptr, &dst, &size, mem, &src, 0, &blend, ULW_ALPHA));
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    PumpMessages();
    FlushBackend();
    return w;
  }

  int DepthOf(HWND w) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(peer_->display(), XWindowOf(w), &attributes))
      return 0;
    return attributes.depth;
  }

  // The pixel the server holds for the window, alpha included on 32-bit windows.
  std::optional<unsigned long> PixelOf(HWND w, int x, int y) {
    XImage* image = XGetImage(peer_->display(), XWindowOf(w), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
      return std::nullopt;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
  }

  std::unique_ptr<lingvaro::testing::CompositorStandIn> compositor_;
};

TEST_F(X11ArgbTest, AlphaImageReachesTheServerWhileACompositorRuns) {
  StartCompositor();
  HWND w = ShowAlphaImageWindow({100, 100, 100 + kSide, 100 + kSide});
  ASSERT_NE(XWindowOf(w), 0u);
  EXPECT_EQ(DepthOf(w), 32);
  EXPECT_EQ(PixelOf(w, 5, 5), kHalfRed);
  EXPECT_EQ(PixelOf(w, kSide - 1, kSide - 1), kHalfRed);
}

TEST_F(X11ArgbTest, WithoutACompositorTheWindowStaysOpaque) {
  const int screen_depth = DefaultDepth(peer_->display(), DefaultScreen(peer_->display()));
  HWND w = ShowAlphaImageWindow({100, 100, 100 + kSide, 100 + kSide});
  EXPECT_EQ(DepthOf(w), screen_depth);
  ASSERT_TRUE(PixelOf(w, 5, 5));
  EXPECT_EQ(*PixelOf(w, 5, 5) & 0xFFFFFFu, kHalfRed & 0xFFFFFFu);
}

TEST_F(X11ArgbTest, CompositionIsReportedWhileACompositorRuns) {
  BOOL composed = TRUE;
  EXPECT_EQ(DwmIsCompositionEnabled(&composed), 0);
  EXPECT_FALSE(composed);
  StartCompositor();
  EXPECT_EQ(DwmIsCompositionEnabled(&composed), 0);
  EXPECT_TRUE(composed);
  EXPECT_NE(DwmIsCompositionEnabled(nullptr), 0);
}

// Only layered windows take the alpha visual; a layered window drawn the usual way is opaque on
// it, whatever its surface keeps in the alpha byte.
TEST_F(X11ArgbTest, OtherWindowsUnderACompositor) {
  StartCompositor();
  const int screen_depth = DefaultDepth(peer_->display(), DefaultScreen(peer_->display()));
  HWND plain = CreateShown(u"Plain", {10, 10, 60, 60}, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(DepthOf(plain), screen_depth);

  HWND faded = CreateShown(u"Faded", {100, 10, 150, 60}, WS_POPUP, WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(faded, 0, 200, LWA_ALPHA));
  ShowWindow(faded, SW_SHOWNOACTIVATE);
  PumpMessages();
  FlushBackend();
  EXPECT_EQ(DepthOf(faded), 32);
  const unsigned long opaque_background = 0xFF000000u | (GetRValue(kBackground) << 16) |
                                          (GetGValue(kBackground) << 8) | GetBValue(kBackground);
  EXPECT_EQ(PixelOf(faded, 25, 25), opaque_background);
}

// The selection is looked at for each new window: a compositor leaving or arriving decides the
// visual of the windows shown afterwards.
TEST_F(X11ArgbTest, CompositorComingAndGoingSwitchesNewWindows) {
  const int screen_depth = DefaultDepth(peer_->display(), DefaultScreen(peer_->display()));
  StartCompositor();
  HWND first = ShowAlphaImageWindow({10, 10, 10 + kSide, 10 + kSide});
  EXPECT_EQ(DepthOf(first), 32);

  compositor_.reset();
  HWND second = ShowAlphaImageWindow({50, 10, 50 + kSide, 10 + kSide});
  EXPECT_EQ(DepthOf(second), screen_depth);
  EXPECT_EQ(DepthOf(first), 32) << "a shown window keeps its visual";

  StartCompositor();
  HWND third = ShowAlphaImageWindow({90, 10, 90 + kSide, 10 + kSide});
  EXPECT_EQ(DepthOf(third), 32);
  EXPECT_EQ(PixelOf(third, 1, 1), kHalfRed);
}

// A hidden window shown again after the compositor came or went gets the visual that fits now.
TEST_F(X11ArgbTest, ReshownWindowFollowsTheCompositor) {
  const int screen_depth = DefaultDepth(peer_->display(), DefaultScreen(peer_->display()));
  HWND w = ShowAlphaImageWindow({10, 10, 10 + kSide, 10 + kSide});
  ASSERT_EQ(DepthOf(w), screen_depth);
  const auto opaque_xid = XWindowOf(w);

  ShowWindow(w, SW_HIDE);
  PumpMessages();
  StartCompositor();
  ShowWindow(w, SW_SHOWNOACTIVATE);
  PumpMessages();
  FlushBackend();
  EXPECT_NE(XWindowOf(w), opaque_xid);
  EXPECT_EQ(DepthOf(w), 32);
  EXPECT_TRUE(peer_->IsMapped(XWindowOf(w)));
  EXPECT_EQ(PixelOf(w, 3, 3), kHalfRed);

  ShowWindow(w, SW_HIDE);
  PumpMessages();
  compositor_.reset();
  ShowWindow(w, SW_SHOWNOACTIVATE);
  PumpMessages();
  FlushBackend();
  EXPECT_EQ(DepthOf(w), screen_depth);
}

}  // namespace
}  // namespace win::testing

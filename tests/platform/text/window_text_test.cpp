// Text drawn by a window's WM_PAINT into its window surface, read back through the test API.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/testing/testing.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace win::testing {
namespace {

// Shows a window whose procedure paints five captions in different scripts, then reads the
// window's pixels back. The fixture registers the class, creates the window visible and pumps
// messages, so the first WM_PAINT has run before a test body starts. Tests then look for ink in a
// caption's band, check exact pixels of the test font, or repaint a part and compare whole
// captures. The caption table is shared by painter and tests, so positions stay in step.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Caption {
  const char16_t* face;
  const char16_t* text;
  // Client y where the band starts; bands must stay 30 pixels apart, or InkInBand would count a
  // neighbour's ink.
  int top;
};

// One caption per script, each in its own 30-pixel band; the last line uses the test font.
constexpr Caption kCaptions[] = {
    {u"Tahoma", u"Translate &now", 5},
    {u"SimSun", u"\u4E2D\u6587\u7FFB\u8BD1", 35},
    {u"Tahoma", u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", 65},
    {u"Tahoma", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629", 95},
    {kTestFontFaceName, u"ab", 125},
};

// The caller owns the font and deletes it after selecting it out of the device context.
HFONT MakeFont(const char16_t* face) {
  LOGFONTW lf;
  lf.lfHeight = -16;
  lf.lfWeight = FW_NORMAL;
  std::u16string name(face);
  std::copy(name.begin(), name.end(), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

// Messages other than WM_PAINT take the default handling, which includes erasing the background
// with the class brush.
LRESULT CaptionPainter(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != WM_PAINT)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SetBkMode(dc, TRANSPARENT);
  for (const Caption& c : kCaptions) {
    HFONT font = MakeFont(c.face);
    HGDIOBJ old = SelectObject(dc, font);
    RECT rect{10, c.top, 390, c.top + 30};
    DrawTextW(dc, c.text, -1, &rect, DT_SINGLELINE);
    // The old font goes back first, because a font should not be deleted while it is selected into
    // a device context.
    SelectObject(dc, old);
    DeleteObject(font);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

class WindowTextTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &CaptionPainter;
    wc.lpszClassName = u"CaptionPainter";
    // A class brush may be a system colour index plus one instead of a real brush; the tests
    // expect this background to be white.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    ASSERT_NE(RegisterClassExW(&wc), 0);
    window_ = CreateWindowExW(0, u"CaptionPainter", u"Text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                              100, 420, 220, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    PumpMessages();
  }

  // Counts the pixels in the band's 30 rows and first 400 columns that differ from the white
  // background, so partly shaded glyph edges count too.
  int InkInBand(int top) const {
    int ink = 0;
    for (int y = top; y < top + 30; ++y) {
      for (int x = 0; x < 400; ++x)
        ink += WindowPixel(window_, x, y) != kWhite;
    }
    return ink;
  }

  HWND window_ = nullptr;
};

TEST_F(WindowTextTest, EveryScriptInksItsBand) {
  for (const Caption& c : kCaptions)
    EXPECT_GT(InkInBand(c.top), 20) << c.top;
}

TEST_F(WindowTextTest, TestFontBoxesLandAtTheirClientPixels) {
  // Boxes of 7 x 12 pixels advancing by 8 from the client point (10, 125).
  EXPECT_EQ(WindowPixel(window_, 10, 125), kBlack);
  // The last row of the first box is 125 + 11 = 136 and its last column 10 + 6 = 16; column 17 is
  // the gap and the second box starts at 18.
  EXPECT_EQ(WindowPixel(window_, 16, 136), kBlack);
  EXPECT_EQ(WindowPixel(window_, 17, 130), kWhite);
  EXPECT_EQ(WindowPixel(window_, 18, 130), kBlack);
  EXPECT_EQ(WindowPixel(window_, 10, 137), kWhite);
  EXPECT_EQ(WindowPixel(window_, 9, 130), kWhite);
}

TEST_F(WindowTextTest, RepaintingAfterInvalidationDrawsTheSameText) {
  detail::Surface before = CaptureWindow(window_);
  // The edges of this part cut through the window at x = 200 and y = 100, the latter inside the
  // band that starts at 95, so a repaint that shifted or doubled text would show up as changed
  // pixels.
  RECT part{0, 0, 200, 100};
  InvalidateRect(window_, &part, TRUE);
  PumpMessages();
  detail::Surface after = CaptureWindow(window_);
  ASSERT_EQ(before.pixels.size(), after.pixels.size());
  EXPECT_TRUE(before.pixels == after.pixels);
}

}  // namespace
}  // namespace win::testing

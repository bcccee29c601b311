// A white 32-bpp memory DC for text tests, with helpers to select fonts and read ink.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/base/reset.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"

namespace win::testing_text {

// Gives each text test a fresh 200 by 120 white bitmap in a memory DC, ways to select a font, and
// ways to read back what was painted. SetUp and TearDown create and release the drawing objects,
// and UseFont keeps one test font alive at a time. Pixel reads the surface behind the DC, and
// IsInk, InkBox and InkCount build on it, so ink means any pixel that is not exactly white. White
// text therefore goes unnoticed.
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);

// Test-font numbers at lfHeight -16 (see text.h): ascent 12, descent 4, advance 8, box 7 wide.
inline constexpr int kCell = 16;
inline constexpr int kAscent = 12;
inline constexpr int kAdvance = 8;
// One pixel less than the advance, which leaves a blank column between neighbouring boxes.
inline constexpr int kBoxWidth = 7;

class TextDcTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 120;

  void SetUp() override {
    // Runs before any handle is made here, and again in TearDown once they have all been released.
    detail::RunResetHooks();
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    old_bitmap_ = SelectObject(dc_, bitmap_);
    Clear();
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, kBlack);
  }

  void TearDown() override {
    // Bitmap and font are swapped out first, because GDI objects should not be deleted while
    // selected.
    SelectObject(dc_, old_bitmap_);
    if (font_) {
      SelectObject(dc_, old_font_);
      DeleteObject(font_);
    }
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    detail::RunResetHooks();
  }

  void Clear() {
    HBRUSH brush = CreateSolidBrush(kWhite);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }

  // Selects a font made from `font` (replacing the previous test font).
  void UseFont(LOGFONTW font) {
    HFONT made = CreateFontIndirectW(&font);
    ASSERT_NE(made, nullptr);
    HGDIOBJ previous = SelectObject(dc_, made);
    // Only the first call sees the DC's original font, so only then is it saved for TearDown.
    // Later calls have just replaced the earlier test font, which can now be deleted.
    if (font_) {
      DeleteObject(font_);
    } else {
      old_font_ = previous;
    }
    font_ = made;
  }

  static LOGFONTW Font(const char16_t* face, LONG height, LONG escapement = 0) {
    LOGFONTW font;
    font.lfHeight = height;
    font.lfEscapement = escapement;
    font.lfOrientation = escapement;
    font.lfWeight = FW_NORMAL;
    std::u16string name(face);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), font.lfFaceName);
    return font;
  }

  void UseTestFont(LONG height = -kCell, LONG escapement = 0) {
    UseFont(Font(kTestFontFaceName, height, escapement));
  }

  COLORREF Pixel(int x, int y) const {
    auto dc = detail::GetDeviceContext(dc_);
    return detail::ColorFromPixel(dc->surface->At(x, y));
  }

  bool IsInk(int x, int y) const { return Pixel(x, y) != kWhite; }

  // Bounding box of every non-white pixel; empty when there is none.
  RECT InkBox() const {
    // Starts inverted so that the first ink pixel sets all four sides. Right and bottom are
    // exclusive: a single pixel at (3,5) gives (3,5)-(4,6).
    RECT box{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (!IsInk(x, y))
          continue;
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
    }
    // Any ink makes right at least 1, so 0 means nothing was found.
    if (box.right == 0)
      return RECT{};
    return box;
  }

  int InkCount() const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        n += IsInk(x, y);
    }
    return n;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
};

}  // namespace win::testing_text

namespace win {
// Sits in RECT's own namespace so that GoogleTest can find it.
inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
}  // namespace win

// A memory DC with a 32-bpp bitmap, reset between tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/base/reset.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/gdi.h"

namespace win::testing_gdi {

// Derived fixtures call this SetUp before their own and this TearDown after it, since they create
// their objects from dc_.
class MemoryDcTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 32;
  static constexpr int kHeight = 24;

  void SetUp() override {
    // Runs before any object is created, so state left by an earlier test cannot affect this one.
    detail::RunResetHooks();
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    // A new memory DC holds only a 1 x 1 monochrome bitmap, so this selection must come before
    // Clear.
    old_bitmap_ = SelectObject(dc_, bitmap_);
    Clear(RGB(255, 255, 255));
  }

  void TearDown() override {
    // Puts the first bitmap back so that bitmap_ is free to be deleted.
    SelectObject(dc_, old_bitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    detail::RunResetHooks();
  }

  // Fills through the DC, so an active clip or viewport offset limits or shifts what is cleared.
  void Clear(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }

  // The bitmap's pixel, whatever the DC's clip and viewport.
  COLORREF Pixel(int x, int y) const {
    auto dc = detail::GetDeviceContext(dc_);
    // CLR_INVALID matches none of the colour constants below, so a probe off the bitmap fails its
    // comparison.
    if (!dc || !dc->surface->Contains(x, y))
      return CLR_INVALID;
    return detail::ColorFromPixel(dc->surface->At(x, y));
  }

  // Number of pixels of `color` in the bitmap.
  int Count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        n += Pixel(x, y) == color;
    }
    return n;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
};

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace win::testing_gdi

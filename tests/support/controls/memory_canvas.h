// A memory DC over a 32-bit bitmap filled with one colour: the surface that control tests draw
// into and read back.
#pragma once

#include "platform/gdi/gdi.h"

namespace test_support {

// Owns the DC and the bitmap for its whole life; copying is ruled out because two objects would
// delete the same handles.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, win::COLORREF fill) : width_(width), height_(height) {
    win::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so its first row in memory is the top one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = win::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = win::CreateDIBSection(dc_, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    // The bitmap that came with the DC is kept for the destructor, which has to put it back.
    previous_ = win::SelectObject(dc_, bitmap_);
    const win::RECT all{0, 0, width, height};
    win::HBRUSH brush = win::CreateSolidBrush(fill);
    win::FillRect(dc_, &all, brush);
    win::DeleteObject(brush);
  }
  ~MemoryCanvas() {
    // A bitmap cannot be deleted properly while selected into a DC, hence this order.
    win::SelectObject(dc_, previous_);
    win::DeleteObject(bitmap_);
    win::DeleteDC(dc_);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  win::HDC dc() const { return dc_; }
  win::COLORREF Pixel(int x, int y) const { return win::GetPixel(dc_, x, y); }
  // Number of pixels of `color` in the rectangle.
  int Count(const win::RECT& r, win::COLORREF color) const {
    // Right and bottom are exclusive, as in FillRect: {0, 0, 4, 3} covers 12 pixels, and an empty
    // rectangle gives 0.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        n += Pixel(x, y) == color ? 1 : 0;
    return n;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
  win::HDC dc_ = nullptr;
  win::HBITMAP bitmap_ = nullptr;
  win::HGDIOBJ previous_ = nullptr;
};

}  // namespace test_support

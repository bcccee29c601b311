// A white 32-bit memory device context for pixel checks of drawing code.
#pragma once
#include <cstdint>
#include <set>
#include <utility>

#include "platform/gdi/gdi.h"

namespace commandbar::testing {

// Owns a memory device context with a 32-bit bitmap selected into it, so that what is drawn
// through dc() can be read back pixel by pixel. At and PointsNot read through GDI, while Raw and
// SetRaw use the bitmap memory itself. Copying is disabled because the destructor frees the
// handles.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, win::COLORREF background = win::RGB(255, 255, 255))
      : width_(width), height_(height) {
    dc_ = win::CreateCompatibleDC(nullptr);
    win::BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row y is memory row y
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = win::CreateDIBSection(dc_, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    old_ = win::SelectObject(dc_, bitmap_);
    Fill(background);
  }
  ~MemoryCanvas() {
    // The earlier bitmap goes back first, because GDI does not delete a bitmap that is still
    // selected into a device context.
    win::SelectObject(dc_, old_);
    win::DeleteObject(bitmap_);
    win::DeleteDC(dc_);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  win::HDC dc() const { return dc_; }
  win::COLORREF At(int x, int y) const { return win::GetPixel(dc_, x, y); }
  // The raw 32-bit value (blue low, alpha high).
  std::uint32_t Raw(int x, int y) const {
    // GDI may batch drawing calls, so without the flush a direct memory read could still see the
    // old pixels.
    win::GdiFlush();
    // Rows of 32-bit pixels have no padding: at width 10, point (3, 2) is element 2 * 10 + 3 = 23.
    // Coordinates are not range checked.
    return bits_[y * width_ + x];
  }
  void SetRaw(int x, int y, std::uint32_t value) { bits_[y * width_ + x] = value; }
  void Fill(win::COLORREF colour) {
    const win::RECT all{0, 0, width_, height_};
    win::HBRUSH brush = win::CreateSolidBrush(colour);
    win::FillRect(dc_, &all, brush);
    win::DeleteObject(brush);
  }
  // The points whose colour differs from `background`.
  std::set<std::pair<int, int>> PointsNot(win::COLORREF background) const {
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (At(x, y) != background)
          points.insert({x, y});
      }
    }
    return points;
  }

 private:
  int width_;
  int height_;
  win::HDC dc_ = nullptr;
  win::HBITMAP bitmap_ = nullptr;
  win::HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

}  // namespace commandbar::testing

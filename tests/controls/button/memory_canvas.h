// A memory surface for drawing a button without a window: a 32-bit bitmap in a memory DC with
// the layer's test font selected, read back pixel by pixel.
#pragma once

#include <string>

#include "controls/button/button_look.h"
#include "platform/base/surface.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"

namespace button::testing {

class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, win::COLORREF fill = win::RGB(255, 0, 255))
      : width_(width), height_(height) {
    dc_ = win::CreateCompatibleDC(nullptr);
    bitmap_ = win::CreateBitmap(width, height, 1, 32, nullptr);
    old_bitmap_ = win::SelectObject(dc_, bitmap_);
    win::LOGFONTW font{};
    font.lfHeight = -12;
    std::char_traits<char16_t>::copy(font.lfFaceName, win::kTestFontFaceName,
                                     std::char_traits<char16_t>::length(win::kTestFontFaceName));
    font_ = win::CreateFontIndirectW(&font);
    old_font_ = win::SelectObject(dc_, font_);
    Fill(fill);
  }
  ~MemoryCanvas() {
    win::SelectObject(dc_, old_font_);
    win::SelectObject(dc_, old_bitmap_);
    win::DeleteObject(font_);
    win::DeleteObject(bitmap_);
    win::DeleteDC(dc_);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  win::HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  win::COLORREF Pixel(int x, int y) const { return win::GetPixel(dc_, x, y); }
  void Fill(win::COLORREF color) {
    win::HBRUSH brush = win::CreateSolidBrush(color);
    const win::RECT all{0, 0, width_, height_};
    win::FillRect(dc_, &all, brush);
    win::DeleteObject(brush);
  }
  // A surface for the button's drawing, cleared to the button face.
  ButtonSurface Surface() const {
    return ButtonSurface{dc_, nullptr, width_, height_, win::GetSysColor(win::COLOR_BTNFACE)};
  }
  // Copies the pixels into a layer surface at (x, y), for saving pictures.
  void CopyTo(win::detail::Surface& target, int x, int y) const {
    for (int row = 0; row < height_; ++row) {
      for (int column = 0; column < width_; ++column) {
        if (target.Contains(x + column, y + row))
          target.Row(y + row)[x + column] = win::detail::PixelFromColor(Pixel(column, row));
      }
    }
  }

 private:
  int width_;
  int height_;
  win::HDC dc_ = nullptr;
  win::HBITMAP bitmap_ = nullptr;
  win::HFONT font_ = nullptr;
  win::HGDIOBJ old_bitmap_ = nullptr;
  win::HGDIOBJ old_font_ = nullptr;
};

}  // namespace button::testing

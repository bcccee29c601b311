// Pages built and drawn without a browser window: a host that fetches and opens nothing, and a
// 32-bit canvas to draw a page on and read its pixels back.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/web/page.h"

namespace win::detail::web {

class QuietHost : public PageHost {
 public:
  void FetchImage(const std::string&, std::shared_ptr<const PixelBudget>) override {}
  void OpenLink(const std::string&) override {}
  void PlaySound(const std::string&) override {}
};

class PageCanvas {
 public:
  PageCanvas(int width, int height)
      : width_(width), height_(height), bitmap_(MakeBitmap(width, height)) {}

  HDC dc() const { return dc_.get(); }
  // Lays the page out at the canvas's size and draws it unscrolled.
  void Show(Page& page) {
    page.Layout(width_, height_);
    page.Draw(dc(), {0, 0, width_, height_}, {0, 0});
  }
  COLORREF Pixel(int x, int y) const { return GetPixel(dc(), x, y); }

 private:
  static OwnedBitmap MakeBitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    return OwnedBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  }

  int width_;
  int height_;
  OwnedDC dc_{CreateCompatibleDC(nullptr)};
  OwnedBitmap bitmap_;
  SelectedObject selected_{dc_.get(), bitmap_.get()};
};

}  // namespace win::detail::web

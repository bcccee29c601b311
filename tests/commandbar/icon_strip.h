// Small image-list fixtures: a bitmap strip of equally wide icons drawn pixel by pixel, with
// magenta as the transparent colour.
#pragma once
#include <functional>

#include "platform/gdi/gdi.h"

namespace commandbar::testing {

inline constexpr win::COLORREF kMagenta = win::RGB(255, 0, 255);

// A width x height bitmap whose pixel (x, y) is paint(x, y); the caller deletes it.
inline win::HBITMAP MakeBitmap(int width, int height,
                               const std::function<win::COLORREF(int, int)>& paint) {
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  win::HBITMAP bitmap = win::CreateDIBSection(dc, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
  win::HGDIOBJ old = win::SelectObject(dc, bitmap);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      win::SetPixelV(dc, x, y, paint(x, y));
  }
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  return bitmap;
}

// A list of `count` size x size icons cut from a strip painted by paint(icon, x, y).
inline win::HIMAGELIST MakeImageList(int count, int size,
                                     const std::function<win::COLORREF(int, int, int)>& paint) {
  win::HIMAGELIST list = win::ImageList_Create(size, size, win::ILC_COLOR32 | win::ILC_MASK, 4, 4);
  win::HBITMAP strip =
      MakeBitmap(count * size, size, [&](int x, int y) { return paint(x / size, x % size, y); });
  win::ImageList_AddMasked(list, strip, kMagenta);
  win::DeleteObject(strip);
  return list;
}

}  // namespace commandbar::testing

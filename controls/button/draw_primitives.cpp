/*
 * Draws lines, outlines, fills, corner pixels and gradients on a device context with plain GDI
 * calls. Gradients take the longest path: a colour ramp is built once, each pixel picks its entry
 * by position, and the finished block goes to the surface in one call. Nothing is kept between
 * calls.
 */
#include "controls/button/draw_primitives.h"

#include <cstdint>
#include <vector>

#include "controls/button/color_math.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace button {
namespace {

// Swaps red and blue, since a COLORREF has red in its low byte and a 32-bit DIB pixel has blue
// there: RGB(255, 128, 0) is 0x0080FF and becomes 0xFF8000.
std::uint32_t PixelOf(win::COLORREF color) {
  // Blue, green, red, zero byte in memory order.
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

int RampLength(int width, int height, GradientDirection direction) {
  switch (direction) {
    case GradientDirection::kHorizontal:
      return width;
    case GradientDirection::kVertical:
      return height;
    default:
      // On a diagonal the index is column plus row, at most (width - 1) + (height - 1). A 4 x 3
      // block gives 0 to 5, hence six entries.
      return width + height - 1;
  }
}

// The ramp entry of the pixel in column x, `row_from_bottom` rows above the bottom row.
int RampIndex(int x, int row_from_bottom, int height, GradientDirection direction) {
  const int row_from_top = height - 1 - row_from_bottom;
  switch (direction) {
    case GradientDirection::kHorizontal:
      return x;
    case GradientDirection::kVertical:
      return row_from_top;
    case GradientDirection::kDiagonalDown:
      return x + row_from_top;
    default:
      return x + row_from_bottom;
  }
}

}  // namespace

void DrawLine(win::HDC dc, int x1, int y1, int x2, int y2, win::COLORREF color) {
  win::OwnedPen pen(win::CreatePen(win::PS_SOLID, 1, color));
  // Declared after the pen so that it is destroyed first; a pen should no longer be selected when
  // it is deleted.
  win::SelectedObject chosen(dc, pen.get());
  win::MoveToEx(dc, x1, y1, nullptr);
  win::LineTo(dc, x2, y2);
}

void DrawRectangle(win::HDC dc, int x, int y, int width, int height, win::COLORREF color) {
  win::OwnedBrush brush(win::CreateSolidBrush(color));
  // FrameRect leaves out the right and bottom coordinates, so the outline's last column is x +
  // width - 1.
  const win::RECT rect{x, y, x + width, y + height};
  win::FrameRect(dc, &rect, brush.get());
}

void FillRectColor(win::HDC dc, win::COLORREF color, const win::RECT& rect) {
  win::OwnedBrush brush(win::CreateSolidBrush(color));
  win::SelectedObject chosen(dc, brush.get());
  win::FillRect(dc, &rect, brush.get());
}

void DrawCornerPixels(win::HDC dc, int width, int height, win::COLORREF color) {
  win::SetPixel(dc, 1, 1, color);
  win::SetPixel(dc, 1, height - 2, color);
  win::SetPixel(dc, width - 2, 1, color);
  win::SetPixel(dc, width - 2, height - 2, color);
}

void DrawGradient(win::HDC dc, int x, int y, int width, int height, win::COLORREF from,
                  win::COLORREF to, GradientDirection direction) {
  if (width < 1 || height < 1)
    return;
  // The masks drop the top byte of the COLORREF and leave 24 bits of colour.
  const std::vector<win::COLORREF> ramp =
      GradientRamp(from & 0xFFFFFF, to & 0xFFFFFF, RampLength(width, height, direction));
  std::vector<std::uint32_t> block(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row) {  // bottom-up: memory row 0 is the bottom row
    std::uint32_t* line = block.data() + static_cast<std::size_t>(row) * width;
    for (int column = 0; column < width; ++column)
      line[column] = PixelOf(ramp[RampIndex(column, row, height, direction)]);
  }
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  // A positive height declares the block bottom-up, which matches the row order filled above. Rows
  // of 32-bit pixels need no padding.
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = win::BI_RGB;
  win::StretchDIBits(dc, x, y, width, height, 0, 0, width, height, block.data(), &info,
                     win::DIB_RGB_COLORS, win::SRCCOPY);
}

}  // namespace button

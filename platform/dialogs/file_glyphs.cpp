#include "platform/dialogs/file_glyphs.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/image_list.h"
#include "platform/window/paint.h"

namespace win::detail {

namespace {

constexpr COLORREF kFolderFill = RGB(0xF2, 0xC9, 0x4C);
constexpr COLORREF kFolderEdge = RGB(0x9C, 0x74, 0x14);
constexpr COLORREF kFolderTab = RGB(0xE0, 0xAE, 0x2C);
constexpr COLORREF kPageFill = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kPageEdge = RGB(0x70, 0x70, 0x70);
constexpr COLORREF kPageLines = RGB(0x9A, 0xB0, 0xC8);
constexpr COLORREF kTransparent = RGB(0xFF, 0x00, 0xFF);

void Shape(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF edge) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  Polygon(dc, points, count);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void Line(HDC dc, int x0, int y, int x1, COLORREF colour) {
  RECT r{x0, y, x1, y + 1};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

void DrawFolderGlyph(HDC dc, int x, int y) {
  const POINT tab[] = {{x + 1, y + 3}, {x + 6, y + 3}, {x + 8, y + 5}, {x + 1, y + 5}};
  Shape(dc, tab, 4, kFolderTab, kFolderEdge);
  const POINT body[] = {{x + 1, y + 5}, {x + 14, y + 5}, {x + 14, y + 13}, {x + 1, y + 13}};
  Shape(dc, body, 4, kFolderFill, kFolderEdge);
  Line(dc, x + 2, y + 6, x + 14, RGB(0xFA, 0xE3, 0x96));
}

void DrawFileGlyph(HDC dc, int x, int y) {
  const POINT page[] = {
      {x + 3, y + 1}, {x + 10, y + 1}, {x + 13, y + 4}, {x + 13, y + 14}, {x + 3, y + 14}};
  Shape(dc, page, 5, kPageFill, kPageEdge);
  const POINT fold[] = {{x + 10, y + 1}, {x + 10, y + 4}, {x + 13, y + 4}};
  Shape(dc, fold, 3, RGB(0xDD, 0xDD, 0xDD), kPageEdge);
  for (int row = 6; row <= 12; row += 2)
    Line(dc, x + 5, y + row, x + 11, kPageLines);
}

HIMAGELIST CreateFolderImageList() {
  HIMAGELIST list = ImageList_Create(kGlyphSize, kGlyphSize, ILC_COLOR32 | ILC_MASK, 1, 0);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kGlyphSize, kGlyphSize);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, kGlyphSize, kGlyphSize};
  HBRUSH background = CreateSolidBrush(kTransparent);
  FillRect(dc, &all, background);
  DeleteObject(background);
  DrawFolderGlyph(dc, 0, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  ImageList_AddMasked(list, bitmap, kTransparent);
  DeleteObject(bitmap);
  return list;
}

}  // namespace win::detail

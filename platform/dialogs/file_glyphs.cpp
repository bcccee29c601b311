/*
 * Paints a folder and a page from filled polygons and one-pixel lines, all placed relative to a
 * top-left corner, so the same code draws on a window or into a bitmap. The image list is made by
 * drawing the folder at (0, 0) on a key colour, which the list then turns into its mask.
 */
#include "platform/dialogs/file_glyphs.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/image_list.h"
#include "platform/window/paint.h"
#include "platform/window/window_dc.h"

namespace win::detail {

namespace {

constexpr COLORREF kFolderFill = RGB(0xF2, 0xC9, 0x4C);
constexpr COLORREF kFolderEdge = RGB(0x9C, 0x74, 0x14);
constexpr COLORREF kFolderTab = RGB(0xE0, 0xAE, 0x2C);
constexpr COLORREF kPageFill = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kPageEdge = RGB(0x70, 0x70, 0x70);
constexpr COLORREF kPageLines = RGB(0x9A, 0xB0, 0xC8);
// The key colour for the mask. No glyph may use it, or those pixels would turn into holes.
constexpr COLORREF kTransparent = RGB(0xFF, 0x00, 0xFF);

// The selections are declared after the brush and pen, so they are destroyed first and the drawing
// objects outlive their use in the DC.
void Shape(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF edge) {
  const OwnedBrush brush(CreateSolidBrush(fill));
  const OwnedPen pen(CreatePen(PS_SOLID, 1, edge));
  const SelectedObject brush_chosen(dc, brush.get());
  const SelectedObject pen_chosen(dc, pen.get());
  Polygon(dc, points, count);
}

// FillRect leaves out the right and bottom edges, so this covers x0 to x1 - 1 on the single row y.
void Line(HDC dc, int x0, int y, int x1, COLORREF colour) {
  RECT r{x0, y, x1, y + 1};
  const OwnedBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &r, brush.get());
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
  // The grey triangle fills the inner side of the page's cut corner, between (10, 1) and (13, 4).
  const POINT fold[] = {{x + 10, y + 1}, {x + 10, y + 4}, {x + 13, y + 4}};
  Shape(dc, fold, 3, RGB(0xDD, 0xDD, 0xDD), kPageEdge);
  for (int row = 6; row <= 12; row += 2)
    Line(dc, x + 5, y + row, x + 11, kPageLines);
}

OwnedImageList CreateFolderImageList() {
  OwnedImageList list(ImageList_Create(kGlyphSize, kGlyphSize, ILC_COLOR32 | ILC_MASK, 1, 0));
  const WindowDC screen(nullptr);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
  // bitmap without colour.
  const OwnedBitmap bitmap(CreateCompatibleBitmap(screen.get(), kGlyphSize, kGlyphSize));
  {
    const OwnedDC dc(CreateCompatibleDC(screen.get()));
    const SelectedObject chosen(dc.get(), bitmap.get());
    RECT all{0, 0, kGlyphSize, kGlyphSize};
    const OwnedBrush background(CreateSolidBrush(kTransparent));
    FillRect(dc.get(), &all, background.get());
    DrawFolderGlyph(dc.get(), 0, 0);
  }
  // Comes after the block above so that the bitmap is no longer selected into a DC when the list
  // reads it.
  ImageList_AddMasked(list.get(), bitmap.get(), kTransparent);
  return list;
}

}  // namespace win::detail

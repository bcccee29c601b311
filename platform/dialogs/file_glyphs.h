// The small pictures of the drawn file dialog: a folder and a document, 16 x 16 pixels.
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/owned.h"

namespace win::detail {

inline constexpr int kGlyphSize = 16;

// Draws the picture with its top-left corner at (x, y).
void DrawFolderGlyph(HDC dc, int x, int y);
void DrawFileGlyph(HDC dc, int x, int y);

// An image list holding the folder picture as its image 0.
OwnedImageList CreateFolderImageList();

}  // namespace win::detail

// The small drawing primitives of the command bar painters: outlines, glyphs, gradient fills,
// tiled backgrounds, icon-or-colour boxes and themed tool-bar parts. Each draws on the caller's
// device context, leaves its selected objects as it found them and deletes what it creates.
// Rectangles are left, top, width, height.
#pragma once
#include "commandbar/colour_functions.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace commandbar {

class cCommandBarImageList;

// Bar orientations: 0 top, 1 left, 2 right, 3 bottom; 1 and 2 are vertical.
inline bool IsVerticalOrientation(int orientation) {
  return orientation == 1 || orientation == 2;
}

// Kinds of tool-bar theme parts.
enum EThemePartKind { eThemePartPlain = 0, eThemePartSeparator = 1, eThemePartSplit = 2 };

// Icon `icon_index` (0 or more) of the list in the given draw style; otherwise, for a colour
// other than kNoColour, a 15 x 15 colour box outlined in MenuBorderColor.
void DrawIconOrColorBox(win::HDC dc, cCommandBarImageList* images, int icon_index, Colour colour,
                        int x, int y, int draw_style);
// The one-pixel frame of the rectangle's outermost pixels; the colour is used as it is.
void DrawRectOutline(win::HDC dc, Colour colour, int left, int top, int width, int height);
// Does nothing without visual styles or an active theme.
void DrawToolbarThemePart(win::HWND hwnd, win::HDC dc, int left, int top, int width, int height,
                          bool enabled, bool hot, int kind, bool drop_part, int orientation,
                          bool checked, bool pressed);
// The TOOLBAR part and state that DrawToolbarThemePart draws.
int ToolbarThemePart(int kind, bool drop_part, int orientation);
int ToolbarThemeState(bool enabled, bool hot, bool checked, bool pressed);

// The nine-pixel drop-down triangle: pointing left on vertical bars, down otherwise.
void DrawDropGlyph(win::HDC dc, int left, int top, int width, int height, Colour colour,
                   int orientation);
// The black sub-menu arrow pointing right.
void DrawSubMenuGlyph(win::HDC dc, int left, int top, int width, int height);
// The black two-pixel check mark.
void DrawCheckGlyph(win::HDC dc, int left, int top, int width, int height);

// Nothing for kNoColour; a gradient for two different colours where gradients are supported
// (start colour at the left when horizontal, else at the top); otherwise the start colour.
void FillGradientRect(win::HDC dc, Colour start, Colour end, int left, int top, int width,
                      int height, bool horizontal);
// Fills the rectangle so that the bars of one owner window share one continuous gradient over
// the owner's whole window rectangle. The fill stays inside the caller's clipping, which is
// left as it was.
void FillOwnerGradient(win::HWND control, win::HWND owner, win::HDC dc, Colour start, Colour end,
                       int left, int top, int width, int height, bool horizontal,
                       bool system_style);
// Repeats the source over the rectangle: destination (x, y) shows source
// (x mod source width, (y + vertical offset) mod source height).
void TileBitmap(win::HDC dest, int left, int top, int width, int height, win::HDC source,
                int source_width, int source_height, int vertical_offset);
// mode 0 horizontal, 1 vertical; a solid fill with the end colour without gradient support.
void GradientFillRect(win::HDC dc, const win::RECT& rect, Colour start, Colour end, int mode);

}  // namespace commandbar

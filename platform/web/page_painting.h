// Painting primitives of pages on the layer's GDI: filled areas (colours with alpha, rounded
// corners) and box borders (solid, dotted, dashed, double and the 3-D styles).
#pragma once

#include "platform/gdi/gdi.h"

namespace win::detail::web {

struct Rgba {
  BYTE red = 0;
  BYTE green = 0;
  BYTE blue = 0;
  BYTE alpha = 255;
};

// Horizontal and vertical radius of each corner.
struct CornerRadii {
  int top_left = 0;
  int top_right = 0;
  int bottom_right = 0;
  int bottom_left = 0;
  bool IsSquare() const {
    return top_left == 0 && top_right == 0 && bottom_right == 0 && bottom_left == 0;
  }
};

enum class BorderStyle {
  kNone,
  kSolid,
  kDotted,
  kDashed,
  kDouble,
  kGroove,
  kRidge,
  kInset,
  kOutset
};

struct BorderSide {
  int width = 0;
  BorderStyle style = BorderStyle::kNone;
  Rgba color;
  bool Visible() const { return width > 0 && style != BorderStyle::kNone && color.alpha > 0; }
};

struct BoxBorders {
  BorderSide left;
  BorderSide top;
  BorderSide right;
  BorderSide bottom;
  CornerRadii radii;
};

// A coordinate kept within what a RECT or a POINT holds: pages place and size their boxes
// anywhere in the range of an int, so sums of their sides may not fit one.
LONG ClampedCoordinate(long long value);
// A rectangle with those sides, each kept within what a RECT holds.
RECT ClampedRect(long long left, long long top, long long right, long long bottom);
// The rectangle of that place and size, in the same way.
RECT BoxAt(long long x, long long y, long long width, long long height);

// Fills `area` with the colour, blending it over what is below when it is not opaque; rounded
// corners cut the area as an ellipse quadrant of the corner's radius.
void FillArea(HDC dc, const RECT& area, Rgba color, const CornerRadii& radii = {});

// Draws the borders inside the border box `box`.
void DrawBorders(HDC dc, const RECT& box, const BoxBorders& borders);

}  // namespace win::detail::web

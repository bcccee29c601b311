#include "platform/web/page_painting.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gdi/owned.h"

namespace win::detail::web {

namespace {

// Radii beyond this are drawn as this: a page may ask for any, and the regions of GDI's
// rounded shapes grow with their radius.
constexpr int kLargestRadius = 2048;

COLORREF ToColorRef(Rgba color) {
  return RGB(color.red, color.green, color.blue);
}

// The largest corner radius, the one the rounded shapes of GDI take for all four corners.
int LargestRadius(const CornerRadii& radii) {
  return std::min(kLargestRadius, std::max({radii.top_left, radii.top_right, radii.bottom_right,
                                            radii.bottom_left}));
}

// The part of `area` that can show through the DC's clip box, `margin` pixels more on each
// side; an empty rectangle when none of it can. A page may make its boxes billions of pixels
// large; drawing only near what shows keeps the work to the window's size. With a margin of a
// shape's corner radius, a rounded shape looks the same where it shows.
RECT NearClip(HDC dc, const RECT& area, int margin) {
  RECT clip{};
  GetClipBox(dc, &clip);
  const long long m = margin;
  const LONG left = ClampedCoordinate(std::max<long long>(area.left, clip.left - m));
  const LONG top = ClampedCoordinate(std::max<long long>(area.top, clip.top - m));
  const LONG right = ClampedCoordinate(std::min<long long>(area.right, clip.right + m));
  const LONG bottom = ClampedCoordinate(std::min<long long>(area.bottom, clip.bottom + m));
  return {left, top, std::max(left, right), std::max(top, bottom)};
}

bool IsEmpty(const RECT& area) {
  return area.right <= area.left || area.bottom <= area.top;
}

OwnedRegion RoundedRegion(const RECT& area, const CornerRadii& radii) {
  const int diameter = 2 * LargestRadius(radii);
  return OwnedRegion(
      CreateRoundRectRgn(area.left, area.top, area.right + 1, area.bottom + 1, diameter, diameter));
}

// A colour with alpha as one premultiplied pixel, stretched over the area.
void BlendColor(HDC dc, const RECT& area, Rgba color) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const OwnedBitmap pixel(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!pixel || !bits)
    return;
  const std::uint32_t a = color.alpha;
  const std::uint32_t value = (a << 24) | ((color.red * a / 255) << 16) |
                              ((color.green * a / 255) << 8) | (color.blue * a / 255);
  std::memcpy(bits, &value, sizeof(value));
  const OwnedDC source(CreateCompatibleDC(nullptr));
  const SelectedObject selected(source.get(), pixel.get());
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source.get(),
             0, 0, 1, 1, blend);
}

// Fills the part of `wanted` that can show; its sides may lie anywhere in the range of a RECT.
void FillSquare(HDC dc, const RECT& wanted, Rgba color) {
  const RECT area = NearClip(dc, wanted, 0);
  if (IsEmpty(area))
    return;
  if (color.alpha == 255) {
    FillRect(dc, &area, OwnedBrush(CreateSolidBrush(ToColorRef(color))).get());
  } else {
    BlendColor(dc, area, color);
  }
}

Rgba Shade(Rgba color, bool darker) {
  auto scale = [darker](BYTE c) {
    return static_cast<BYTE>(darker ? c * 2 / 3 : c + (255 - c) / 2);
  };
  return {scale(color.red), scale(color.green), scale(color.blue), color.alpha};
}

enum class Side { kLeft, kTop, kRight, kBottom };

// The colour a side is drawn in: the 3-D styles light the top and left (outset, ridge's outer
// half) or the bottom and right (inset, groove's outer half).
Rgba SideColor(const BorderSide& side, Side which, bool inner_half) {
  const bool top_left = which == Side::kLeft || which == Side::kTop;
  switch (side.style) {
    case BorderStyle::kInset:
      return Shade(side.color, top_left);
    case BorderStyle::kOutset:
      return Shade(side.color, !top_left);
    case BorderStyle::kGroove:
      return Shade(side.color, top_left != inner_half);
    case BorderStyle::kRidge:
      return Shade(side.color, top_left == inner_half);
    default:
      return side.color;
  }
}

// The strip of a side `from` pixels in from the box's edge and `width` pixels thick.
RECT Strip(const RECT& box, Side which, long long from, long long width) {
  const long long left = box.left;
  const long long top = box.top;
  const long long right = box.right;
  const long long bottom = box.bottom;
  switch (which) {
    case Side::kLeft:
      return ClampedRect(left + from, top, left + from + width, bottom);
    case Side::kTop:
      return ClampedRect(left, top + from, right, top + from + width);
    case Side::kRight:
      return ClampedRect(right - from - width, top, right - from, bottom);
    case Side::kBottom:
      return ClampedRect(left, bottom - from - width, right, bottom - from);
  }
  return {};
}

// Dots and dashes: squares the width of the border, dashes three times as long, with gaps
// the length of a dot.
void DrawBroken(HDC dc, const RECT& strip, Rgba color, bool vertical, int width, bool dashes) {
  // In 64 bits: a border of any width makes a period of at least two pixels.
  const long long piece = std::max(1LL, dashes ? 3LL * width : width);
  const long long gap = std::max(1LL, static_cast<long long>(width));
  const long long period = piece + gap;
  // Only the pieces near what shows are drawn, in the phase they have along the whole strip.
  const RECT near = NearClip(dc, strip, 0);
  const long long start = vertical ? strip.top : strip.left;
  const long long from = (vertical ? near.top : near.left) - start;
  const long long to = (vertical ? near.bottom : near.right) - start;
  for (long long at = from / period * period; at < to; at += period) {
    const long long end = std::min(to, at + piece);
    const auto offset = [](LONG base, long long by) { return ClampedCoordinate(base + by); };
    const RECT part =
        vertical ? RECT{strip.left, offset(strip.top, at), strip.right, offset(strip.top, end)}
                 : RECT{offset(strip.left, at), strip.top, offset(strip.left, end), strip.bottom};
    FillSquare(dc, part, color);
  }
}

void DrawSide(HDC dc, const RECT& box, const BorderSide& side, Side which) {
  if (!side.Visible())
    return;
  const bool vertical = which == Side::kLeft || which == Side::kRight;
  switch (side.style) {
    case BorderStyle::kDotted:
    case BorderStyle::kDashed:
      DrawBroken(dc, Strip(box, which, 0, side.width), side.color, vertical, side.width,
                 side.style == BorderStyle::kDashed);
      return;
    case BorderStyle::kDouble: {
      const int line = std::max(1, side.width / 3);
      FillSquare(dc, Strip(box, which, 0, line), side.color);
      if (side.width >= 3)
        FillSquare(dc, Strip(box, which, side.width - line, line), side.color);
      return;
    }
    case BorderStyle::kGroove:
    case BorderStyle::kRidge: {
      const int outer = side.width / 2 + side.width % 2;
      FillSquare(dc, Strip(box, which, 0, outer), SideColor(side, which, false));
      FillSquare(dc, Strip(box, which, outer, side.width - outer), SideColor(side, which, true));
      return;
    }
    default:
      FillSquare(dc, Strip(box, which, 0, side.width), SideColor(side, which, false));
  }
}

// A rounded frame of one width and colour: the area between the box's rounded shape and the
// rounded shape of the box shrunk by the width (none when the frame fills the box), each taken
// near what shows.
void DrawRoundedFrame(HDC dc, const RECT& whole_box, const BorderSide& side,
                      const CornerRadii& radii) {
  const int margin = LargestRadius(radii) + 1;
  const RECT box = NearClip(dc, whole_box, margin);
  if (IsEmpty(box))
    return;
  const OwnedRegion frame = RoundedRegion(box, radii);
  const long long w = side.width;
  const RECT whole_inner =
      ClampedRect(whole_box.left + w, whole_box.top + w, whole_box.right - w, whole_box.bottom - w);
  if (const RECT inner = NearClip(dc, whole_inner, margin);
      !IsEmpty(whole_inner) && !IsEmpty(inner)) {
    CornerRadii inner_radii = radii;
    for (int* r : {&inner_radii.top_left, &inner_radii.top_right, &inner_radii.bottom_right,
                   &inner_radii.bottom_left})
      *r = static_cast<int>(std::max(0LL, *r - w));
    const OwnedRegion hole = RoundedRegion(inner, inner_radii);
    CombineRgn(frame.get(), frame.get(), hole.get(), RGN_DIFF);
  }
  const SavedDC saved(dc);
  ExtSelectClipRgn(dc, frame.get(), RGN_AND);
  FillSquare(dc, box, side.color);
}

bool SameSides(const BoxBorders& b) {
  auto same = [](const BorderSide& x, const BorderSide& y) {
    return x.width == y.width && x.style == y.style && x.color.red == y.color.red &&
           x.color.green == y.color.green && x.color.blue == y.color.blue &&
           x.color.alpha == y.color.alpha;
  };
  return same(b.left, b.top) && same(b.left, b.right) && same(b.left, b.bottom);
}

}  // namespace

LONG ClampedCoordinate(long long value) {
  return static_cast<LONG>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

RECT ClampedRect(long long left, long long top, long long right, long long bottom) {
  return {ClampedCoordinate(left), ClampedCoordinate(top), ClampedCoordinate(right),
          ClampedCoordinate(bottom)};
}

RECT BoxAt(long long x, long long y, long long width, long long height) {
  return ClampedRect(x, y, x + width, y + height);
}

void FillArea(HDC dc, const RECT& wanted, Rgba color, const CornerRadii& radii) {
  const RECT area = NearClip(dc, wanted, LargestRadius(radii) + 1);
  if (color.alpha == 0 || IsEmpty(area))
    return;
  if (radii.IsSquare()) {
    FillSquare(dc, area, color);
    return;
  }
  const OwnedRegion region = RoundedRegion(area, radii);
  const SavedDC saved(dc);
  ExtSelectClipRgn(dc, region.get(), RGN_AND);
  FillSquare(dc, area, color);
}

void DrawBorders(HDC dc, const RECT& whole_box, const BoxBorders& borders) {
  if (!borders.radii.IsSquare() && SameSides(borders) && borders.left.Visible() &&
      borders.left.style == BorderStyle::kSolid) {
    DrawRoundedFrame(dc, whole_box, borders.left, borders.radii);
    return;
  }
  // Straight sides are plain fills; their dots and dashes are drawn only where they show.
  DrawSide(dc, whole_box, borders.top, Side::kTop);
  DrawSide(dc, whole_box, borders.bottom, Side::kBottom);
  DrawSide(dc, whole_box, borders.left, Side::kLeft);
  DrawSide(dc, whole_box, borders.right, Side::kRight);
}

}  // namespace win::detail::web

// Regions as sets of pixels: horizontal bands, each holding sorted, disjoint x spans.
// Used for window regions, invalid and visible regions, clipping and HRGN objects.
// Coordinates follow GDI: a rectangle covers [left, right) x [top, bottom).
#pragma once

#include <vector>

#include "platform/base/win_types.h"

namespace win::detail {

class Region {
 public:
  struct Span {
    LONG left;
    LONG right;
    friend bool operator==(const Span&, const Span&) = default;
  };
  struct Band {
    LONG top;
    LONG bottom;
    std::vector<Span> spans;
    friend bool operator==(const Band&, const Band&) = default;
  };

  Region() = default;
  explicit Region(const RECT& rect);
  static Region FromRects(const std::vector<RECT>& rects);
  // One band per scan line from a per-row span list (rows[i] covers y = top + i).
  static Region FromRows(LONG top, const std::vector<std::vector<Span>>& rows);

  bool IsEmpty() const { return bands_.empty(); }
  bool IsRectangle() const { return bands_.size() == 1 && bands_[0].spans.size() == 1; }
  RECT Box() const;
  bool Contains(LONG x, LONG y) const;
  bool Intersects(const RECT& rect) const;
  std::vector<RECT> Rects() const;
  const std::vector<Band>& Bands() const { return bands_; }

  Region Union(const Region& other) const;
  Region Intersect(const Region& other) const;
  Region Subtract(const Region& other) const;
  Region Xor(const Region& other) const;
  void Offset(LONG dx, LONG dy);

  friend bool operator==(const Region&, const Region&) = default;

 private:
  enum class Op { kUnion, kIntersect, kSubtract, kXor };
  Region Combine(const Region& other, Op op) const;
  void Normalize();

  std::vector<Band> bands_;
};

bool IsRectEmpty(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);
RECT UnionRects(const RECT& a, const RECT& b);
RECT OffsetRectBy(const RECT& r, LONG dx, LONG dy);
bool RectContains(const RECT& r, LONG x, LONG y);

}  // namespace win::detail

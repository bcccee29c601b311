/*
 * Does set arithmetic on pixel regions. The four set operations share one sweep: Combine cuts the
 * plane at the band edges of both operands, SpansAt finds the spans on each strip, and
 * CombineSpans repeats the cutting along x. Normalize then restores the canonical form that
 * equality, IsEmpty, IsRectangle and Box depend on. The free functions at the end treat plain
 * rectangles with the same half-open edges.
 */
#include "platform/base/region.h"

#include <algorithm>

namespace win::detail {

namespace {

using Span = Region::Span;

// Spans of a band that covers y, or null when none does.
const std::vector<Span>* SpansAt(const std::vector<Region::Band>& bands, std::size_t& cursor,
                                 LONG y) {
  while (cursor < bands.size() && bands[cursor].bottom <= y) ++cursor;
  // The cursor only moves forward, so successive calls must pass rising y values; one walk over
  // the bands then serves a whole sweep.
  if (cursor < bands.size() && bands[cursor].top <= y) return &bands[cursor].spans;
  return nullptr;
}

// Combines two sorted span lists with a boolean operation on coverage.
template <typename Keep>
std::vector<Span> CombineSpans(const std::vector<Span>* a, const std::vector<Span>* b, Keep keep) {
  std::vector<LONG> xs;
  auto collect = [&xs](const std::vector<Span>* spans) {
    if (!spans) return;
    for (const Span& s : *spans) {
      xs.push_back(s.left);
      xs.push_back(s.right);
    }
  };
  collect(a);
  collect(b);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

  auto covers = [](const std::vector<Span>* spans, LONG x) {
    if (!spans) return false;
    for (const Span& s : *spans) {
      if (x >= s.left && x < s.right) return true;
    }
    return false;
  };
  std::vector<Span> out;
  // Coverage cannot change between neighbouring cuts, so testing the left edge decides the whole
  // piece.
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    if (!keep(covers(a, xs[i]), covers(b, xs[i]))) continue;
    // Joins touching pieces: the union of [0,10) and [5,20) is cut at 0, 5, 10 and 20, yet comes
    // out as the single span [0,20).
    if (!out.empty() && out.back().right == xs[i]) {
      out.back().right = xs[i + 1];
    } else {
      out.push_back({xs[i], xs[i + 1]});
    }
  }
  return out;
}

}  // namespace

Region::Region(const RECT& rect) {
  // An empty or inverted rectangle adds no band, which leaves the region empty.
  if (!IsRectEmpty(rect)) bands_.push_back({rect.top, rect.bottom, {{rect.left, rect.right}}});
}

Region Region::FromRects(const std::vector<RECT>& rects) {
  Region result;
  for (const RECT& r : rects) result = result.Union(Region(r));
  return result;
}

Region Region::FromRows(LONG top, const std::vector<std::vector<Span>>& rows) {
  Region result;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Band band{top + static_cast<LONG>(i), top + static_cast<LONG>(i) + 1, {}};
    // Sorting a copy lets callers pass spans in any order, overlapping or not.
    std::vector<Span> spans = rows[i];
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    for (const Span& s : spans) {
      if (s.right <= s.left) continue;
      // Joins touching spans as well as overlapping ones. The max keeps a contained span from
      // shrinking the result: [0,10) followed by [2,5) stays [0,10).
      if (!band.spans.empty() && band.spans.back().right >= s.left) {
        band.spans.back().right = std::max(band.spans.back().right, s.right);
      } else {
        band.spans.push_back(s);
      }
    }
    // A row without spans still adds a band here; Normalize drops it and merges equal neighbouring
    // rows.
    result.bands_.push_back(std::move(band));
  }
  result.Normalize();
  return result;
}

RECT Region::Box() const {
  if (bands_.empty()) return {};
  // Bands run from top to bottom, so the first and last give the vertical extent; left and right
  // need a search through the bands. Calling front() on the spans relies on no stored band being
  // empty.
  RECT box{bands_.front().spans.front().left, bands_.front().top,
           bands_.front().spans.back().right, bands_.back().bottom};
  for (const Band& b : bands_) {
    box.left = std::min(box.left, b.spans.front().left);
    box.right = std::max(box.right, b.spans.back().right);
  }
  return box;
}

bool Region::Contains(LONG x, LONG y) const {
  for (const Band& b : bands_) {
    if (y < b.top) return false;
    if (y >= b.bottom) continue;
    for (const Span& s : b.spans) {
      if (x >= s.left && x < s.right) return true;
    }
    // Bands do not overlap, so once one covers y no later band can hold the point.
    return false;
  }
  return false;
}

bool Region::Intersects(const RECT& rect) const {
  // Rectangles that only share an edge do not intersect, and an empty rectangle intersects
  // nothing.
  return !Intersect(Region(rect)).IsEmpty();
}

std::vector<RECT> Region::Rects() const {
  std::vector<RECT> out;
  for (const Band& b : bands_) {
    for (const Span& s : b.spans) out.push_back({s.left, b.top, s.right, b.bottom});
  }
  return out;
}

Region Region::Union(const Region& other) const { return Combine(other, Op::kUnion); }
Region Region::Intersect(const Region& other) const { return Combine(other, Op::kIntersect); }
Region Region::Subtract(const Region& other) const { return Combine(other, Op::kSubtract); }
Region Region::Xor(const Region& other) const { return Combine(other, Op::kXor); }

void Region::Offset(LONG dx, LONG dy) {
  // Moving everything by the same amount keeps order, gaps and span equality, so no Normalize is
  // needed.
  for (Band& b : bands_) {
    b.top += dy;
    b.bottom += dy;
    for (Span& s : b.spans) {
      s.left += dx;
      s.right += dx;
    }
  }
}

// Subtracting [0,10) x [4,6) from [0,10) x [0,10) cuts y at 0, 4, 6 and 10; the middle strip keeps
// no spans, leaving bands [0,4) and [4,6) removed between it and [6,10).
Region Region::Combine(const Region& other, Op op) const {
  std::vector<LONG> ys;
  for (const Region* r : {this, &other}) {
    for (const Band& b : r->bands_) {
      ys.push_back(b.top);
      ys.push_back(b.bottom);
    }
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  auto keep = [op](bool in_a, bool in_b) {
    switch (op) {
      case Op::kUnion: return in_a || in_b;
      case Op::kIntersect: return in_a && in_b;
      case Op::kSubtract: return in_a && !in_b;
      case Op::kXor: return in_a != in_b;
    }
    return false;
  };

  Region result;
  std::size_t cursor_a = 0;
  std::size_t cursor_b = 0;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    const std::vector<Span>* a = SpansAt(bands_, cursor_a, ys[i]);
    const std::vector<Span>* b = SpansAt(other.bands_, cursor_b, ys[i]);
    if (!a && !b) continue;
    std::vector<Span> spans = CombineSpans(a, b, keep);
    if (!spans.empty()) result.bands_.push_back({ys[i], ys[i + 1], std::move(spans)});
  }
  result.Normalize();
  return result;
}

// Drops empty bands and merges vertically touching bands with equal spans, so that equal pixel
// sets have equal representations.
void Region::Normalize() {
  std::vector<Band> merged;
  for (Band& b : bands_) {
    if (b.spans.empty() || b.bottom <= b.top) continue;
    // Both tests matter: equal spans across a vertical gap must remain separate bands.
    if (!merged.empty() && merged.back().bottom == b.top && merged.back().spans == b.spans) {
      merged.back().bottom = b.bottom;
    } else {
      merged.push_back(std::move(b));
    }
  }
  bands_ = std::move(merged);
}

bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Disjoint inputs give the all-zero rectangle instead of an inverted one.
  return IsRectEmpty(r) ? RECT{} : r;
}

RECT UnionRects(const RECT& a, const RECT& b) {
  // An empty rectangle is ignored wherever it lies, so its position cannot stretch the result.
  if (IsRectEmpty(a)) return b;
  if (IsRectEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

RECT OffsetRectBy(const RECT& r, LONG dx, LONG dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool RectContains(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace win::detail

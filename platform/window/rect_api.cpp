/*
 * Does plain arithmetic on rectangles the caller owns and keeps no state between calls. The
 * functions that write a result return FALSE on a null pointer and leave the destination as it
 * was. IsRectEmpty settles what counts as empty, and intersection, union and subtraction rest
 * their return values on it.
 */
#include "platform/window/rect_api.h"

#include <algorithm>

namespace win {

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect)
    return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
  return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* destination, const RECT* source) {
  if (!destination || !source)
    return FALSE;
  *destination = *source;
  return TRUE;
}

// Negative amounts shrink the rectangle and can turn its edges round: {0, 0, 4, 4} by -3 gives {3,
// 3, 1, 1}, which IsRectEmpty takes as empty.
BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect)
    return FALSE;
  *rect = {rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect)
    return FALSE;
  *rect = {rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

BOOL IntersectRect(RECT* destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b)
    return FALSE;
  // Built apart from the destination, which may be one of the sources.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *destination = RECT{};
    return FALSE;
  }
  *destination = r;
  return TRUE;
}

BOOL UnionRect(RECT* destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b)
    return FALSE;
  if (IsRectEmpty(a)) {
    *destination = IsRectEmpty(b) ? RECT{} : *b;
  } else if (IsRectEmpty(b)) {
    *destination = *a;
  } else {
    *destination = {std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  }
  return IsRectEmpty(destination) ? FALSE : TRUE;
}

BOOL SubtractRect(RECT* destination, const RECT* a, const RECT* b) {
  if (!destination || !a || !b)
    return FALSE;
  RECT r = *a;
  RECT cut;
  if (IntersectRect(&cut, a, b)) {
    // A piece is cut off only where the rest is one rectangle. From {0, 0, 10, 10}, b = {-5, -5,
    // 20, 4} leaves {0, 4, 10, 10}; a band across the middle would leave two pieces, so `a` stays
    // whole.
    bool full_width = cut.left == a->left && cut.right == a->right;
    bool full_height = cut.top == a->top && cut.bottom == a->bottom;
    if (full_width && full_height) {
      r = RECT{};
    } else if (full_width && cut.top == a->top) {
      r.top = cut.bottom;
    } else if (full_width && cut.bottom == a->bottom) {
      r.bottom = cut.top;
    } else if (full_height && cut.left == a->left) {
      r.left = cut.right;
    } else if (full_height && cut.right == a->right) {
      r.right = cut.left;
    }
  }
  *destination = r;
  return IsRectEmpty(&r) ? FALSE : TRUE;
}

// Compares the edges, so empty rectangles at different places are unequal.
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && *a == *b ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                 point.y < rect->bottom
             ? TRUE
             : FALSE;
}

}  // namespace win

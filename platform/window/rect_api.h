// Rectangle helpers (right and bottom edges exclusive).
#pragma once

#include "platform/base/win_types.h"

namespace win {

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* destination, const RECT* source);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL OffsetRect(RECT* rect, int dx, int dy);
// The intersection; an empty result is set to all zeros and returns FALSE.
BOOL IntersectRect(RECT* destination, const RECT* a, const RECT* b);
// The bounding box; empty rectangles are ignored.
BOOL UnionRect(RECT* destination, const RECT* a, const RECT* b);
// `a` minus `b` when `b` covers a whole side of `a`; otherwise a copy of `a`.
BOOL SubtractRect(RECT* destination, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);

}  // namespace win

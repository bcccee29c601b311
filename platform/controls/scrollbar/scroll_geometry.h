// Where the parts of a window's vertical scroll bar lie, in window coordinates.
#pragma once

#include "platform/controls/scrollbar/scroll_bar.h"

namespace win::detail {

enum class ScrollPart { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

struct ScrollBarLayout {
  RECT bar{};
  RECT up{};
  RECT down{};
  RECT track{};  // between the arrows
  RECT thumb{};  // empty when the bar cannot scroll or the track is too short
  bool enabled = false;
};

ScrollBarLayout LayOutVerticalBar(HWND hwnd, const SCROLLINFO& info);

// The part under a point in window coordinates.
ScrollPart PartAt(const ScrollBarLayout& layout, POINT window_point);

// The position that puts the thumb's top at `thumb_top` (window coordinates), clamped.
int PositionForThumbTop(const ScrollBarLayout& layout, const SCROLLINFO& info, int thumb_top);

// The offset of the client area's top-left corner from the window's top-left corner.
POINT ClientOriginInWindow(HWND hwnd);

}  // namespace win::detail

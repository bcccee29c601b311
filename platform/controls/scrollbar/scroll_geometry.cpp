// The vertical scroll bar's arrows, track and thumb.
#include "platform/controls/scrollbar/scroll_geometry.h"

#include <algorithm>
#include <cstdint>

#include "platform/base/region.h"
#include "platform/controls/scrollbar/scroll_state.h"
#include "platform/window/window.h"

namespace win::detail {

namespace {

// Turns scroll values into rectangles and pointer positions back into scroll values.
// LayOutVerticalBar places the bar beside the client area, cuts off the arrows and lets PlaceThumb
// size and place the thumb in what remains. PartAt reads that layout to name the part under a
// point, and PositionForThumbTop reverses PlaceThumb for dragging. Everything is in window
// coordinates and is worked out afresh from the window on each call.
constexpr int kMinimumThumb = 8;

// Right and bottom edges are outside, so a point on the line where an arrow meets the track
// belongs to one of them only.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The thumb's length and its top for the values, within a track of `length` pixels.
void PlaceThumb(const SCROLLINFO& info, int length, int& thumb_length, int& offset) {
  // Needs 64 bits: a range of 0 to INT_MAX has 2147483648 values, one more than an int holds.
  const std::int64_t range = static_cast<std::int64_t>(info.nMax) - info.nMin + 1;
  if (info.nPage == 0) {
    thumb_length = GetSystemMetrics(SM_CYVTHUMB);
  } else {
    // The thumb takes the page's share of the track: with 100 pixels, range 0 to 99 and page 20 it
    // is 20 pixels long. Then span is 80 and room is 80, so nPos 40 puts it 40 pixels down.
    thumb_length = static_cast<int>(static_cast<std::int64_t>(length) * info.nPage / range);
    thumb_length = std::max(thumb_length, kMinimumThumb);
  }
  const std::int64_t span = static_cast<std::int64_t>(MaxScrollPos(info)) - info.nMin;
  const std::int64_t room = std::max(0, length - thumb_length);
  offset = span > 0 ? static_cast<int>(room * (info.nPos - info.nMin) / span) : 0;
}

}  // namespace

POINT ClientOriginInWindow(HWND hwnd) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return {origin.x - window.left, origin.y - window.top};
}

RECT VerticalScrollBarRect(HWND hwnd) {
  if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL))
    return RECT{};
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin = ClientOriginInWindow(hwnd);
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  const bool left = (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  const int x = left ? origin.x - width : origin.x + client.right;
  return RECT{x, origin.y, x + width, origin.y + client.bottom};
}

ScrollBarLayout LayOutVerticalBar(HWND hwnd, const SCROLLINFO& info) {
  ScrollBarLayout layout;
  layout.bar = VerticalScrollBarRect(hwnd);
  const RECT& bar = layout.bar;
  const int height = bar.bottom - bar.top;
  // Capping at half the height keeps the arrows from overlapping: a bar 20 high with 17-pixel
  // arrows gets two of 10 and an empty track.
  const int arrow = std::min(GetSystemMetrics(SM_CYVSCROLL), height / 2);
  layout.up = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
  layout.down = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
  layout.track = RECT{bar.left, layout.up.bottom, bar.right, layout.down.top};
  layout.enabled = CanScroll(info) && IsWindowEnabled(hwnd);
  const int length = layout.track.bottom - layout.track.top;
  if (!layout.enabled || length <= 0)
    return layout;
  int thumb_length = 0;
  int offset = 0;
  PlaceThumb(info, length, thumb_length, offset);
  // A thumb longer than the track stays empty, which PartAt and DrawTrack take as no thumb.
  if (thumb_length <= length) {
    layout.thumb = RECT{bar.left, layout.track.top + offset, bar.right,
                        layout.track.top + offset + thumb_length};
  }
  return layout;
}

ScrollPart PartAt(const ScrollBarLayout& layout, POINT p) {
  if (!Inside(layout.bar, p))
    return ScrollPart::kNone;
  if (Inside(layout.up, p))
    return ScrollPart::kLineUp;
  if (Inside(layout.down, p))
    return ScrollPart::kLineDown;
  // The arrows are tested before this, so they are reported for a disabled bar too; BeginPress
  // checks enabled itself.
  if (!layout.enabled || layout.thumb.bottom == layout.thumb.top)
    return ScrollPart::kNone;
  if (Inside(layout.thumb, p))
    return ScrollPart::kThumb;
  return p.y < layout.thumb.top ? ScrollPart::kPageUp : ScrollPart::kPageDown;
}

int PositionForThumbTop(const ScrollBarLayout& layout, const SCROLLINFO& info, int thumb_top) {
  const int length = layout.track.bottom - layout.track.top;
  const int room = length - (layout.thumb.bottom - layout.thumb.top);
  const std::int64_t span = static_cast<std::int64_t>(MaxScrollPos(info)) - info.nMin;
  if (room <= 0 || span <= 0)
    return info.nMin;
  // A pointer beyond the track's ends counts as the end. With room 80, span 8 and nMin 0, offset
  // 14 gives (112 + 40) / 80 = 1 and offset 15 gives 2.
  const std::int64_t offset = std::clamp(thumb_top - layout.track.top, 0, room);
  // Rounded to the nearest position so that the thumb follows the pointer symmetrically.
  const std::int64_t pos = info.nMin + (offset * span + room / 2) / room;
  return static_cast<int>(std::clamp<std::int64_t>(pos, info.nMin, MaxScrollPos(info)));
}

}  // namespace win::detail

// Scroll-bar values per window (held as the window's state), kept consistent on every change.
#include "platform/controls/scrollbar/scroll_state.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win {

namespace detail {

namespace {

// Stores both bars' values with the window and gives the public calls their access to them.
// ScrollInfoOf finds or creates the pair and returns a pointer into it, which is good only as long
// as the window keeps that state. SetScrollPos and SetScrollRange build a masked SCROLLINFO and go
// through SetScrollInfo, which copies the chosen fields, runs Normalise and then redraws if asked.
// The drawing and tracking code read the same stored values.
struct WindowBars {
  SCROLLINFO horizontal;
  SCROLLINFO vertical;
};

std::int64_t RangeSize(const SCROLLINFO& info) {
  return static_cast<std::int64_t>(info.nMax) - info.nMin + 1;
}

// Each step relies on the one before: the page limit needs a valid range, and the position limit
// needs the final page. Range 0 to 9 with page 20 and position 15 becomes page 10, which leaves 0
// as the only position.
void Normalise(SCROLLINFO& info) {
  info.nMax = std::max(info.nMax, info.nMin);
  info.nPage = static_cast<UINT>(
      std::min<std::int64_t>(static_cast<std::int64_t>(info.nPage), RangeSize(info)));
  info.nPos = std::clamp(info.nPos, info.nMin, MaxScrollPos(info));
  info.nTrackPos = std::clamp(info.nTrackPos, info.nMin, MaxScrollPos(info));
}

// Only the vertical bar is ever drawn; changes to the horizontal one are just stored.
bool RedrawWanted(HWND hwnd, int bar, BOOL redraw) {
  return redraw && bar == SB_VERT && IsWindowVisible(hwnd);
}

}  // namespace

SCROLLINFO* ScrollInfoOf(HWND hwnd, int bar) {
  if (bar != SB_HORZ && bar != SB_VERT)
    return nullptr;
  std::shared_ptr<WindowBars> bars = WindowState<WindowBars>(hwnd);
  if (!bars) {
    bars = std::make_shared<WindowBars>();
    if (!AttachWindowState(hwnd, bars))
      return nullptr;
  }
  return bar == SB_VERT ? &bars->vertical : &bars->horizontal;
}

int MaxScrollPos(const SCROLLINFO& info) {
  // Pages 0 and 1 both allow nMax itself; range 0 to 99 with page 10 stops at 90.
  std::int64_t last = static_cast<std::int64_t>(info.nMax) -
                      std::max<std::int64_t>(static_cast<std::int64_t>(info.nPage) - 1, 0);
  return static_cast<int>(std::max<std::int64_t>(last, info.nMin));
}

bool CanScroll(const SCROLLINFO& info) {
  if (info.nPage == 0)
    return info.nMax > info.nMin;
  return RangeSize(info) > static_cast<std::int64_t>(info.nPage);
}

}  // namespace detail

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  SCROLLINFO* state = detail::ScrollInfoOf(hwnd, bar);
  if (!state || !info)
    return 0;
  if (info->fMask & SIF_RANGE) {
    state->nMin = info->nMin;
    state->nMax = info->nMax;
  }
  if (info->fMask & SIF_PAGE)
    state->nPage = info->nPage;
  if (info->fMask & SIF_POS)
    state->nPos = info->nPos;
  // Runs whatever the mask was, since a smaller range or larger page can push the old position out
  // of bounds. SIF_TRACKPOS is ignored above: callers cannot set nTrackPos, only have it clamped
  // here.
  detail::Normalise(*state);
  int pos = state->nPos;
  if (detail::RedrawWanted(hwnd, bar, redraw))
    detail::DrawScrollBars(hwnd);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  SCROLLINFO* state = detail::ScrollInfoOf(hwnd, bar);
  if (!state || !info)
    return FALSE;
  // Fields not asked for keep what the caller had in them.
  if (info->fMask & SIF_RANGE) {
    info->nMin = state->nMin;
    info->nMax = state->nMax;
  }
  if (info->fMask & SIF_PAGE)
    info->nPage = state->nPage;
  if (info->fMask & SIF_POS)
    info->nPos = state->nPos;
  if (info->fMask & SIF_TRACKPOS)
    info->nTrackPos = state->nTrackPos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  SCROLLINFO* state = detail::ScrollInfoOf(hwnd, bar);
  if (!state)
    return 0;
  // Must be read first, because SetScrollInfo changes the same object that state points to.
  int previous = state->nPos;
  SCROLLINFO change;
  change.fMask = SIF_POS;
  change.nPos = pos;
  SetScrollInfo(hwnd, bar, &change, redraw);
  return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO* state = detail::ScrollInfoOf(hwnd, bar);
  return state ? state->nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min_pos, int max_pos, BOOL redraw) {
  // Checked here because a 0 from SetScrollInfo can mean failure or position 0.
  if (!detail::ScrollInfoOf(hwnd, bar))
    return FALSE;
  SCROLLINFO change;
  change.fMask = SIF_RANGE;
  change.nMin = min_pos;
  change.nMax = max_pos;
  SetScrollInfo(hwnd, bar, &change, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min_pos, int* max_pos) {
  SCROLLINFO* state = detail::ScrollInfoOf(hwnd, bar);
  if (!state || !min_pos || !max_pos)
    return FALSE;
  *min_pos = state->nMin;
  *max_pos = state->nMax;
  return TRUE;
}

}  // namespace win

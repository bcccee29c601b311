// Where a top-level window goes when the layer or the framework places it for the program: a
// dialog centred on its owner, a form centred on its owner or on the screen when it first shows.
// Not Windows functions: Windows leaves this to each dialog.
//
// A window is never placed where it cannot be seen. A hidden or minimised owner has no place on
// the screen (a minimised window is parked far off it), so a window placed on such an owner goes
// on the owner's normal (restored) rectangle when that lies on a monitor, and on the work area
// otherwise; and a placed window is moved inside a work area where it would stick out, so that
// its title bar is always on a screen.
#pragma once

#include "platform/base/win_types.h"

namespace win {

// The rectangle that a window placed on `owner` is centred on: the owner's window while it shows;
// while it is hidden or minimised, its normal rectangle if that lies on a monitor, else the work
// area of the monitor nearest to it. Without an owner (or with a stale handle): the primary
// monitor's work area.
RECT OwnerArea(HWND owner);

// The top left corner of a window of `outer` size centred on `area`, moved inside the work area of
// the monitor nearest to `area` where it would stick out. A window larger than that work area keeps
// its top left corner on it.
POINT CentreOnArea(const RECT& area, SIZE outer);

// CentreOnArea(OwnerArea(owner), outer).
POINT CentreOnOwner(HWND owner, SIZE outer);

}  // namespace win

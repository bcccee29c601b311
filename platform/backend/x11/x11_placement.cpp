// Where top-level X windows go and how big they are: the size hints given to the window
// manager, the placements the program asks for, and the ConfigureNotify events that answer them
// or report what the window manager (or the user through it) did.
//
// The server answers requests in order, but a window manager answers them when it gets to them,
// and may answer one twice (a real and a synthetic event). Every event carries the serial of the
// last request of the program that the server had handled when it made the event, so it cannot
// answer a request sent after it. An answer to one of the program's own requests is never news
// to the layer, and an event made while later requests are still on their way is out of date:
// neither goes back to the layer, whose reaction (a layout that sizes the window again) would
// otherwise go back to the window manager and fight it.
#include <X11/Xutil.h>

#include <algorithm>
#include <utility>

#include "platform/backend/x11/x11_backend.h"
#include "platform/window/styles.h"
#include "platform/window/window.h"
#include "platform/window/window_api.h"
#include "platform/window/window_internal.h"

namespace win::detail {

SIZE X11Backend::SizeOfPlacement(const RECT& placement) {
  return {std::max<LONG>(1, placement.right - placement.left),
          std::max<LONG>(1, placement.bottom - placement.top)};
}

// Widens `hints` so that they admit `size`.
void X11Backend::Admit(Mirror::SizeHints& hints, SIZE size) {
  hints.min = {std::min(hints.min.cx, size.cx), std::min(hints.min.cy, size.cy)};
  hints.max = {std::max(hints.max.cx, size.cx), std::max(hints.max.cy, size.cy)};
}

bool X11Backend::OnScreen(const Window& w, const Mirror& mirror) {
  return mirror.mapped && !mirror.iconic && (w.style & WS_VISIBLE) && !(w.style & WS_MINIMIZE);
}

void X11Backend::SetSizeHints(HWND hwnd, Mirror& mirror, const RECT& placement) {
  WindowPtr w = FindWindowObject(hwnd);
  Mirror::SizeHints wanted;
  if (!(w->style & WS_THICKFRAME)) {
    wanted.fixed = true;
    wanted.min = wanted.max = mirror.asked;
    for (const Mirror::Request& pending : mirror.requested)
      Admit(wanted, SizeOfPlacement(pending.place));
    if (!mirror.requested.empty() && mirror.size_hints && mirror.size_hints->fixed) {
      Admit(wanted, mirror.size_hints->min);  // the window has one of these sizes now
      Admit(wanted, mirror.size_hints->max);
    }
  }
  if (mirror.size_hints == wanted)
    return;
  mirror.size_hints = wanted;
  XSizeHints hints{};
  hints.flags = PPosition | USPosition;
  hints.x = placement.left;
  hints.y = placement.top;
  if (wanted.fixed) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = wanted.min.cx;
    hints.min_height = wanted.min.cy;
    hints.max_width = wanted.max.cx;
    hints.max_height = wanted.max.cy;
  }
  XSetWMNormalHints(display_, mirror.xid, &hints);
}

void X11Backend::AskForPlacement(HWND hwnd, Mirror& mirror, const RECT& r) {
  mirror.asked = SizeOfPlacement(r);
  SetSizeHints(hwnd, mirror, r);
  RequestPlacement(mirror, r);
}

void X11Backend::RequestPlacement(Mirror& mirror, const RECT& placement) {
  mirror.placed = placement;
  mirror.requested.push_back({placement, NextRequest(display_)});
  XMoveResizeWindow(display_, mirror.xid, placement.left, placement.top,
                    static_cast<unsigned>(placement.right - placement.left),
                    static_cast<unsigned>(placement.bottom - placement.top));
}

bool X11Backend::AnswersOwnRequest(Mirror& mirror, const RECT& now, bool synthetic,
                                   unsigned long serial) {
  // The other notice of the answer just taken (a real and a synthetic ConfigureNotify come one
  // after the other for one answer): it answers nothing more, even when a later request asks
  // for the same place.
  const std::optional<Mirror::Answer> partner = std::exchange(mirror.last_answer, std::nullopt);
  if (partner && partner->place == now && partner->synthetic != synthetic)
    return true;
  auto& requested = mirror.requested;
  // Only requests the server had handled when it made the event can be answered by it; the
  // manager answers them in order, so the oldest such request at this place is the one.
  auto made_before = [serial](const Mirror::Request& r) { return r.serial <= serial; };
  auto answered = std::find_if(requested.begin(), requested.end(), [&](const Mirror::Request& r) {
    return made_before(r) && r.place == now;
  });
  if (answered != requested.end()) {
    requested.erase(requested.begin(), answered + 1);
    mirror.last_answer = Mirror::Answer{now, synthetic};
  } else if (!std::all_of(requested.begin(), requested.end(), made_before)) {
    return true;  // out of date: later requests are on their way
  } else if (!requested.empty()) {
    requested.pop_front();  // the window manager placed the oldest request elsewhere
  }
  // While other requests wait for their answer this one is already out of date; the last one
  // answered is where the layer has the window, unless the layer moved it meanwhile (the
  // manager's frame arrived) or the manager placed it elsewhere.
  return !requested.empty() || now == mirror.placed;
}

// The window manager (or the user through it) moved or sized the window: the layer's window
// follows, so that its rectangle stays where the pixels are. A window the layer does not show
// (hidden, minimised, or being given back to the root by the manager) keeps its placement.
void X11Backend::HandleConfigure(const XConfigureEvent& event) {
  HWND hwnd = WindowOfX(event.window);
  WindowPtr w = FindWindowObject(hwnd);
  if (!w)
    return;
  Mirror& mirror = mirrors_[hwnd];
  if (!OnScreen(*w, mirror))
    return;
  int x = event.x;
  int y = event.y;
  if (!event.send_event) {
    // Real events give the place in the parent, which is the frame under a window manager.
    ::Window child = 0;
    XTranslateCoordinates(display_, event.window, root_, 0, 0, &x, &y, &child);
  }
  // A framed window's X window is its client area: the window is the frame around it.
  const RECT frame = mirror.desktop_frame && w->desktop_frame ? *w->desktop_frame : RECT{};
  const RECT now{x - frame.left, y - frame.top, x - frame.left + event.width,
                 y - frame.top + event.height};
  if (AnswersOwnRequest(mirror, now, event.send_event != False, event.serial) ||
      now == mirror.placed) {
    if (mirror.requested.empty())
      SetSizeHints(hwnd, mirror, mirror.placed);  // every size has arrived: the hints narrow
    return;
  }
  mirror.placed = now;  // what the layer is about to be told, so that it is not sent back
  SetWindowPos(hwnd, nullptr, now.left, now.top, event.width + frame.left + frame.right,
               event.height + frame.top + frame.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace win::detail

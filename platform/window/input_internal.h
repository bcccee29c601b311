// The raw input queue: what a backend (or the test API) feeds into the window core.
#pragma once

#include "platform/window/window_internal.h"

namespace win::detail {

struct RawInput {
  enum class Kind { kMouseMove, kButtonDown, kButtonUp, kWheel, kKeyDown, kKeyUp, kChar };
  Kind kind = Kind::kMouseMove;
  POINT pt;        // mouse events: screen point
  int button = 0;  // 0 left, 1 right, 2 middle
  int wheel_delta = 0;
  bool horizontal = false;
  int vk = 0;  // key events
  WORD scan = 0;
  bool extended = false;
  char16_t ch = 0;  // kChar
  DWORD time = 0;
  // Filled in when queued: modifier and button state after the event, the key's previous state.
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool buttons[3] = {false, false, false};
  bool was_down = false;
};

// Queues an event: updates the asynchronous key state and the cursor position, and turns a hot
// key into WM_HOTKEY at once.
void QueueInput(RawInput input);
bool HasQueuedInput();
// The cursor position, readable from any thread.
POINT CursorForMessageStamp();

// Hit testing: the window under a screen point and what WM_NCHITTEST says about it.
struct MouseTarget {
  WindowPtr window;
  LRESULT hit = 0;
};
MouseTarget RouteMouse(POINT screen);
// The deepest visible window containing the point without asking any procedure.
WindowPtr WindowAtPoint(POINT screen, bool skip_disabled);

// Hot keys (hotkeys.cpp): posts WM_HOTKEY when the combination is registered.
bool TriggerHotKey(UINT modifiers, UINT vk);

}  // namespace win::detail

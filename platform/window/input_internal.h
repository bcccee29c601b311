// The raw input queue: what a backend (or the test API) feeds into the window core.
#pragma once

#include <bitset>
#include <optional>

#include "platform/window/window_internal.h"

namespace win::detail {

struct RawInput {
  // kKeyState puts `vk` down or up (`held`) in the key state without a message.
  enum class Kind {
    kMouseMove,
    kButtonDown,
    kButtonUp,
    kWheel,
    kKeyDown,
    kKeyUp,
    kChar,
    kKeyState
  };
  Kind kind = Kind::kMouseMove;
  POINT pt;        // mouse events: screen point
  int button = 0;  // 0 left, 1 right, 2 middle
  int wheel_delta = 0;
  bool horizontal = false;
  int vk = 0;  // key events
  WORD scan = 0;
  bool extended = false;
  char16_t ch = 0;    // kChar
  bool held = false;  // kKeyState
  DWORD time = 0;
  // Filled in when queued: modifier and button state after the event, the key's previous state.
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool buttons[3] = {false, false, false};
  bool was_down = false;
};

// Queues an event: updates the asynchronous key state and the cursor position, and turns a hot
// key into WM_HOTKEY at once. A kKeyState event changes the key state alone.
void QueueInput(RawInput input);
bool HasQueuedInput();

// The keys held down as the system reports them. Each modifier speaks for both its keys (left
// and right): held, at least one of them is down; not held, neither is. `others` speaks for
// every other key of the keyboard (not the mouse buttons), by virtual key; nullopt when the
// report knows only the modifiers.
struct HeldKeys {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool win = false;
  std::optional<std::bitset<256>> others;
};
// Brings the key state into line with `held`, in order with the queued input: a key released
// or pressed where the program did not see it (while another client held the keyboard) comes
// up or goes down without a message, a toggle or a hot key. A modifier held that the state has
// up goes down as its left key.
void FollowHeldKeys(const HeldKeys& held);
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

// Raw input becomes messages when the UI thread retrieves it: target, client or non-client
// message, double clicks, hooks, mouse activation, WM_SETCURSOR and mouse-leave tracking.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <deque>

#include "platform/base/reset.h"
#include "platform/window/backend.h"
#include "platform/window/focus_internal.h"
#include "platform/window/hooks_internal.h"
#include "platform/window/input.h"
#include "platform/window/input_internal.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/message_api.h"
#include "platform/window/message_sources.h"
#include "platform/window/mouse_tracking.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/styles.h"
#include "platform/window/system_info.h"
#include "platform/window/timers.h"

namespace win {

namespace detail {

namespace {

// The gap is inclusive: two presses exactly 500 ms apart still pair up. IsDoubleClick and
// GetDoubleClickTime share this value, so the program is told the limit that is really applied.
constexpr UINT kDoubleClickTimeMs = 500;
// Indexed by RawInput::button, as is kButtonDown, so the order left, right, middle must stay the
// same in both. The index is not checked: a button event has to carry 0, 1 or 2.
constexpr std::array<int, 3> kButtonVk = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
// ConvertMouse derives the other messages by adding to these: WM_RBUTTONDOWN is 0x0204, plus 1
// gives WM_RBUTTONUP and plus 2 gives WM_RBUTTONDBLCLK.
constexpr std::array<UINT, 3> kButtonDown = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};

// The press that the next one may complete into a double click. The empty value matches no press,
// because its button is -1.
struct LastClick {
  HWND hwnd = nullptr;
  int button = -1;
  DWORD time = 0;
  POINT pt;
};

// The key state is kept twice. async_keys moves on when an event is queued, sync_keys when the
// event is taken off the queue, so GetKeyState agrees with the message being handled however much
// input waits behind it. In both, bit 0x80 means down and bit 0x01 is the toggle.
struct InputState {
  std::deque<RawInput> queue;
  std::array<BYTE, 256> async_keys{};
  std::array<BYTE, 256> sync_keys{};
  POINT cursor;
  LastClick last_click;
  HCURSOR cursor_shape = nullptr;
};

// The cursor position for message stamps made on other threads (PostMessageW from a worker).
std::atomic<std::uint64_t> g_cursor_stamp{0};

void PublishCursor(POINT p) {
  // Both coordinates go into one 64-bit value so that a reader on another thread cannot pair an
  // old x with a new y. The casts to 32 unsigned bits stop a negative y from spilling into x: (-1,
  // 5) is stored as 0xFFFFFFFF00000005.
  g_cursor_stamp.store((static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
                       static_cast<std::uint32_t>(p.y));
}

InputState& State() {
  static InputState state = [] {
    // Registered once, while the static is being initialised. The hook calls State() itself, so it
    // must not run before that initialisation has finished.
    RegisterResetHook([] {
      State() = InputState{};
      PublishCursor({0, 0});
    });
    return InputState{};
  }();
  return state;
}

// Left and right modifier keys also move their generic key.
int GenericOf(int vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return vk;
  }
}

void SetKey(std::array<BYTE, 256>& keys, int vk, bool down) {
  auto apply = [&](int k) {
    if (k <= 0 || k > 255)
      return;
    // The toggle flips on the way from up to down, so auto-repeat leaves it alone. Caps Lock
    // pressed and released twice goes 0x00, 0x81, 0x01, 0x80, 0x00.
    if (down && !(keys[k] & 0x80))
      keys[k] ^= 0x01;  // toggle on each press
    keys[k] = static_cast<BYTE>(down ? (keys[k] | 0x80) : (keys[k] & ~0x80));
  };
  apply(vk);
  if (GenericOf(vk) != vk)
    apply(GenericOf(vk));
}

// A generic modifier key is pressed as its left key (its right key when extended).
int SidedKey(int vk, bool extended) {
  switch (vk) {
    case VK_SHIFT:
      return extended ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
      return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
      return extended ? VK_RMENU : VK_LMENU;
    default:
      return vk;
  }
}

bool IsDown(const std::array<BYTE, 256>& keys, int vk) {
  return (keys[vk] & 0x80) != 0;
}

// Puts a key down or up without toggling it; a modifier's generic key is down while either of
// its keys is.
void SetHeld(std::array<BYTE, 256>& keys, int vk, bool held) {
  auto set = [&keys](int k, bool down) {
    // Touches bit 0x80 and keeps the rest, so a key that is resynchronised does not change its
    // Caps Lock style toggle. The index is not range checked here, unlike in SetKey.
    keys[k] = static_cast<BYTE>(down ? (keys[k] | 0x80) : (keys[k] & ~0x80));
  };
  set(vk, held);
  // The sided key has to be set first, because the generic one is worked out from both sides. With
  // both Shift keys down, releasing the left one leaves VK_SHIFT down.
  const int generic = GenericOf(vk);
  if (generic != vk)
    set(generic, IsDown(keys, SidedKey(generic, false)) || IsDown(keys, SidedKey(generic, true)));
}

struct ModifierKeys {
  int left;
  int right;
};
// The order Shift, Ctrl, Alt, Windows must match the `modifiers` array in FollowHeldKeys, which is
// paired with this one by index.
constexpr std::array<ModifierKeys, 4> kShiftKeys = {
    {{VK_LSHIFT, VK_RSHIFT}, {VK_LCONTROL, VK_RCONTROL}, {VK_LMENU, VK_RMENU}, {VK_LWIN, VK_RWIN}}};

// The keys a report's `others` speaks for: neither a mouse button nor a modifier.
bool IsOtherKey(int vk) {
  if (vk == 0 || vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU ||
      std::find(kButtonVk.begin(), kButtonVk.end(), vk) != kButtonVk.end())
    return false;
  return std::none_of(kShiftKeys.begin(), kShiftKeys.end(),
                      [vk](const ModifierKeys& m) { return vk == m.left || vk == m.right; });
}

// Runs on async_keys when an event is queued and again on sync_keys when it is retrieved. Moves,
// wheel turns and characters change no key.
void ApplyToKeys(std::array<BYTE, 256>& keys, const RawInput& in) {
  switch (in.kind) {
    case RawInput::Kind::kButtonDown:
      SetKey(keys, kButtonVk[in.button], true);
      break;
    case RawInput::Kind::kButtonUp:
      SetKey(keys, kButtonVk[in.button], false);
      break;
    case RawInput::Kind::kKeyDown:
      SetKey(keys, in.vk, true);
      break;
    case RawInput::Kind::kKeyUp:
      SetKey(keys, in.vk, false);
      break;
    case RawInput::Kind::kKeyState:
      SetHeld(keys, in.vk, in.held);
      break;
    default:
      break;
  }
}

// Reads the snapshot stored in the event, not the present key state, so the flags stay right when
// the message is retrieved late. The snapshot is taken after the event: a left press includes
// MK_LBUTTON, its release does not.
WPARAM MouseKeyFlags(const RawInput& in) {
  WPARAM flags = 0;
  if (in.buttons[0])
    flags |= MK_LBUTTON;
  if (in.buttons[1])
    flags |= MK_RBUTTON;
  if (in.buttons[2])
    flags |= MK_MBUTTON;
  if (in.shift)
    flags |= MK_SHIFT;
  if (in.ctrl)
    flags |= MK_CONTROL;
  return flags;
}

bool IsMouse(const RawInput& in) {
  return in.kind == RawInput::Kind::kMouseMove || in.kind == RawInput::Kind::kButtonDown ||
         in.kind == RawInput::Kind::kButtonUp;
}

bool IsDoubleClick(const RawInput& in, const WindowPtr& target, LRESULT hit) {
  if (in.kind != RawInput::Kind::kButtonDown)
    return false;
  // The class style matters for client presses alone; a press on a caption or border can double
  // click in a window of any class.
  if (hit == HTCLIENT && !(target->window_class->style & CS_DBLCLKS))
    return false;
  const LastClick& last = State().last_click;
  // The subtraction is unsigned, so it survives the tick counter wrapping: from 0xFFFFFF00 to
  // 0x00000064 is 356 ms, still a double click. Half the system metric is allowed on each side of
  // the first press.
  return last.hwnd == target->handle && last.button == in.button &&
         in.time - last.time <= kDoubleClickTimeMs &&
         std::abs(in.pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(in.pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

struct Converted {
  MSG msg;
  WindowPtr target;
  LRESULT hit = HTCLIENT;
  bool double_click = false;
};

std::optional<Converted> ConvertMouse(const RawInput& in) {
  Converted c;
  // A capturing window gets the event without a hit test. The hit stays HTCLIENT and the client
  // coordinates may be negative or lie beyond the window.
  WindowPtr capture = CaptureWindowObject();
  if (capture) {
    c.target = capture;
  } else {
    MouseTarget t = RouteMouse(in.pt);
    if (!t.window || t.hit == HTNOWHERE || t.hit == HTERROR)
      return std::nullopt;
    c.target = t.window;
    c.hit = t.hit;
  }
  UINT base = WM_MOUSEMOVE;
  if (in.kind != RawInput::Kind::kMouseMove) {
    base = kButtonDown[in.button] + (in.kind == RawInput::Kind::kButtonUp ? 1 : 0);
  }
  // Decided against last_click, which changes later in AfterMouseRetrieved. Peeking at the same
  // press repeatedly therefore gives the same answer.
  c.double_click = IsDoubleClick(in, c.target, c.hit);
  if (c.double_click)
    base += 2;  // ...DOWN -> ...DBLCLK
  c.msg.hwnd = c.target->handle;
  if (c.hit == HTCLIENT || capture) {
    POINT o = ClientOriginOnScreen(*c.target);
    c.msg.message = base;
    c.msg.wParam = MouseKeyFlags(in);
    c.msg.lParam = MAKELPARAM(in.pt.x - o.x, in.pt.y - o.y);
  } else {
    // The non-client messages run in the same order as the client ones: WM_LBUTTONDOWN is 0x0201,
    // less 0x0200 plus 0x00A0 gives 0x00A1, WM_NCLBUTTONDOWN. They carry the hit code and screen
    // coordinates in place of key flags and client coordinates.
    c.msg.message = base - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    c.msg.wParam = static_cast<WPARAM>(c.hit);
    c.msg.lParam = MAKELPARAM(in.pt.x, in.pt.y);
  }
  return c;
}

std::optional<Converted> ConvertWheel(const RawInput& in) {
  Converted c;
  // The wheel follows the keyboard focus, not the pointer. The window under the pointer is a last
  // resort for when the program has neither a focus nor an active window.
  c.target = FocusWindowObject();
  if (!c.target)
    c.target = ActiveWindowObject();
  if (!c.target)
    c.target = WindowAtPoint(in.pt, true);
  if (!c.target)
    return std::nullopt;
  c.msg.hwnd = c.target->handle;
  c.msg.message = in.horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
  c.msg.wParam = MAKEWPARAM(static_cast<int>(MouseKeyFlags(in)), in.wheel_delta);
  c.msg.lParam = MAKELPARAM(in.pt.x, in.pt.y);
  return c;
}

// A visible menu window (WS_EX_MENUGRAB), the topmost one; such a window holds the pointer and
// the keyboard for the program.
WindowPtr ShownMenuWindow() {
  for (const WindowPtr& w : TopLevelWindows()) {
    if ((w->ex_style & WS_EX_MENUGRAB) && (w->style & WS_VISIBLE) && !w->destroyed)
      return w;
  }
  return nullptr;
}

// Keys go to the focus window, else to the active window. A shown menu holds the keyboard
// whichever window of the desktop is active: when the program has neither (another program is
// active, or the program's windows are hidden), keys go to the menu window as to a focus, so
// that the keyboard hooks that drive menus see them.
std::optional<Converted> ConvertKey(const RawInput& in) {
  Converted c;
  WindowPtr active = ActiveWindowObject();
  WindowPtr focus = FocusWindowObject();
  if (!focus && !active)
    focus = ShownMenuWindow();
  c.target = focus ? focus : active;
  if (!c.target)
    return std::nullopt;
  c.msg.hwnd = c.target->handle;
  if (in.kind == RawInput::Kind::kChar) {
    c.msg.message = (in.alt && !in.ctrl) ? WM_SYSCHAR : WM_CHAR;
    c.msg.wParam = in.ch;
    c.msg.lParam = 1;
    return c;
  }
  const bool down = in.kind == RawInput::Kind::kKeyDown;
  const int generic = GenericOf(in.vk);
  // Without a focus window every key is a system key. Alt makes one too, unless Ctrl is also down.
  // The test on the key itself is needed for releasing Alt, since `in.alt` is already false by
  // then.
  const bool sys = !focus || (in.alt && !in.ctrl) || generic == VK_MENU || in.vk == VK_F10;
  c.msg.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  c.msg.wParam = static_cast<WPARAM>(generic);
  // Bits 0-15 hold the repeat count, 16-23 the scan code, 24 extended, 29 Alt, 30 the previous
  // state and 31 the release. For the A key, scan 0x1E, a first press gives 0x001E0001 and the
  // release 0xC01E0001.
  LPARAM lparam = 1 | (static_cast<LPARAM>(in.scan) << 16);
  if (in.extended)
    lparam |= 1L << 24;
  if (in.alt)
    lparam |= 1L << 29;
  if (in.was_down || !down)
    lparam |= 1L << 30;
  if (!down)
    lparam |= static_cast<LPARAM>(1UL << 31);
  c.msg.lParam = static_cast<LPARAM>(static_cast<DWORD>(lparam));
  return c;
}

// Leaves the queue and the key states as they are. A peeked event is converted again at the next
// look, so its target follows the windows as they are then.
std::optional<Converted> Convert(const RawInput& in) {
  std::optional<Converted> c;
  if (in.kind == RawInput::Kind::kKeyState) {
    return c;  // the key state alone changes
  } else if (IsMouse(in)) {
    c = ConvertMouse(in);
  } else if (in.kind == RawInput::Kind::kWheel) {
    c = ConvertWheel(in);
  } else {
    c = ConvertKey(in);
  }
  if (c) {
    c->msg.time = in.time;
    c->msg.pt = in.pt;
  }
  return c;
}

// A non-zero answer from the chain drops the message. Characters are not offered, as their key
// press already was.
bool DiscardedByHooks(const RawInput& in, const Converted& c) {
  if (IsMouse(in) || in.kind == RawInput::Kind::kWheel) {
    MOUSEHOOKSTRUCT info;
    info.pt = in.pt;
    info.hwnd = c.msg.hwnd;
    info.wHitTestCode = static_cast<UINT>(c.hit);
    return CallHookChain(WH_MOUSE, HC_ACTION, c.msg.message, reinterpret_cast<LPARAM>(&info)) != 0;
  }
  if (in.kind == RawInput::Kind::kChar)
    return false;
  return CallHookChain(WH_KEYBOARD, HC_ACTION, c.msg.wParam, c.msg.lParam) != 0;
}

// A press over no window of the program while a menu holds the pointer: the mouse hooks see it
// as a press on no window, so that the menu can close; nobody else gets it.
void OfferOutsidePress(const RawInput& in) {
  if (in.kind != RawInput::Kind::kButtonDown || !ShownMenuWindow())
    return;
  MOUSEHOOKSTRUCT info;
  info.pt = in.pt;
  info.hwnd = nullptr;
  info.wHitTestCode = static_cast<UINT>(HTNOWHERE);
  // The answer is ignored because there is no message to drop.
  CallHookChain(WH_MOUSE, HC_ACTION, kButtonDown[in.button], reinterpret_cast<LPARAM>(&info));
}

// WM_MOUSEACTIVATE for a press in an inactive window; true when the press is eaten.
bool MouseActivate(const Converted& c) {
  WindowPtr top = TopLevelOf(c.target);
  if (!top || ActiveWindowObject() == top)
    return false;
  LRESULT answer = Send(c.target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                        MAKELPARAM(static_cast<int>(c.hit), static_cast<int>(c.msg.message)));
  // Activating and eating are separate choices: MA_ACTIVATE does the first, MA_NOACTIVATEANDEAT
  // the second, MA_ACTIVATEANDEAT both, and any other answer neither.
  if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
    ActivateWindow(top, WA_CLICKACTIVE);
  return answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
}

// Side effects of a mouse message taken off the queue; true when the message is eaten.
bool AfterMouseRetrieved(const RawInput& in, const Converted& c) {
  InputState& s = State();
  UpdateMouseTracking(in.pt);
  if (in.kind == RawInput::Kind::kButtonDown) {
    // Forgetting the press after a double click makes a third quick press a single click again,
    // not a second double click.
    if (c.double_click) {
      s.last_click = {};
    } else {
      s.last_click = {c.target->handle, in.button, in.time, in.pt};
    }
  }
  bool eaten = false;
  if (in.kind == RawInput::Kind::kButtonDown && !CaptureWindowObject())
    eaten = MouseActivate(c);
  // Asked afresh because the window procedure may have taken the capture or destroyed the target
  // during WM_MOUSEACTIVATE. A target destroyed by either message makes the event count as eaten.
  if (!CaptureWindowObject() && !c.target->destroyed) {
    Send(c.target, WM_SETCURSOR, reinterpret_cast<WPARAM>(c.target->handle),
         MAKELPARAM(static_cast<int>(c.hit), static_cast<int>(c.msg.message)));
  }
  return eaten || c.target->destroyed;
}

}  // namespace

void QueueInput(RawInput in) {
  InputState& s = State();
  in.time = GetTickCount();
  if (in.kind == RawInput::Kind::kKeyDown || in.kind == RawInput::Kind::kKeyUp ||
      in.kind == RawInput::Kind::kKeyState) {
    // The side is settled first, since the table lookup, the previous state and the key state all
    // work on sided keys.
    in.vk = SidedKey(in.vk, in.extended);
    if (const KeyInfo* k = KeyByVk(in.vk); k && in.scan == 0) {
      in.scan = k->scan;
      in.extended = in.extended || k->extended;
    }
    // Must be read before ApplyToKeys below, or each first press would look like a repeat.
    in.was_down = IsDown(s.async_keys, in.vk);
  }
  if (in.kind == RawInput::Kind::kKeyDown) {
    UINT mods = (IsDown(s.async_keys, VK_MENU) ? MOD_ALT : 0) |
                (IsDown(s.async_keys, VK_CONTROL) ? MOD_CONTROL : 0) |
                (IsDown(s.async_keys, VK_SHIFT) ? MOD_SHIFT : 0) |
                (IsDown(s.async_keys, VK_LWIN) || IsDown(s.async_keys, VK_RWIN) ? MOD_WIN : 0);
    // A hot key press goes into async_keys and stops here: it is not queued, so sync_keys and the
    // focus window do not see it.
    if (TriggerHotKey(mods, static_cast<UINT>(GenericOf(in.vk)))) {
      SetKey(s.async_keys, in.vk, true);
      return;
    }
  }
  ApplyToKeys(s.async_keys, in);
  if (IsMouse(in) || in.kind == RawInput::Kind::kWheel) {
    s.cursor = in.pt;
    PublishCursor(in.pt);
  } else {
    in.pt = s.cursor;
  }
  // Taken after the event is applied, so pressing Shift already reports `shift` as true and
  // releasing the last Shift reports false.
  in.shift = IsDown(s.async_keys, VK_SHIFT);
  in.ctrl = IsDown(s.async_keys, VK_CONTROL);
  in.alt = IsDown(s.async_keys, VK_MENU);
  for (int b = 0; b < 3; ++b)
    in.buttons[b] = IsDown(s.async_keys, kButtonVk[b]);
  s.queue.push_back(in);
  NotifyQueueChanged();
}

void FollowHeldKeys(const HeldKeys& held) {
  InputState& s = State();
  auto follow = [&s](int vk, bool down) {
    // async_keys changes at once, while the queued entry carries the change to sync_keys in its
    // turn, after older input. Keys that already agree add nothing to the queue.
    if (IsDown(s.async_keys, vk) == down)
      return;
    RawInput in;
    in.kind = RawInput::Kind::kKeyState;
    in.time = GetTickCount();
    in.pt = s.cursor;
    in.vk = vk;
    in.held = down;
    SetHeld(s.async_keys, vk, down);
    s.queue.push_back(in);
  };
  const std::array<bool, kShiftKeys.size()> modifiers = {held.shift, held.ctrl, held.alt, held.win};
  for (std::size_t i = 0; i < kShiftKeys.size(); ++i) {
    const ModifierKeys& keys = kShiftKeys[i];
    // One flag covers two keys. If Shift is reported held and the right one is already down,
    // nothing changes; if both are up, the left goes down.
    if (!modifiers[i]) {
      follow(keys.left, false);
      follow(keys.right, false);
    } else if (!IsDown(s.async_keys, keys.left) && !IsDown(s.async_keys, keys.right)) {
      follow(keys.left, true);
    }
  }
  if (!held.others)
    return;
  for (int vk = 0; vk < 256; ++vk) {
    if (IsOtherKey(vk))
      follow(vk, held.others->test(static_cast<std::size_t>(vk)));
  }
}

POINT CursorForMessageStamp() {
  std::uint64_t v = g_cursor_stamp.load();
  return {static_cast<LONG>(static_cast<std::int32_t>(v >> 32)),
          static_cast<LONG>(static_cast<std::int32_t>(v & 0xFFFFFFFF))};
}

bool HasQueuedInput() {
  return !State().queue.empty();
}

bool TakeInputMessage(const MessageFilter& filter, bool remove, MSG* out) {
  InputState& s = State();
  // Events are handled strictly from the front. The loop goes on past those that end without a
  // message: over no window, dropped by a hook or eaten.
  while (!s.queue.empty()) {
    RawInput in = s.queue.front();
    std::optional<Converted> c = Convert(in);
    if (!c) {
      // Over no window of the program: nobody gets the message, but tracked windows learn that
      // the pointer left them.
      s.queue.pop_front();
      // sync_keys must follow even when nobody gets the message, or a key released without a
      // target would stay down for GetKeyState.
      ApplyToKeys(s.sync_keys, in);
      if (IsMouse(in)) {
        UpdateMouseTracking(in.pt);
        OfferOutsidePress(in);
      }
      continue;
    }
    // A refused event stays at the front and holds back those behind it, so a filter cannot change
    // the order of input.
    if (!filter.Accepts(c->msg.hwnd, c->msg.message))
      return false;
    if (!remove) {
      *out = c->msg;
      return true;
    }
    // Removed before the hooks and window procedures run, because they may retrieve messages
    // themselves and would otherwise meet this event again. Updating sync_keys first lets them see
    // the key state that belongs to it.
    s.queue.pop_front();
    ApplyToKeys(s.sync_keys, in);
    if (DiscardedByHooks(in, *c))
      continue;
    if (IsMouse(in) && AfterMouseRetrieved(in, *c))
      continue;
    *out = c->msg;
    return true;
  }
  // Reached once the queue is empty, so waiting input goes ahead of hover messages.
  return TakeHoverMessage(filter, remove, out);
}

}  // namespace detail

SHORT GetKeyState(int vkey) {
  if (vkey < 0 || vkey > 255)
    return 0;
  BYTE b = detail::State().sync_keys[vkey];
  // Down sets the top bit, which makes the result negative; a key that is down and toggled on
  // gives 0x8001.
  return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vkey) {
  if (vkey < 0 || vkey > 255)
    return 0;
  return static_cast<SHORT>((detail::State().async_keys[vkey] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state)
    return FALSE;
  // The caller's buffer must have room for 256 bytes.
  std::copy(detail::State().sync_keys.begin(), detail::State().sync_keys.end(), state);
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point)
    return FALSE;
  *point = detail::State().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  detail::RawInput move;
  move.kind = detail::RawInput::Kind::kMouseMove;
  move.pt = {x, y};
  // Going through the queue moves the stored cursor at once and also yields an ordinary mouse move
  // for the window there.
  detail::QueueInput(move);
  return TRUE;
}

UINT GetDoubleClickTime() {
  return detail::kDoubleClickTimeMs;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = detail::State().cursor_shape;
  detail::State().cursor_shape = cursor;
  // The backend hears about real changes alone, so setting the same shape on every WM_SETCURSOR
  // costs nothing there.
  if (cursor != old)
    detail::CurrentBackend().CursorChanged(cursor);
  return old;
}

HCURSOR GetCursor() {
  return detail::State().cursor_shape;
}

}  // namespace win

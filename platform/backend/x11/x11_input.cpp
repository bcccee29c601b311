// Pointer and keyboard events as the layer's raw input; text through the input method.
#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <bitset>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_keymap.h"
#include "platform/backend/x11/x11_text.h"
#include "platform/window/input.h"
#include "platform/window/input_internal.h"
#include "platform/window/keyboard_layout.h"

namespace win::detail {

namespace {

constexpr int kWheelDelta = 120;

// X buttons 1..3 are left, middle, right; the layer counts left, right, middle.
int LayerButton(unsigned x_button) {
  return x_button == 1 ? 0 : x_button == 3 ? 1 : 2;
}

// The modifiers of an event's state (Alt on Mod1 and the Windows key on Mod4, as the keyboard
// maps them by default).
HeldKeys ModifiersOf(unsigned state) {
  HeldKeys held;
  held.shift = (state & ShiftMask) != 0;
  held.ctrl = (state & ControlMask) != 0;
  held.alt = (state & Mod1Mask) != 0;
  held.win = (state & Mod4Mask) != 0;
  return held;
}

}  // namespace

// Every key and pointer event carries the modifiers held just before it; a release that went to
// another client (a window manager's grab of Alt+Tab) shows here first.
void X11Backend::FollowModifiers(unsigned state) {
  FollowHeldKeys(ModifiersOf(state));
}

void X11Backend::FollowKeyboard() {
  char keymap[32] = {};
  XQueryKeymap(display_, keymap);
  HeldKeys held;
  held.others.emplace();
  keys_down_.reset();
  for (int keycode = 8; keycode < 256; ++keycode) {
    if (!(keymap[keycode / 8] & (1 << (keycode % 8))))
      continue;
    keys_down_.set(static_cast<std::size_t>(keycode));
    const int vk =
        VirtualKeyFromKeySym(XkbKeycodeToKeysym(display_, static_cast<KeyCode>(keycode), 0, 0));
    switch (vk) {
      case 0:
        break;
      case VK_SHIFT:
        held.shift = true;
        break;
      case VK_CONTROL:
        held.ctrl = true;
        break;
      case VK_MENU:
        held.alt = true;
        break;
      case VK_LWIN:
      case VK_RWIN:
        held.win = true;
        break;
      default:
        held.others->set(static_cast<std::size_t>(vk));
        break;
    }
  }
  pressed_elsewhere_ |= keys_down_;
  FollowHeldKeys(held);
}

void X11Backend::KeyboardTaken() {
  pressed_elsewhere_ |= keys_down_;
}

void X11Backend::HandlePointer(const XEvent& event) {
  if (!WindowOfX(event.xany.window))
    return;
  FollowModifiers(event.type == MotionNotify ? event.xmotion.state : event.xbutton.state);
  RawInput in;
  in.time = static_cast<DWORD>(NowMs());
  if (event.type == MotionNotify) {
    in.kind = RawInput::Kind::kMouseMove;
    in.pt = {event.xmotion.x_root, event.xmotion.y_root};
    QueueInput(in);
    return;
  }
  const XButtonEvent& button = event.xbutton;
  in.pt = {button.x_root, button.y_root};
  if (button.button >= 4 && button.button <= 7) {
    if (event.type != ButtonPress)
      return;  // a wheel step is one press and release
    in.kind = RawInput::Kind::kWheel;
    in.horizontal = button.button >= 6;
    in.wheel_delta = (button.button == 4 || button.button == 7) ? kWheelDelta : -kWheelDelta;
    QueueInput(in);
    return;
  }
  if (button.button < 1 || button.button > 3)
    return;
  in.kind = event.type == ButtonPress ? RawInput::Kind::kButtonDown : RawInput::Kind::kButtonUp;
  in.button = LayerButton(button.button);
  QueueInput(in);
}

// A key makes WM_KEYDOWN / WM_KEYUP with its virtual key, and the layer's TranslateMessage makes
// the character. When the input method produced other text than that (another layout, a composed
// or Chinese character) the text arrives as characters of its own instead.
void X11Backend::HandleKey(XKeyEvent& event, bool press) {
  HWND hwnd = WindowOfX(event.window);
  if (!hwnd)
    return;
  FollowModifiers(event.state);
  KeySym base = XLookupKeysym(&event, 0);
  int vk = VirtualKeyFromKeySym(base);
  RawInput in;
  in.time = static_cast<DWORD>(NowMs());
  in.vk = vk;
  in.scan = static_cast<WORD>(event.keycode >= 8 ? event.keycode - 8 : 0);
  const bool elsewhere = pressed_elsewhere_.test(event.keycode);
  pressed_elsewhere_.reset(event.keycode);
  keys_down_.set(event.keycode, press);
  if (!press) {
    if (vk) {
      // The release of a key pressed before the program had the keyboard is no keystroke of
      // its own (Alt let go after Alt+F4 closed a dialog must not work the menu bar).
      in.kind = elsewhere ? RawInput::Kind::kKeyState : RawInput::Kind::kKeyUp;
      QueueInput(in);
    }
    return;
  }
  std::u16string text;
  char buffer[64];
  KeySym sym = NoSymbol;
  auto ic = input_contexts_.find(hwnd);
  if (ic != input_contexts_.end()) {
    Status status = 0;
    int length = Xutf8LookupString(ic->second, &event, buffer, sizeof buffer, &sym, &status);
    if ((status == XLookupChars || status == XLookupBoth) && length > 0)
      text = Utf16FromUtf8(std::string_view(buffer, static_cast<std::size_t>(length)));
  } else {
    int length = XLookupString(&event, buffer, sizeof buffer, &sym, nullptr);
    if (length > 0)
      text = Utf16FromLatin1(std::string_view(buffer, static_cast<std::size_t>(length)));
  }
  const bool shift = (event.state & ShiftMask) != 0;
  const bool ctrl = (event.state & ControlMask) != 0;
  const bool alt = (event.state & Mod1Mask) != 0;
  const bool caps = (event.state & LockMask) != 0;
  std::optional<char16_t> made =
      vk ? CharFromKey(vk, shift, ctrl, alt && !ctrl, caps) : std::nullopt;
  const bool layer_makes_text =
      made && (text.empty() || ctrl || alt || (text.size() == 1 && text[0] == *made));
  if (vk && (layer_makes_text || !made)) {
    in.kind = RawInput::Kind::kKeyDown;
    QueueInput(in);
  }
  if (layer_makes_text || ctrl || alt)
    return;
  for (char16_t unit : text) {
    if (unit < 0x20 && made)
      continue;
    RawInput ch;
    ch.kind = RawInput::Kind::kChar;
    ch.time = in.time;
    ch.ch = unit;
    QueueInput(ch);
  }
}

}  // namespace win::detail

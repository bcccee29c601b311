// Hot keys as passive grabs on the root window. The grab is made for every combination of the
// lock modifiers (Caps Lock, Num Lock) so that the key works whatever lock is on.
#include <X11/keysym.h>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_errors.h"
#include "platform/backend/x11/x11_keymap.h"
#include "platform/window/input.h"
#include "platform/window/input_internal.h"

namespace win::detail {

namespace {

constexpr unsigned kLockCombinations[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

unsigned XModifiers(UINT modifiers) {
  unsigned mask = 0;
  if (modifiers & MOD_ALT)
    mask |= Mod1Mask;
  if (modifiers & MOD_CONTROL)
    mask |= ControlMask;
  if (modifiers & MOD_SHIFT)
    mask |= ShiftMask;
  if (modifiers & MOD_WIN)
    mask |= Mod4Mask;
  return mask;
}

UINT LayerModifiers(unsigned state) {
  UINT modifiers = 0;
  if (state & Mod1Mask)
    modifiers |= MOD_ALT;
  if (state & ControlMask)
    modifiers |= MOD_CONTROL;
  if (state & ShiftMask)
    modifiers |= MOD_SHIFT;
  if (state & Mod4Mask)
    modifiers |= MOD_WIN;
  return modifiers;
}

}  // namespace

bool X11Backend::GrabHotKey(UINT modifiers, UINT vk) {
  if (!OnOwnerThread())
    return true;
  KeySym sym = KeySymFromVirtualKey(static_cast<int>(vk));
  KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
  if (!code)
    return false;
  SyncAndTakeError(display_);  // errors of earlier requests are not the grab's
  const unsigned mask = XModifiers(modifiers);
  for (unsigned lock : kLockCombinations)
    XGrabKey(display_, code, mask | lock, root_, False, GrabModeAsync, GrabModeAsync);
  if (SyncAndTakeError(display_) == Success)
    return true;
  // Another client holds the key: our partial grabs go.
  for (unsigned lock : kLockCombinations)
    XUngrabKey(display_, code, mask | lock, root_);
  XSync(display_, False);
  return false;
}

void X11Backend::ReleaseHotKey(UINT modifiers, UINT vk) {
  if (!OnOwnerThread())
    return;
  KeySym sym = KeySymFromVirtualKey(static_cast<int>(vk));
  KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
  if (!code)
    return;
  for (unsigned lock : kLockCombinations)
    XUngrabKey(display_, code, XModifiers(modifiers) | lock, root_);
  XSync(display_, False);  // free for other programs once UnregisterHotKey returns
}

// A grabbed key pressed anywhere: WM_HOTKEY for the registered combination.
bool X11Backend::HandleHotKey(const XKeyEvent& event) {
  if (event.window != root_)
    return false;
  if (event.type == KeyPress) {
    XKeyEvent copy = event;
    int vk = VirtualKeyFromKeySym(XLookupKeysym(&copy, 0));
    if (vk)
      TriggerHotKey(LayerModifiers(event.state), static_cast<UINT>(vk));
  }
  return true;
}

}  // namespace win::detail

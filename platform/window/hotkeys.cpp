// Hot keys: a key combination belongs to one registration; pressing it posts WM_HOTKEY.
#include <algorithm>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/hotkeys_internal.h"
#include "platform/window/input.h"
#include "platform/window/input_internal.h"
#include "platform/window/message_api.h"
#include "platform/window/window_api.h"

namespace win {

namespace detail {

namespace {

constexpr DWORD kErrorHotKeyAlreadyRegistered = 1409;
constexpr DWORD kErrorHotKeyNotRegistered = 1419;
constexpr UINT kModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

struct HotKey {
  HWND hwnd = nullptr;
  int id = 0;
  UINT modifiers = 0;
  UINT vk = 0;
  DWORD thread = 0;
};

std::vector<HotKey>& HotKeys() {
  static std::vector<HotKey> keys = [] {
    RegisterResetHook([] { HotKeys().clear(); });
    return std::vector<HotKey>{};
  }();
  return keys;
}

}  // namespace

void ForgetHotKeysOf(HWND hwnd) {
  std::erase_if(HotKeys(), [&](const HotKey& k) {
    if (k.hwnd != hwnd)
      return false;
    CurrentBackend().ReleaseHotKey(k.modifiers, k.vk);
    return true;
  });
}

bool TriggerHotKey(UINT modifiers, UINT vk) {
  for (const HotKey& k : HotKeys()) {
    if (k.vk == vk && k.modifiers == modifiers) {
      LPARAM lparam = MAKELPARAM(static_cast<int>(modifiers), static_cast<int>(vk));
      if (k.hwnd) {
        PostMessageW(k.hwnd, WM_HOTKEY, static_cast<WPARAM>(k.id), lparam);
      } else {
        PostThreadMessageW(k.thread, WM_HOTKEY, static_cast<WPARAM>(k.id), lparam);
      }
      return true;
    }
  }
  return false;
}

}  // namespace detail

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vkey) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  UINT mods = modifiers & detail::kModifierMask;
  auto& keys = detail::HotKeys();
  for (const detail::HotKey& k : keys) {
    if (k.vk == vkey && k.modifiers == mods) {
      SetLastError(detail::kErrorHotKeyAlreadyRegistered);
      return FALSE;
    }
  }
  if (!detail::CurrentBackend().GrabHotKey(mods, vkey)) {
    SetLastError(detail::kErrorHotKeyAlreadyRegistered);  // another program holds it
    return FALSE;
  }
  keys.push_back({hwnd, id, mods, vkey, GetCurrentThreadId()});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  auto& keys = detail::HotKeys();
  auto it = std::find_if(keys.begin(), keys.end(),
                         [&](const detail::HotKey& k) { return k.hwnd == hwnd && k.id == id; });
  if (it == keys.end()) {
    SetLastError(detail::kErrorHotKeyNotRegistered);
    return FALSE;
  }
  detail::CurrentBackend().ReleaseHotKey(it->modifiers, it->vk);
  keys.erase(it);
  return TRUE;
}

}  // namespace win

// The layer's keyboard layouts: virtual keys, scan codes and key names are those of the United
// States layout; the characters on the keys follow the selected layout (United States by
// default, or Russian, whose letter keys carry the Cyrillic alphabet).
#pragma once

#include <optional>

#include "platform/base/win_types.h"

namespace win::detail {

struct KeyInfo {
  int vk;
  WORD scan;
  bool extended;
  const char16_t* name;
};

enum class KeyboardLayoutId { kUnitedStates, kRussian };

// The layout whose characters VkKeyScanW, MapVirtualKeyW and the character translation use.
void SelectKeyboardLayout(KeyboardLayoutId layout);
KeyboardLayoutId SelectedKeyboardLayout();

const KeyInfo* KeyByVk(int vk);
const KeyInfo* KeyByScan(WORD scan, bool extended);
// The character a key makes with the given modifiers, if any.
std::optional<char16_t> CharFromKey(int vk, bool shift, bool ctrl, bool alt, bool caps_lock);

}  // namespace win::detail

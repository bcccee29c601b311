// The layer's keyboard layout (United States): virtual keys, scan codes, characters, key names.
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

const KeyInfo* KeyByVk(int vk);
const KeyInfo* KeyByScan(WORD scan, bool extended);
// The character a key makes with the given modifiers, if any.
std::optional<char16_t> CharFromKey(int vk, bool shift, bool ctrl, bool alt, bool caps_lock);

}  // namespace win::detail

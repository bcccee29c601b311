// The keyboard side of a button: its shortcut and tool-tip texts, mnemonic matching through the
// current keyboard layout and the accelerator search.
#include <algorithm>

#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/control_directory.h"
#include "framework/basic_text.h"
#include "platform/window/input.h"

namespace commandbar {

namespace {

constexpr std::int32_t kDeleteKey = 0x2E;
constexpr int kKeyNameBufferLength = 256;

std::u16string KeyName(std::int32_t virtual_key) {
  if (virtual_key == kDeleteKey)
    return u"Del";
  // Extended keys keep their extended bit, so that Page Up is named as such and not after the
  // keypad key that shares its scan code.
  const win::UINT scan =
      win::MapVirtualKeyW(static_cast<win::UINT>(virtual_key), win::MAPVK_VK_TO_VSC_EX);
  const bool extended = (scan & 0xFF00u) == 0xE000u;
  const auto key_data = static_cast<win::LONG>(((scan & 0xFFu) << 16) | (extended ? 1u << 24 : 0u));
  char16_t buffer[kKeyNameBufferLength] = {};
  const int length = win::GetKeyNameTextW(key_data, buffer, kKeyNameBufferLength);
  return std::u16string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace

std::u16string cButtonInt::ShortcutText() const {
  if (shortcut_key_ == 0)
    return {};
  std::u16string text;
  if (shortcut_modifiers_ > 0) {
    if (shortcut_modifiers_ & eCtrlMask)
      text += u"Ctrl+";
    if (shortcut_modifiers_ & eShiftMask)
      text += u"Shift+";
    if (shortcut_modifiers_ & eAltMask)
      text += u"Alt+";
  }
  return text + framework::ProperCase(KeyName(shortcut_key_));
}

std::u16string cButtonInt::ToolTipText(bool include_shortcut) const {
  if (!include_shortcut)
    return tool_tip_;
  const std::u16string shortcut = ShortcutText();
  return shortcut.empty() ? tool_tip_ : tool_tip_ + u" (" + shortcut + u")";
}

bool cButtonInt::MatchesMnemonic(std::int32_t virtual_key) const {
  const std::size_t ampersand = caption_.find(u'&');
  if (ampersand == std::u16string::npos || ampersand + 1 >= caption_.size())
    return false;
  const win::SHORT scan = win::VkKeyScanW(caption_[ampersand + 1]);
  return scan != -1 && (scan & 0xFF) == virtual_key;
}

std::shared_ptr<cButtonInt> cButtonInt::FindAcceleratorButton(
    win::HWND owner, std::int32_t key, std::int32_t modifiers, bool skip_owner_check,
    std::shared_ptr<cCommandBarControl>& out_control) {
  std::vector<const cCommandBarInt*> searched;
  return FindAccelerator(owner, key, modifiers, skip_owner_check, out_control, searched);
}

std::shared_ptr<cButtonInt> cButtonInt::FindAccelerator(
    win::HWND owner, std::int32_t key, std::int32_t modifiers, bool skip_owner_check,
    std::shared_ptr<cCommandBarControl>& out_control,
    std::vector<const cCommandBarInt*>& searched) {
  if (!enabled_)
    return nullptr;
  win::HWND control = nullptr;
  if (!skip_owner_check) {
    control = ControlWindowFor(owner);
    if (control == nullptr)
      return nullptr;
  }
  std::shared_ptr<cButtonInt> found;
  if (shortcut_key_ == key && shortcut_modifiers_ == modifiers) {
    found = shared_from_this();
  } else if (const auto bar = Bar()) {
    found = bar->FindAccelerator(owner, key, modifiers, out_control, searched);
  }
  // The control is looked up only for a button that takes the key, so a control that went
  // away costs no other button its shortcut.
  if (found && control != nullptr)
    out_control = ControlFromHwnd(control);
  return found;
}

}  // namespace commandbar

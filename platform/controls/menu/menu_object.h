// Menus as user objects: their items and lookups by command or position.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/gdi/user_objects.h"

namespace win::detail::menu {

struct MenuItem {
  UINT type = 0;   // MFT_* bits
  UINT state = 0;  // MFS_* bits
  UINT id = 0;
  HMENU submenu = nullptr;
  std::u16string text;
  ULONG_PTR data = 0;

  bool IsSeparator() const;
  bool IsDisabled() const;
};

struct MenuObject : UserObject {
  std::vector<MenuItem> items;
};

std::shared_ptr<MenuObject> FindMenu(HMENU menu);

// An item found by command (searching sub-menus) or position: the menu that holds it and its
// position there.
struct ItemRef {
  std::shared_ptr<MenuObject> owner;
  std::size_t position = 0;
  MenuItem* item() const { return owner ? &owner->items[position] : nullptr; }
};
ItemRef FindItem(HMENU menu, UINT item, bool by_position);

// The access character of a text (lower case), or 0.
char16_t AccessCharacter(const std::u16string& text);

}  // namespace win::detail::menu

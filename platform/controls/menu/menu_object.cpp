// Menu handles and their items.
#include "platform/controls/menu/menu_object.h"

#include <algorithm>
#include <cwctype>

#include "platform/controls/menu/menu.h"

namespace win {

namespace detail::menu {

namespace {

// A separator returns early, so it keeps the default id, text and sub-menu even when the caller
// passed some.
MenuItem ItemFromFlags(UINT flags, UINT_PTR id_or_popup, LPCWSTR text) {
  MenuItem item;
  if (flags & MF_SEPARATOR) {
    item.type = MFT_SEPARATOR;
    return item;
  }
  // The MF_ bits are stored as they come and read back through the MFS_ masks. This relies on the
  // check, default and highlight bits having the same values in both families.
  item.state = flags & (MF_CHECKED | MF_DEFAULT | MF_HILITE);
  if (flags & (MF_GRAYED | MF_DISABLED))
    item.state |= MFS_DISABLED;  // greyed and disabled are one state here
  // One argument carries either a menu handle or a command id. For a popup item the id stays 0,
  // and FindByCommand skips such items, so a search for command 0 cannot hit one by mistake.
  if (flags & MF_POPUP)
    item.submenu = reinterpret_cast<HMENU>(id_or_popup);
  else
    item.id = static_cast<UINT>(id_or_popup);
  if (text)
    item.text = text;
  return item;
}

// Copies just the fields that fMask names; the others keep what the item already had, which for a
// new item means the defaults. The type has to be set before the text, because the text step asks
// whether the item is a separator.
void ApplyInfo(const MENUITEMINFOW& info, MenuItem& item) {
  if (info.fMask & (MIIM_FTYPE | MIIM_TYPE))
    item.type = info.fType;
  if (info.fMask & MIIM_STATE)
    item.state = info.fState;
  if (info.fMask & MIIM_ID)
    item.id = info.wID;
  if (info.fMask & MIIM_SUBMENU)
    item.submenu = info.hSubMenu;
  if (info.fMask & MIIM_DATA)
    item.data = info.dwItemData;
  if ((info.fMask & (MIIM_STRING | MIIM_TYPE)) && !(item.type & MFT_SEPARATOR))
    item.text = info.dwTypeData ? info.dwTypeData : u"";
}

// Looks through this menu's own items first and goes into sub-menus only when none match, so a
// direct item wins over a nested one with the same id, even if the sub-menu comes earlier. Depths
// 0 to 16 are searched. The limit ends the recursion when a menu contains itself, which
// AppendMenuW does not rule out.
ItemRef FindByCommand(HMENU menu, UINT id, int depth) {
  auto m = FindMenu(menu);
  if (!m || depth > 16)
    return {};
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    if (!m->items[i].submenu && !m->items[i].IsSeparator() && m->items[i].id == id)
      return {m, i};
  }
  for (const MenuItem& item : m->items) {
    if (item.submenu) {
      if (ItemRef found = FindByCommand(item.submenu, id, depth + 1); found.owner)
        return found;
    }
  }
  return {};
}

// The handle is removed before the sub-menus are visited, and the shared pointer keeps the item
// list alive during that walk.
void Destroy(HMENU menu, int depth) {
  auto m = std::dynamic_pointer_cast<MenuObject>(RemoveUserObject(menu));
  if (!m || depth > 16)
    return;
  for (const MenuItem& item : m->items) {
    if (item.submenu)
      Destroy(item.submenu, depth + 1);
  }
}

}  // namespace

bool MenuItem::IsSeparator() const {
  return (type & MFT_SEPARATOR) != 0;
}

bool MenuItem::IsDisabled() const {
  return (state & MFS_DISABLED) != 0;
}

std::shared_ptr<MenuObject> FindMenu(HMENU menu) {
  return GetUserObject<MenuObject>(menu);
}

// A search by command can end in a sub-menu, so code that changes the list must use the owner in
// the result, not the menu it passed in. A search by position looks at this menu alone, and the
// index must be below the item count.
ItemRef FindItem(HMENU menu, UINT item, bool by_position) {
  if (!by_position)
    return FindByCommand(menu, item, 0);
  auto m = FindMenu(menu);
  if (!m || item >= m->items.size())
    return {};
  return {m, item};
}

// A doubled ampersand stands for a literal one and is skipped as a pair: "Save && E&xit" gives
// 'x'. Testing i + 1 against the size handles an empty text and ignores a lone ampersand at the
// end.
char16_t AccessCharacter(const std::u16string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&')
      continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return static_cast<char16_t>(std::towlower(static_cast<wint_t>(text[i + 1])));
  }
  return 0;
}

}  // namespace detail::menu

using detail::menu::FindItem;
using detail::menu::FindMenu;
using detail::menu::MenuItem;
using detail::menu::MenuObject;

HMENU CreatePopupMenu() {
  return static_cast<HMENU>(detail::AddUserObject(std::make_shared<MenuObject>()));
}

HMENU CreateMenu() {
  return CreatePopupMenu();
}

// The sub-menus go with the menu. To keep one, take its item out with RemoveMenu first.
BOOL DestroyMenu(HMENU menu) {
  if (!FindMenu(menu))
    return FALSE;
  detail::menu::Destroy(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  return FindMenu(menu) ? TRUE : FALSE;
}

// The popup handle is checked before anything is added, so a refused call leaves the menu as it
// was.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id_or_popup, LPCWSTR text) {
  auto m = FindMenu(menu);
  if (!m)
    return FALSE;
  if ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(id_or_popup)))
    return FALSE;
  m->items.push_back(detail::menu::ItemFromFlags(flags, id_or_popup, text));
  return TRUE;
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFOW* info) {
  auto m = FindMenu(menu);
  if (!m || !info)
    return FALSE;
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !FindMenu(info->hSubMenu))
    return FALSE;
  MenuItem fresh;
  detail::menu::ApplyInfo(*info, fresh);
  if (by_position) {
    // A position past the end appends: with three items, 0xFFFFFFFF is cut to 3.
    std::size_t at = std::min<std::size_t>(item, m->items.size());
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), fresh);
    return TRUE;
  }
  // By command, the new item goes in front of the one found, in whichever sub-menu holds it. An
  // unknown command fails instead of appending.
  detail::menu::ItemRef ref = FindItem(menu, item, false);
  if (!ref.owner)
    return FALSE;
  ref.owner->items.insert(ref.owner->items.begin() + static_cast<std::ptrdiff_t>(ref.position),
                          fresh);
  return TRUE;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, MENUITEMINFOW* info) {
  // The reference must outlive the pointer taken from it, since it keeps the menu that owns the
  // item alive.
  detail::menu::ItemRef ref = FindItem(menu, item, by_position);
  const MenuItem* found = ref.item();
  if (!found || !info)
    return FALSE;
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE))
    info->fType = found->type;
  if (info->fMask & MIIM_STATE)
    info->fState = found->state;
  if (info->fMask & MIIM_ID)
    info->wID = found->id;
  if (info->fMask & MIIM_SUBMENU)
    info->hSubMenu = found->submenu;
  if (info->fMask & MIIM_DATA)
    info->dwItemData = found->data;
  // Copies at most cch - 1 characters and a terminator, then reports the full length without the
  // terminator. For "Paste" and cch 4 the buffer gets "Pas" and cch becomes 5. A null buffer just
  // asks for the length.
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    if (info->dwTypeData && info->cch > 0) {
      std::size_t n = std::min<std::size_t>(found->text.size(), info->cch - 1);
      std::copy_n(found->text.data(), n, info->dwTypeData);
      info->dwTypeData[n] = u'\0';
    }
    info->cch = static_cast<UINT>(found->text.size());
  }
  return TRUE;
}

// An empty menu gives 0 and a bad handle -1, so callers can tell them apart.
int GetMenuItemCount(HMENU menu) {
  auto m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto m = FindMenu(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size()) ||
      m->items[position].submenu) {
    return static_cast<UINT>(-1);
  }
  return m->items[position].id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto m = FindMenu(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
    return nullptr;
  return m->items[position].submenu;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = FindItem(menu, item, (flags & MF_BYPOSITION) != 0).item();
  if (!found)
    return static_cast<DWORD>(-1);
  DWORD old = found->state & MFS_CHECKED;
  // Unchecking has no bit of its own: the old mark is cleared first, and a call without MF_CHECKED
  // leaves it cleared.
  found->state = (found->state & ~MFS_CHECKED) | (flags & MF_CHECKED);
  return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = FindItem(menu, item, (flags & MF_BYPOSITION) != 0).item();
  if (!found)
    return -1;
  // The result is the old disabled bits, not TRUE, so compare it with zero and with -1, which
  // means there is no such item.
  BOOL old = static_cast<BOOL>(found->state & MFS_DISABLED);
  found->state &= ~MFS_DISABLED;
  if (flags & (MF_GRAYED | MF_DISABLED))
    found->state |= MFS_DISABLED;
  return old;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position) {
  auto m = FindMenu(menu);
  if (!m)
    return FALSE;
  MenuItem* chosen = nullptr;
  if (item != static_cast<UINT>(-1)) {
    detail::menu::ItemRef ref = FindItem(menu, item, by_position != 0);
    // A command search may find the item in a sub-menu, or nowhere; both are refused here, before
    // any default bit has changed. An item value of -1 skips the search and just clears the
    // default.
    if (ref.owner != m)
      return FALSE;
    chosen = ref.item();
  }
  for (MenuItem& each : m->items)
    each.state &= ~MFS_DEFAULT;
  if (chosen)
    chosen->state |= MFS_DEFAULT;
  return TRUE;
}

// Only unlinks the item. A sub-menu it opened stays alive under its handle, and the caller becomes
// responsible for it.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
  detail::menu::ItemRef ref = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!ref.owner)
    return FALSE;
  ref.owner->items.erase(ref.owner->items.begin() + static_cast<std::ptrdiff_t>(ref.position));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  detail::menu::ItemRef ref = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!ref.owner)
    return FALSE;
  // The handle has to be read before the erase, which destroys the item that holds it.
  HMENU submenu = ref.item()->submenu;
  ref.owner->items.erase(ref.owner->items.begin() + static_cast<std::ptrdiff_t>(ref.position));
  if (submenu)
    DestroyMenu(submenu);
  return TRUE;
}

}  // namespace win

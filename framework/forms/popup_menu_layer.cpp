/*
 * Builds a layer popup menu from the request's item tree, tracks it modally, destroys it and
 * returns the chosen id.
 */
#include "framework/forms/popup_menu_presenter.h"

#include "platform/controls/menu/menu.h"

namespace framework {

namespace {

win::HMENU BuildMenu(const std::vector<PopupMenuItem>& items) {
  const win::HMENU menu = win::CreatePopupMenu();
  for (const PopupMenuItem& item : items) {
    if (item.separator) {
      win::AppendMenuW(menu, win::MF_SEPARATOR, 0, nullptr);
      continue;
    }
    win::UINT flags = win::MF_STRING;
    if (!item.enabled)
      flags |= win::MF_GRAYED;
    if (item.checked)
      flags |= win::MF_CHECKED;
    if (item.children.empty()) {
      win::AppendMenuW(menu, flags, item.id, item.text.c_str());
    } else {
      // The submenu's handle takes the place of the id here. The submenu then belongs to this
      // menu, so destroying the top one frees the whole tree.
      win::AppendMenuW(menu, flags | win::MF_POPUP,
                       reinterpret_cast<win::UINT_PTR>(BuildMenu(item.children)),
                       item.text.c_str());
    }
    if (item.isDefault)
      win::SetMenuDefaultItem(menu, item.id, win::FALSE);
  }
  return menu;
}

}  // namespace

unsigned ShowWithLayerMenus(const PopupMenuRequest& request) {
  const win::HMENU menu = BuildMenu(request.items);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending the owner a command; 0
  // means nothing was chosen.
  const win::BOOL chosen =
      win::TrackPopupMenuEx(menu, request.flags | win::TPM_RETURNCMD, request.screen.x,
                            request.screen.y, request.owner, nullptr);
  win::DestroyMenu(menu);
  return static_cast<unsigned>(chosen);
}

}  // namespace framework

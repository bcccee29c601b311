// Popup menus: menu handles with their items, and TrackPopupMenuEx, a modal menu loop.
//
// Item texts may hold "&" before the access character ("&&" shows "&") and, after a tab, a
// shortcut text shown in a column of its own. Separators, checked (MFS_CHECKED) and disabled
// (MFS_DISABLED / MF_GRAYED) items, the default item (MFS_DEFAULT, drawn bold) and sub-menus
// (MF_POPUP) are supported. DestroyMenu destroys the sub-menus too.
//
// TrackPopupMenuEx shows the menu at a screen point placed by the alignment flags
// (TPM_LEFTALIGN / CENTERALIGN / RIGHTALIGN, TPM_TOPALIGN / VCENTERALIGN / BOTTOMALIGN), kept
// on the monitor's work area (flipped to the other side of the point when it does not fit), and
// runs a modal loop until an item is chosen or the menu is cancelled:
//   keys: Up / Down move through the items (wrapping), Right and Enter open a sub-menu, Left and
//   Esc close one (Esc on the first menu cancels), Enter chooses, an access character chooses its
//   item (or moves among several with the same character), Alt and F10 cancel;
//   mouse: the pointer highlights and opens sub-menus, a release on an enabled item chooses it
//   (with the right button too under TPM_RIGHTBUTTON), a press outside every menu cancels.
// With TPM_RETURNCMD the chosen command id is returned (0 when cancelled); otherwise the result
// is TRUE and a chosen command is posted to the owner as WM_COMMAND (none under TPM_NONOTIFY).
// The owner gets WM_ENTERMENULOOP, WM_INITMENUPOPUP before each menu shows (not under
// TPM_NONOTIFY) and WM_EXITMENULOOP. Other messages are dispatched as usual meanwhile.
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT MFT_STRING = 0x0000;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFT_SEPARATOR = 0x0800;

inline constexpr UINT MFS_ENABLED = 0x0000;
inline constexpr UINT MFS_UNCHECKED = 0x0000;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = 0x0003;
inline constexpr UINT MFS_CHECKED = 0x0008;
inline constexpr UINT MFS_HILITE = 0x0080;
inline constexpr UINT MFS_DEFAULT = 0x1000;

inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_FTYPE = 0x0100;

struct MENUITEMINFOW {
  UINT cbSize = sizeof(MENUITEMINFOW);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  ULONG_PTR dwItemData = 0;
  LPWSTR dwTypeData = nullptr;
  UINT cch = 0;
  HBITMAP hbmpItem = nullptr;
};

inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

struct TPMPARAMS {
  UINT cbSize = sizeof(TPMPARAMS);
  RECT rcExclude{};
};

HMENU CreatePopupMenu();
HMENU CreateMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// `id_or_popup` is the command id, or the sub-menu's handle with MF_POPUP.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id_or_popup, LPCWSTR text);
// Inserts before `item` (a position with `by_position`, else a command id); a position past the
// end appends.
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFOW* info);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, MENUITEMINFOW* info);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a sub-menu or a bad position
HMENU GetSubMenu(HMENU menu, int position);
// Return the previous state (MF_CHECKED / MF_GRAYED bits), or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// `item` -1 removes the default.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position);
// Removes an item; DeleteMenu also destroys its sub-menu.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved_rect);
// Cancels the menu being tracked.
BOOL EndMenu();

}  // namespace win

// Menu handles and their items.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/menu/menu.h"
#include "platform/testing/layer_test.h"

namespace {

using namespace win;

// Checks menu handles without showing a menu: adding items by position or by command, changing
// their state, and which menus die together. A submenu belongs to the menu it is attached to and
// is destroyed with it, unless RemoveMenu has detached it first. After a change the tests read the
// items, counts or handles back, so the order of the calls in a test matters.
class MenuItemsTest : public win::testing::LayerTest {};

std::u16string TextAt(HMENU menu, UINT position) {
  char16_t buffer[64] = {};
  MENUITEMINFOW info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = buffer;
  info.cch = 64;
  if (!GetMenuItemInfoW(menu, position, TRUE, &info))
    return u"<none>";
  return buffer;
}

TEST_F(MenuItemsTest, AppendAndInsertByPositionAndByCommand) {
  HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"&Open\tCtrl+O"));
  ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_GRAYED, 30, u"&Close"));
  MENUITEMINFOW info;
  info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
  info.wID = 20;
  info.fState = MFS_CHECKED;
  // The text field is not const because the same structure also receives text; inserting only
  // reads it.
  info.dwTypeData = const_cast<LPWSTR>(u"&Save");
  EXPECT_TRUE(InsertMenuItemW(menu, 1, TRUE, &info));  // before the separator
  info.wID = 5;
  info.dwTypeData = const_cast<LPWSTR>(u"&New");
  EXPECT_TRUE(InsertMenuItemW(menu, 10, FALSE, &info));  // before command 10
  // Only the command changes, so this item is again called "&New".
  info.wID = 99;
  EXPECT_TRUE(InsertMenuItemW(menu, 1000, TRUE, &info));  // past the end: appended
  EXPECT_FALSE(InsertMenuItemW(menu, 77, FALSE, &info));  // no command 77
  // The order is now 5, 10, 20, separator, 30, 99. The refused insertion added nothing, so
  // position 6 is the first without an item.
  EXPECT_EQ(GetMenuItemCount(menu), 6);
  EXPECT_EQ(TextAt(menu, 0), u"&New");
  EXPECT_EQ(TextAt(menu, 1), u"&Open\tCtrl+O");
  EXPECT_EQ(TextAt(menu, 2), u"&Save");
  EXPECT_EQ(GetMenuItemID(menu, 3), 0u);  // the separator
  EXPECT_EQ(GetMenuItemID(menu, 5), 99u);
  EXPECT_EQ(GetMenuItemID(menu, 6), static_cast<UINT>(-1));
  DestroyMenu(menu);
}

TEST_F(MenuItemsTest, CheckEnableAndDefaultChangeTheState) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, u"One");
  AppendMenuW(menu, MF_STRING, 2, u"Two");
  // The result is the state before the call, so checking an unchecked item returns MF_UNCHECKED.
  // An unknown command gives -1.
  EXPECT_EQ(CheckMenuItem(menu, 2, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 2, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 9, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED), 0);
  EXPECT_TRUE(SetMenuDefaultItem(menu, 2, FALSE));
  // Setting a default by position 0 takes the mark from command 2.
  EXPECT_TRUE(SetMenuDefaultItem(menu, 0, TRUE));
  MENUITEMINFOW info;
  info.fMask = MIIM_STATE;
  GetMenuItemInfoW(menu, 0, TRUE, &info);
  EXPECT_EQ(info.fState, MFS_GRAYED | MFS_DEFAULT);
  GetMenuItemInfoW(menu, 1, TRUE, &info);
  EXPECT_EQ(info.fState, 0u);  // only one default item
  DestroyMenu(menu);
}

TEST_F(MenuItemsTest, DestroyMenuTakesItsSubmenusAndStaleHandlesFail) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 7, u"Inner");
  // A popup item needs a live menu handle, and 12345 is none, so nothing is appended and "&More"
  // becomes position 0.
  EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, 12345, u"Bad"));
  ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More"));
  EXPECT_EQ(GetSubMenu(menu, 0), sub);
  // An item that opens a submenu has no command to report, hence -1.
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
  EXPECT_EQ(CheckMenuItem(menu, 7, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));  // found inside
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, u"x"));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
}

TEST_F(MenuItemsTest, DeleteMenuDestroysTheSubmenuRemoveMenuKeepsIt) {
  HMENU menu = CreatePopupMenu();
  HMENU a = CreatePopupMenu();
  HMENU b = CreatePopupMenu();
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(a), u"A");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(b), u"B");
  EXPECT_TRUE(RemoveMenu(menu, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(a));
  // B moved up to position 0 when A was removed, so the same position now names B.
  EXPECT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(b));
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  // A was detached and no longer goes with the menu, so it has to be destroyed by itself.
  DestroyMenu(a);
  DestroyMenu(menu);
}

}  // namespace

// One shown menu: its window, the rows' layout and the drawing of its items.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/controls/menu/menu_object.h"
#include "platform/gdi/owned.h"

namespace win::detail::menu {

struct MenuFonts {
  OwnedFont normal;
  OwnedFont bold;    // the default item
  OwnedFont symbol;  // check marks and sub-menu arrows
};

struct PopupLevel {
  HMENU menu = nullptr;
  std::shared_ptr<MenuObject> object;
  HWND window = nullptr;
  std::vector<RECT> rows;  // client coordinates, one per item
  SIZE size{};
  int text_x = 0;
  int shortcut_x = 0;
  int hot = -1;
  const MenuFonts* fonts = nullptr;
};

void LoadMenuFonts(MenuFonts& fonts);
// Lays the rows out and sizes the level.
void LayOutLevel(PopupLevel& level);
// Makes the hidden window of the level, which holds the level as its state.
HWND CreateLevelWindow(const std::shared_ptr<PopupLevel>& level);
// The row under a screen point, or -1.
int RowAt(const PopupLevel& level, POINT screen);

}  // namespace win::detail::menu

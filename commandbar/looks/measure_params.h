// The record of one button measurement: the layout of a control fills it once per layout and
// hands it to every button of the bar (MeasureButton); the measuring reads it and writes
// `Height`.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace commandbar {

// The kind of bar a button is measured and drawn in.
enum ESizeStyle : std::int32_t {
  eSizeDropDownMenu = 1,   // a popup menu
  eSizeAddRemoveList = 2,  // the chevron's add-or-remove check list
  eSizeMainMenuBar = 3,    // a form's main menu bar
  eSizeToolbar = 4,        // any other bar
};

inline bool IsMenuSizeStyle(std::int32_t size_style) {
  return size_style == eSizeDropDownMenu || size_style == eSizeAddRemoveList;
}

struct cMeasureButtonParams {
  win::HWND hWnd = nullptr;  // the control's window
  win::HDC hdc = nullptr;    // text is measured here with hFont selected
  std::u16string FontFace;
  std::int32_t FontSize = 0;  // whole points
  win::HFONT hFont = nullptr;
  // The image list's icon size (menus: 8 in place of 0).
  std::int32_t IconWidth = 0;
  std::int32_t IconHeight = 0;
  // In: the client height for bars, 0 before each menu item (so that the item's height is
  // computed). Out: the button's height (menus) or thickness across the bar (bars); a button that
  // does not set it leaves the previous button's value.
  std::int32_t Height = 0;
  bool RightToLeft = false;
  std::int32_t SizeStyle = eSizeToolbar;
  std::int32_t Orientation = 0;     // 0 and 3 horizontal, 1 and 2 vertical; 0 for menus
  std::int32_t ButtonPosition = 0;  // tool bar captions: 0 beside the icon, 1 below it
  std::int32_t Size = 0;            // the client width (4 less for popups); read by the layout only
};

}  // namespace commandbar

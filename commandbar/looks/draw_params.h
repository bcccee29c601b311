// The record of one button paint: the bar painting fills it once per paint, sets the cell and
// the mouse state of each button in turn and hands it to DrawButton.
#pragma once

#include <cstdint>
#include <string>

#include "commandbar/looks/measure_params.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace commandbar {

class cCommandBarImageList;

struct cDrawButtonParams {
  win::HWND hWnd = nullptr;    // the control's window (theme data of the System style)
  win::HDC hdc = nullptr;      // where to paint
  win::HFONT hFont = nullptr;  // captions; turned by 270 degrees on vertical bars
  std::u16string FontFace;     // not read by the painters
  std::int32_t FontSize = 0;   // not read by the painters
  // Menu images in popups, tool bar images otherwise; its icon size sizes the icon cells. May be
  // null (no icons are drawn, icon sizes count as 0).
  cCommandBarImageList* ImageList = nullptr;
  // The button's cell in client pixels: Left, Top, width (Size) and height.
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Size = 0;
  std::int32_t Height = 0;
  std::int32_t Orientation = 0;  // 0 and 3 horizontal, 1 and 2 vertical; 0 in popups
  std::int32_t SizeStyle = eSizeToolbar;
  std::int32_t ButtonPosition = 0;  // 0 caption beside the icon, 1 below it
  bool RightToLeft = false;
  // The control is enabled. A painter replaces it with the button's paint-enabled state for the
  // duration of its call and restores it before returning.
  bool Enabled = true;
  bool Hidden = false;  // the button's display entry was hidden by overflow
  bool MouseOverButton = false;
  bool MouseDownButton = false;
  bool MouseOverSplit = false;
  bool MouseDownSplit = false;
  bool ShowingMenu = false;  // the button's drop-down menu is open
  // The bar's thickness: client height of a horizontal bar, client width of a vertical one.
  std::int32_t ToolbarSize = 0;
  // Menus are being navigated with the keyboard: disabled items are highlighted too. The control
  // fills it from its menu mode.
  bool KeyboardMode = false;
};

}  // namespace commandbar

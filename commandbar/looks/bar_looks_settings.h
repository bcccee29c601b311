// What a command bar control tells its looks (layout and painting) about itself: its window and
// drawing surface, font, flags, image lists and background image. The control fills one of these
// for each layout or paint; the looks keep nothing of it.
#pragma once

#include <cstdint>
#include <string>

#include "commandbar/looks/measure_params.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace commandbar {

class cAlphaDIBSection;
class cCommandBarImageList;

// Where a popup touches the item that opened it, for the join line of its frame (screen pixels).
struct cPopupAnchor {
  std::int32_t Side = 0;    // 0 below the anchor, 1 to its right, 2 to its left, 3 above it
  std::int32_t Start = 0;   // coordinate along the touching edge where the joint begins
  std::int32_t Length = 0;  // the joint's length; 0 draws no join line
};

struct cBarLooksSettings {
  win::HWND hWnd = nullptr;       // the control's window
  win::HWND OwnerForm = nullptr;  // the top-level window of the control (owner-wide gradients)
  win::HDC hdc = nullptr;         // the control's drawing surface (its retained image)
  win::HFONT hFont = nullptr;     // the control's font; turned by 270 degrees on vertical bars
  std::u16string FontFace;
  std::int32_t FontSize = 0;  // whole points, halves to even
  bool Enabled = true;
  bool RightToLeft = false;
  std::int32_t Orientation = 0;     // the control's; popups are laid out and painted with 0
  std::int32_t ButtonPosition = 0;  // ButtonTextPosition
  bool MainMenu = false;
  bool Popup = false;          // the instance is a popup menu
  bool AddRemoveList = false;  // a popup showing the chevron's add-or-remove list
  cCommandBarImageList* ToolbarImages = nullptr;      // may be null
  cCommandBarImageList* MenuImages = nullptr;         // may be null
  const cAlphaDIBSection* BackgroundImage = nullptr;  // tiled behind a bar; null for none
  bool KeyboardMode = false;  // menu navigation by keyboard is on (disabled items highlight)
  cPopupAnchor Anchor;        // popups only
  // Popups: the widest the menu may be (the work area of its monitor), 0 for no limit. Items are
  // cut at it, and a caption too long for its item ends with an ellipsis.
  std::int32_t MaxMenuWidth = 0;
};

// 2 or 1 for popups (add-or-remove list or not), 3 for a main menu bar, 4 for other bars.
std::int32_t SizeStyleOf(const cBarLooksSettings& settings);
// 0 for popups, else the control's orientation.
std::int32_t LayoutOrientationOf(const cBarLooksSettings& settings);
// The image list of the control's buttons: menu images in popups, tool bar images otherwise.
cCommandBarImageList* ImagesOf(const cBarLooksSettings& settings);

}  // namespace commandbar

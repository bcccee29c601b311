/*
 * Derives layout choices from the control's flags. Popup is tested first, so a popup disregards
 * MainMenu, the orientation and the tool bar images, and AddRemoveList counts only for popups.
 */
#include "commandbar/looks/bar_looks_settings.h"

namespace commandbar {

std::int32_t SizeStyleOf(const cBarLooksSettings& settings) {
  if (settings.Popup)
    return settings.AddRemoveList ? eSizeAddRemoveList : eSizeDropDownMenu;
  return settings.MainMenu ? eSizeMainMenuBar : eSizeToolbar;
}

std::int32_t LayoutOrientationOf(const cBarLooksSettings& settings) {
  return settings.Popup ? 0 : settings.Orientation;
}

cCommandBarImageList* ImagesOf(const cBarLooksSettings& settings) {
  return settings.Popup ? settings.MenuImages : settings.ToolbarImages;
}

}  // namespace commandbar

// The default popup-menu presenter: the layer's popup menus (TrackPopupMenuEx).
#pragma once

#include "framework/forms/popup_menu.h"

namespace framework {

unsigned ShowWithLayerMenus(const PopupMenuRequest& request);

}  // namespace framework

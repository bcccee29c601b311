#include "framework/forms/popup_menu_presenter.h"

namespace framework {

// Built when the layer has no popup menus: nothing is shown and nothing is chosen.
unsigned ShowWithLayerMenus(const PopupMenuRequest&) {
  return 0;
}

}  // namespace framework

// The command bar control as the main window drives it: element `cmdBar(0)` of the window,
// docked at its top, shows the bar "MENU"; further elements serve popup menus. The window reaches
// the process-wide buttons and bars through it, binds the main bar, sets the image list of the
// menus and the drawing style, opens a bar as a popup menu (the tray menu) and hears the chosen
// commands.
//
// Every member is one the command bar control (commandbar::PelkCommandBar) itself offers; the
// window speaks to it through this interface so that it only names what it uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commandbar/model/bar_facades.h"
#include "commandbar/model/button_facade.h"
#include "commandbar/model/collection_facades.h"
#include "commandbar/model/command_bar_control.h"
#include "framework/event.h"
#include "framework/forms/control.h"
#include "framework/std_font.h"
#include "platform/base/win_types.h"

namespace framework {
class Form;
}

namespace app {

class CommandBarSurface {
 public:
  virtual ~CommandBarSurface() = default;

  // The control on the form (its extender: place, size, alignment, visibility).
  virtual framework::Control& Extender() = 0;
  // The control as the command bar model knows it.
  virtual std::shared_ptr<commandbar::cCommandBarControl> Model() = 0;

  // The collections of every button and every bar of the process.
  virtual std::shared_ptr<commandbar::cButtons> Buttons() = 0;
  virtual std::shared_ptr<commandbar::cCommandBars> CommandBars() = 0;
  // The bar this element shows.
  virtual void SetToolbar(const std::shared_ptr<commandbar::cCommandBar>& bar) = 0;
  // The main menu of its form: the Alt key and the access keys open it.
  virtual void SetMainMenu(bool on) = 0;
  // The image list of the menus (a system image list handle; never destroyed by the bar).
  virtual void SetMenuImageList(win::HIMAGELIST image_list) = 0;
  // The font of its captions.
  virtual void SetFont(const std::shared_ptr<framework::StdFont>& font) = 0;
  // The drawing style of every bar and menu of the process (0 to 3).
  virtual std::int32_t Style() const = 0;
  virtual void SetStyle(std::int32_t style) = 0;
  // Shows `bar` as a popup menu with its top-left corner at screen pixels (x, y).
  virtual void ShowPopupMenu(int x, int y, const std::shared_ptr<commandbar::cCommandBar>& bar) = 0;

  // One chosen command (menu item, tool bar button or shortcut); a check or option item's tick
  // has already changed. Never raised for a button that only opens its bar.
  framework::Event<std::shared_ptr<commandbar::cButton>> ButtonClick;
  // A popup menu needs one more control instance; the handler stores the new element.
  framework::Event<std::shared_ptr<commandbar::cCommandBarControl>&> RequestNewInstance;
  // The control laid itself out anew.
  framework::Event<> Resize;
};

// Element `index` of the control array `name` on `form`: element 0 docked at the top, the others
// undocked and hidden until they serve a popup.
std::shared_ptr<CommandBarSurface> CreateCommandBar(framework::Form& form, std::u16string name,
                                                    int index);

}  // namespace app

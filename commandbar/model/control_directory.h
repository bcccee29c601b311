// How a command bar window leads back to its control. Every registered control window carries
// the window property "PelkCommandBar:Control"; its value is a number that names the control in
// a directory of weak references, so a window whose control has ended (or whose property was
// removed, or which is gone) leads nowhere instead of to a freed object.
#pragma once

#include <memory>

#include "platform/window/window.h"

namespace commandbar {

class cCommandBarControl;

inline constexpr char16_t kControlWindowProperty[] = u"PelkCommandBar:Control";

// With `set`, the window's property names `control` (replacing an earlier one); without, the
// property is removed and `control` is not used.
void BindControlWindow(win::HWND window, const std::shared_ptr<cCommandBarControl>& control,
                       bool set);

// The control of a window that exists and carries a live control; otherwise command bar error 2
// ("Owning PelkCommandBar Control does not exist.").
std::shared_ptr<cCommandBarControl> ControlFromHwnd(win::HWND window);

}  // namespace commandbar

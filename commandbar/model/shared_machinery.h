// What the first registered control sets up and the last one tears down besides the model
// itself: the colour state, the system version flags, the colour scheme, the thread hooks and
// menu mode. The registry calls these in a fixed order (see registry.h). The default machinery
// sets the colours, flags and scheme up and has no hooks and no menu mode; the control with its
// menus installs a machinery that adds them (SetSharedMachinery), and tests install a recorder.
#pragma once

#include "platform/window/window.h"

namespace commandbar {

class cSharedMachinery {
 public:
  virtual ~cSharedMachinery() = default;

  // First registration, in this order (the model's lists are made between the second and the
  // third step, the chevron bars after the last).
  virtual void InitialiseColors();
  virtual void CheckOSVersion();
  virtual void AttachKeyboardHook() {}
  // Reads the system's colour scheme against the first control's window.
  virtual void RefreshColorScheme(win::HWND window);

  // Last unregistration, in this order, each step run even when an earlier one failed.
  virtual void EndMenuMode() {}
  virtual void DetachMouseHook() {}
  virtual void DetachKeyboardHook() {}
};

// The machinery that registrations use from now on; null restores the default. The registry
// does not own it: the caller keeps it alive while it is installed.
void SetSharedMachinery(cSharedMachinery* machinery);
cSharedMachinery& SharedMachinery();

}  // namespace commandbar

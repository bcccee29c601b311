/*
 * Ties a control to its window by a running number: the number goes into the window property, and
 * one process-wide map turns it back into a weak reference. Binding a window again drops the old
 * number and issues a fresh one. Lookups lock the reference and raise when a link of that chain is
 * broken.
 */
#include "commandbar/model/control_directory.h"

#include <cstdint>
#include <unordered_map>

#include "commandbar/model/command_bar_errors.h"

namespace commandbar {

namespace {

using ControlId = std::uintptr_t;

struct Directory {
  std::unordered_map<ControlId, std::weak_ptr<cCommandBarControl>> controls;
  // Starts at 1 because a window without the property reads as 0, which must name no control.
  ControlId next_id = 1;
};

Directory& TheDirectory() {
  static Directory directory;
  return directory;
}

ControlId PropertyId(win::HWND window) {
  return reinterpret_cast<ControlId>(win::GetPropW(window, kControlWindowProperty));
}

void Forget(ControlId id) {
  if (id != 0)
    TheDirectory().controls.erase(id);
}

}  // namespace

void BindControlWindow(win::HWND window, const std::shared_ptr<cCommandBarControl>& control,
                       bool set) {
  Directory& directory = TheDirectory();
  if (!set) {
    Forget(reinterpret_cast<ControlId>(win::RemovePropW(window, kControlWindowProperty)));
    return;
  }
  Forget(PropertyId(window));
  // Sweeps out entries of controls that ended without being unbound, which would otherwise pile
  // up.
  std::erase_if(directory.controls, [](const auto& entry) { return entry.second.expired(); });
  const ControlId id = directory.next_id++;
  directory.controls.emplace(id, control);
  win::SetPropW(window, kControlWindowProperty, reinterpret_cast<win::HANDLE>(id));
}

std::shared_ptr<cCommandBarControl> ControlFromHwnd(win::HWND window) {
  if (window != nullptr && win::IsWindow(window)) {
    const Directory& directory = TheDirectory();
    if (const auto found = directory.controls.find(PropertyId(window));
        found != directory.controls.end()) {
      if (auto control = found->second.lock())
        return control;
    }
  }
  RaiseCommandBarError(eErrOwnerControlMissing);
}

}  // namespace commandbar

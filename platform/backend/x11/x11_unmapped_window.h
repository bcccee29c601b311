// What a window manager means when it unmaps a window of the program that the program shows:
// the user minimised it, or the manager hides it with a workspace it does not show (ICCCM lets
// it mark such a window iconic too), or for a moment. Only a minimise concerns the program.
#pragma once

#include <optional>

namespace win::detail {

// _NET_WM_DESKTOP of a window that shows on every workspace.
inline constexpr unsigned long kOnAllDesktops = 0xFFFFFFFF;

// What the desktop says of the unmapped window.
struct UnmappedWindow {
  bool iconic = false;                   // its WM_STATE is IconicState
  bool manager_runs = false;             // a manager announces itself (_NET_SUPPORTING_WM_CHECK)
  bool hidden_known = false;             // the manager lists _NET_WM_STATE_HIDDEN in _NET_SUPPORTED
  bool hidden = false;                   // its _NET_WM_STATE holds _NET_WM_STATE_HIDDEN
  std::optional<unsigned long> desktop;  // its _NET_WM_DESKTOP
  std::optional<unsigned long> shown_desktop;  // _NET_CURRENT_DESKTOP of the root
};

// A minimise is an iconic window that the manager says is hidden while it is on the workspace
// shown (or on all of them). A manager that does not tell hidden windows apart minimises with
// the iconic state alone, and so does a client that iconifies the window where no manager runs;
// the workspace properties left by a manager that has gone count for nothing.
bool MinimisedByTheUser(const UnmappedWindow& window);

}  // namespace win::detail

/*
 * Tells a user's minimise from other unmappings by ruling out cases in order, from the given state
 * alone.
 */
#include "platform/backend/x11/x11_unmapped_window.h"

namespace win::detail {

bool MinimisedByTheUser(const UnmappedWindow& window) {
  if (!window.iconic)
    return false;
  if (!window.manager_runs)
    return true;
  // A desktop unknown on either side rules nothing out.
  const bool on_another_desktop = window.desktop && window.shown_desktop &&
                                  *window.desktop != kOnAllDesktops &&
                                  *window.desktop != *window.shown_desktop;
  if (on_another_desktop)
    return false;
  return window.hidden || !window.hidden_known;
}

}  // namespace win::detail

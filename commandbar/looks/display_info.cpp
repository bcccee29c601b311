/*
 * Finds the button under a point by scanning entries in order; 0 can mean "none" because positions
 * start at 1.
 */
#include "commandbar/looks/display_info.h"

namespace commandbar {

std::int32_t HitTestButton(const cDisplayInfo& display_info, std::int32_t x, std::int32_t y) {
  for (std::size_t i = 0; i < display_info.size(); ++i) {
    const cDisplayButtonInfo& entry = display_info[i];
    if (entry.Left <= x && x <= entry.Right && entry.Top <= y && y <= entry.Bottom)
      return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

}  // namespace commandbar

/*
 * Holds one mutable colour table, read and overwritten by index. It is filled with the classic
 * values on first use, which also registers the hook that restores them.
 */
#include "platform/base/sys_colors.h"

#include <array>
#include <mutex>

#include "platform/base/reset.h"

namespace win {

namespace {

// Position is the colour index: entry 5, white, is COLOR_WINDOW.
constexpr std::array<COLORREF, kSysColorCount> kClassicColors = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128),
    RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),
    RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240),
    RGB(192, 192, 192), RGB(49, 106, 197),  RGB(236, 233, 216),
};

std::array<COLORREF, kSysColorCount>& Colors() {
  static std::array<COLORREF, kSysColorCount> colors = [] {
    // The hook calls Colors() again, which is fine only because it runs after this initialiser has
    // finished.
    detail::RegisterResetHook([] { Colors() = kClassicColors; });
    return kClassicColors;
  }();
  return colors;
}

}  // namespace

namespace detail {
bool IsValidSysColorIndex(int index) { return index >= 0 && index < kSysColorCount; }
}  // namespace detail

COLORREF GetSysColor(int index) {
  return detail::IsValidSysColorIndex(index) ? Colors()[index] : 0;
}

BOOL SetSysColorsInternal(int count, const int* indexes, const COLORREF* colors) {
  // A count of zero succeeds even with null arrays.
  if (count < 0 || (count > 0 && (!indexes || !colors))) return FALSE;
  for (int i = 0; i < count; ++i) {
    // Indexes outside the table are skipped while the rest still apply. The mask clears the top
    // byte, so 0x02FF0000 is stored as 0x00FF0000.
    if (detail::IsValidSysColorIndex(indexes[i])) Colors()[indexes[i]] = colors[i] & 0xFFFFFF;
  }
  return TRUE;
}

}  // namespace win

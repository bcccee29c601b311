// Small UTF-16 helpers shared by the window core.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace win::detail::window_text {

// Letter case folded for the ASCII and Latin-1 ranges (class, property and message names).
std::u16string FoldCase(std::u16string_view text);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
// Copies text into buffer (capacity in units, including the NUL); returns the units copied.
int CopyToBuffer(std::u16string_view text, LPWSTR buffer, int capacity);
// True when the "name" pointer is really an atom (MAKEINTATOM).
inline bool IsAtomPointer(LPCWSTR name) {
  return reinterpret_cast<ULONG_PTR>(name) < 0x10000;
}
inline ATOM AtomOf(LPCWSTR name) {
  return static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
}

}  // namespace win::detail::window_text

// The program's application identity, by which the desktop's task bars and window rules tell its
// windows from those of other programs (and match them to its desktop entry). A program sets it
// once at start, before its first window; without it the executable's file name stands for the
// program.
#pragma once

#include <string>

#include "platform/base/win_types.h"
#include "platform/gdi/hresult.h"

namespace win {

// E_INVALIDARG for a null or empty identity, or one longer than 128 characters (the identity
// stays as it was).
HRESULT SetCurrentProcessExplicitAppUserModelID(LPCWSTR AppID);

namespace detail {
// The identity the program set; empty when it set none.
std::u16string ExplicitAppUserModelId();
}  // namespace detail

}  // namespace win

// Hot keys bookkeeping used by window destruction.
#pragma once

#include "platform/base/win_types.h"

namespace win::detail {

void ForgetHotKeysOf(HWND hwnd);

}  // namespace win::detail

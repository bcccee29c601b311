// Running the thread hooks on input retrieval.
#pragma once

#include "platform/base/win_types.h"

namespace win::detail {

// Calls the most recently installed live hook of `id`; 0 when there is none.
LRESULT CallHookChain(int id, int code, WPARAM wparam, LPARAM lparam);

}  // namespace win::detail

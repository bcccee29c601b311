// Class lookup for the window core.
#pragma once

#include <memory>

#include "platform/window/window_internal.h"

namespace win::detail {

std::shared_ptr<WindowClass> FindClass(LPCWSTR name_or_atom);

}  // namespace win::detail

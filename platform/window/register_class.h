// RegisterClassOnce: the one way the layer's controls and the framework register their classes.
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/icon.h"

namespace win {

// Registers a class of `name` with the procedure, class styles and a standard cursor (IDC_*, or
// 0 for none) unless a class of that name exists; an existing class is kept as it is, whatever it
// was registered with. Classes with CS_GLOBALCLASS survive the test API's reset; others go with it
// and the next call registers them again. TRUE when the class exists afterwards.
BOOL RegisterClassOnce(LPCWSTR name, WNDPROC procedure, UINT style, int cursor = IDC_ARROW);

}  // namespace win

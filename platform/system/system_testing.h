// Test API of the system services (code pages, locale, temporary folder, event log).
// Everything set here is undone by the layer's reset (platform/base/reset.h).
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace win::testing {

// Makes CP_ACP mean this code page (e.g. 1252, 936, 65001) instead of the locale's.
void SetAnsiCodePage(UINT code_page);

}  // namespace win::testing

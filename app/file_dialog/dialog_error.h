// Descriptions of the file dialogs' extended error codes, as the dialog object raises them.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace app {

// The description for a non-zero code; codes without one get "Unknown error code of " and the
// code in decimal.
std::u16string DialogErrorDescription(win::DWORD code);

}  // namespace app

// File-system paths as the system sees them (UTF-8 bytes) from the layer's UTF-16 and ANSI texts.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace win::detail {

std::string PathFromWide(LPCWSTR path);
std::string PathFromAnsi(LPCSTR path);
std::u16string WideFromPath(const std::string& path);

}  // namespace win::detail

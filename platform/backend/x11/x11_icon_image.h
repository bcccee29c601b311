// An icon as straight-alpha ARGB pixels, the form X clients exchange icons in.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/win_types.h"

namespace win::detail {

// `size` x `size` pixels, row by row, 0xAARRGGBB; empty for a bad icon.
std::vector<std::uint32_t> IconArgb(HICON icon, int size);

}  // namespace win::detail

// An icon as straight-alpha ARGB pixels, the form X clients exchange icons in.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/shell/status_notifier_item.h"

namespace win::detail {

// `size` x `size` pixels, row by row, 0xAARRGGBB; empty for a bad icon.
std::vector<std::uint32_t> IconArgb(HICON icon, int size);

// The icon at the sizes panels use (16, 22, 24, 32, 48) up to its own size, and at its own size;
// empty for a bad icon.
std::vector<IconPixmap> IconPixmaps(HICON icon);

}  // namespace win::detail

// The composed screen: the desktop colour with every shown top-level window drawn over it, back
// to front, through its window region, layered windows blended.
#pragma once

#include <memory>

#include "platform/base/surface.h"
#include "platform/base/win_types.h"

namespace win::detail {

Surface ComposeScreen();
// The surface a top-level window draws into (null for a bad handle or a child window).
std::shared_ptr<Surface> TopLevelSurface(HWND hwnd);

}  // namespace win::detail

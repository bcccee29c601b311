// Update regions and surfaces, shared inside the window core.
#pragma once

#include "platform/window/window_internal.h"

namespace win::detail {

// Adds (RDW_INVALIDATE) or removes (RDW_VALIDATE) `client_area` (client coordinates; null for
// the whole client area) of `w`'s update region, following the RDW_* child rules.
void ChangeUpdateRegion(const WindowPtr& w, const Region* client_area, UINT rdw_flags);
// After a child moved, showed or hid: the parent repaints what was under it.
void InvalidateParentArea(const WindowPtr& child, const RECT& old_rect, const RECT& new_rect);
// A region handle's contents, for the functions that take HRGN.
const Region* RegionFromHandle(HRGN region);
// Visible region of a window's client area (or whole window) in top-level window coordinates.
Region VisibleRegion(const Window& w, bool whole_window);
// Tells the backend that a top-level window's pixels changed.
void SurfaceChanged(const WindowPtr& w);

}  // namespace win::detail

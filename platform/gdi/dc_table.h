// The device-context table and the bookkeeping of objects selected into DCs.
#pragma once

#include <memory>

#include "platform/gdi/dc_internal.h"

namespace win::detail {

HDC AddDeviceContext(std::shared_ptr<DeviceContext> dc);
std::shared_ptr<DeviceContext> RemoveDeviceContext(HDC dc);
// Memory DCs and window DCs not yet deleted or released.
std::size_t DeviceContextCount();

// A fresh state with the default objects selected (and counted as selected).
DcState DefaultDcState(bool memory);

// Count the objects a state holds as selected, or stop counting them.
void RetainSelection(const DcState& state);
void ReleaseSelection(const DcState& state);

// Points a memory DC's surface at its selected bitmap.
void BindSelectedBitmap(DeviceContext& dc);

}  // namespace win::detail

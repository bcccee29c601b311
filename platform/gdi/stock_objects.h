// The stock pens, brushes, fonts and the default 1x1 bitmap of memory DCs.
#pragma once

#include <memory>

#include "platform/gdi/gdi_object.h"

namespace win::detail {

// Index of the 1x1 monochrome bitmap a new memory DC holds (not reachable by GetStockObject).
inline constexpr int kDefaultBitmapIndex = 21;
inline constexpr int kStockObjectCount = 22;

// A new stock object for index, or null for an unused index.
std::shared_ptr<GdiObject> MakeStockObject(int index);

// The LOGFONTW of a stock font index (SYSTEM_FONT, DEFAULT_GUI_FONT...).
LOGFONTW StockFontDescription(int index);

}  // namespace win::detail

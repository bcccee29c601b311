// The check box's linear colour ramp.
#pragma once

#include <vector>

#include "platform/base/win_types.h"

namespace checkbox {

// Fills `result` with `depth` colours from `color1` to `color2` (entry 0 is color1, the last is
// color2), each channel stepping linearly and rounded half to even. Depth 1 gives color1 alone;
// depth 0 or less leaves `result` as it is.
void GradientColor2(win::COLORREF color1, win::COLORREF color2, int depth,
                    std::vector<win::COLORREF>& result);

}  // namespace checkbox

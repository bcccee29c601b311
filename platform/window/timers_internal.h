// Timer bookkeeping used by window destruction and the test API.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/win_types.h"

namespace win::detail {

void ForgetTimersOf(HWND hwnd);
// The earliest due time of any timer (the test API steps the clock through these).
std::optional<std::uint64_t> NextTimerDueAnyThread();

}  // namespace win::detail

// TrackMouseEvent bookkeeping: WM_MOUSELEAVE when the pointer leaves the tracked window's client
// area, WM_MOUSEHOVER when it rests there for the hover time.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/window/message_sources.h"

namespace win::detail {

// After each mouse message taken off the queue (pointer at `screen`).
void UpdateMouseTracking(POINT screen);
// A due WM_MOUSEHOVER (checked when no input is queued).
bool TakeHoverMessage(const MessageFilter& filter, bool remove, MSG* out);
// When a hover falls due, so that the clock can be moved to it.
std::optional<std::uint64_t> HoverDue();

}  // namespace win::detail

// What browsers record for the test API (web_testing.h).
#pragma once

#include <cstddef>
#include <string>

#include "platform/web/web_testing.h"

namespace win::detail::web {

// Returns the new entry's index, counted from 0, for SetNavigationResult.
std::size_t RecordNavigation(HWND window, std::u16string address,
                             testing::BrowserNavigation::Result result);
void SetNavigationResult(std::size_t index, testing::BrowserNavigation::Result result);

std::size_t RecordSound(HWND window, std::u16string address);
void SetSoundFetched(std::size_t index, std::size_t bytes);
// Overwrites both counts along with the outcome, so a call that leaves them out sets them to 0.
void SetSoundOutcome(std::size_t index, testing::SoundPlayback::Outcome outcome,
                     std::size_t played_bytes = 0, std::size_t video_buffers = 0);

}  // namespace win::detail::web

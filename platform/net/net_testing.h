// Test API of the network services. Everything set here is undone by the layer's reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace win::testing {

// Fixes the answer of InternetGetConnectedStateExA; nullopt asks the system again.
void SetOnlineState(std::optional<bool> online);

// Waits until every download worker that was cancelled or has finished has ended.
void WaitForAsyncDownloadWorkers();

// Download workers still in their transfer (a cancelled one too, until it notices).
std::size_t BusyAsyncDownloadWorkers();

// The bytes that downloads into memory hold now (received, or handed over in a completion not yet
// taken), and the most they held at once since the layer's last reset.
std::uint64_t AsyncDownloadBytesHeld();
std::uint64_t MostAsyncDownloadBytesHeld();

}  // namespace win::testing

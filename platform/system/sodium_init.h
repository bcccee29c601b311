// libsodium's one-time start, shared by the layer's users of it.
#pragma once

namespace win::detail {

// Starts libsodium once per process; false when it cannot start (no source of random bytes).
bool InitialiseSodium();

}  // namespace win::detail

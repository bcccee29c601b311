// Whether the computer is online, asked before every translation and timed fetch.
#pragma once

#include <string>

#include "core/services.h"

namespace core {

inline constexpr win::DWORD kConnectionNameRoom = 512;

// True only when the system's connection-state question answers exactly 1; hands out the
// reported flags and the connection name up to its first NUL character.
bool GetConnectedState(ConnectionState& connection, win::DWORD& flags,
                       std::string& connection_name);

bool IsOnline(ConnectionState& connection);

}  // namespace core

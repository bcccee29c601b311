/*
 * Asks Windows for the connection state and reduces the answer to a flag, or also hands out its
 * details.
 */
#include "core/connectivity.h"

#include <algorithm>
#include <vector>

namespace core {

bool GetConnectedState(ConnectionState& connection, win::DWORD& flags,
                       std::string& connection_name) {
  std::vector<char> name(kConnectionNameRoom + 1, '\0');
  win::DWORD reported_flags = 0;
  const win::BOOL result =
      connection.InternetGetConnectedStateExA(&reported_flags, name.data(), kConnectionNameRoom, 0);
  // The outputs are filled whatever the result, so callers must go by the return value.
  flags = reported_flags;
  // Bounding the search keeps an unterminated name to 512 characters.
  const auto end = std::find(name.begin(), name.begin() + kConnectionNameRoom, '\0');
  connection_name.assign(name.begin(), end);
  return result == 1;
}

bool IsOnline(ConnectionState& connection) {
  win::DWORD flags = 0;
  std::string name;
  return GetConnectedState(connection, flags, name);
}

}  // namespace core

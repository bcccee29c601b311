#include "core/connectivity.h"

#include <cstring>
#include <vector>

namespace core {

bool GetConnectedState(SystemServices& system, win::DWORD& flags, std::string& connection_name) {
  std::vector<char> name(kConnectionNameRoom + 1, '\0');
  win::DWORD reported_flags = 0;
  const win::BOOL result =
      system.InternetGetConnectedStateExA(&reported_flags, name.data(), kConnectionNameRoom, 0);
  flags = reported_flags;
  connection_name.assign(name.data(), strnlen(name.data(), kConnectionNameRoom));
  return result == 1;
}

bool IsOnline(SystemServices& system) {
  win::DWORD flags = 0;
  std::string name;
  return GetConnectedState(system, flags, name);
}

}  // namespace core

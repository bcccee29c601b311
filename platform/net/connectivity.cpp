/*
 * Answers whether the machine is online by matching the interfaces that are up against those named
 * in the kernel's routing tables under /proc. A value set through the testing function replaces
 * that lookup until it is cleared or the layer is reset. Proxy variables only add a flag and never
 * change the answer.
 */
#include "platform/net/connectivity.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "platform/base/reset.h"
#include "platform/net/net_testing.h"
#include "platform/system/last_error.h"

namespace win {

namespace {

struct OnlineState {
  std::mutex mutex;
  std::optional<bool> from_test;

  OnlineState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      from_test.reset();
    });
  }
};

OnlineState& State() {
  static OnlineState state;
  return state;
}

// Interfaces that carry a route (IPv4 or IPv6), loopback left out.
std::set<std::string> RoutedInterfaces() {
  // Any route counts, not just a default one. A table that cannot be opened adds no names.
  std::set<std::string> names;
  std::ifstream ipv4("/proc/net/route");
  std::string line;
  std::getline(ipv4, line);  // header
  while (std::getline(ipv4, line)) {
    std::istringstream fields(line);
    std::string name;
    if (fields >> name && name != "lo")
      names.insert(name);
  }
  std::ifstream ipv6("/proc/net/ipv6_route");
  while (std::getline(ipv6, line)) {
    std::istringstream fields(line);
    std::string field, name;
    // This table has no header and puts the device name in its tenth field, so the last field read
    // is the name.
    for (int i = 0; i < 10 && fields >> field; ++i)
      name = field;
    if (!name.empty() && name != "lo")
      names.insert(name);
  }
  return names;
}

// The first interface that is up, running, not loopback and has a route.
std::optional<std::string> ConnectedInterface() {
  const std::set<std::string> routed = RoutedInterfaces();
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0)
    return std::nullopt;
  std::optional<std::string> found;
  for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
        routed.count(entry->ifa_name)) {
      // Copied into a string, because the entry's name is freed with the list.
      found = entry->ifa_name;
    }
  }
  ::freeifaddrs(list);
  return found;
}

bool ProxyConfigured() {
  for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as no proxy.
    if (value && *value)
      return true;
  }
  return false;
}

}  // namespace

BOOL InternetGetConnectedStateExA(DWORD* lpdwFlags, LPSTR lpszConnectionName, DWORD dwNameLen,
                                  DWORD) {
  std::optional<bool> forced;
  {
    // Only the copy is made under the lock; the slower interface scan runs without it.
    std::lock_guard lock(State().mutex);
    forced = State().from_test;
  }
  std::optional<std::string> name;
  if (forced) {
    if (*forced)
      name = "LAN";
  } else {
    name = ConnectedInterface();
  }
  DWORD flags = name ? INTERNET_CONNECTION_LAN : INTERNET_CONNECTION_OFFLINE;
  if (ProxyConfigured())
    flags |= INTERNET_CONNECTION_PROXY;
  if (lpdwFlags)
    *lpdwFlags = flags;
  // The size test also keeps dwNameLen - 1 from wrapping. A longer name is cut to fit: "wlan0"
  // with a length of 4 gives "wla" and the terminator. Offline, the result is an empty string.
  if (lpszConnectionName && dwNameLen > 0) {
    const std::string text = name.value_or("");
    const std::size_t length = std::min<std::size_t>(text.size(), dwNameLen - 1);
    std::memcpy(lpszConnectionName, text.data(), length);
    lpszConnectionName[length] = '\0';
  }
  // Being offline is an answer, not a failure, so FALSE comes with a cleared last error.
  if (!name)
    SetLastError(ERROR_SUCCESS);
  return name ? TRUE : FALSE;
}

BOOL DeleteUrlCacheEntryA(LPCSTR) {
  return TRUE;
}
BOOL DeleteUrlCacheEntryW(LPCWSTR) {
  return TRUE;
}

namespace testing {

// nullopt brings back the real interface lookup.
void SetOnlineState(std::optional<bool> online) {
  std::lock_guard lock(State().mutex);
  State().from_test = online;
}

}  // namespace testing

}  // namespace win

// The connectivity question and the (absent) URL cache.
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr DWORD INTERNET_CONNECTION_MODEM = 0x01;
inline constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;
inline constexpr DWORD INTERNET_CONNECTION_PROXY = 0x04;
inline constexpr DWORD INTERNET_RAS_INSTALLED = 0x10;
inline constexpr DWORD INTERNET_CONNECTION_OFFLINE = 0x20;
inline constexpr DWORD INTERNET_CONNECTION_CONFIGURED = 0x40;

// TRUE when a network interface other than loopback is up and has a route (or the test API
// says so). Flags: INTERNET_CONNECTION_LAN when online, INTERNET_CONNECTION_OFFLINE when not,
// plus INTERNET_CONNECTION_PROXY when a proxy is set in the environment. The name is the
// interface's ("LAN" when the test API answers).
BOOL InternetGetConnectedStateExA(DWORD* lpdwFlags, LPSTR lpszConnectionName, DWORD dwNameLen,
                                  DWORD dwReserved);

// There is no URL cache: nothing to delete, so it succeeds.
BOOL DeleteUrlCacheEntryA(LPCSTR lpszUrlName);
BOOL DeleteUrlCacheEntryW(LPCWSTR lpszUrlName);

}  // namespace win

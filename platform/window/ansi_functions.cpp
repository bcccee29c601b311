/*
 * Wraps the wide window functions for callers with ANSI text. Text going in is widened through
 * CP_ACP before the wide function runs; text coming out is fetched wide, narrowed, then cut to the
 * caller's buffer with a terminator. The class-long functions at the end carry numbers only, so
 * they just narrow the results of the pointer-sized forms.
 */
#include "platform/window/ansi_functions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/system/code_pages.h"
#include "platform/window/message_api.h"
#include "platform/window/system_info.h"
#include "platform/window/window_api.h"

namespace win {

namespace {

// Class names may be atoms; other names are converted text.
std::u16string Wide(LPCSTR text) {
  return text ? MultiByteToWide(text, CP_ACP) : u"";
}

}  // namespace

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  // A value below 0x10000 is an atom in pointer form, not an address; it must be passed on as it
  // is, since reading it as text would touch invalid memory.
  bool atom = reinterpret_cast<ULONG_PTR>(class_name) < 0x10000;
  std::u16string wide_class = atom ? u"" : Wide(class_name);
  std::u16string wide_name = Wide(window_name);
  LPCWSTR cls = atom ? reinterpret_cast<LPCWSTR>(class_name) : wide_class.c_str();
  // A null window name stays null instead of becoming the empty text that Wide makes of it.
  return CreateWindowExW(ex_style, cls, window_name ? wide_name.c_str() : nullptr, style, x, y,
                         width, height, parent, menu, instance, param);
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  std::u16string wide = Wide(text);
  return SetWindowTextW(hwnd, wide.c_str());
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int max_count) {
  if (!buffer || max_count <= 0)
    return 0;
  // Leaves an empty string in the buffer even when the window has no text.
  buffer[0] = 0;
  int length = GetWindowTextLengthW(hwnd);
  // One unit more than the length, because GetWindowTextW counts the terminator in its limit.
  std::u16string wide(static_cast<std::size_t>(length) + 1, u'\0');
  int got = GetWindowTextW(hwnd, wide.data(), length + 1);
  std::string narrow = WideToMultiByte(std::u16string_view(wide.data(), got), CP_ACP);
  // max_count includes the terminator: with max_count 5 and 9 converted bytes, 4 are copied and
  // buffer[4] becomes 0.
  int count = std::min<int>(static_cast<int>(narrow.size()), max_count - 1);
  std::memcpy(buffer, narrow.data(), static_cast<std::size_t>(count));
  buffer[count] = 0;
  return count;
}

int GetWindowTextLengthA(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::u16string wide(static_cast<std::size_t>(length) + 1, u'\0');
  int got = GetWindowTextW(hwnd, wide.data(), length + 1);
  // The wide length would not do: a character may take a different number of bytes in the code
  // page, so the text is converted to count them.
  return static_cast<int>(WideToMultiByte(std::u16string_view(wide.data(), got), CP_ACP).size());
}

UINT RegisterWindowMessageA(LPCSTR name) {
  std::u16string wide = Wide(name);
  return RegisterWindowMessageW(wide.c_str());
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
  if (!info)
    return FALSE;
  if (info->cbSize == sizeof(MONITORINFO))
    return GetMonitorInfoW(monitor, info);
  // cbSize is the only sign of which structure the caller passed, and the cast to MONITORINFOEXA
  // below rests on this check.
  if (info->cbSize != sizeof(MONITORINFOEXA))
    return FALSE;
  MONITORINFOEXW wide;
  if (!GetMonitorInfoW(monitor, &wide))
    return FALSE;
  auto* ex = static_cast<MONITORINFOEXA*>(info);
  ex->rcMonitor = wide.rcMonitor;
  ex->rcWork = wide.rcWork;
  ex->dwFlags = wide.dwFlags;
  std::string device = WideToMultiByte(wide.szDevice, CP_ACP);
  std::size_t n = std::min(device.size(), sizeof(ex->szDevice) - 1);
  std::memcpy(ex->szDevice, device.data(), n);
  ex->szDevice[n] = 0;
  return TRUE;
}

DWORD GetClassLongW(HWND hwnd, int index) {
  return static_cast<DWORD>(GetClassLongPtrW(hwnd, index));
}

DWORD SetClassLongW(HWND hwnd, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtrW(hwnd, index, value));
}

}  // namespace win

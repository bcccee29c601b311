// The notification-area icon. The layer keeps the icons itself (the test API reads them and
// clicks them) and tells the display backend of every change, which shows them in the desktop's
// tray.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace win {

inline constexpr DWORD NIM_ADD = 0x00000000;
inline constexpr DWORD NIM_MODIFY = 0x00000001;
inline constexpr DWORD NIM_DELETE = 0x00000002;
inline constexpr DWORD NIM_SETFOCUS = 0x00000003;
inline constexpr DWORD NIM_SETVERSION = 0x00000004;

inline constexpr UINT NIF_MESSAGE = 0x00000001;
inline constexpr UINT NIF_ICON = 0x00000002;
inline constexpr UINT NIF_TIP = 0x00000004;
inline constexpr UINT NIF_STATE = 0x00000008;
inline constexpr UINT NIF_INFO = 0x00000010;

inline constexpr DWORD NIS_HIDDEN = 0x00000001;
inline constexpr DWORD NIS_SHAREDICON = 0x00000002;

inline constexpr DWORD NIIF_NONE = 0x00000000;
inline constexpr DWORD NIIF_INFO = 0x00000001;
inline constexpr DWORD NIIF_WARNING = 0x00000002;
inline constexpr DWORD NIIF_ERROR = 0x00000003;
inline constexpr DWORD NIIF_USER = 0x00000004;
inline constexpr DWORD NIIF_NOSOUND = 0x00000010;

// Notifications sent to the callback message as lParam (besides the mouse messages).
inline constexpr UINT NIN_BALLOONSHOW = 0x0402;
inline constexpr UINT NIN_BALLOONHIDE = 0x0403;
inline constexpr UINT NIN_BALLOONTIMEOUT = 0x0404;
inline constexpr UINT NIN_BALLOONUSERCLICK = 0x0405;

// The layout with a 128-unit tip, a 256-unit balloon text and a 64-unit balloon title.
struct NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  union {
    UINT uTimeout;
    UINT uVersion;
  };
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
};

// NIM_ADD fails for an icon (window and id) that exists, unless the notification area started
// anew since it was added (AnnounceTrayHost); NIM_MODIFY and NIM_DELETE fail for one that does
// not exist; cbSize must be sizeof(NOTIFYICONDATAW). Texts are taken up to their NUL, at most the
// field's size.
BOOL Shell_NotifyIconW(DWORD dwMessage, const NOTIFYICONDATAW* lpData);

namespace detail {

// An icon as a display backend shows it.
struct NotifyIcon {
  HWND window = nullptr;
  UINT id = 0;
  UINT callback_message = 0;
  HICON icon = nullptr;
  std::u16string tip;
  // The balloon: a new number each time a balloon text is given, 0 when there is none.
  std::uint64_t balloon = 0;
  std::u16string info_title;
  std::u16string info;
  DWORD info_flags = 0;
  UINT timeout = 0;
};
std::vector<NotifyIcon> CurrentNotifyIcons();

// The desktop's notification area started, or started again: "TaskbarCreated" is broadcast to
// the top-level windows (posted). The layer keeps the icons it has and the backend shows them
// there, but each program adds its icons again as the area holds none of them: the first NIM_ADD
// of each icon kept succeeds and makes the icon afresh from its data, so a balloon text given
// shows its balloon again.
void AnnounceTrayHost();

// How long a balloon stays: no time-out means ten seconds, more than thirty is shortened.
UINT BalloonTimeoutMs(UINT requested);

}  // namespace detail

}  // namespace win

// Test API of the shell: recorded opens and process starts, and the notification area.
//
// While recording is on, ShellExecute and CreateProcessArgvW start nothing: they check their
// arguments as usual and record what they would have started. The layer's reset turns recording
// ON (only tests reset the layer), so tests never start the desktop's opener or other programs
// unless they turn recording off. Everything recorded is cleared by the reset.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace win::testing {

void RecordShell(bool on);
// Only CreateProcessArgvW: off while the shell records, programs really start and are recorded
// all the same, and ShellExecute goes on recording what it would open (a test of a program's
// start that opens no browser). The reset turns it on.
void RecordProcessStarts(bool on);

struct ShellOpen {
  std::u16string verb;
  std::u16string file;        // as given
  std::u16string parameters;  // as given
  std::u16string directory;   // as given
  int show = 0;
  std::vector<std::string> argv;  // what the opener would have been started with
};
std::vector<ShellOpen> ShellOpens();

// A recorded program has ended at once with exit code 0; started with STARTF_REPORTSTART, it has
// reported its start first (GetProcessStartState gives START_REPORTED).
struct ProcessStart {
  std::u16string program;
  std::vector<std::u16string> arguments;
  std::u16string directory;
  std::optional<WORD> show;  // the start-up show state handed to the program
};
std::vector<ProcessStart> ProcessStarts();

// Makes the next CreateProcessArgvW fail with `error` (ERROR_BAD_FORMAT, ERROR_ACCESS_DENIED...),
// recording or not, as a program that cannot be started would; nothing is recorded for it.
void FailNextProcessStart(DWORD error);

// The notification area as the program left it.
struct TrayIcon {
  HWND window = nullptr;
  UINT id = 0;
  UINT flags = 0;  // NIF_ flags given so far
  UINT callback_message = 0;
  HICON icon = nullptr;
  std::u16string tip;
  std::u16string info;  // the balloon's text and title
  std::u16string info_title;
  DWORD info_flags = 0;
  UINT timeout = 0;
  DWORD state = 0;
};
std::vector<TrayIcon> TrayIcons();

// Every NIM_ operation that succeeded, with the icon as it was after it.
struct TrayChange {
  DWORD operation = 0;
  TrayIcon icon;
};
std::vector<TrayChange> TrayChanges();

// The user clicks the icon: its callback message is sent to its window with wParam = its id and
// lParam = mouse_message (WM_LBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDBLCLK, NIN_BALLOONUSERCLICK...).
// False when there is no such icon or it has no callback message.
bool ClickTrayIcon(HWND window, UINT id, UINT mouse_message);

// The notification area starts again (as after a crash of the desktop's panel), as a display
// backend reports it (detail::AnnounceTrayHost): "TaskbarCreated" is broadcast to the top-level
// windows (posted), and each icon kept waits for its program to add it again.
void RestartTrayHost();

}  // namespace win::testing

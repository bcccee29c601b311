// Starting programs with an argument vector (never a command line to be split or a shell), and
// the start-up show state that reaches the started program.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/startup_info.h"

namespace win {

inline constexpr DWORD STILL_ACTIVE = 259;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

// Starts `program` (a path, run as it is, not looked up) with `arguments` as its argv[1...]. With
// STARTF_USESHOWWINDOW in lpStartupInfo->dwFlags, wShowWindow reaches the program's
// GetStartupInfoW (through the environment variable LINGVARO_SHOW_WINDOW); with
// STARTF_REPORTSTART the program can report that its start has finished (start_report.h).
// lpCurrentDirectory null keeps the current folder. The handles in *lpProcessInformation are closed
// with CloseHandle; WaitForSingleObject on hProcess waits for the program's end. Fails with
// ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_FORMAT...
BOOL CreateProcessArgvW(LPCWSTR program, const std::vector<std::u16string>& arguments,
                        LPCWSTR lpCurrentDirectory, const STARTUPINFOW* lpStartupInfo,
                        PROCESS_INFORMATION* lpProcessInformation);

// STILL_ACTIVE while the program runs; then its exit code (128 + the signal number when a signal
// ended it).
BOOL GetExitCodeProcess(HANDLE hProcess, DWORD* lpExitCode);

}  // namespace win

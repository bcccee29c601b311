/*
 * Turns a request to start a program into two kernel handles and answers later questions about it
 * through them. CreateProcessArgvW checks its arguments, consults the shared recording under its
 * mutex, then either makes up a child that has already ended or has SpawnChild start a real one.
 * Either way the outcome is a ChildState, filled in for a real child by the thread that waits for
 * its end, and optionally a StartWatch. ProcessObject wraps both, so waiting, exit codes and start
 * states work alike for recorded and real programs.
 */
#include "platform/shell/process.h"

#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/shell/shell_recording.h"
#include "platform/shell/spawn.h"
#include "platform/shell/start_report.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"

namespace win {

namespace {

// What a process or thread handle refers to. It holds no process data of its own, just shares of
// the child's state and of the start watch, so destroying it neither ends nor disturbs the
// program.
class ProcessObject : public detail::KernelObject {
 public:
  ProcessObject(std::shared_ptr<detail::ChildState> state,
                std::shared_ptr<detail::StartWatch> start)
      : state_(std::move(state)), start_(std::move(start)) {}

  // The exit code is tested under the mutex before any sleep, so a program that ended earlier
  // gives WAIT_OBJECT_0 at once, and 0 milliseconds is a plain poll. INFINITE needs its own
  // branch, as it would otherwise be taken for a finite number of milliseconds.
  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock lock(state_->mutex);
    auto ended = [&] { return state_->exit_code.has_value(); };
    if (milliseconds == INFINITE) {
      state_->ended.wait(lock, ended);
      return WAIT_OBJECT_0;
    }
    return state_->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), ended)
               ? WAIT_OBJECT_0
               : WAIT_TIMEOUT;
  }

  // STILL_ACTIVE (259) cannot be mistaken for a real child's exit code: an exit status is at most
  // 255, and 128 plus a signal number stays below 259 too.
  DWORD ExitCode() {
    std::lock_guard lock(state_->mutex);
    return state_->exit_code ? static_cast<DWORD>(*state_->exit_code) : STILL_ACTIVE;
  }

  // Null for a program started without a start report.
  const detail::StartWatch* Start() const { return start_.get(); }

 private:
  std::shared_ptr<detail::ChildState> state_;
  std::shared_ptr<detail::StartWatch> start_;
};

// A started program as a recorded start leaves it: already ended, with exit code 0.
std::shared_ptr<detail::ChildState> EndedChild() {
  // No lock is needed, as no other thread knows this state yet. Its descriptors stay -1, so there
  // is nothing to close.
  auto state = std::make_shared<detail::ChildState>();
  state->exit_code = 0;
  return state;
}

// Takes the errno value SpawnChild hands back. The cases listed get the code a caller expects of a
// failed program start; other values go through the general errno mapping.
DWORD ErrorOfSpawn(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
      return ERROR_BAD_FORMAT;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    default:
      return detail::ErrorFromErrno(error);
  }
}

}  // namespace

BOOL CreateProcessArgvW(LPCWSTR program, const std::vector<std::u16string>& arguments,
                        LPCWSTR lpCurrentDirectory, const STARTUPINFOW* lpStartupInfo,
                        PROCESS_INFORMATION* lpProcessInformation) {
  if (!program || !*program || !lpProcessInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Stays empty without STARTF_USESHOWWINDOW, which keeps "no show state given" apart from a show
  // state of 0.
  std::optional<WORD> show;
  if (lpStartupInfo && (lpStartupInfo->dwFlags & STARTF_USESHOWWINDOW)) {
    show = lpStartupInfo->wShowWindow;
  }
  const bool report_start = lpStartupInfo && (lpStartupInfo->dwFlags & STARTF_REPORTSTART);
  std::shared_ptr<detail::ChildState> child;
  std::shared_ptr<detail::StartWatch> start;
  pid_t pid = 0;
  auto& recording = detail::TheShellRecording();
  std::unique_lock lock(recording.mutex);
  // The exchange clears the forced error as it reads it, so it strikes one start. It comes after
  // the argument checks, so a call with bad arguments does not use it up, and before recording, so
  // the failed start leaves no entry.
  if (const DWORD error = std::exchange(recording.fail_next_start, 0)) {
    lock.unlock();
    SetLastError(error);
    return FALSE;
  }
  if (recording.recording) {
    recording.starts.push_back(
        {program, arguments, lpCurrentDirectory ? lpCurrentDirectory : u"", show});
  }
  // Tested apart from `recording`: with that on and this off, the start is noted above and the
  // program still runs. A recorded start keeps pid 0, so both ids come out as 0.
  if (recording.recording_starts) {
    lock.unlock();
    child = EndedChild();
    if (report_start)
      start = detail::StartWatch::Settled(START_REPORTED);
  } else {
    // Released before spawning, so other threads can use the recording while the program is being
    // started.
    lock.unlock();
    detail::SpawnRequest request;
    request.program = detail::PathFromWide(program);
    request.argv.push_back(request.program);
    for (const auto& argument : arguments)
      request.argv.push_back(WideToMultiByte(argument, CP_UTF8));
    if (lpCurrentDirectory)
      request.directory = detail::PathFromWide(lpCurrentDirectory);
    if (show)
      request.variables.emplace_back(detail::kShowWindowVariable, std::to_string(*show));
    request.report_start = report_start;
    int error = 0;
    child = detail::SpawnChild(request, &pid, &error);
    if (!child) {
      SetLastError(ErrorOfSpawn(error));
      return FALSE;
    }
    // Must follow a successful spawn, because the watch polls the descriptors that SpawnChild put
    // in the child's state. It also notes the calling thread as the one to wake when the start
    // settles.
    if (report_start)
      start = detail::StartWatch::Begin(child);
  }
  // Two separate objects over the same state: each handle is closed on its own, and a wait on
  // either one waits for the program's end.
  lpProcessInformation->hProcess =
      detail::AddKernelObject(std::make_shared<ProcessObject>(child, start));
  lpProcessInformation->hThread =
      detail::AddKernelObject(std::make_shared<ProcessObject>(child, start));
  lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
  lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Fails with ERROR_INVALID_PARAMETER for a program started without STARTF_REPORTSTART, so a caller
// can tell "nothing to report" from a start still pending.
BOOL GetProcessStartState(HANDLE hProcess, DWORD* lpState) {
  const auto process = detail::GetKernelObjectAs<ProcessObject>(hProcess);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!process->Start()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (lpState)
    *lpState = process->Start()->State();
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, DWORD* lpExitCode) {
  auto process = detail::GetKernelObjectAs<ProcessObject>(hProcess);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (lpExitCode)
    *lpExitCode = process->ExitCode();
  return TRUE;
}

}  // namespace win

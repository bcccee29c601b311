#include "platform/shell/process.h"

#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/shell/shell_recording.h"
#include "platform/shell/spawn.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"

namespace win {

namespace {

class ProcessObject : public detail::KernelObject {
 public:
  explicit ProcessObject(std::shared_ptr<detail::ChildState> state) : state_(std::move(state)) {}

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

  DWORD ExitCode() {
    std::lock_guard lock(state_->mutex);
    return state_->exit_code ? static_cast<DWORD>(*state_->exit_code) : STILL_ACTIVE;
  }

 private:
  std::shared_ptr<detail::ChildState> state_;
};

// A started program as a recorded start leaves it: already ended, with exit code 0.
std::shared_ptr<detail::ChildState> EndedChild() {
  auto state = std::make_shared<detail::ChildState>();
  state->exit_code = 0;
  return state;
}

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
  std::optional<WORD> show;
  if (lpStartupInfo && (lpStartupInfo->dwFlags & STARTF_USESHOWWINDOW)) {
    show = lpStartupInfo->wShowWindow;
  }
  std::shared_ptr<detail::ChildState> child;
  pid_t pid = 0;
  auto& recording = detail::TheShellRecording();
  std::unique_lock lock(recording.mutex);
  if (const DWORD error = std::exchange(recording.fail_next_start, 0)) {
    lock.unlock();
    SetLastError(error);
    return FALSE;
  }
  if (recording.recording) {
    recording.starts.push_back(
        {program, arguments, lpCurrentDirectory ? lpCurrentDirectory : u"", show});
    lock.unlock();
    child = EndedChild();
  } else {
    lock.unlock();
    detail::SpawnRequest request;
    request.program = detail::PathFromWide(program);
    request.argv.push_back(request.program);
    for (const auto& argument : arguments)
      request.argv.push_back(WideToMultiByte(argument, CP_UTF8));
    if (lpCurrentDirectory)
      request.directory = detail::PathFromWide(lpCurrentDirectory);
    request.variable = detail::kShowWindowVariable;
    if (show)
      request.value = std::to_string(*show);
    int error = 0;
    child = detail::SpawnChild(request, &pid, &error);
    if (!child) {
      SetLastError(ErrorOfSpawn(error));
      return FALSE;
    }
  }
  auto object = std::make_shared<ProcessObject>(child);
  lpProcessInformation->hProcess = detail::AddKernelObject(object);
  lpProcessInformation->hThread = detail::AddKernelObject(std::make_shared<ProcessObject>(child));
  lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
  lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
  SetLastError(ERROR_SUCCESS);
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

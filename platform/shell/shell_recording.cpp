#include "platform/shell/shell_recording.h"

#include "platform/base/reset.h"

namespace win {

namespace detail {

ShellRecording& TheShellRecording() {
  static ShellRecording* recording = [] {
    auto* created = new ShellRecording();
    RegisterResetHook([created] {
      std::lock_guard lock(created->mutex);
      created->recording = true;
      created->recording_starts = true;
      created->opens.clear();
      created->starts.clear();
      created->fail_next_start = 0;
    });
    return created;
  }();
  return *recording;
}

namespace {

// The reset hook must be in place before a test's first reset, not only after the shell's first
// use: a reset is what turns recording on, so no test ever starts a real program.
const bool kRegisteredAtStart = (TheShellRecording(), true);

}  // namespace

}  // namespace detail

namespace testing {

void RecordShell(bool on) {
  auto& recording = detail::TheShellRecording();
  std::lock_guard lock(recording.mutex);
  recording.recording = on;
  recording.recording_starts = on;
}

void RecordProcessStarts(bool on) {
  auto& recording = detail::TheShellRecording();
  std::lock_guard lock(recording.mutex);
  recording.recording_starts = on;
}

std::vector<ShellOpen> ShellOpens() {
  auto& recording = detail::TheShellRecording();
  std::lock_guard lock(recording.mutex);
  return recording.opens;
}

void FailNextProcessStart(DWORD error) {
  auto& recording = detail::TheShellRecording();
  std::lock_guard lock(recording.mutex);
  recording.fail_next_start = error;
}

std::vector<ProcessStart> ProcessStarts() {
  auto& recording = detail::TheShellRecording();
  std::lock_guard lock(recording.mutex);
  return recording.starts;
}

}  // namespace testing

}  // namespace win

// Whether the shell records instead of starting programs, and what it recorded.
#pragma once

#include <mutex>
#include <vector>

#include "platform/shell/shell_testing.h"

namespace win::detail {

struct ShellRecording {
  std::mutex mutex;
  bool recording = false;         // ShellExecute records
  bool recording_starts = false;  // CreateProcessArgvW records
  std::vector<testing::ShellOpen> opens;
  std::vector<testing::ProcessStart> starts;
  DWORD fail_next_start = 0;  // a test's error for the next process start, 0 for none
};

ShellRecording& TheShellRecording();

}  // namespace win::detail

// Starting a child process from an argument vector with posix_spawn, and waiting for it on a
// thread of its own so no child is left unreaped.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace win::detail {

struct ChildState {
  ChildState() = default;
  ~ChildState();
  ChildState(const ChildState&) = delete;
  ChildState& operator=(const ChildState&) = delete;

  std::mutex mutex;
  std::condition_variable ended;
  std::optional<int> exit_code;
  // For a child started with a start report (SpawnRequest::report_start), else -1: the
  // starter's end of the report's socket, and a descriptor that becomes readable once exit_code
  // is set. Both are closed with the state.
  int report_fd = -1;
  int end_fd = -1;
};

struct SpawnRequest {
  std::string program;  // a path, or a name looked up in PATH when search_path is set
  bool search_path = false;
  std::vector<std::string> argv;  // argv[0] included
  std::optional<std::string> directory;
  // Variables set for the child. The variables through which the layer speaks to a program it
  // starts (the show state, the start report) never reach a child otherwise, whatever this
  // process was started with.
  std::vector<std::pair<std::string, std::string>> variables;
  // Hands the child one end of a socket through which it reports that its start has finished
  // (platform/shell/start_report.h).
  bool report_start = false;
};

// The child's state (its exit code once it ended), or nullopt with errno's value in *error.
std::shared_ptr<ChildState> SpawnChild(const SpawnRequest& request, pid_t* pid, int* error);

}  // namespace win::detail

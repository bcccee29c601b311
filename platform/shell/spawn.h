// Starting a child process from an argument vector with posix_spawn, and waiting for it on a
// thread of its own so no child is left unreaped.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace win::detail {

struct ChildState {
  std::mutex mutex;
  std::condition_variable ended;
  std::optional<int> exit_code;
};

struct SpawnRequest {
  std::string program;  // a path, or a name looked up in PATH when search_path is set
  bool search_path = false;
  std::vector<std::string> argv;  // argv[0] included
  std::optional<std::string> directory;
  // Environment changes: this variable removed, and set again when value is given.
  std::string variable;
  std::optional<std::string> value;
};

// The child's state (its exit code once it ended), or nullopt with errno's value in *error.
std::shared_ptr<ChildState> SpawnChild(const SpawnRequest& request, pid_t* pid, int* error);

}  // namespace win::detail

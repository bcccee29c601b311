// A program a test starts beside itself (a window manager, a tray): its own environment, its
// output in a log file, ended (SIGTERM, then waited for) when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lingvaro::testing {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `argv` (found on PATH) with exactly `environment`, its output going to `log_path`.
  // False when it could not be started.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const std::string& log_path);
  // True once the program has ended (or was never started).
  bool Exited();
  std::string Log() const;

 private:
  pid_t pid_ = -1;
  std::string log_path_;
};

}  // namespace lingvaro::testing

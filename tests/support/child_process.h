// A program a test starts, with its own argument vector and environment. The test learns of its
// end through a descriptor it can poll with others (no sleeping); a program still running when
// the object goes is killed and reaped.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace test_support {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `program` with `arguments` (after the program's own name) and exactly the
  // environment `environment` ("NAME=value" each). False when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment);
  pid_t pid() const { return pid_; }
  // Becomes readable when the program has ended; -1 before Start.
  int end_fd() const { return end_fd_; }
  // The status waitpid reports once the program has ended (it is reaped then); nullopt while it
  // runs.
  std::optional<int> EndStatus();

 private:
  pid_t pid_ = -1;
  int end_fd_ = -1;
  std::optional<int> status_;
};

// The environment of this process without the variables named in `left_out`.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& left_out);

}  // namespace test_support

// A program a test starts, with its own argument vector and environment. The test learns of its
// end through a descriptor it can poll with others (no sleeping); a program still running when
// the object goes is ended and reaped.
#pragma once

#include <signal.h>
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
  // environment `environment` ("NAME=value" each); a name without a slash is looked up on this
  // process's PATH. With `output_path` the program reads nothing and writes both its streams to
  // that file. False when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment, const std::string& output_path = "");
  // Before Start: the program gets `fd` (of this process) as its descriptor `number`.
  void GiveDescriptor(int fd, int number) { given_.push_back({fd, number}); }
  // The signal that ends a program still running when the object goes: SIGKILL unless set (a
  // program that should leave the X server tidy is given SIGTERM).
  void SetEndSignal(int signal) { end_signal_ = signal; }
  pid_t pid() const { return pid_; }
  // Becomes readable when the program has ended; -1 before Start.
  int end_fd() const { return end_fd_; }
  // The status waitpid reports once the program has ended (it is reaped then); nullopt while it
  // runs.
  std::optional<int> EndStatus();
  // What the program wrote to `output_path` so far (empty without one).
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  int end_fd_ = -1;
  std::optional<int> status_;
  int end_signal_ = SIGKILL;
  std::string output_path_;
  struct Given {
    int fd;
    int number;
  };
  std::vector<Given> given_;
};

// The environment of this process without the variables named in `left_out`.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& left_out);

}  // namespace test_support

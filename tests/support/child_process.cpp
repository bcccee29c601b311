#include "tests/support/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace test_support {

namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (end_fd_ >= 0)
    close(end_fd_);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> envp_pointers = Pointers(envp);
  if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv_pointers.data(),
                  envp_pointers.data()) != 0) {
    pid_ = -1;
    return false;
  }
  end_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  return end_fd_ >= 0;
}

std::optional<int> ChildProcess::EndStatus() {
  if (!status_ && pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = status;
  }
  return status_;
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& left_out) {
  std::vector<std::string> kept;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    if (std::find(left_out.begin(), left_out.end(), name) == left_out.end())
      kept.push_back(text);
  }
  return kept;
}

}  // namespace test_support

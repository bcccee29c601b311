/*
 * Starts a program with posix_spawnp and follows its end through a pidfd, which becomes readable
 * when the process exits. Descriptors have to be given before Start, which passes them on.
 * EndStatus asks waitpid without blocking and keeps the answer, and the destructor relies on it to
 * know whether a process is still there to signal and reap.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

extern char** environ;

namespace test_support {

namespace {

// The pointers lead into the strings of `texts`, which must outlive them unchanged; the closing
// null ends the list for the spawn call.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::~ChildProcess() {
  // With a status the process is already reaped and its pid may have been reused, so it must not
  // be signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, end_signal_);
    waitpid(pid_, nullptr, 0);
  }
  if (end_fd_ >= 0)
    close(end_fd_);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment,
                         const std::string& output_path) {
  output_path_ = output_path;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> envp_pointers = Pointers(envp);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order added, so the redirections below win over a
  // descriptor given as 0, 1 or 2.
  for (const Given& given : given_)
    posix_spawn_file_actions_adddup2(&actions, given.fd, given.number);
  if (!output_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Duplicating 1 shares one file offset, so the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  const int spawned = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv_pointers.data(),
                                   envp_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    return false;
  }
  // Without a pidfd the result is false although the program runs; pid_ stays set, so the
  // destructor still ends it.
  end_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  return end_fd_ >= 0;
}

std::optional<int> ChildProcess::EndStatus() {
  if (!status_ && pid_ > 0) {
    int status = 0;
    // waitpid returns 0 while the program runs, which leaves status_ empty.
    if (waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = status;
  }
  return status_;
}

std::string ChildProcess::Output() const {
  if (output_path_.empty())
    return {};
  std::ifstream in(output_path_);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

/*
 * Runs one program through posix_spawnp and keeps its pid, where -1 means there is no child to
 * signal or wait for. Exited reaps the child without blocking, and the destructor ends and reaps
 * one that is still held.
 */
#include "tests/support/x11/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

namespace lingvaro::testing {

namespace {

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // These pointers aim into the strings' own buffers, so the vector passed in must outlive the
  // result and stay unchanged. The closing null marks the end of the list.
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::Start(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, const std::string& log_path) {
  log_path_ = log_path;
  std::vector<std::string> arguments = argv;
  std::vector<std::string> variables = environment;
  std::vector<char*> arg_pointers = Pointers(arguments);
  std::vector<char*> env_pointers = Pointers(variables);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // Must follow the open of descriptor 1: errors then share its file and offset, and neither
  // stream overwrites the other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int spawned = posix_spawnp(&pid_, arg_pointers[0], &actions, nullptr, arg_pointers.data(),
                                   env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn leaves the pid unspecified, and the destructor would signal whatever it held.
  if (spawned != 0)
    pid_ = -1;
  return spawned == 0;
}

bool ChildProcess::Exited() {
  if (pid_ <= 0)
    return true;
  if (waitpid(pid_, nullptr, WNOHANG) != pid_)
    return false;
  // Once reaped, the number may be given to another process, so it is forgotten before the
  // destructor can use it.
  pid_ = -1;
  return true;
}

std::string ChildProcess::Log() const {
  std::ifstream in(log_path_);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace lingvaro::testing

#include "platform/shell/spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace win::detail {

std::shared_ptr<ChildState> SpawnChild(const SpawnRequest& request, pid_t* pid, int* error) {
  std::vector<std::string> environment;
  const std::string prefix = request.variable + "=";
  for (char** entry = environ; entry && *entry; ++entry) {
    if (request.variable.empty() || std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) {
      environment.emplace_back(*entry);
    }
  }
  if (request.value)
    environment.push_back(prefix + *request.value);
  std::vector<char*> envp;
  for (auto& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = request.argv;
  std::vector<char*> argv;
  for (auto& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (request.directory)
    posix_spawn_file_actions_addchdir_np(&actions, request.directory->c_str());
  pid_t child = 0;
  const int result = request.search_path ? ::posix_spawnp(&child, request.program.c_str(), &actions,
                                                          nullptr, argv.data(), envp.data())
                                         : ::posix_spawn(&child, request.program.c_str(), &actions,
                                                         nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    if (error)
      *error = result;
    return nullptr;
  }
  if (pid)
    *pid = child;
  auto state = std::make_shared<ChildState>();
  std::thread([state, child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(state->mutex);
    state->exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    state->ended.notify_all();
  }).detach();
  return state;
}

}  // namespace win::detail

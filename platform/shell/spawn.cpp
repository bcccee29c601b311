/*
 * Launches a child with a controlled environment and tracks its end. SpawnChild prepares the
 * optional report socket, the environment and the argument arrays, spawns, then gives a detached
 * thread a share of the ChildState. That thread reaps the child, publishes its exit code under the
 * state's mutex and afterwards signals end_fd. The descriptors in the state are closed when its
 * last owner lets go.
 */
#include "platform/shell/spawn.h"

#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/shell/start_report.h"
#include "platform/system/file_mapping.h"
#include "platform/system/startup_info.h"

extern char** environ;

namespace win::detail {

namespace {

// The '=' check demands the whole name, so a variable whose name merely begins with one of these
// is kept. Reading entry[length] stays in bounds, since the matched prefix is followed at least by
// the NUL.
bool IsLayerVariable(const char* entry) {
  for (const char* name : {kShowWindowVariable, kStartReportVariable}) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(entry, name, length) == 0 && entry[length] == '=')
      return true;
  }
  return false;
}

// Inherited layer variables are dropped before the requested ones are added, so a show state given
// to this process is not passed on and cannot compete with the child's own.
std::vector<std::string> ChildEnvironment(const SpawnRequest& request) {
  std::vector<std::string> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (!IsLayerVariable(*entry))
      environment.emplace_back(*entry);
  }
  for (const auto& [name, value] : request.variables)
    environment.push_back(name + "=" + value);
  return environment;
}

// Waits for the child's end on a thread of its own and keeps its exit code (128 + the signal's
// number when a signal ended it).
void ReapWhenEnded(std::shared_ptr<ChildState> state, pid_t child) {
  // The thread owns a share of the state, so the starter may drop its own while the child runs,
  // and end_fd is still open for the write below.
  std::thread([state = std::move(state), child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    {
      std::lock_guard lock(state->mutex);
      // An exit with 3 gives 3; an end by signal 9 gives 137.
      state->exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      state->ended.notify_all();
    }
    // Written after the exit code is set, so whoever sees the descriptor readable will find the
    // code there.
    if (state->end_fd >= 0) {
      const std::uint64_t one = 1;
      while (::write(state->end_fd, &one, sizeof one) < 0 && errno == EINTR) {
      }
    }
  }).detach();
}

}  // namespace

ChildState::~ChildState() {
  for (int fd : {report_fd, end_fd}) {
    if (fd >= 0)
      ::close(fd);
  }
}

std::shared_ptr<ChildState> SpawnChild(const SpawnRequest& request, pid_t* pid, int* error) {
  // A report this process was started with is no child's to give.
  TakeInheritedStartReport();
  auto state = std::make_shared<ChildState>();
  std::vector<std::string> environment = ChildEnvironment(request);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::optional<FileDescriptor> child_end;
  if (request.report_start) {
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0 ||
        (state->end_fd = ::eventfd(0, EFD_CLOEXEC)) < 0) {
      // errno is saved before the closes below can overwrite it. report_fd is not set yet, so the
      // state's destructor will not close ends[0] a second time.
      if (error)
        *error = errno;
      for (int fd : ends) {
        if (fd >= 0)
          ::close(fd);
      }
      posix_spawn_file_actions_destroy(&actions);
      return nullptr;
    }
    // From here the state owns the starter's end. The other end has to stay open until the spawn,
    // when the child carries out the duplication.
    state->report_fd = ends[0];
    child_end.emplace(ends[1]);
    // The child's end becomes its descriptor kStartReportDescriptor, without the close-on-exec
    // flag (a descriptor duplicated onto itself loses the flag too), in the child only.
    posix_spawn_file_actions_adddup2(&actions, ends[1], kStartReportDescriptor);
    environment.push_back(std::string(kStartReportVariable) + "=" +
                          std::to_string(kStartReportDescriptor));
  }
  // These pointers reach into the strings of `environment`, so nothing may be added to it from
  // here on: growing the vector could move the strings and leave the pointers dangling. The null
  // entry ends the array.
  std::vector<char*> envp;
  for (auto& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = request.argv;
  std::vector<char*> argv;
  for (auto& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  // Changes the folder in the child alone. It happens before the program is executed, so a
  // relative program path is resolved from the new folder.
  if (request.directory)
    posix_spawn_file_actions_addchdir_np(&actions, request.directory->c_str());
  pid_t child = 0;
  const int result = request.search_path ? ::posix_spawnp(&child, request.program.c_str(), &actions,
                                                          nullptr, argv.data(), envp.data())
                                         : ::posix_spawn(&child, request.program.c_str(), &actions,
                                                         nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number rather than setting errno. No child exists then, so no
  // thread is started and *pid is left untouched.
  if (result != 0) {
    if (error)
      *error = result;
    return nullptr;
  }
  if (pid)
    *pid = child;
  // Needed once for each child spawned: without it the ended child would remain a zombie and waits
  // on its state would never finish.
  ReapWhenEnded(state, child);
  return state;
}

}  // namespace win::detail

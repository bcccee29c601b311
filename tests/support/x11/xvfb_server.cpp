/*
 * Runs Xvfb as a child process and reads the display number it picks from a pipe. A started server
 * keeps its process id until its destructor ends it, while a failed start cleans up at once and
 * leaves only an error text. The suite functions share one such server and the last start error
 * through function-local statics, so a suite starts it before asking for the display name.
 */
#include "tests/support/x11/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

extern char** environ;

namespace lingvaro::testing {

namespace {

constexpr int kStartTimeoutMs = 20000;

}  // namespace

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

bool XvfbServer::Start() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "no pipe for Xvfb";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The write end is handed over as descriptor 3 (without close-on-exec).
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char program[] = "Xvfb";
  char fd_flag[] = "-displayfd";
  char fd_value[] = "3";
  char screen_flag[] = "-screen";
  char screen_number[] = "0";
  char geometry[] = "1280x800x24";
  char nolisten[] = "-nolisten";
  char tcp[] = "tcp";
  // Without this, the server would reset itself each time its last client disconnects.
  char reset_flag[] = "-noreset";
  char* argv[] = {program,  fd_flag,  fd_value, screen_flag, screen_number,
                  geometry, nolisten, tcp,      reset_flag,  nullptr};
  int spawned = posix_spawnp(&pid_, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end, or the read below would never see end of file
  // when Xvfb dies early.
  close(fds[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(fds[0]);
    error_ = "Xvfb could not be started (is it installed?)";
    return false;
  }
  std::string number;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  // The newline marks the number as complete: "99\n" becomes ":99". The time left is worked out
  // anew for each byte, so the deadline bounds the whole wait.
  while (number.empty() || number.back() != '\n') {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd pfd{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0) {
      error_ = "Xvfb did not report a display number in time";
      break;
    }
    char c = 0;
    if (read(fds[0], &c, 1) != 1) {
      error_ = "Xvfb ended before it was ready";
      break;
    }
    number.push_back(c);
  }
  close(fds[0]);
  if (!error_.empty()) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // The child is already reaped, so the destructor must not signal this id again.
    pid_ = -1;
    return false;
  }
  number.pop_back();
  display_name_ = ":" + number;
  return true;
}

namespace {

std::unique_ptr<XvfbServer>& SuiteServer() {
  static std::unique_ptr<XvfbServer> server;
  return server;
}

std::string& SuiteError() {
  static std::string error;
  return error;
}

}  // namespace

// Does nothing while a server runs; after a failed start, another call tries again.
void SuiteXvfb::Start() {
  if (SuiteServer())
    return;
  auto server = std::make_unique<XvfbServer>();
  if (server->Start())
    SuiteServer() = std::move(server);
  else
    SuiteError() = server->error();
}

void SuiteXvfb::Stop() {
  SuiteServer().reset();
}

bool SuiteXvfb::Running() {
  return SuiteServer() != nullptr;
}

// The reference to a running server's name is valid only until Stop.
const std::string& SuiteXvfb::DisplayName() {
  static const std::string none;
  return SuiteServer() ? SuiteServer()->display_name() : none;
}

const std::string& SuiteXvfb::Error() {
  return SuiteError();
}

}  // namespace lingvaro::testing

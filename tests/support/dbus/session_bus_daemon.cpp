/*
 * Runs a dbus-daemon as a child process inside a temporary folder and learns its address through a
 * pipe. Start writes the configuration, forks, and reads until a full line has come or the time is
 * up; the destructor ends the child and removes the folder. Each object is meant for one Start,
 * since a single pid and folder are kept.
 */
#include "tests/support/dbus/session_bus_daemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace lingvaro::testing {

namespace {

// Any client may own any name and send to any destination. The `--address` argument overrides the
// listen element.
constexpr char kConfig[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Bounds the whole wait for the address, not each read.
constexpr int kStartTimeoutMs = 10000;

}  // namespace

SessionBusDaemon::~SessionBusDaemon() {
  // The test matters: kill with -1 would signal every process it may reach.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Reaps the child and makes sure it has ended before its folder is removed.
    waitpid(pid_, nullptr, 0);
  }
  if (!folder_.empty()) {
    // With an error code the removal reports failure instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool SessionBusDaemon::Start() {
  char folder[] = "/tmp/lingvaro-bus-XXXXXX";
  if (!mkdtemp(folder)) {
    error_ = "cannot make a folder for the bus";
    return false;
  }
  folder_ = folder;
  const std::string config = folder_ + "/session.conf";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // daemon reads it.
  std::ofstream(config) << kConfig;
  const std::string address = "--address=unix:dir=" + folder_;
  const std::string config_arg = "--config-file=" + config;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error_ = "no pipe";
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipe_fds[1], 3);  // the daemon prints its address there
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    execlp("dbus-daemon", "dbus-daemon", config_arg.c_str(), address.c_str(), "--nofork",
           "--print-address=3", static_cast<char*>(nullptr));
    // Ends the child without running the parent's exit handlers.
    _exit(127);
  }
  // With this copy closed, a child that dies gives end of file here at once instead of a
  // ten-second wait. A failed fork takes the same way out.
  close(pipe_fds[1]);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  std::string text;
  while (text.find('\n') == std::string::npos) {
    // Worked out anew each turn, as the line may come in pieces and every piece uses up time.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd fd{pipe_fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
      break;
    char buffer[256];
    const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
    if (got <= 0)
      break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_fds[0]);
  const std::size_t end = text.find('\n');
  if (end == std::string::npos || end == 0) {
    error_ = "dbus-daemon did not start (is the dbus-daemon package installed?)";
    return false;
  }
  address_ = text.substr(0, end);
  return true;
}

}  // namespace lingvaro::testing

// From process start to a captioned window on the screen (viewable) under a private Xvfb, for a
// program that shows its window and then adds its tray icon as the translator does. Cases: with
// and without a window manager, and with no session bus, a session bus where a panel's watcher
// and a notification service run, and a bus that accepts the connection but never answers
// (nothing of the bus may hold the window back).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/dbus/notification_server_stand_in.h"
#include "tests/support/dbus/session_bus_daemon.h"
#include "tests/support/dbus/status_notifier_watcher_stand_in.h"
#include "tests/support/x11/window_manager_stand_in.h"
#include "tests/support/x11/xvfb_server.h"

extern char** environ;

namespace {

enum Bus { kNoBus, kDesktopBus, kSilentBus };

// A socket that takes connections into its backlog and never says a word.
struct SilentBus {
  int fd = -1;
  std::string path;
  SilentBus() {
    path = "/tmp/lingvaro-silent-bus-" + std::to_string(getpid());
    unlink(path.c_str());
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, 64);
  }
  ~SilentBus() {
    close(fd);
    unlink(path.c_str());
  }
};

// The probe of this build, or another build's (to compare) named by $LINGVARO_START_PROBE.
const char* ProbePath() {
  const char* other = std::getenv("LINGVARO_START_PROBE");
  return other && *other ? other : LINGVARO_START_PROBE;
}

// Starts the probe and returns the milliseconds until it said "mapped" (negative: it failed).
double RunProbe(const std::vector<std::string>& environment) {
  std::vector<char*> env;
  for (const std::string& entry : environment)
    env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0)
    return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>(ProbePath()), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ProbePath(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  char buffer[16];
  pollfd fd{out[0], POLLIN, 0};
  const bool said = poll(&fd, 1, 10000) > 0 && read(out[0], buffer, sizeof buffer) > 0;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  close(out[0]);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return said ? ms : -1;
}

void BM_StartToMappedWindow(benchmark::State& state) {
  const bool with_manager = state.range(0) != 0;
  const Bus bus = static_cast<Bus>(state.range(1));
  lingvaro::testing::XvfbServer server;
  if (!server.Start()) {
    state.SkipWithError(("no X server: " + server.error()).c_str());
    return;
  }
  std::unique_ptr<lingvaro::testing::WindowManagerStandIn> manager;
  if (with_manager)
    manager = std::make_unique<lingvaro::testing::WindowManagerStandIn>(server.display_name());
  std::vector<std::string> environment = {"DISPLAY=" + server.display_name(),
                                          "HOME=" + std::string(getenv("HOME") ?: "/tmp"),
                                          "XDG_RUNTIME_DIR=/nonexistent"};
  lingvaro::testing::SessionBusDaemon daemon;
  std::unique_ptr<lingvaro::testing::StatusNotifierWatcherStandIn> watcher;
  std::unique_ptr<lingvaro::testing::NotificationServerStandIn> notifications;
  std::unique_ptr<SilentBus> silent;
  if (bus == kDesktopBus) {
    if (!daemon.Start()) {
      state.SkipWithError(("no session bus: " + daemon.error()).c_str());
      return;
    }
    watcher = std::make_unique<lingvaro::testing::StatusNotifierWatcherStandIn>(daemon.address());
    watcher->Start();
    notifications =
        std::make_unique<lingvaro::testing::NotificationServerStandIn>(daemon.address());
    notifications->Start();
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + daemon.address());
  } else if (bus == kSilentBus) {
    silent = std::make_unique<SilentBus>();
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + silent->path);
  }
  RunProbe(environment);  // warms the file cache
  for (auto _ : state) {
    const double ms = RunProbe(environment);
    if (ms < 0) {
      state.SkipWithError("the probe did not map its window");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
}
BENCHMARK(BM_StartToMappedWindow)
    ->ArgNames({"manager", "bus"})
    ->ArgsProduct({{0, 1}, {kNoBus, kDesktopBus, kSilentBus}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

// The translator as a user starts it, under a private Xvfb with the loopback translation service
// as its server (fresh settings that name the service):
// - from process start to its main window mapped on the screen;
// - its resident set 3 s after the start;
// - its wake-ups (context switches of all its threads) over 10 idle seconds after that.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x11/xvfb_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::string& path, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& entry : environment)
    env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

void Stop(pid_t pid) {
  if (pid <= 0)
    return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The translator's session: a settings folder of its own, the loopback service running and its
// addresses stored there, a private X server.
class Session {
 public:
  bool Start(std::string& error) {
    char folder[] = "/tmp/lingvaro-start-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      error = "no temporary folder";
      return false;
    }
    folder_ = folder;
    config_ = folder_ + "/config";
    mkdir(config_.c_str(), 0700);
    mkdir((folder_ + "/tmp").c_str(), 0700);
    if (!server_.Start()) {
      error = "no X server: " + server_.error();
      return false;
    }
    environment_ = {"DISPLAY=" + server_.display_name(), "HOME=" + folder_,
                    "XDG_CONFIG_HOME=" + config_,        "TMPDIR=" + folder_ + "/tmp",
                    "XDG_RUNTIME_DIR=/nonexistent",      "LANG=C.UTF-8"};
    service_ = Spawn(LINGVARO_TRANSLATION_SERVICE, {"--write-settings"}, environment_);
    // The service stores its addresses before it answers; wait (bounded) for the settings.
    for (int i = 0; i < 200 && !SettingsWritten(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!SettingsWritten()) {
      error = "the loopback service stored no settings";
      return false;
    }
    return true;
  }
  ~Session() {
    Stop(service_);
    if (!folder_.empty())
      std::system(("rm -rf '" + folder_ + "'").c_str());
  }
  const std::string& display_name() const { return server_.display_name(); }
  const std::vector<std::string>& environment() const { return environment_; }

 private:
  bool SettingsWritten() const {
    DIR* dir = opendir(config_.c_str());
    if (dir == nullptr)
      return false;
    int entries = 0;
    while (dirent* entry = readdir(dir))
      entries += entry->d_name[0] != '.';
    closedir(dir);
    return entries > 0;
  }

  std::string folder_;
  std::string config_;
  lingvaro::testing::XvfbServer server_;
  std::vector<std::string> environment_;
  pid_t service_ = -1;
};

// An X client that hears top-level windows being mapped.
class MapWatch {
 public:
  explicit MapWatch(const std::string& display_name)
      : display_(XOpenDisplay(display_name.c_str())) {
    if (display_ != nullptr) {
      XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
      XSync(display_, False);
    }
  }
  ~MapWatch() {
    if (display_ != nullptr)
      XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }
  // Waits (bounded) for a top-level window of the program, not an override-redirect popup, to be
  // mapped; true when one was.
  bool WaitForMappedWindow() {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect)
          return true;
      }
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, 100);
    }
    return false;
  }

 private:
  Display* display_;
};

struct ProcessFigures {
  long rss_kib = 0;
  long switches = 0;  // voluntary and involuntary context switches of every thread
};

long StatusField(const std::string& path, const std::string& field) {
  std::ifstream status(path);
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0)
      return std::atol(line.c_str() + field.size() + 1);
  }
  return 0;
}

ProcessFigures Figures(pid_t pid) {
  ProcessFigures figures;
  const std::string base = "/proc/" + std::to_string(pid);
  figures.rss_kib = StatusField(base + "/status", "VmRSS");
  if (DIR* tasks = opendir((base + "/task").c_str())) {
    while (dirent* task = readdir(tasks)) {
      if (task->d_name[0] == '.')
        continue;
      const std::string status = base + "/task/" + task->d_name + "/status";
      figures.switches += StatusField(status, "voluntary_ctxt_switches") +
                          StatusField(status, "nonvoluntary_ctxt_switches");
    }
    closedir(tasks);
  }
  return figures;
}

// Starts the translator and returns its process once its window is mapped (-1 on failure), with
// the milliseconds it took.
pid_t StartTranslator(const Session& session, double& ms) {
  MapWatch watch(session.display_name());
  if (!watch.ok())
    return -1;
  const auto start = Clock::now();
  const pid_t pid = Spawn(LINGVARO_PROGRAM, {}, session.environment());
  if (pid <= 0 || !watch.WaitForMappedWindow()) {
    Stop(pid);
    return -1;
  }
  ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return pid;
}

void BM_TranslatorStartToMappedWindow(benchmark::State& state) {
  Session session;
  std::string error;
  if (!session.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double ms = 0;
  Stop(StartTranslator(session, ms));  // warms the file cache
  for (auto _ : state) {
    const pid_t pid = StartTranslator(session, ms);
    Stop(pid);
    if (pid <= 0) {
      state.SkipWithError("the translator did not map its window");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
}
BENCHMARK(BM_TranslatorStartToMappedWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Resident set 3 s after the start and wake-ups over the 10 s after that (the figures are the
// counters; the time is the whole wait).
void BM_TranslatorMemoryAndIdleWakeUps(benchmark::State& state) {
  Session session;
  std::string error;
  if (!session.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    double ms = 0;
    const pid_t pid = StartTranslator(session, ms);
    if (pid <= 0) {
      state.SkipWithError("the translator did not map its window");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const ProcessFigures settled = Figures(pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const ProcessFigures idle = Figures(pid);
    Stop(pid);
    state.counters["rss_MiB_at_3s"] = static_cast<double>(settled.rss_kib) / 1024.0;
    state.counters["wakeups_in_10s_idle"] = static_cast<double>(idle.switches - settled.switches);
  }
}
BENCHMARK(BM_TranslatorMemoryAndIdleWakeUps)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

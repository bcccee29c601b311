#include "platform/window/termination_signals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <thread>

#include "platform/window/message_api.h"
#include "platform/window/session_end.h"

namespace win {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Written by the handler, hence plain lock-free atomics and a descriptor. The descriptor is made
// with the first guard and never closed: a handler still running on another thread as a guard
// goes may hold it, and must not write into a file opened since under the same number.
std::atomic<bool> g_signalled{false};
std::atomic<int> g_wake_fd{-1};

struct Guarded {
  bool active = false;
  std::thread::id thread;
  // What each signal did before the guard, and whether the guard took it (not one found ignored).
  struct sigaction found[kSignalCount] = {};
  bool taken[kSignalCount] = {};
};
Guarded g_guarded;
// Set on the guard's thread only, so that other threads can tell without reading g_guarded.
thread_local bool t_guard_thread = false;

void OnTerminationSignal(int) {
  const int saved_errno = errno;
  g_signalled.store(true);
  const int fd = g_wake_fd.load();
  if (fd >= 0) {
    const std::uint64_t one = 1;
    const ssize_t written = write(fd, &one, sizeof one);
    (void)written;
  }
  errno = saved_errno;
}

int WakeFd() {
  static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return fd;
}

void DrainWakeFd() {
  std::uint64_t count = 0;
  while (read(g_wake_fd.load(), &count, sizeof count) > 0) {
  }
}

bool IsIgnored(const struct sigaction& action) {
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

// A signal ignored when the guard comes (the shell's nohup, a script's background job) is the
// user's choice: it stays ignored.
void TakeSignals() {
  struct sigaction action = {};
  action.sa_handler = &OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kSignals[i], nullptr, &g_guarded.found[i]);
    g_guarded.taken[i] = !IsIgnored(g_guarded.found[i]);
    if (g_guarded.taken[i])
      sigaction(kSignals[i], &action, nullptr);
  }
}

void GiveSignalsBack() {
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_guarded.taken[i])
      sigaction(kSignals[i], &g_guarded.found[i], nullptr);
    g_guarded.taken[i] = false;
  }
}

// The windows' answers go nowhere: a signal asks no session manager.
class NoManager : public detail::SessionReplies {
 public:
  void RequestInteraction() override {}
  void InteractionDone(bool) override {}
  void SaveYourselfDone(bool) override {}
};

}  // namespace

TerminationSignalsEndSession::TerminationSignalsEndSession() {
  if (g_guarded.active)
    return;
  g_guarded.active = true;
  g_guarded.thread = std::this_thread::get_id();
  t_guard_thread = true;
  g_wake_fd.store(WakeFd());
  g_signalled.store(false);
  DrainWakeFd();  // what an earlier guard's last signal left
  TakeSignals();
}

TerminationSignalsEndSession::~TerminationSignalsEndSession() {
  if (!g_guarded.active || g_guarded.thread != std::this_thread::get_id())
    return;
  GiveSignalsBack();
  g_guarded.active = false;
  t_guard_thread = false;
  g_signalled.store(false);
}

namespace detail {

int TerminationSignalFd() {
  return g_guarded.active ? g_wake_fd.load() : -1;
}

bool TerminationSignalWaits() {
  return t_guard_thread && g_signalled.load();
}

void EndSessionIfSignalled() {
  if (!g_guarded.active || g_guarded.thread != std::this_thread::get_id())
    return;
  if (!g_signalled.exchange(false))
    return;
  DrainWakeFd();
  GiveSignalsBack();
  // Posted before the windows are told: every modal loop, the one running now and any opened
  // while the program unloads, ends with it, as nobody is there to answer; a quit code the
  // program posts as it unloads replaces this one.
  PostQuitMessage(0);
  NoManager none;
  SessionEnd end(none);
  end.SaveYourself(/*shutdown=*/true, /*may_interact=*/false);
  end.Die();
}

}  // namespace detail
}  // namespace win

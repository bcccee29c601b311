#include "platform/window/termination_signals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <thread>

#include "platform/window/session_end.h"

namespace win {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Written by the handler, hence plain lock-free atomics and a descriptor.
std::atomic<bool> g_signalled{false};
std::atomic<int> g_wake_fd{-1};

struct Guarded {
  bool active = false;
  std::thread::id thread;
  struct sigaction previous[kSignalCount] = {};
};
Guarded g_guarded;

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

void SetAction(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals)
    sigaction(sig, &action, nullptr);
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
  g_signalled.store(false);
  g_wake_fd.store(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  struct sigaction action = {};
  action.sa_handler = &OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i)
    sigaction(kSignals[i], &action, &g_guarded.previous[i]);
}

TerminationSignalsEndSession::~TerminationSignalsEndSession() {
  if (!g_guarded.active || g_guarded.thread != std::this_thread::get_id())
    return;
  for (int i = 0; i < kSignalCount; ++i)
    sigaction(kSignals[i], &g_guarded.previous[i], nullptr);
  g_guarded.active = false;
  g_signalled.store(false);
  const int fd = g_wake_fd.exchange(-1);
  if (fd >= 0)
    close(fd);
}

namespace detail {

int TerminationSignalFd() {
  return g_wake_fd.load();
}

void EndSessionIfSignalled() {
  if (!g_guarded.active || g_guarded.thread != std::this_thread::get_id())
    return;
  if (!g_signalled.exchange(false))
    return;
  std::uint64_t count = 0;
  while (read(g_wake_fd.load(), &count, sizeof count) > 0) {
  }
  SetAction(SIG_DFL);
  NoManager none;
  SessionEnd end(none);
  end.SaveYourself(/*shutdown=*/true, /*may_interact=*/false);
  end.Die();
}

}  // namespace detail
}  // namespace win

#include "platform/shell/start_report.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/base/reset.h"
#include "platform/shell/spawn.h"
#include "platform/window/message_api.h"
#include "platform/window/window_api.h"

namespace win {

namespace detail {

namespace {

struct InheritedReport {
  std::mutex mutex;
  bool looked = false;
  int fd = -1;
};

InheritedReport& Inherited() {
  static InheritedReport* report = [] {
    auto* created = new InheritedReport();
    RegisterResetHook([created] {
      std::lock_guard lock(created->mutex);
      created->looked = false;
      created->fd = -1;
    });
    return created;
  }();
  return *report;
}

// One end of a connected pair of Unix stream sockets that neither end has a name, as a starter
// makes it: a connection to a named socket (a display server's, a bus's), a network connection or
// anything but a socket is never the report's, whatever number it has.
bool IsEndOfUnnamedStreamPair(int fd) {
  int type = 0;
  socklen_t length = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
    return false;
  const auto unnamed_unix = [](const sockaddr_storage& address, socklen_t size) {
    return address.ss_family == AF_UNIX && size == sizeof(sa_family_t);
  };
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      !unnamed_unix(address, size))
    return false;
  address = {};
  size = sizeof address;
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
         unnamed_unix(address, size);
}

// The descriptor the variable names, when it is the end of a starter's socket pair. The variable
// is gone from the environment afterwards.
int ReportDescriptorOfVariable() {
  const char* found = std::getenv(kStartReportVariable);
  if (!found)
    return -1;
  const std::string text = found;
  ::unsetenv(kStartReportVariable);
  int fd = -1;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, fd);
  if (text.empty() || error != std::errc() || stop != end || fd < 0 ||
      !IsEndOfUnnamedStreamPair(fd))
    return -1;
  return ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 ? fd : -1;
}

// The report's descriptor; the caller holds the report's lock.
int LookedUp(InheritedReport& report) {
  if (!report.looked) {
    report.looked = true;
    report.fd = ReportDescriptorOfVariable();
  }
  return report.fd;
}

enum class ReportRead { kReported, kClosed, kNothingYet };

ReportRead ReadReport(int fd) {
  char byte = 0;
  const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
  if (n == 1)
    return ReportRead::kReported;
  return n < 0 && (errno == EAGAIN || errno == EINTR) ? ReportRead::kNothingYet
                                                      : ReportRead::kClosed;
}

}  // namespace

int TakeInheritedStartReport() {
  InheritedReport& report = Inherited();
  std::lock_guard lock(report.mutex);
  return LookedUp(report);
}

std::shared_ptr<StartWatch> StartWatch::Settled(DWORD state) {
  return std::shared_ptr<StartWatch>(new StartWatch(state));
}

std::shared_ptr<StartWatch> StartWatch::Begin(std::shared_ptr<ChildState> child) {
  std::shared_ptr<StartWatch> watch(new StartWatch(START_PENDING));
  watch->stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
  if (watch->stop_fd_ < 0)
    return watch;  // no watch that could be stopped: the start stays pending
  // A message loop with an empty queue waits for the watch instead of giving up.
  watch->work_announced_ = true;
  BeginCrossThreadWork();
  watch->thread_ = std::thread([raw = watch.get(), child = std::move(child),
                                starter = GetCurrentThreadId()] { raw->Watch(child, starter); });
  return watch;
}

StartWatch::~StartWatch() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    while (::write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  if (stop_fd_ >= 0)
    ::close(stop_fd_);
}

// The report comes first when both are there: a program that reported and ended at once did
// finish its start.
void StartWatch::Watch(const std::shared_ptr<ChildState>& child, DWORD starter) {
  pollfd waits[] = {
      {child->report_fd, POLLIN, 0}, {child->end_fd, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
  DWORD settled = START_PENDING;
  while (settled == START_PENDING) {
    if (::poll(waits, 3, -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    if (waits[2].revents)
      break;
    if (waits[0].revents) {
      const ReportRead read = ReadReport(child->report_fd);
      if (read == ReportRead::kReported)
        settled = START_REPORTED;
      else if (read == ReportRead::kClosed)
        waits[0].fd = -1;  // a program that closed its end without a word: only its end counts
    }
    if (settled == START_PENDING && waits[1].revents) {
      settled =
          ReadReport(child->report_fd) == ReportRead::kReported ? START_REPORTED : START_ENDED;
    }
  }
  if (settled != START_PENDING) {
    state_ = settled;
    PostThreadMessageW(starter, WM_NULL, 0, 0);
  }
  EndWork();
}

void StartWatch::EndWork() {
  if (work_announced_.exchange(false))
    EndCrossThreadWork();
}

}  // namespace detail

void TakeStartReport() {
  detail::TakeInheritedStartReport();
}

// Without a signal when the starter has gone meanwhile: the program runs on all the same.
void ReportStartFinished() {
  detail::InheritedReport& report = detail::Inherited();
  std::lock_guard lock(report.mutex);
  const int fd = detail::LookedUp(report);
  if (fd < 0)
    return;
  report.fd = -1;
  const char started = 1;
  while (::send(fd, &started, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  ::close(fd);
}

}  // namespace win

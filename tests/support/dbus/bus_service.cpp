#include "tests/support/dbus/bus_service.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>

namespace lingvaro::testing {

BusService::BusService(const std::string& address) {
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0)
    return;
  if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
      sd_bus_start(bus) < 0) {
    sd_bus_unref(bus);
    return;
  }
  bus_ = bus;
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  thread_ = std::thread([this] { Serve(); });
}

BusService::~BusService() {
  Stop();
}

void BusService::Stop() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    std::uint64_t one = 1;
    (void)!write(wake_fd_, &one, sizeof one);
    thread_.join();
  }
  if (bus_)
    sd_bus_flush_close_unref(bus_);
  bus_ = nullptr;
  if (wake_fd_ >= 0)
    close(wake_fd_);
  wake_fd_ = -1;
}

void BusService::Run(const std::function<void(sd_bus*)>& fn) {
  if (!bus_)
    return;
  std::packaged_task<void()> task([this, &fn] { fn(bus_); });
  std::future<void> done = task.get_future();
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  std::uint64_t one = 1;
  (void)!write(wake_fd_, &one, sizeof one);
  done.get();
}

bool BusService::OwnName(const char* name) {
  bool owned = false;
  Run([&](sd_bus* bus) { owned = sd_bus_request_name(bus, name, 0) >= 0; });
  return owned;
}

void BusService::ReleaseName(const char* name) {
  Run([&](sd_bus* bus) { sd_bus_release_name(bus, name); });
}

void BusService::Serve() {
  for (;;) {
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
    std::deque<std::packaged_task<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      if (stopping_)
        return;
      tasks.swap(tasks_);
    }
    for (auto& task : tasks)
      task();
    if (!tasks.empty())
      continue;
    std::uint64_t due_us = UINT64_MAX;
    sd_bus_get_timeout(bus_, &due_us);
    const int events = sd_bus_get_events(bus_);
    pollfd fds[2] = {{sd_bus_get_fd(bus_), static_cast<short>(events < 0 ? POLLIN : events), 0},
                     {wake_fd_, POLLIN, 0}};
    poll(fds, 2, due_us == UINT64_MAX ? 1000 : 100);
    std::uint64_t count = 0;
    while (read(wake_fd_, &count, sizeof count) > 0) {
    }
  }
}

std::vector<std::string> ReadStrings(sd_bus_message* m) {
  std::vector<std::string> strings;
  char** list = nullptr;
  if (sd_bus_message_read_strv(m, &list) < 0 || !list)
    return strings;
  for (char** s = list; *s; ++s) {
    strings.emplace_back(*s);
    free(*s);
  }
  free(list);
  return strings;
}

}  // namespace lingvaro::testing

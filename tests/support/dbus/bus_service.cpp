/*
 * Runs an sd-bus connection on one thread, which takes turns between bus messages and tasks from
 * other threads. Run hands its function to that thread, so the connection is not used from two
 * threads at once; OwnName and ReleaseName go through it.
 */
#include "tests/support/dbus/bus_service.h"

#include <poll.h>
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
  thread_ = std::thread([this] { Serve(); });
}

BusService::~BusService() {
  Stop();
}

void BusService::Stop() {
  // The thread must be joined before the connection is closed, since Serve uses it until then.
  if (thread_.joinable()) {
    tasks_.Stop();
    thread_.join();
  }
  if (bus_)
    sd_bus_flush_close_unref(bus_);
  bus_ = nullptr;
}

void BusService::Run(const std::function<void(sd_bus*)>& fn) {
  // Without a connection `fn` is not called, so OwnName gives false.
  if (bus_)
    tasks_.Run([&] { fn(bus_); });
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
    bool ran = false;
    if (!tasks_.RunPending(&ran))
      return;
    // A task may have left messages to handle, so the bus is processed again before waiting.
    if (ran)
      continue;
    std::uint64_t due_us = UINT64_MAX;
    sd_bus_get_timeout(bus_, &due_us);
    const int events = sd_bus_get_events(bus_);
    pollfd fds[2] = {{sd_bus_get_fd(bus_), static_cast<short>(events < 0 ? POLLIN : events), 0},
                     {tasks_.fd(), POLLIN, 0}};
    // The wait is capped at 1000 ms, or 100 ms when sd-bus has a timeout pending, which the next
    // round then processes.
    poll(fds, 2, due_us == UINT64_MAX ? 1000 : 100);
  }
}

std::vector<std::string> ReadStrings(sd_bus_message* m) {
  std::vector<std::string> strings;
  char** list = nullptr;
  if (sd_bus_message_read_strv(m, &list) < 0 || !list)
    return strings;
  // The caller owns the array and its strings, so both are freed after copying.
  for (char** s = list; *s; ++s) {
    strings.emplace_back(*s);
    free(*s);
  }
  free(list);
  return strings;
}

}  // namespace lingvaro::testing

// A stand-in for a desktop service on a test's private bus: its own connection, served on a
// thread of its own, so that the program under test and the service talk as two processes do.
#pragma once

#include <systemd/sd-bus.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/task_queue.h"

namespace lingvaro::testing {

class BusService {
 public:
  // Connects to `address`; `ok()` says whether that worked.
  explicit BusService(const std::string& address);
  virtual ~BusService();  // derived classes call Stop() first
  BusService(const BusService&) = delete;
  BusService& operator=(const BusService&) = delete;

  bool ok() const { return bus_ != nullptr; }
  // Runs `fn` on the service's thread and waits for it.
  void Run(const std::function<void(sd_bus*)>& fn);
  // Takes or gives up a well-known name (waits for the bus's answer).
  bool OwnName(const char* name);
  void ReleaseName(const char* name);

 protected:
  // Ends the thread; the connection is closed.
  void Stop();

 private:
  void Serve();

  sd_bus* bus_ = nullptr;
  test_support::TaskQueue tasks_;
  std::thread thread_;
};

// Reads an "as" of the message into a vector.
std::vector<std::string> ReadStrings(sd_bus_message* m);

}  // namespace lingvaro::testing

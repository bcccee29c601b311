// A private session bus for tests: dbus-daemon with a configuration of its own (no services
// started on demand, so nothing of the machine's desktop answers), ended when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace lingvaro::testing {

class SessionBusDaemon {
 public:
  SessionBusDaemon() = default;
  ~SessionBusDaemon();
  SessionBusDaemon(const SessionBusDaemon&) = delete;
  SessionBusDaemon& operator=(const SessionBusDaemon&) = delete;

  // Starts the daemon and waits, bounded, for its address. False with `error()` set when it
  // cannot be started (dbus-daemon missing).
  bool Start();
  const std::string& address() const { return address_; }
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string folder_;
  std::string address_;
  std::string error_;
};

}  // namespace lingvaro::testing

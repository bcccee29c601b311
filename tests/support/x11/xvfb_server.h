// A private X server for tests: Xvfb on a display number it picks itself (-displayfd), ended
// when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace lingvaro::testing {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server (1280 x 800, 24 bits) and waits, bounded, until it accepts clients.
  // False with `error()` set when it cannot be started.
  bool Start();
  const std::string& display_name() const { return display_name_; }
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string display_name_;
  std::string error_;
};

// The one private server of a test suite: started by the suite's set-up, ended by its tear-down.
class SuiteXvfb {
 public:
  static void Start();
  static void Stop();
  static bool Running();
  static const std::string& DisplayName();  // empty while none runs
  static const std::string& Error();        // why the last start failed
};

}  // namespace lingvaro::testing

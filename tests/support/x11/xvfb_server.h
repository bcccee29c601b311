// A private X server for tests: Xvfb on a display number it picks itself (-displayfd), ended
// when the object goes.
#pragma once

#include <sys/types.h>

#include <memory>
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

// The one server of a test suite: Start in SetUpTestSuite, Stop in TearDownTestSuite.
class SuiteXvfb {
 public:
  void Start();
  void Stop() { server_.reset(); }
  // Null while no server runs (then error() says why it could not start).
  const XvfbServer* server() const { return server_.get(); }
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<XvfbServer> server_;
  std::string error_;
};

}  // namespace lingvaro::testing

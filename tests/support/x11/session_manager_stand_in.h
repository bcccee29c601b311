// A stand-in for a desktop session manager: it listens on a local socket only, accepts clients
// over the session-management protocol on a thread of its own, sends them the requests a test
// asks for and records what they answer.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lingvaro::testing {

class SessionManagerStandIn {
 public:
  SessionManagerStandIn();
  ~SessionManagerStandIn();
  SessionManagerStandIn(const SessionManagerStandIn&) = delete;
  SessionManagerStandIn& operator=(const SessionManagerStandIn&) = delete;

  // Empty when the manager could not start listening; else the value for SESSION_MANAGER.
  const std::string& address() const { return address_; }
  const std::string& error() const { return error_; }

  // Requests to every registered client.
  void SaveYourself(bool shutdown, bool allow_interaction);
  void Die();
  void ShutdownCancelled();

  // What the clients said so far: "registered", "interact-request", "interact-done",
  // "interact-done cancel", "save-done", "closed".
  std::vector<std::string> Answers();
  // Waits (bounded) until the answers contain `answer` while `pump` runs between looks.
  bool WaitFor(const std::string& answer, const std::function<void()>& pump);
  // Waits (bounded) until `done`, with `pump` run between looks and each answer waking it.
  bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& pump);

  struct Impl;

 private:
  void Run();
  void Post(std::function<void()> request);

  Impl* impl_ = nullptr;
  std::string address_;
  std::string error_;
  std::thread thread_;
};

}  // namespace lingvaro::testing

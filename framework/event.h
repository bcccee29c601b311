// Events: typed callbacks that an object raises synchronously to its handlers, in the order
// they were connected. By-reference arguments are declared as references (Event<int& cancel>),
// so a handler's change reaches the raiser.
//
// Raising is safe against what handlers do meanwhile: a handler may connect or disconnect
// handlers (a handler connected during a raise is first called by the next raise; one
// disconnected before its turn is not called) and may destroy the Event itself (the raise then
// stops). An error that escapes a handler is reported (ReportUnhandledError) and the raise goes
// on with the next handler. Keeping the raising object alive is Object::RaiseEvent's part.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/error_reporting.h"

namespace framework {

// Handle of one connected handler; Disconnect is idempotent and safe after the event is gone.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}

  void Disconnect() {
    if (disconnect_)
      std::exchange(disconnect_, nullptr)();
  }

 private:
  std::function<void()> disconnect_;
};

// Disconnects its handler when it goes out of scope.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection connection) : connection_(std::move(connection)) {}
  ScopedConnection(ScopedConnection&&) = default;
  ScopedConnection& operator=(ScopedConnection&& other) {
    if (this != &other) {
      connection_.Disconnect();
      connection_ = std::move(other.connection_);
    }
    return *this;
  }
  ~ScopedConnection() { connection_.Disconnect(); }

 private:
  Connection connection_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { state_->closed = true; }

  Connection Connect(Handler handler) {
    auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
    state_->slots.push_back(slot);
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Connection([weakState, weakSlot] {
      auto state = weakState.lock();
      auto slot = weakSlot.lock();
      if (!state || !slot)
        return;
      slot->connected = false;
      std::erase(state->slots, slot);
    });
  }

  // Calls every connected handler with the arguments; reference arguments are passed on as the
  // same references.
  void Raise(Args... args) const {
    const std::shared_ptr<State> state = state_;
    const std::vector<std::shared_ptr<Slot>> snapshot = state->slots;
    for (const auto& slot : snapshot) {
      if (state->closed)
        return;
      if (slot->connected)
        CallHandler(slot->handler, args...);
    }
  }

  std::size_t HandlerCount() const { return state_->slots.size(); }

 private:
  struct Slot {
    Handler handler;
    bool connected;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    bool closed = false;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace framework

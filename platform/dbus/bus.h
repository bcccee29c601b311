// A connection to a D-Bus message bus (sd-bus), used on the thread that owns the display.
// Nothing here blocks: connecting, calls, name requests and matches are asynchronous; replies,
// signals and method calls on exported objects arrive while the event loop calls Process().
#pragma once

#include "platform/dbus/sd_bus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace win::dbus {

struct MessageUnref {
  void operator()(sd_bus_message* m) const { sd::bus_message_unref(m); }
};
using MessagePtr = std::unique_ptr<sd_bus_message, MessageUnref>;

// A pending call, a signal match, an owned-name request or an exported object: undone when
// the slot goes.
class Slot {
 public:
  Slot() = default;
  explicit Slot(sd_bus_slot* slot) : slot_(slot) {}
  ~Slot() { Reset(); }
  Slot(Slot&& other) noexcept : slot_(other.slot_) { other.slot_ = nullptr; }
  Slot& operator=(Slot&& other) noexcept;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  void Reset();
  explicit operator bool() const { return slot_ != nullptr; }

 private:
  sd_bus_slot* slot_ = nullptr;
};

// What arrives: a reply (error null) or a failure (reply may be null), or a signal.
using ReplyHandler = std::function<void(sd_bus_message* reply, const sd_bus_error* error)>;
using SignalHandler = std::function<void(sd_bus_message* signal)>;

class Bus {
 public:
  // Starts connecting to `address` (a D-Bus address such as "unix:path=/run/user/1000/bus");
  // null when the address is unusable or nothing listens there. Authentication and the bus's
  // greeting go on while Process() runs; calls made meanwhile wait for them. A bus that has not
  // greeted the connection within kGreetingTimeoutMs is given up: the connection closes and
  // every pending call fails.
  static constexpr std::uint64_t kGreetingTimeoutMs = 1000;
  static std::shared_ptr<Bus> Connect(const std::string& address);
  ~Bus();
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  sd_bus* get() const { return bus_; }
  // False once the connection broke (the bus went away) or was given up.
  bool IsOpen() const;
  // True once the bus greeted the connection.
  bool WasReady() const { return was_ready_; }
  // ":1.42"; empty until the bus has greeted the connection.
  std::string UniqueName() const;

  // For the event loop: the descriptor, what to wait for on it, and how long at most
  // (milliseconds from now; nullopt: no limit).
  int Fd() const;
  short Events() const;
  std::optional<std::uint64_t> TimeoutMs() const;
  // Handles everything that has arrived; false when there was nothing. Not re-entrant: a call
  // from inside a handler does nothing.
  bool Process();

  // A method call; `build` appends the arguments (may be null). The handler runs once: with
  // the reply, an error reply, or a time-out after `timeout_ms`. Dropping the slot cancels it.
  Slot Call(const char* destination, const char* path, const char* interface, const char* member,
            const std::function<void(sd_bus_message*)>& build, std::uint64_t timeout_ms,
            ReplyHandler handler);
  // Signals matching the given fields (null matches any).
  Slot MatchSignal(const char* sender, const char* path, const char* interface, const char* member,
                   SignalHandler handler);
  // Asks for a well-known name; the handler says whether the bus gave it. Dropping the slot
  // does not give the name back: ReleaseName does.
  Slot RequestName(const std::string& name, std::function<void(bool owned)> handler);
  void ReleaseName(const std::string& name);
  // Exports `vtable` (which starts with LINGVARO_SD_BUS_VTABLE_START) at `path` under
  // `interface`; the object's methods get `userdata`.
  Slot AddObject(const char* path, const char* interface, sd_bus_vtable* vtable, void* userdata);
  // Emits a signal from `path`; `build` appends the arguments (may be null).
  void EmitSignal(const char* path, const char* interface, const char* member,
                  const std::function<void(sd_bus_message*)>& build);

 private:
  explicit Bus(sd_bus* bus);
  bool Ready() const;

  sd_bus* bus_;
  bool processing_ = false;
  mutable bool was_ready_ = false;
  std::uint64_t greeting_due_us_ = 0;
};

}  // namespace win::dbus

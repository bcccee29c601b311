/*
 * Wraps an sd-bus connection for use from an event loop. The loop waits on Fd, Events and
 * TimeoutMs and then calls Process, which runs the handlers. Calls, matches and name requests put
 * their handler on the heap and tie it to a Slot; dropping the Slot ends the request and frees the
 * handler. Where such a request fails at once, the Slot is empty and the handler never runs.
 */
#include "platform/dbus/bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>

namespace win::dbus {

namespace {

// Run by sd-bus when a slot goes away; the type must be the one that was allocated as its
// userdata.
template <class Handler>
void DeleteHandler(void* userdata) {
  delete static_cast<Handler*>(userdata);
}

// The handler is copied before it runs: it may drop its own slot, which deletes the original.
int OnReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
  ReplyHandler handler = *static_cast<ReplyHandler*>(userdata);
  // Null on success, so handlers can tell the outcome by the pointer. The error belongs to the
  // message and must not be kept beyond the handler.
  const sd_bus_error* error =
      sd::bus_message_is_method_error(m, nullptr) ? sd::bus_message_get_error(m) : nullptr;
  handler(m, error);
  return 1;
}

int OnSignal(sd_bus_message* m, void* userdata, sd_bus_error*) {
  SignalHandler handler = *static_cast<SignalHandler*>(userdata);
  handler(m);
  return 0;  // others may want the same signal
}

int OnNameReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto handler = *static_cast<std::function<void(bool)>*>(userdata);
  std::uint32_t answer = 0;
  // An error reply, an unreadable one or any other answer, such as 3 for a name already taken,
  // counts as not owned.
  const bool owned = !sd::bus_message_is_method_error(m, nullptr) &&
                     sd::bus_message_read(m, "u", &answer) > 0 &&
                     (answer == 1 || answer == 4);  // primary owner, or already the owner
  handler(owned);
  return 1;
}

// The same clock and unit as the deadlines of sd-bus, so the two can be compared. 12 s and
// 345678901 ns give 12345678.
std::uint64_t MonotonicUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000;
}

}  // namespace

Slot& Slot::operator=(Slot&& other) noexcept {
  // Without this test, moving a slot onto itself would release it.
  if (this != &other) {
    Reset();
    slot_ = other.slot_;
    other.slot_ = nullptr;
  }
  return *this;
}

void Slot::Reset() {
  if (slot_)
    sd::bus_slot_unref(slot_);
  slot_ = nullptr;
}

// Returns without waiting for the bus: the greeting goes out on start and its reply is handled in
// Process, so Ready is usually still false here. Null means no address, no library or a failed
// start.
std::shared_ptr<Bus> Bus::Connect(const std::string& address) {
  if (address.empty() || !sd::Load())
    return nullptr;
  sd_bus* bus = nullptr;
  if (sd::bus_new(&bus) < 0)
    return nullptr;
  if (sd::bus_set_address(bus, address.c_str()) < 0 || sd::bus_set_bus_client(bus, 1) < 0 ||
      sd::bus_start(bus) < 0) {
    sd::bus_unref(bus);
    return nullptr;
  }
  return std::shared_ptr<Bus>(new Bus(bus));
}

Bus::Bus(sd_bus* bus) : bus_(bus), greeting_due_us_(MonotonicUs() + kGreetingTimeoutMs * 1000) {}

// Once true it stays true, even after the connection closes, so the greeting deadline cannot apply
// again. IsOpen tells whether the connection still lives.
bool Bus::Ready() const {
  if (!was_ready_)
    was_ready_ = sd::bus_is_ready(bus_) > 0;
  return was_ready_;
}

Bus::~Bus() {
  sd::bus_flush_close_unref(bus_);
}

bool Bus::IsOpen() const {
  return sd::bus_is_open(bus_) > 0;
}

std::string Bus::UniqueName() const {
  const char* name = nullptr;
  // Asks sd-bus directly, as Ready may still be true for a closed connection. Asking for the name
  // before the greeting is done would block.
  if (sd::bus_is_ready(bus_) <= 0 || sd::bus_get_unique_name(bus_, &name) < 0 || !name)
    return {};
  return name;
}

int Bus::Fd() const {
  return sd::bus_get_fd(bus_);
}

short Bus::Events() const {
  const int events = sd::bus_get_events(bus_);
  // On an error the loop still waits for input, which also wakes it on a hang-up.
  return events < 0 ? POLLIN : static_cast<short>(events);
}

std::optional<std::uint64_t> Bus::TimeoutMs() const {
  std::uint64_t due_us = 0;
  if (sd::bus_get_timeout(bus_, &due_us) < 0)
    due_us = UINT64_MAX;
  // While the greeting is outstanding the loop must wake by its deadline, or Process could not act
  // on it.
  if (!Ready() && IsOpen())
    due_us = std::min(due_us, greeting_due_us_);
  if (due_us == UINT64_MAX)
    return std::nullopt;
  const std::uint64_t now = MonotonicUs();
  // Rounds up so that the loop does not wake early and spin: 2400 microseconds left become 3 ms.
  return due_us <= now ? 0 : (due_us - now + 999) / 1000;
}

// Handles all that is waiting and tells whether there was anything. A handler that calls it again
// gets false at once. The Bus must outlive the call, as its members are used after the handlers
// have run.
bool Bus::Process() {
  if (processing_)
    return false;
  processing_ = true;
  bool any = false;
  if (!Ready() && IsOpen() && MonotonicUs() >= greeting_due_us_) {
    // A bus that does not answer: the connection ends as if the bus had gone, so that every
    // pending call fails now rather than after the library's long time-outs.
    shutdown(sd::bus_get_fd(bus_), SHUT_RDWR);
  }
  while (sd::bus_process(bus_, nullptr) > 0)
    any = true;
  processing_ = false;
  return any;
}

Slot Bus::Call(const char* destination, const char* path, const char* interface, const char* member,
               const std::function<void(sd_bus_message*)>& build, std::uint64_t timeout_ms,
               ReplyHandler handler) {
  sd_bus_message* raw = nullptr;
  if (sd::bus_message_new_method_call(bus_, &raw, destination, path, interface, member) < 0)
    return {};
  MessagePtr call(raw);
  if (build)
    build(call.get());
  auto* userdata = new ReplyHandler(std::move(handler));
  sd_bus_slot* slot = nullptr;
  // The time-out goes from milliseconds to microseconds; 0 stays 0, which sd-bus takes as its own
  // default.
  if (sd::bus_call_async(bus_, &slot, call.get(), OnReply, userdata, timeout_ms * 1000) < 0) {
    delete userdata;
    return {};
  }
  // From here the slot owns the handler; until then a failure has to delete it by hand, as above.
  sd::bus_slot_set_destroy_callback(slot, DeleteHandler<ReplyHandler>);
  return Slot(slot);
}

Slot Bus::MatchSignal(const char* sender, const char* path, const char* interface,
                      const char* member, SignalHandler handler) {
  auto* userdata = new SignalHandler(std::move(handler));
  sd_bus_slot* slot = nullptr;
  if (sd::bus_match_signal_async(bus_, &slot, sender, path, interface, member, OnSignal, nullptr,
                                 userdata) < 0) {
    delete userdata;
    return {};
  }
  sd::bus_slot_set_destroy_callback(slot, DeleteHandler<SignalHandler>);
  return Slot(slot);
}

Slot Bus::RequestName(const std::string& name, std::function<void(bool owned)> handler) {
  auto* userdata = new std::function<void(bool)>(std::move(handler));
  sd_bus_slot* slot = nullptr;
  // Flags of 0 neither replace a present owner nor queue behind it.
  if (sd::bus_request_name_async(bus_, &slot, name.c_str(), 0, OnNameReply, userdata) < 0) {
    delete userdata;
    return {};
  }
  sd::bus_slot_set_destroy_callback(slot, DeleteHandler<std::function<void(bool)>>);
  return Slot(slot);
}

void Bus::ReleaseName(const std::string& name) {
  // With no slot asked for, the request belongs to the bus, and the caller does not learn the
  // outcome.
  sd::bus_release_name_async(bus_, nullptr, name.c_str(), nullptr, nullptr);
}

// Nothing is copied into a handler here, so `vtable` and `userdata` must outlive the returned
// Slot.
Slot Bus::AddObject(const char* path, const char* interface, sd_bus_vtable* vtable,
                    void* userdata) {
  sd_bus_slot* slot = nullptr;
  if (sd::bus_add_object_vtable(bus_, &slot, path, interface, vtable, userdata) < 0)
    return {};
  return Slot(slot);
}

void Bus::EmitSignal(const char* path, const char* interface, const char* member,
                     const std::function<void(sd_bus_message*)>& build) {
  sd_bus_message* raw = nullptr;
  if (sd::bus_message_new_signal(bus_, &raw, path, interface, member) < 0)
    return;
  MessagePtr signal(raw);
  if (build)
    build(signal.get());
  // Queues the signal without asking for a cookie; a failure is not reported.
  sd::bus_send(bus_, signal.get(), nullptr);
}

}  // namespace win::dbus

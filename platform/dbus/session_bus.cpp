#include "platform/dbus/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/reset.h"
#include "platform/dbus/dbus_testing.h"

namespace win::dbus {

namespace {

struct SessionState {
  std::optional<std::string> address_override;  // set by tests; the environment otherwise
  std::shared_ptr<Bus> bus;
  bool tried = false;

  SessionState() {
    detail::RegisterResetHook([this] {
      address_override = std::string();
      bus.reset();
      tried = false;
    });
  }
};

SessionState& State() {
  static SessionState state;
  return state;
}

// $DBUS_SESSION_BUS_ADDRESS, else the user's bus socket in the runtime folder when there is one.
std::string EnvironmentAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime)
    return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
    return {};
  return "unix:path=" + socket;
}

}  // namespace

std::shared_ptr<Bus> SessionBus() {
  SessionState& state = State();
  if (state.bus && !state.bus->IsOpen()) {
    // A bus that went away may come back; one that never answered is not asked again.
    state.tried = !state.bus->WasReady();
    state.bus.reset();
  }
  if (!state.bus && !state.tried) {
    state.tried = true;
    state.bus =
        Bus::Connect(state.address_override ? *state.address_override : EnvironmentAddress());
  }
  return state.bus;
}

Bus* ConnectedSessionBus() {
  return State().bus.get();
}

}  // namespace win::dbus

namespace win::testing {

void SetSessionBusAddress(const std::string& address) {
  dbus::SessionState& state = dbus::State();
  state.address_override = address;
  state.bus.reset();
  state.tried = false;
}

}  // namespace win::testing

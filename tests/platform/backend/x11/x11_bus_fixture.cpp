/*
 * Runs one private session bus for the whole suite and gives each test its address. If the daemon
 * can't start, g_bus stays null and SetUp skips each test with the error kept in g_bus_error.
 */
#include "tests/platform/backend/x11/x11_bus_fixture.h"

#include "platform/dbus/dbus_testing.h"
#include "tests/support/dbus/session_bus_daemon.h"

namespace win::testing {

namespace {

lingvaro::testing::SessionBusDaemon* g_bus = nullptr;
std::string g_bus_error;

}  // namespace

void X11BusTest::SetUpTestSuite() {
  X11BackendTest::SetUpTestSuite();
  if (g_bus)
    return;
  g_bus = new lingvaro::testing::SessionBusDaemon();
  if (!g_bus->Start()) {
    // The message is copied out before the daemon object that reports it is deleted.
    g_bus_error = g_bus->error();
    delete g_bus;
    g_bus = nullptr;
  }
}

void X11BusTest::TearDownTestSuite() {
  delete g_bus;
  g_bus = nullptr;
  X11BackendTest::TearDownTestSuite();
}

const std::string& X11BusTest::BusAddress() {
  static const std::string none;
  return g_bus ? g_bus->address() : none;
}

void X11BusTest::SetUp() {
  X11BackendTest::SetUp();
  if (IsSkipped() || HasFatalFailure())
    return;
  if (!g_bus)
    GTEST_SKIP() << "no session bus could be started for the bus tests: " << g_bus_error;
  SetSessionBusAddress(BusAddress());
}

}  // namespace win::testing

/*
 * Checks that asking for the session bus gives null, both straight after the fixture's reset and
 * after the address is pointed at places where no bus answers.
 */
#include <gtest/gtest.h>

#include "platform/dbus/dbus_testing.h"
#include "platform/dbus/session_bus.h"
#include "platform/testing/layer_test.h"

namespace win::testing {
namespace {

using SessionBusTest = LayerTest;

TEST_F(SessionBusTest, TheResetLeavesTheLayerWithoutASessionBus) {
  EXPECT_EQ(dbus::SessionBus(), nullptr) << "tests never reach the desktop of their runner";
  EXPECT_EQ(dbus::ConnectedSessionBus(), nullptr);
}

TEST_F(SessionBusTest, AnAddressWhereNothingListensGivesNoBusAtOnce) {
  // The list mixes a path with no socket behind it, text with no transport and a tcp address with
  // an empty host.
  for (const char* address : {"unix:path=/nonexistent/lingvaro/bus", "nonsense",
                              "tcp:host=", "unix:abstract=lingvaro-no-such-bus"}) {
    SCOPED_TRACE(address);
    SetSessionBusAddress(address);
    EXPECT_EQ(dbus::SessionBus(), nullptr);
    EXPECT_EQ(dbus::ConnectedSessionBus(), nullptr);
  }
}

}  // namespace
}  // namespace win::testing

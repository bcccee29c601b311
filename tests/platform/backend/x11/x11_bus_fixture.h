// X11 backend tests with a private session bus (dbus-daemon) for the suite, handed to the layer
// for each test; the desktop's bus services are played by stand-ins that the tests start.
#pragma once

#include <string>

#include "tests/platform/backend/x11/x11_fixture.h"

namespace win::testing {

class X11BusTest : public X11BackendTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static const std::string& BusAddress();
};

}  // namespace win::testing

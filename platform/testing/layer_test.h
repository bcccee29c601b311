// A GoogleTest fixture that resets the interface layer before and after each test and turns a
// stalled message loop into a test failure.
#pragma once

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace win::testing {

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLayer();
    SetStallHandler([](const std::string& why) { ADD_FAILURE() << why; });
  }
  void TearDown() override { ResetLayer(); }
};

}  // namespace win::testing

// The number of the run-time error that a call raises.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "framework/runtime_error.h"

namespace framework::testing_support {

// The number of the RuntimeError that `call` raised, or nothing when it returned normally.
inline std::optional<std::int32_t> ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RuntimeError& error) {
    return error.Number();
  }
  return std::nullopt;
}

}  // namespace framework::testing_support

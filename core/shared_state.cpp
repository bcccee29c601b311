/*
 * Creates the single state on first use; the reset hook assigns over it in place, so references
 * already held stay valid.
 */
#include "core/shared_state.h"

#include "platform/base/reset.h"

namespace core {

SharedState& Shared() {
  static SharedState state;
  static const bool reset_registered = [] {
    win::detail::RegisterResetHook([] { state = SharedState{}; });
    return true;
  }();
  (void)reset_registered;
  return state;
}

}  // namespace core

/*
 * Holds one identity for the whole process behind a mutex; a reset hook empties it again.
 */
#include "platform/shell/app_user_model_id.h"

#include <mutex>

#include "platform/base/reset.h"

namespace win {

namespace {

constexpr std::size_t kLongestIdentity = 128;

struct IdentityState {
  std::mutex mutex;
  std::u16string identity;
};

IdentityState& State() {
  static IdentityState state;
  // The hook is registered once, on first use. Its body calls State() itself, so it must not run
  // before this initialisation has finished.
  static const bool hooked = [] {
    detail::RegisterResetHook([] {
      std::lock_guard lock(State().mutex);
      State().identity.clear();
    });
    return true;
  }();
  (void)hooked;
  return state;
}

}  // namespace

HRESULT SetCurrentProcessExplicitAppUserModelID(LPCWSTR AppID) {
  if (!AppID || !*AppID || WideLength(AppID) > kLongestIdentity)
    return E_INVALIDARG;
  std::lock_guard lock(State().mutex);
  State().identity = AppID;
  return S_OK;
}

namespace detail {

std::u16string ExplicitAppUserModelId() {
  std::lock_guard lock(State().mutex);
  // The copy is made while the lock is still held.
  return State().identity;
}

}  // namespace detail

}  // namespace win

/*
 * Keeps a mutex-guarded list of hooks and runs a snapshot of it.
 */
#include "platform/base/reset.h"

#include <mutex>
#include <vector>

namespace win::detail {

namespace {

struct Hooks {
  std::mutex mutex;
  std::vector<std::function<void()>> list;
};

Hooks& AllHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void RegisterResetHook(std::function<void()> hook) {
  Hooks& hooks = AllHooks();
  std::lock_guard lock(hooks.mutex);
  hooks.list.push_back(std::move(hook));
}

void RunResetHooks() {
  std::vector<std::function<void()>> list;
  {
    Hooks& hooks = AllHooks();
    std::lock_guard lock(hooks.mutex);
    // Hooks run from a copy, outside the lock, so one that registers another hook does not
    // deadlock; the newcomer waits for the next run.
    list = hooks.list;
  }
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace win::detail

/*
 * Plugs menu mode and the thread hooks into the registry's shared set-up and tear-down by handing
 * it one process-wide object, whose overrides forward to the free functions that do the work.
 */
#include "commandbar/control/menu_machinery.h"

#include "commandbar/control/menu_mode.h"
#include "commandbar/control/thread_hooks.h"
#include "commandbar/model/shared_machinery.h"

namespace commandbar {

namespace {

constexpr std::int32_t kHookId = 0;

class cMenuMachinery : public cSharedMachinery {
 public:
  void AttachKeyboardHook() override { commandbar::AttachKeyboardHook(kHookId); }
  void EndMenuMode() override {
    // Each call closes one level; the last one leaves menu mode.
    while (InMenuMode())
      SetMenuMode(false, nullptr);
  }
  void DetachMouseHook() override { commandbar::DetachMouseHook(kHookId); }
  void DetachKeyboardHook() override { commandbar::DetachKeyboardHook(kHookId); }
};

}  // namespace

void InstallMenuMachinery() {
  // Static because the registry goes on using this address after the function has returned.
  static cMenuMachinery machinery;
  SetSharedMachinery(&machinery);
}

}  // namespace commandbar

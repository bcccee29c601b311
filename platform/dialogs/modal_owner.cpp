/*
 * Disables an owner window for the life of a modal window, then enables it once.
 */
#include "platform/dialogs/modal_owner.h"

#include "platform/window/cancel_mode.h"
#include "platform/window/window.h"

namespace win::detail {

ModalOwner::ModalOwner(HWND owner) : owner_(owner) {
  CancelActiveWindowMode();
  // Remembered so that an already disabled owner stays disabled.
  disabled_owner_ = owner_ && IsWindowEnabled(owner_);
  if (disabled_owner_)
    EnableWindow(owner_, FALSE);
}

void ModalOwner::EnableAgain() {
  if (!disabled_owner_ || enabled_again_)
    return;
  enabled_again_ = true;
  EnableWindow(owner_, TRUE);
}

}  // namespace win::detail

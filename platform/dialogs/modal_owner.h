// The owner of a modal box or dialog that the layer runs itself, for as long as it runs: what
// the active window holds the user in (an open menu, a drag) is cancelled, and the owner is
// disabled if it was enabled, so that it takes no input until the modal window is done.
#pragma once

#include "platform/base/win_types.h"

namespace win::detail {

class ModalOwner {
 public:
  // `owner` may be null (a box without owner): only the cancel is done then.
  explicit ModalOwner(HWND owner);
  ~ModalOwner() { EnableAgain(); }
  ModalOwner(const ModalOwner&) = delete;
  ModalOwner& operator=(const ModalOwner&) = delete;

  // Enables the owner again if this disabled it (once; the destructor does it otherwise). Does
  // not activate it: the caller decides that.
  void EnableAgain();
  // Whether this disabled the owner (it was enabled before).
  bool disabled_owner() const { return disabled_owner_; }

 private:
  HWND owner_;
  bool disabled_owner_ = false;
  bool enabled_again_ = false;
};

}  // namespace win::detail

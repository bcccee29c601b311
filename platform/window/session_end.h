// The end of the desktop session as the program's windows see it. The session manager's
// requests (save yourself, die, shutdown cancelled) become WM_QUERYENDSESSION and WM_ENDSESSION
// for every top-level window; the answers go back through SessionReplies. Kept apart from the
// session protocol so that the mapping works the same over any transport.
#pragma once

#include <vector>

#include "platform/base/win_types.h"

namespace win::detail {

// What the program tells the session manager.
class SessionReplies {
 public:
  virtual ~SessionReplies() = default;
  // Asks leave to talk to the user; the manager answers by calling SessionEnd::Interact.
  virtual void RequestInteraction() = 0;
  virtual void InteractionDone(bool cancel_shutdown) = 0;
  virtual void SaveYourselfDone(bool success) = 0;
};

class SessionEnd {
 public:
  explicit SessionEnd(SessionReplies& replies) : replies_(replies) {}

  // A save request. Without `shutdown` nothing ends: the program just says it is done. With
  // it every top-level window is asked; a refusal asks leave to interact (when the manager
  // allows it) so that the shutdown can be cancelled.
  void SaveYourself(bool shutdown, bool may_interact);
  // Leave to interact, granted after RequestInteraction.
  void Interact();
  // The session ends: every top-level window gets WM_ENDSESSION(TRUE).
  void Die();
  // The manager gave the shutdown up: the windows that agreed get WM_ENDSESSION(FALSE).
  void ShutdownCancelled();

 private:
  // Sends WM_QUERYENDSESSION to the top-level windows in turn, stopping at the first refusal.
  bool AskWindows();
  void TellAgreed(bool ending);

  SessionReplies& replies_;
  std::vector<HWND> agreed_;
  bool refused_ = false;
};

}  // namespace win::detail

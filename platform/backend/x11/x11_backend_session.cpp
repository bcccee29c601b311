// The backend's part in the desktop session: it joins the session manager when one is set and
// handles its messages with the X events, so the windows hear of the session's end in their
// message loop.
#include <poll.h>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_session.h"

namespace win::detail {

void X11Backend::JoinSession() {
  session_ = X11SessionClient::Join();
}

int X11Backend::SessionFd() const {
  return session_ ? session_->fd() : -1;
}

bool X11Backend::HandleSession() {
  const int fd = SessionFd();
  if (fd < 0)
    return false;
  pollfd ready{fd, POLLIN, 0};
  if (poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP | POLLERR)))
    return false;
  // The manager's requests send messages to windows, whose procedures may pump messages again.
  std::shared_ptr<X11SessionClient> keep = session_;
  keep->ProcessMessages();
  if (keep->fd() < 0 && session_ == keep)
    session_.reset();
  return true;
}

}  // namespace win::detail

// Membership in the desktop session through the X session-management protocol: the program
// joins the manager named by SESSION_MANAGER and answers its requests through SessionEnd.
#pragma once

#include <memory>

#include "platform/window/session_end.h"

namespace win::detail {

class X11SessionClient : public SessionReplies {
 public:
  // Null when no session manager is set or it cannot be reached.
  static std::unique_ptr<X11SessionClient> Join();
  ~X11SessionClient() override;
  X11SessionClient(const X11SessionClient&) = delete;
  X11SessionClient& operator=(const X11SessionClient&) = delete;

  // The connection to wait on; -1 once it is closed, and while its messages are being handled:
  // a window asked about the session's end may run a modal loop (a question to the user), and
  // the manager's next messages wait until it has answered.
  int fd() const;
  // Handles what the manager sent; the windows get their messages from here.
  void ProcessMessages();

  void RequestInteraction() override;
  void InteractionDone(bool cancel_shutdown) override;
  void SaveYourselfDone(bool success) override;

 private:
  struct Callbacks;
  X11SessionClient() = default;
  void Close();

  void* connection_ = nullptr;  // SmcConn
  SessionEnd end_{*this};
  bool dying_ = false;
  bool processing_ = false;
};

}  // namespace win::detail

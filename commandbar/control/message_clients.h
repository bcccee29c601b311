// Message clients: an object of the command bar watches single messages of a window it does not
// own. Each (window, message) pair keeps a list of clients in one subclass entry of the window
// (platform/window/subclass.h); when the message arrives the clients are called, the one
// attached last first, and the window's own procedure runs before or after them as the client
// attached first asks (its MsgResponse). The entry goes when its last client detaches or the
// window is destroyed.
//
// The lists do not keep their clients alive: a client that has ended is skipped. Clients may
// attach and detach (themselves or others) while they are being called; a call already under
// way goes on with the clients it started with that are still alive.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/window/window.h"

namespace commandbar {

// When a client's window procedure is called relative to the window's own procedure.
enum EMsgResponse : std::int32_t {
  emrConsume = 0,      // the window's own procedure is not called
  emrPostProcess = 1,  // the clients first, then the window's procedure, whose result counts
  emrPreProcess = 2,   // the window's procedure first, then the clients, whose result counts
};

class ISubclass {
 public:
  virtual ~ISubclass() = default;
  virtual std::int32_t MsgResponse() const = 0;
  virtual void SetMsgResponse(std::int32_t response) = 0;
  virtual win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wparam,
                                  win::LPARAM lparam) = 0;
};

// The errors of attaching (raised with the number combined with 0x80040000, the source
// "<program>.WindowProc" and the text shown).
enum ESubclassError : std::int32_t {
  eErrCannotSubclass = 13081,  // "Can't subclass window"
  eErrAlreadyHandled = 13082,  // "Message already handled by another class"
  eErrInvalidWindow = 13083,   // "Invalid window"
  eErrExternalWindow = 13084,  // "Can't modify external window"
};
inline constexpr std::int32_t kSubclassErrorBase = static_cast<std::int32_t>(0x80040000u);

// Calls `client` for `message` of `window` from now on. Raises eErrInvalidWindow for a handle
// that is not a window, eErrExternalWindow for a window of another process, eErrAlreadyHandled
// when the client already watches that message of that window (the attachment stays as it
// was), eErrCannotSubclass when the window takes no subclass entry.
void AttachMessageClient(const std::shared_ptr<ISubclass>& client, win::HWND window,
                         win::UINT message);
// Withdraws the client; nothing for a window that is gone or a client that is not attached.
void DetachMessageClient(const ISubclass& client, win::HWND window, win::UINT message);

// The number of clients watching that message of that window.
int MessageClientCount(win::HWND window, win::UINT message);

}  // namespace commandbar

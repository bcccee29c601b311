/*
 * Joins the session manager and passes its messages on. Join registers the client's address with
 * the library; ProcessMessages then reads the connection, the library calls the functions in
 * Callbacks, and these forward to end_, which answers through the SessionReplies methods. Two
 * flags guard this path: processing_ keeps it from being entered twice, and dying_ puts off the
 * closing until the library has returned.
 */
#include "platform/backend/x11/x11_session.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>

namespace win::detail {

namespace {

SmcConn Conn(void* connection) {
  return static_cast<SmcConn>(connection);
}

// The library's own handler ends the process when a connection breaks; a session manager that
// goes away only ends the program's membership in the session (ProcessMessages closes it).
void IgnoreBrokenConnection(IceConn) {}

}  // namespace

// Nested in the client so that plain C callbacks can reach its private members; `data` is the
// client pointer given in Join.
struct X11SessionClient::Callbacks {
  static X11SessionClient& Of(SmPointer data) { return *static_cast<X11SessionClient*>(data); }
  static void SaveYourself(SmcConn, SmPointer data, int, Bool shutdown, int interact_style, Bool) {
    // Both styles other than SmInteractStyleNone, errors only and any, count as leave to ask the
    // user.
    Of(data).end_.SaveYourself(shutdown != 0, interact_style != SmInteractStyleNone);
  }
  static void Interact(SmcConn, SmPointer data) { Of(data).end_.Interact(); }
  static void Die(SmcConn, SmPointer data) {
    X11SessionClient& client = Of(data);
    client.dying_ = true;  // closed once the message has been handled
    client.end_.Die();
  }
  static void SaveComplete(SmcConn, SmPointer) {}
  static void ShutdownCancelled(SmcConn, SmPointer data) { Of(data).end_.ShutdownCancelled(); }
};

std::unique_ptr<X11SessionClient> X11SessionClient::Join() {
  const char* manager = std::getenv("SESSION_MANAGER");
  if (!manager || !*manager)
    return nullptr;
  // Set before the connection opens, so that a break while opening is covered too. The handler
  // holds for the whole process.
  IceSetIOErrorHandler(&IgnoreBrokenConnection);
  // Made before the connection because the callbacks need its address, which stays the same when
  // the unique_ptr is moved out.
  std::unique_ptr<X11SessionClient> client(new X11SessionClient());
  SmcCallbacks callbacks{};
  callbacks.save_yourself.callback = &Callbacks::SaveYourself;
  callbacks.save_yourself.client_data = client.get();
  callbacks.die.callback = &Callbacks::Die;
  callbacks.die.client_data = client.get();
  callbacks.save_complete.callback = &Callbacks::SaveComplete;
  callbacks.save_complete.client_data = client.get();
  callbacks.shutdown_cancelled.callback = &Callbacks::ShutdownCancelled;
  callbacks.shutdown_cancelled.client_data = client.get();
  char* client_id = nullptr;
  char error[256] = {};
  SmcConn connection = SmcOpenConnection(nullptr, client.get(), SmProtoMajor, SmProtoMinor,
                                         SmcSaveYourselfProcMask | SmcDieProcMask |
                                             SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask,
                                         &callbacks, nullptr, &client_id, sizeof error, error);
  // The library allocates the id with malloc and leaves it to the caller to free.
  if (client_id)
    std::free(client_id);
  if (!connection)
    return nullptr;
  client->connection_ = connection;
  return client;
}

X11SessionClient::~X11SessionClient() {
  Close();
}

void X11SessionClient::Close() {
  if (connection_)
    SmcCloseConnection(Conn(connection_), 0, nullptr);
  connection_ = nullptr;
}

int X11SessionClient::fd() const {
  if (processing_)
    return -1;
  return connection_ ? IceConnectionNumber(SmcGetIceConnection(Conn(connection_))) : -1;
}

void X11SessionClient::ProcessMessages() {
  // A modal loop run from a callback can lead back here; reading the same connection again inside
  // the library's dispatch is refused.
  if (!connection_ || processing_)
    return;
  IceConn ice = SmcGetIceConnection(Conn(connection_));
  processing_ = true;
  const bool broken = IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError;
  processing_ = false;
  // Closing waits until IceProcessMessages has returned, since the library still uses the
  // connection while a callback runs.
  if (broken || dying_)
    Close();
}

void X11SessionClient::RequestInteraction() {
  // The manager grants this later, through the Interact callback.
  SmcInteractRequest(Conn(connection_), SmDialogNormal, &Callbacks::Interact, this);
}

void X11SessionClient::InteractionDone(bool cancel_shutdown) {
  SmcInteractDone(Conn(connection_), cancel_shutdown ? True : False);
}

void X11SessionClient::SaveYourselfDone(bool success) {
  SmcSaveYourselfDone(Conn(connection_), success ? True : False);
}

}  // namespace win::detail

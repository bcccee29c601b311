/*
 * Runs a small session manager on libSM and libICE. The constructor opens the listeners and starts
 * a thread; there Run polls the sockets and lets the library call the callbacks below, several of
 * which record a string for the test. Requests from the test's thread are queued by Post, with a
 * byte in a pipe to wake the poll, so one thread at a time uses the protocol connections. The test
 * then waits on the recorded answers with WaitFor or WaitUntil.
 */
#include "tests/support/x11/session_manager_stand_in.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

// Listening on TCP is switched off so that the manager is reachable through its local socket
// only; the transport layer of the ICE library offers this switch.
extern "C" int _IceTransNoListen(const char* protocol);

namespace lingvaro::testing {

// The mutex guards answers and requests, which both threads use. The connections, clients,
// listeners and stopping belong to the manager's thread while it runs; the constructor and the
// destructor touch them before it starts and after it has ended.
struct SessionManagerStandIn::Impl {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> answers;
  std::vector<std::function<void()>> requests;
  std::vector<IceConn> connections;
  std::vector<SmsConn> clients;
  IceListenObj* listeners = nullptr;
  int listener_count = 0;
  int wake[2] = {-1, -1};
  bool stopping = false;

  void Record(std::string answer) {
    std::lock_guard lock(mutex);
    answers.push_back(std::move(answer));
    changed.notify_all();
  }
};

namespace {

using Impl = SessionManagerStandIn::Impl;

Impl& Of(SmPointer data) {
  return *static_cast<Impl*>(data);
}

Bool AllowLocalClients(char*) {
  return True;
}

Status Register(SmsConn connection, SmPointer data, char*) {
  char* id = SmsGenerateClientID(connection);
  Status ok = SmsRegisterClientReply(connection, id);
  std::free(id);
  Of(data).Record("registered");
  return ok;
}

// Permission is given at once, so several clients may interact at the same time. Recording comes
// first, so "interact-request" stands in the list before the client's "interact-done".
void InteractRequest(SmsConn connection, SmPointer data, int) {
  Of(data).Record("interact-request");
  SmsInteract(connection);
}

void InteractDone(SmsConn, SmPointer data, Bool cancel) {
  Of(data).Record(cancel ? "interact-done cancel" : "interact-done");
}

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void Phase2Request(SmsConn, SmPointer) {}

void SaveYourselfDone(SmsConn, SmPointer data, Bool success) {
  Of(data).Record(success ? "save-done" : "save-failed");
}

// Takes the client out of both lists before it records "closed", so a test that sees that answer
// knows that no later request goes to it. Each lock ends before Record, which takes the same mutex
// and would otherwise deadlock.
void CloseConnection(SmsConn connection, SmPointer data, int count, char** reasons) {
  SmFreeReasons(count, reasons);
  Impl& impl = Of(data);
  {
    std::lock_guard lock(impl.mutex);
    impl.clients.erase(std::remove(impl.clients.begin(), impl.clients.end(), connection),
                       impl.clients.end());
  }
  // Fetched first, because SmsCleanUp frees the session connection it is read from.
  IceConn ice = SmsGetIceConnection(connection);
  SmsCleanUp(connection);
  IceSetShutdownNegotiation(ice, False);
  IceCloseConnection(ice);
  {
    std::lock_guard lock(impl.mutex);
    impl.connections.erase(std::remove(impl.connections.begin(), impl.connections.end(), ice),
                           impl.connections.end());
  }
  impl.Record("closed");
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
  // The library hands over the properties and their array; both are freed, since nothing here
  // keeps them.
  for (int i = 0; i < count; ++i)
    SmFreeProperty(properties[i]);
  std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
  for (int i = 0; i < count; ++i)
    std::free(names[i]);
  std::free(names);
}

void GetProperties(SmsConn connection, SmPointer) {
  SmsReturnProperties(connection, 0, nullptr);
}

Status NewClient(SmsConn connection, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                 char**) {
  Impl& impl = Of(data);
  {
    std::lock_guard lock(impl.mutex);
    impl.clients.push_back(connection);
  }
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
          SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  callbacks->register_client = {&Register, data};
  callbacks->interact_request = {&InteractRequest, data};
  callbacks->interact_done = {&InteractDone, data};
  callbacks->save_yourself_request = {&SaveYourselfRequest, data};
  callbacks->save_yourself_phase2_request = {&Phase2Request, data};
  callbacks->save_yourself_done = {&SaveYourselfDone, data};
  callbacks->close_connection = {&CloseConnection, data};
  callbacks->set_properties = {&SetProperties, data};
  callbacks->delete_properties = {&DeleteProperties, data};
  callbacks->get_properties = {&GetProperties, data};
  return 1;
}

}  // namespace

SessionManagerStandIn::SessionManagerStandIn() : impl_(new Impl()) {
  char error[256] = {};
  IceInitThreads();
  _IceTransNoListen("tcp");
  if (!SmsInitialize("Lingvaro tests", "1.0", &NewClient, impl_, &AllowLocalClients, sizeof error,
                     error)) {
    error_ = std::string("cannot start the session protocol: ") + error;
    return;
  }
  if (!IceListenForConnections(&impl_->listener_count, &impl_->listeners, sizeof error, error) ||
      impl_->listener_count == 0) {
    error_ = std::string("cannot listen: ") + error;
    return;
  }
  for (int i = 0; i < impl_->listener_count; ++i)
    IceSetHostBasedAuthProc(impl_->listeners[i], &AllowLocalClients);
  char* ids = IceComposeNetworkIdList(impl_->listener_count, impl_->listeners);
  address_ = ids ? ids : "";
  std::free(ids);
  if (pipe(impl_->wake) != 0) {
    error_ = "no pipe";
    address_.clear();
    return;
  }
  // Started last, since Run uses the listeners and the pipe without a lock. After the early
  // returns no thread exists, address_ is empty, and requests posted later stay in the queue.
  thread_ = std::thread([this] { Run(); });
}

SessionManagerStandIn::~SessionManagerStandIn() {
  if (thread_.joinable()) {
    Post([this] { impl_->stopping = true; });
    thread_.join();
  }
  // Gone without a word, as a manager that crashed: the clients see their connection close.
  for (SmsConn client : impl_->clients)
    SmsCleanUp(client);
  for (IceConn ice : impl_->connections) {
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
  }
  if (impl_->listeners)
    IceFreeListenObjs(impl_->listener_count, impl_->listeners);
  for (int fd : impl_->wake) {
    if (fd >= 0)
      close(fd);
  }
  delete impl_;
}

void SessionManagerStandIn::Post(std::function<void()> request) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.push_back(std::move(request));
  }
  // Written after the request is queued: a byte sent earlier could wake the thread to an empty
  // queue, and the request would then wait for the next event.
  char one = 1;
  [[maybe_unused]] ssize_t written = write(impl_->wake[1], &one, 1);
}

// Waits on the listening sockets, the clients and the wake-up pipe; requests from the test run
// here, so that only this thread speaks for the manager.
void SessionManagerStandIn::Run() {
  while (!impl_->stopping) {
    std::vector<pollfd> fds;
    fds.push_back({impl_->wake[0], POLLIN, 0});
    for (int i = 0; i < impl_->listener_count; ++i)
      fds.push_back({IceGetListenConnectionNumber(impl_->listeners[i]), POLLIN, 0});
    // A copy, because callbacks and accepts change the member list during the round while fds
    // keeps its order: with two listeners the first connection sits at index 3, and connections[i]
    // at 3 + i.
    std::vector<IceConn> connections = impl_->connections;
    for (IceConn ice : connections)
      fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) <= 0)
      continue;
    if (fds[0].revents & POLLIN) {
      char drain[64];
      // Drained before the queue is swapped, so a request posted in between still has its byte.
      // With 70 posts waiting, the read takes 64 bytes, the swap takes all 70 requests, and the
      // other 6 bytes cause one more round with an empty queue.
      [[maybe_unused]] ssize_t got = read(impl_->wake[0], drain, sizeof drain);
      std::vector<std::function<void()>> requests;
      {
        std::lock_guard lock(impl_->mutex);
        requests.swap(impl_->requests);
      }
      for (auto& request : requests)
        request();
    }
    for (int i = 0; i < impl_->listener_count; ++i) {
      if (fds[1 + i].revents & POLLIN) {
        IceAcceptStatus status;
        if (IceConn ice = IceAcceptConnection(impl_->listeners[i], &status))
          impl_->connections.push_back(ice);
      }
    }
    const std::size_t first = 1 + static_cast<std::size_t>(impl_->listener_count);
    for (std::size_t i = 0; i < connections.size(); ++i) {
      if (!(fds[first + i].revents & (POLLIN | POLLHUP | POLLERR)))
        continue;
      IceConn ice = connections[i];
      if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) {
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
        impl_->connections.erase(
            std::remove(impl_->connections.begin(), impl_->connections.end(), ice),
            impl_->connections.end());
      }
    }
  }
}

// Returns once the request is queued; it goes to the clients connected when the manager's thread
// runs it, not to those that connect later.
void SessionManagerStandIn::SaveYourself(bool shutdown, bool allow_interaction) {
  Post([this, shutdown, allow_interaction] {
    for (SmsConn client : impl_->clients) {
      SmsSaveYourself(client, SmSaveLocal, shutdown ? True : False,
                      allow_interaction ? SmInteractStyleAny : SmInteractStyleNone, False);
    }
  });
}

void SessionManagerStandIn::Die() {
  Post([this] {
    for (SmsConn client : impl_->clients)
      SmsDie(client);
  });
}

void SessionManagerStandIn::ShutdownCancelled() {
  Post([this] {
    for (SmsConn client : impl_->clients)
      SmsShutdownCancelled(client);
  });
}

std::vector<std::string> SessionManagerStandIn::Answers() {
  std::lock_guard lock(impl_->mutex);
  return impl_->answers;
}

// Looks through the whole history, so an answer recorded in an earlier step counts: after one
// "save-done", waiting for a second returns true at once. Counting the entries in a WaitUntil
// condition tells them apart.
bool SessionManagerStandIn::WaitFor(const std::string& answer, const std::function<void()>& pump) {
  return WaitUntil(
      [&] {
        std::vector<std::string> answers = Answers();
        return std::find(answers.begin(), answers.end(), answer) != answers.end();
      },
      pump);
}

// The client's answers arrive on the manager's thread while the program's side needs the
// test's thread to pump its messages: a short wait on the answers between pumps.
bool SessionManagerStandIn::WaitUntil(const std::function<bool()>& done,
                                      const std::function<void()>& pump) {
  // 2000 waits of about 5 ms bound this to some 10 seconds, plus the time that pump and done take.
  // done runs without the lock, since it may call Answers, which locks the same mutex; an answer
  // that arrives just before the wait costs one such wait at most.
  for (int round = 0; round < 2000; ++round) {
    pump();
    if (done())
      return true;
    std::unique_lock lock(impl_->mutex);
    impl_->changed.wait_for(lock, std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace lingvaro::testing

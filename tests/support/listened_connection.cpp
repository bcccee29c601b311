/*
 * Builds both ends of a stream connection in one thread: it listens, connects to the address it
 * was given, and accepts. A step that fails leaves the later descriptors at -1, which `ok()`
 * reports.
 */
#include "tests/support/listened_connection.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace test_support {

ListenedConnection::ListenedConnection(const std::string& path) {
  sockaddr_storage address{};
  socklen_t size = 0;
  if (path.empty()) {
    auto* inet = reinterpret_cast<sockaddr_in*>(&address);
    inet->sin_family = AF_INET;
    inet->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    size = sizeof *inet;
  } else {
    auto* local = reinterpret_cast<sockaddr_un*>(&address);
    local->sun_family = AF_UNIX;
    // The zeroed structure keeps the last byte as the terminator.
    path.copy(local->sun_path, sizeof local->sun_path - 1);
    size = sizeof *local;
  }
  auto* named = reinterpret_cast<sockaddr*>(&address);
  listener_ = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 || ::bind(listener_, named, size) != 0 || ::listen(listener_, 1) != 0 ||
      ::getsockname(listener_, named, &size) != 0)
    return;
  client_ = ::socket(address.ss_family, SOCK_STREAM, 0);
  // The kernel completes the connect through the backlog, so accepting afterwards does not
  // deadlock.
  if (client_ >= 0 && ::connect(client_, named, size) == 0)
    far_end_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
}

ListenedConnection::~ListenedConnection() {
  for (int fd : {listener_, client_, far_end_}) {
    if (fd >= 0)
      ::close(fd);
  }
}

void ListenedConnection::HandOver() {
  if (client_ >= 0)
    ::close(client_);
  client_ = -1;
}

bool ListenedConnection::HeardOf() const {
  char byte = 0;
  // Succeeds for a byte, which is consumed, and for end of stream (0); -1 means nothing has come.
  return ::recv(far_end_, &byte, 1, MSG_DONTWAIT) >= 0;
}

}  // namespace test_support

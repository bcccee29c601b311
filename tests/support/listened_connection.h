// A stream connection made through a listening socket, as a program's connection to a display
// server (a named Unix socket) or over the network: the client's end, which a test gives to the
// code or program under test, and the far end, which tells whether anything came through it.
#pragma once

#include <string>

namespace test_support {

class ListenedConnection {
 public:
  // Through a Unix socket named `path`, or through the loopback network when `path` is empty.
  // The client's end is inheritable, as a program's own descriptors are.
  explicit ListenedConnection(const std::string& path);
  ~ListenedConnection();
  ListenedConnection(const ListenedConnection&) = delete;
  ListenedConnection& operator=(const ListenedConnection&) = delete;

  bool ok() const { return far_end_ >= 0; }
  int client() const { return client_; }
  // Closes this process's copy of the client's end, once a started program holds its own.
  void HandOver();
  // Whether the client's end was written to, or closed by every holder.
  bool HeardOf() const;

 private:
  int listener_ = -1;
  int client_ = -1;
  int far_end_ = -1;
};

}  // namespace test_support

// Files that are not regular files, as a user may name them to a program that reads files: a FIFO
// with a writer waiting at it, and a socket.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace test_support {

// A FIFO made at `path` and a program waiting to write into it, as the one that a reader of the
// FIFO would wait for: its open returns only once someone opens the FIFO to read. So a reader that
// opens the FIFO never waits for good, and the test can tell whether one did.
class FifoWithWaitingWriter {
 public:
  explicit FifoWithWaitingWriter(std::string path);
  ~FifoWithWaitingWriter();
  FifoWithWaitingWriter(const FifoWithWaitingWriter&) = delete;
  FifoWithWaitingWriter& operator=(const FifoWithWaitingWriter&) = delete;

  // Lets the writer in through a reader of the test's own and waits for it to end. True when
  // someone else opened the FIFO to read before: the writer was let in then.
  bool ReleaseWriter();

 private:
  std::string path_;
  std::atomic<bool> released_{false};
  std::atomic<bool> let_in_before_release_{false};
  std::thread writer_;
};

// Makes a socket at `path` (a listening Unix socket, closed again: the name stays). False when it
// cannot be made.
bool MakeSocketFile(const std::string& path);

}  // namespace test_support

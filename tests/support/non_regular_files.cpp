/*
 * Puts two kinds of special file on disk for tests. The FIFO's writer thread blocks in open until
 * a reader arrives, and two atomic flags record whether that happened before the release. If the
 * FIFO cannot be made, no thread starts and ReleaseWriter returns false at once.
 */
#include "tests/support/non_regular_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace test_support {

FifoWithWaitingWriter::FifoWithWaitingWriter(std::string path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0)
    return;
  writer_ = std::thread([this] {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    let_in_before_release_ = !released_.load();
    if (fd >= 0)
      ::close(fd);
  });
}

FifoWithWaitingWriter::~FifoWithWaitingWriter() {
  ReleaseWriter();
}

bool FifoWithWaitingWriter::ReleaseWriter() {
  if (!writer_.joinable())
    return let_in_before_release_;
  // Set before the open below, so that a writer let in by this reader sees true and records false.
  released_ = true;
  // Held open until the writer is in: its open then cannot miss the reader.
  const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer_.join();
  if (reader >= 0)
    ::close(reader);
  return let_in_before_release_;
}

bool MakeSocketFile(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating zero needs room too: with a sun_path of 108 bytes, 107 characters still fit.
  if (path.size() >= sizeof(address.sun_path))
    return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return made;
}

}  // namespace test_support

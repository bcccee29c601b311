// Owners of a file descriptor and of a read-only mapping of a whole file.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

#include "platform/base/win_types.h"

namespace win::detail {

// A file's descriptor, closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A read-only mapping of the first `size` bytes of an open file, unmapped when it goes; it stays
// valid after the descriptor is closed. errno tells why when !ok().
class FileMapping {
 public:
  FileMapping(int fd, std::size_t size)
      : size_(size), data_(size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr) {}
  ~FileMapping() {
    if (data_ && data_ != MAP_FAILED)
      ::munmap(data_, size_);
  }
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  bool ok() const { return data_ != MAP_FAILED; }
  const BYTE* data() const { return static_cast<const BYTE*>(data_); }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  void* data_;
};

}  // namespace win::detail

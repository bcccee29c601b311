/*
 * Reads the beginning of a regular file through a descriptor that closes itself on every return.
 * Type and size are asked of the open descriptor, not the path, so they belong to the file being
 * read.
 */
#include "platform/web/local_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace win::detail::web {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  // A failed open leaves a negative descriptor here, which must not be closed.
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<LocalFileContents> ReadLocalFile(const std::string& path, std::size_t limit) {
  // Non-blocking, so that opening a pipe without a writer returns at once; the type check
  // below refuses it anyway.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0)
    return std::nullopt;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  LocalFileContents contents;
  const auto size = static_cast<std::size_t>(info.st_size);
  contents.bytes.resize(std::min(size, limit));
  std::size_t read_so_far = 0;
  while (read_so_far < contents.bytes.size()) {
    const ssize_t n = ::read(file.get(), contents.bytes.data() + read_so_far,
                             contents.bytes.size() - read_so_far);
    // A signal came before any data; the same read is tried again.
    if (n < 0 && errno == EINTR)
      continue;
    // On an error or an early end of file, what was read so far is kept.
    if (n <= 0)
      break;
    read_so_far += static_cast<std::size_t>(n);
  }
  contents.bytes.resize(read_so_far);
  // A file exactly `limit` bytes long is not truncated.
  contents.truncated = size > limit;
  return contents;
}

}  // namespace win::detail::web

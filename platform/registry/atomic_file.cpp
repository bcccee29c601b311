#include "platform/registry/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/file_replacement.h"
#include "platform/system/file_steps.h"
#include "platform/system/guarded_links.h"
#include "platform/system/last_error.h"

namespace win::detail {

bool MakeFolders(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode);
  const std::string parent = FolderOf(path);
  if (parent != path && !MakeFolders(parent))
    return false;
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

DWORD ReplacePrivateFile(const std::string& path, std::string_view content) {
  if (!MakeFolders(FolderOf(path)))
    return ErrorFromErrno(errno);
  return ReplaceFileAtomically(path, content, 0600);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const std::optional<std::string> file = FollowLinksGuarded(path);
  if (!file)
    return std::nullopt;
  const int fd = ::open(file->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  // A file written in place holds this lock exclusively until it is whole again.
  LockWholeFile(fd, false);
  std::string content;
  char buffer[16 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return std::nullopt;
    }
    if (n == 0)
      break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

}  // namespace win::detail

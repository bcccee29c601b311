#include "platform/text/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <mutex>

namespace win::detail::text {

namespace {

std::shared_ptr<const FontFile> MapFile(const std::string& path) {
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
    return nullptr;
  auto file = std::make_shared<const FontFile>(fd.get(), static_cast<std::size_t>(st.st_size));
  return file->ok() ? file : nullptr;
}

}  // namespace

std::shared_ptr<const FontFile> FontFile::Open(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const FontFile>> open_files;
  std::lock_guard lock(mutex);
  if (auto it = open_files.find(path); it != open_files.end()) {
    if (auto file = it->second.lock())
      return file;
  }
  auto file = MapFile(path);
  if (file)
    open_files[path] = file;
  else
    open_files.erase(path);
  return file;
}

}  // namespace win::detail::text

#include "platform/system/running_executable.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>

namespace win::detail {

bool IsRunningExecutable(const std::string& path) {
  struct stat target;
  if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode) ||
      !(target.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) {
    return false;
  }
  DIR* proc = ::opendir("/proc");
  if (!proc)
    return false;
  bool running = false;
  while (const dirent* entry = ::readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
      continue;
    struct stat executable;
    const std::string link = std::string("/proc/") + entry->d_name + "/exe";
    if (::stat(link.c_str(), &executable) == 0 && executable.st_dev == target.st_dev &&
        executable.st_ino == target.st_ino) {
      running = true;
      break;
    }
  }
  ::closedir(proc);
  return running;
}

}  // namespace win::detail

/*
 * Takes an exclusive, non-blocking lock on a file and keeps the outcome as a state; the open
 * descriptor carries the lock, so it lasts as long as the object.
 */
#include "tools/translation_service/settings_writer_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/registry/atomic_file.h"
#include "platform/registry/config_home.h"

namespace translation_service {

namespace {

// The lock file, made with its folders when absent; -1 when it cannot be.
int OpenLockFile(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // A bare file name or a file directly under "/" has no folder to make.
  if (slash != std::string::npos && slash > 0 && !win::detail::MakeFolders(path.substr(0, slash)))
    return -1;
  // O_CLOEXEC keeps a program started from this process from inheriting the descriptor and holding
  // the lock on.
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

SettingsWriterLock::SettingsWriterLock(const std::string& path) : file_(OpenLockFile(path)) {
  if (file_.get() < 0)
    return;
  int locked;
  // A signal can interrupt the call without deciding anything, so it is tried again.
  do {
    locked = ::flock(file_.get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  state_ = locked == 0 ? State::kHeld
                       : (errno == EWOULDBLOCK ? State::kHeldByOther : State::kUnavailable);
}

std::string SettingsWriterLockPath() {
  return win::detail::RegistryFolder() + "/loopback-service.lock";
}

}  // namespace translation_service

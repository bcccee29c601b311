// One loopback service at a time stores its settings. A second one would take the first one's
// address for what the user had, and once both stopped it would put back a port that nobody
// serves and anyone on the machine may take. The service that stores its settings holds a lock
// on a file in the settings' folder for as long as it runs; the lock goes with the process, so a
// killed service leaves none behind.
#pragma once

#include <string>

namespace translation_service {

class SettingsWriterLock {
 public:
  enum class State {
    kHeld,         // this process holds the lock
    kHeldByOther,  // another process holds it
    kUnavailable,  // the lock file cannot be made or opened (errno of the open is lost)
  };

  // Takes the lock on the file `path` (made, with its folders, when absent) without waiting.
  explicit SettingsWriterLock(const std::string& path);
  ~SettingsWriterLock();
  SettingsWriterLock(const SettingsWriterLock&) = delete;
  SettingsWriterLock& operator=(const SettingsWriterLock&) = delete;

  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::kUnavailable;
};

// The lock file of the settings store in use: beside the user's settings file.
std::string SettingsWriterLockPath();

}  // namespace translation_service

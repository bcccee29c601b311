// One loopback service at a time stores its settings. A second one would take the first one's
// address for what the user had, and once both stopped it would put back a port that nobody
// serves and anyone on the machine may take. The service that stores its settings holds a lock
// on a file in the settings' folder for as long as it runs; the lock goes with the process, so a
// killed service leaves none behind.
#pragma once

#include <string>

#include "platform/system/file_mapping.h"

namespace translation_service {

class SettingsWriterLock {
 public:
  enum class State {
    kHeld,         // this process holds the lock
    kHeldByOther,  // another process holds it
    kUnavailable,  // the lock file cannot be made, opened or locked
  };

  // Takes the lock on the file `path` (made, with its folders, when absent) without waiting.
  explicit SettingsWriterLock(const std::string& path);

  State state() const { return state_; }

 private:
  win::detail::FileDescriptor file_;
  State state_ = State::kUnavailable;
};

// The lock file of the settings store in use: beside the user's settings file.
std::string SettingsWriterLockPath();

}  // namespace translation_service

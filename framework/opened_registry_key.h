// An open registry key, closed when it goes out of scope.
#pragma once

#include "platform/registry/registry.h"

namespace framework {

class OpenedKey {
 public:
  OpenedKey() = default;
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  ~OpenedKey() {
    if (key_)
      win::RegCloseKey(key_);
  }
  // Where an opening call stores the key.
  win::HKEY* Receive() { return &key_; }
  win::HKEY get() const { return key_; }

 private:
  win::HKEY key_ = nullptr;
};

}  // namespace framework

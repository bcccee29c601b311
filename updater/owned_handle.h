// A kernel handle of the layer (a file, a process) owned by the updater and closed when it goes.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/system/kernel_objects.h"

namespace updater {

struct CloseKernelHandle {
  void operator()(win::HANDLE handle) const {
    if (handle && handle != win::INVALID_HANDLE_VALUE)
      win::CloseHandle(handle);
  }
};

using OwnedHandle = std::unique_ptr<std::remove_pointer_t<win::HANDLE>, CloseKernelHandle>;

// Takes a handle that CreateFileW may have returned as INVALID_HANDLE_VALUE: null then.
inline OwnedHandle Own(win::HANDLE handle) {
  return OwnedHandle(handle == win::INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace updater

// Kernel-object handles (files, processes, event sources): CloseHandle and WaitForSingleObject
// work on every kind. Modules of the layer add their own kinds by deriving from KernelObject.
#pragma once

#include <memory>

#include "platform/base/unique_handle.h"
#include "platform/base/win_types.h"

namespace win {

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Closes any kernel-object handle; FALSE with ERROR_INVALID_HANDLE for a stale or foreign one.
BOOL CloseHandle(HANDLE hObject);

// A kernel handle closed when its owner goes (see platform/base/unique_handle.h). Functions that
// fail with INVALID_HANDLE_VALUE (CreateFileW) leave that value in it: compare get() with it.
inline BOOL CloseOwnedHandle(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(handle);
}
using OwnedHandle = UniqueHandle<HANDLE, &CloseOwnedHandle>;

// Waits until the object is signalled (a process: it has ended) or the time-out passes.
// Objects that cannot be waited on fail with ERROR_INVALID_HANDLE.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

namespace detail {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED (objects that cannot be waited on).
  virtual DWORD Wait(DWORD milliseconds);
  // Called when the last handle is closed (or the layer is reset).
  virtual void Close() {}
};

// Stores the object and returns its handle (nullptr when the table is full).
HANDLE AddKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> GetKernelObject(HANDLE handle);
std::size_t KernelObjectCount();

template <typename T>
std::shared_ptr<T> GetKernelObjectAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(GetKernelObject(handle));
}

}  // namespace detail

}  // namespace win

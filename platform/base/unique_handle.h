// UniqueHandle: sole ownership of one handle of the layer, freed by `Free` when the owner goes.
//
// Move-only. get() lends the handle; release() gives it up without freeing it (the caller then
// owns it); reset() frees the current handle and takes another. `kNone` (the null handle unless
// given, -1 for a file descriptor) is "none" and is never passed to `Free`. What `Free` reports (a
// stale handle, an object still selected into a DC) is ignored: a destructor has nobody to tell.
//
// The aliases for the layer's handles are in platform/gdi/owned.h (GDI objects, memory DCs,
// icons, image lists, selections, saved DC states), platform/window/window_dc.h (DCs from GetDC)
// and platform/system/kernel_objects.h (kernel handles).
#pragma once

#include <utility>

namespace win {

template <typename Handle, auto Free, Handle kNone = Handle{}>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != kNone; }

  [[nodiscard]] Handle release() { return std::exchange(handle_, kNone); }

  void reset(Handle handle = kNone) {
    if (Handle old = std::exchange(handle_, handle); old != kNone)
      Free(old);
  }

 private:
  Handle handle_ = kNone;
};

}  // namespace win

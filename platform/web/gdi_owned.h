// Owners of the GDI objects and memory DCs that pages make: each deletes its handle once.
#pragma once

#include <utility>

#include "platform/gdi/gdi.h"

namespace win::detail::web {

// Declaring the moves leaves the class without copies, so ownership can pass on but is not shared
// by copying.
template <typename Handle>
class OwnedGdiObject {
 public:
  OwnedGdiObject() = default;
  explicit OwnedGdiObject(Handle handle) : handle_(handle) {}
  OwnedGdiObject(OwnedGdiObject&& other) noexcept
      : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedGdiObject& operator=(OwnedGdiObject&& other) noexcept {
    // Without this test, moving an object onto itself would delete the handle it is meant to keep.
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ~OwnedGdiObject() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset() {
    if (handle_)
      DeleteObject(handle_);
    handle_ = nullptr;
  }

 private:
  Handle handle_ = nullptr;
};

class OwnedMemoryDC {
 public:
  OwnedMemoryDC() : dc_(CreateCompatibleDC(nullptr)) {}
  // Deleting the copies leaves the class without moves too, so the DC stays with this object; when
  // its creation failed, the destructor has nothing to delete.
  OwnedMemoryDC(const OwnedMemoryDC&) = delete;
  OwnedMemoryDC& operator=(const OwnedMemoryDC&) = delete;
  ~OwnedMemoryDC() {
    if (dc_)
      DeleteDC(dc_);
  }
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace win::detail::web

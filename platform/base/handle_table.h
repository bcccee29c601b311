// A table that hands out opaque handle values for shared objects.
//
// A handle value is 31 bits: a 5-bit table tag (bits 26-30), a 6-bit generation (bits 20-25) and
// a 20-bit slot number plus one (bits 0-19). Each table has a tag of its own, so a handle of one
// kind never looks up as another kind. Freed slots are reused last-in-last-out and bump their
// generation, so a stale handle, a handle of another table or a made-up value looks up as null.
// Thread-safe: worker threads (downloads, processes) may create and look up objects.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace win::detail {

enum class HandleTag : std::uint32_t {
  kWindow = 1,
  kGdiObject = 2,
  kDeviceContext = 3,
  kUserObject = 4,  // icons, cursors, image lists, themes
  kKernelObject = 5,  // files, processes, events
  kRegistryKey = 6,
  kOther = 7,
  kHook = 8,
  kMonitor = 9,
  kGlobalMemory = 10,
  kMenu = 11,
  kTimer = 12,
  kDeferWindowPos = 13,
};

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(HandleTag tag) : tag_(static_cast<std::uint32_t>(tag)) {}

  // Stores the object and returns its handle value; 0 when the table is full.
  std::uintptr_t Add(std::shared_ptr<T> object) {
    std::lock_guard lock(mutex_);
    std::uint32_t slot;
    if (free_.size() > kReuseDelay || (slots_.size() >= kMaxSlots && !free_.empty())) {
      slot = free_.front();
      free_.pop_front();
    } else if (slots_.size() >= kMaxSlots) {
      return 0;
    } else {
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& s = slots_[slot];
    s.object = std::move(object);
    ++count_;
    return Encode(slot, s.generation);
  }

  // The object behind the handle, or null when the handle is stale or not of this table.
  std::shared_ptr<T> Get(std::uintptr_t handle) const {
    std::lock_guard lock(mutex_);
    const Slot* s = Find(handle);
    return s ? s->object : nullptr;
  }

  bool Contains(std::uintptr_t handle) const {
    std::lock_guard lock(mutex_);
    return Find(handle) != nullptr;
  }

  // Removes the object; returns it (so the caller can finish it) or null for a bad handle.
  std::shared_ptr<T> Remove(std::uintptr_t handle) {
    std::lock_guard lock(mutex_);
    Slot* s = const_cast<Slot*>(Find(handle));
    if (!s) return nullptr;
    std::shared_ptr<T> object = std::move(s->object);
    s->object.reset();
    s->generation = (s->generation + 1) & kGenerationMask;
    free_.push_back(static_cast<std::uint32_t>(s - slots_.data()));
    --count_;
    return object;
  }

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return count_;
  }

  // Every live object, in slot order.
  std::vector<std::shared_ptr<T>> All() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<T>> out;
    for (const Slot& s : slots_) {
      if (s.object) out.push_back(s.object);
    }
    return out;
  }

  // Handle value of a live object, or 0.
  std::uintptr_t HandleOf(const T* object) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].object.get() == object) {
        return Encode(static_cast<std::uint32_t>(i), slots_[i].generation);
      }
    }
    return 0;
  }

 private:
  static constexpr std::uint32_t kSlotBits = 20;
  static constexpr std::uint32_t kTagShift = 26;
  static constexpr std::uint32_t kMaxSlots = (1u << kSlotBits) - 1;
  static constexpr std::uint32_t kGenerationMask = 0x3F;
  static constexpr std::size_t kReuseDelay = 1024;

  struct Slot {
    std::shared_ptr<T> object;
    std::uint32_t generation = 0;
  };

  std::uintptr_t Encode(std::uint32_t slot, std::uint32_t generation) const {
    return (static_cast<std::uintptr_t>(tag_) << kTagShift) |
           (static_cast<std::uintptr_t>(generation) << kSlotBits) | (slot + 1);
  }

  const Slot* Find(std::uintptr_t handle) const {
    if ((handle >> kTagShift) != tag_) return nullptr;
    std::uint32_t slot_plus_one = handle & kMaxSlots;
    std::uint32_t generation = (handle >> kSlotBits) & kGenerationMask;
    if (slot_plus_one == 0 || slot_plus_one > slots_.size()) return nullptr;
    const Slot& s = slots_[slot_plus_one - 1];
    if (!s.object || s.generation != generation) return nullptr;
    return &s;
  }

  std::uint32_t tag_;
  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  std::deque<std::uint32_t> free_;
  std::size_t count_ = 0;
};

// Conversions between typed handles and table values.
template <typename H>
H ToHandle(std::uintptr_t value) {
  return reinterpret_cast<H>(value);
}
template <typename H>
std::uintptr_t FromHandle(H handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace win::detail

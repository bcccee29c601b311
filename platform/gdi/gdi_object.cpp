/*
 * Keeps one process-wide table that maps HGDIOBJ values to shared GDI objects, and converts DIB
 * section pixels between the caller's layout and the drawing surface. The free functions reach the
 * table through Table(), whose first call builds it, creates the stock objects and registers the
 * reset hook. Objects are held by shared_ptr, so removing a handle ends the lookup but not the
 * life of an object someone still holds. The two sync functions are a pair: bits go to the surface
 * before drawing reads it, and back once drawing has changed it.
 */
#include "platform/gdi/gdi_object.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/base/handle_table.h"
#include "platform/base/reset.h"
#include "platform/gdi/stock_objects.h"

namespace win::detail {

namespace {

// The handle table does the lookups, while live_ repeats the handle values so that Reset can walk
// them. Add and Remove must keep the two in step. mutex_ guards live_ only; calls on table_ are
// made without relying on it.
class GdiObjectTable {
 public:
  GdiObjectTable() { CreateStockObjects(); }

  HGDIOBJ Add(std::shared_ptr<GdiObject> object) {
    std::uintptr_t value = table_.Add(std::move(object));
    // Value 0 means the table gave out no handle, so it must not enter live_.
    if (value != 0) {
      std::lock_guard lock(mutex_);
      live_.insert(value);
    }
    return reinterpret_cast<HGDIOBJ>(value);
  }

  std::shared_ptr<GdiObject> Get(HGDIOBJ handle) const {
    return table_.Get(reinterpret_cast<std::uintptr_t>(handle));
  }

  std::shared_ptr<GdiObject> Remove(HGDIOBJ handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    std::shared_ptr<GdiObject> object = table_.Remove(value);
    if (object) {
      std::lock_guard lock(mutex_);
      live_.erase(value);
    }
    return object;
  }

  std::size_t Count() const { return table_.Count(); }
  // Slots for which MakeStockObject returned nothing stay null and are left out of the count.
  std::size_t StockCount() const {
    return static_cast<std::size_t>(
        std::count_if(stock_.begin(), stock_.end(), [](HGDIOBJ h) { return h != nullptr; }));
  }

  HGDIOBJ Stock(int index) const {
    if (index < 0 || index >= kStockObjectCount)
      return nullptr;
    return stock_[static_cast<std::size_t>(index)];
  }

  // Frees every object except the stock ones, and resets the stock objects' selection counts.
  void Reset() {
    // Handles are collected first and removed after the lock is released. Remove takes the same
    // non-recursive mutex and erases from live_, so calling it inside the loop would deadlock, and
    // the erase would disturb the iteration.
    std::vector<std::uintptr_t> doomed;
    {
      std::lock_guard lock(mutex_);
      for (std::uintptr_t value : live_) {
        auto object = table_.Get(value);
        if (object && !object->stock)
          doomed.push_back(value);
      }
    }
    for (std::uintptr_t value : doomed)
      Remove(reinterpret_cast<HGDIOBJ>(value));
    for (HGDIOBJ h : stock_) {
      if (auto object = Get(h))
        object->selected = 0;
    }
  }

 private:
  void CreateStockObjects() {
    for (int i = 0; i < kStockObjectCount; ++i) {
      std::shared_ptr<GdiObject> object = MakeStockObject(i);
      if (!object)
        continue;
      // The flag must be set before Add, which takes over the pointer and leaves object null.
      // Reset relies on it to spare these objects.
      object->stock = true;
      stock_[static_cast<std::size_t>(i)] = Add(std::move(object));
    }
  }

  HandleTable<GdiObject> table_{HandleTag::kGdiObject};
  mutable std::mutex mutex_;
  std::unordered_set<std::uintptr_t> live_;
  std::array<HGDIOBJ, kStockObjectCount> stock_{};
};

GdiObjectTable& Table() {
  // The table is never deleted, so it stays usable while other static objects are being destroyed.
  // The static initialiser runs once, so the hook is registered once too.
  static GdiObjectTable* table = [] {
    auto* t = new GdiObjectTable();
    RegisterResetHook([t] { t->Reset(); });
    return t;
  }();
  return *table;
}

}  // namespace

void* BitmapData::BitsPointer() {
  if (!dib_section)
    return nullptr;
  // Callers write through this pointer directly. When the bits are the surface, such writes show
  // at once; otherwise they reach it only through SyncSurfaceFromBits.
  if (bits_are_surface)
    return surface->pixels.data();
  return bits.data();
}

HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> object) {
  return Table().Add(std::move(object));
}

std::shared_ptr<GdiObject> GetGdiObject(HGDIOBJ handle) {
  return Table().Get(handle);
}

std::shared_ptr<GdiObject> GetGdiObject(HGDIOBJ handle, UINT type) {
  auto object = Table().Get(handle);
  // A handle of another type gives null just like an unknown one, so callers need only one test.
  return object && object->type == type ? object : nullptr;
}

std::shared_ptr<GdiObject> RemoveGdiObject(HGDIOBJ handle) {
  return Table().Remove(handle);
}

std::size_t GdiObjectCount() {
  return Table().Count();
}

std::size_t MadeGdiObjectCount() {
  return Table().Count() - Table().StockCount();
}

HGDIOBJ StockObject(int index) {
  return Table().Stock(index);
}

std::shared_ptr<Surface> NewBitmapSurface(int width, int height) {
  // The size is checked before anything is allocated, and a failed allocation also becomes null
  // rather than an exception.
  if (!Surface::SizeAllowed(width, height))
    return nullptr;
  try {
    return std::make_shared<Surface>(width, height, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void SyncSurfaceFromBits(BitmapData& bitmap) {
  // There is nothing to copy for an ordinary bitmap, or when the bits and the surface are the same
  // memory.
  if (!bitmap.dib_section || bitmap.bits_are_surface)
    return;
  Surface& s = *bitmap.surface;
  for (int y = 0; y < s.height; ++y) {
    // Surface rows run from the top, so a bottom-up section is read in reverse: with height 4,
    // surface row 0 comes from stored row 3. Each row starts at a multiple of stride, which skips
    // any padding.
    int source_row = bitmap.top_down ? y : s.height - 1 - y;
    const std::uint8_t* src =
        bitmap.bits.data() + static_cast<std::size_t>(source_row) * bitmap.stride;
    std::uint32_t* dst = s.Row(y);
    if (bitmap.bits_per_pixel == 32) {
      std::memcpy(dst, src, static_cast<std::size_t>(s.width) * 4);
    } else {
      for (int x = 0; x < s.width; ++x, src += 3) {
        // The bytes are stored blue, green, red. 0x11, 0x22, 0x33 become 0x00332211, with the top
        // byte cleared.
        dst[x] = static_cast<std::uint32_t>(src[0]) | (static_cast<std::uint32_t>(src[1]) << 8) |
                 (static_cast<std::uint32_t>(src[2]) << 16);
      }
    }
  }
}

void SyncBitsFromSurface(BitmapData& bitmap) {
  if (!bitmap.dib_section || bitmap.bits_are_surface)
    return;
  const Surface& s = *bitmap.surface;
  for (int y = 0; y < s.height; ++y) {
    // This must mirror the row order in SyncSurfaceFromBits, or a round trip would flip the image.
    int target_row = bitmap.top_down ? y : s.height - 1 - y;
    std::uint8_t* dst = bitmap.bits.data() + static_cast<std::size_t>(target_row) * bitmap.stride;
    const std::uint32_t* src = s.Row(y);
    if (bitmap.bits_per_pixel == 32) {
      std::memcpy(dst, src, static_cast<std::size_t>(s.width) * 4);
    } else {
      for (int x = 0; x < s.width; ++x, dst += 3) {
        // Only the low three bytes are kept, so 24-bpp bits lose whatever the surface pixel has in
        // its top byte. The 32-bpp copy above preserves it.
        dst[0] = static_cast<std::uint8_t>(src[x]);
        dst[1] = static_cast<std::uint8_t>(src[x] >> 8);
        dst[2] = static_cast<std::uint8_t>(src[x] >> 16);
      }
    }
  }
}

}  // namespace win::detail

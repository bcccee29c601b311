/*
 * Writes and flushes descriptors while applying simulated faults that are shared by the whole
 * process. Each round of WriteAllBytes asks RoomFor how much it may write and then gives TakeRoom
 * the count really written, so a space limit shrinks across calls and descriptors. The testing
 * setters change the same state, and the reset hook clears it.
 */
#include "platform/system/file_writes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/base/reset.h"
#include "platform/system/system_testing.h"

namespace win {

namespace {

struct FileFaults {
  std::mutex mutex;
  std::optional<std::uint64_t> space_left;  // nullopt: as much room as the disk has
  bool flushes_fail = false;

  FileFaults() {
    // The hook keeps `this`, so the object must stay where it is; Faults() holds it as a function
    // static.
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      space_left.reset();
      flushes_fail = false;
    });
  }
};

FileFaults& Faults() {
  static FileFaults faults;
  return faults;
}

// How many of `wanted` bytes the simulated disk takes now; all of them without a limit.
std::size_t RoomFor(std::size_t wanted) {
  FileFaults& faults = Faults();
  std::lock_guard lock(faults.mutex);
  if (!faults.space_left)
    return wanted;
  return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *faults.space_left));
}

void TakeRoom(std::size_t used) {
  FileFaults& faults = Faults();
  std::lock_guard lock(faults.mutex);
  // Another thread may have taken room since RoomFor answered; the minimum keeps the unsigned
  // count from wrapping below zero.
  if (faults.space_left)
    *faults.space_left -= std::min<std::uint64_t>(used, *faults.space_left);
}

}  // namespace

namespace detail {

// With 60 bytes of room and a size of 100, 60 bytes are written, the next round finds no room, and
// the result is false with ENOSPC and *written 60.
bool WriteAllBytes(int fd, const void* bytes, std::size_t size, std::size_t* written) {
  const auto* data = static_cast<const char*>(bytes);
  std::size_t done = 0;
  bool ok = true;
  while (done < size) {
    const std::size_t room = RoomFor(size - done);
    if (room == 0) {
      errno = ENOSPC;
      ok = false;
      break;
    }
    const ssize_t n = ::write(fd, data + done, room);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      if (n == 0)
        errno = ENOSPC;
      ok = false;
      break;
    }
    TakeRoom(static_cast<std::size_t>(n));
    done += static_cast<std::size_t>(n);
  }
  if (written)
    *written = done;
  return ok;
}

bool FlushToDisk(int fd) {
  {
    // The lock ends with this block, so a slow fsync does not hold up other threads.
    FileFaults& faults = Faults();
    std::lock_guard lock(faults.mutex);
    if (faults.flushes_fail) {
      errno = EIO;
      return false;
    }
  }
  // Files that cannot be synchronised (pipes, some devices) have nothing to flush.
  return ::fsync(fd) == 0 || errno == EINVAL;
}

}  // namespace detail

namespace testing {

// A limit of 0 makes the next write of any bytes fail at once; nullopt lifts the limit.
void SetDiskSpaceLeft(std::optional<std::uint64_t> bytes) {
  FileFaults& faults = Faults();
  std::lock_guard lock(faults.mutex);
  faults.space_left = bytes;
}

void SetFileFlushesFail(bool fail) {
  FileFaults& faults = Faults();
  std::lock_guard lock(faults.mutex);
  faults.flushes_fail = fail;
}

}  // namespace testing

}  // namespace win

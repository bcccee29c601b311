// Writing and flushing the descriptors behind the layer's files, through the faults that the test
// API can set (a full disk, flushes that fail), so every file function of the layer meets them.
#pragma once

#include <cstddef>

namespace win::detail {

// Writes all `size` bytes, going on after short writes and interruptions. False with errno set
// (ENOSPC when the disk is full) when it stops early; *written then counts what was written.
bool WriteAllBytes(int fd, const void* bytes, std::size_t size, std::size_t* written);

// Flushes the file's data to disk; false with errno set.
bool FlushToDisk(int fd);

}  // namespace win::detail

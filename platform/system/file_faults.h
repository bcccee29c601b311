// The hook every file operation of the layer passes before it acts, so that tests can watch the
// file system at each step (what a process killed there would leave behind) and make one step fail
// (a full disk, a refused rename). See FailNextFileOperation in system_testing.h.
#pragma once

#include <string>

#include "platform/system/system_testing.h"

namespace win::detail {

// Tells the test's observer about the operation, then returns true, with the last error set, when a
// test asked this call to fail; the caller then fails without acting.
bool FileOperationFails(testing::FileOperation operation, const std::string& path);

// How many of the `size` bytes of a write may reach the file: all of them, or fewer when a test
// cut this write short (FailNextWriteAfter). Only then is *error set: to what the write fails with
// once those bytes are written.
std::size_t BytesBeforeWriteFails(std::size_t size, DWORD* error);

}  // namespace win::detail

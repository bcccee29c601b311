#include "platform/system/file_faults.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/base/reset.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"

namespace win {

namespace {

struct FileFaults {
  std::mutex mutex;
  std::map<testing::FileOperation, DWORD> armed;
  std::optional<std::pair<std::size_t, DWORD>> write_cut;
  testing::FileOperationObserver observer;

  FileFaults() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      armed.clear();
      write_cut.reset();
      observer = nullptr;
    });
  }
};

FileFaults& Faults() {
  static FileFaults faults;
  return faults;
}

}  // namespace

namespace detail {

bool FileOperationFails(testing::FileOperation operation, const std::string& path) {
  FileFaults& faults = Faults();
  testing::FileOperationObserver observer;
  {
    std::lock_guard lock(faults.mutex);
    observer = faults.observer;
  }
  // Called without the lock: the observer may arm a failure, for this very call too.
  if (observer)
    observer(operation, WideFromPath(path));
  DWORD error = ERROR_SUCCESS;
  {
    std::lock_guard lock(faults.mutex);
    if (auto it = faults.armed.find(operation); it != faults.armed.end()) {
      error = it->second;
      faults.armed.erase(it);
    }
  }
  if (error == ERROR_SUCCESS)
    return false;
  SetLastError(error);
  return true;
}

std::size_t BytesBeforeWriteFails(std::size_t size, DWORD* error) {
  FileFaults& faults = Faults();
  std::lock_guard lock(faults.mutex);
  if (!faults.write_cut)
    return size;
  const auto [bytes, cut_error] = *faults.write_cut;
  faults.write_cut.reset();
  *error = cut_error;
  return std::min(bytes, size);
}

}  // namespace detail

namespace testing {

void FailNextFileOperation(FileOperation operation, DWORD error) {
  std::lock_guard lock(Faults().mutex);
  Faults().armed[operation] = error;
}

void FailNextWriteAfter(std::size_t bytes, DWORD error) {
  std::lock_guard lock(Faults().mutex);
  Faults().write_cut = std::pair{bytes, error};
}

void SetFileOperationObserver(FileOperationObserver observer) {
  std::lock_guard lock(Faults().mutex);
  Faults().observer = std::move(observer);
}

}  // namespace testing

}  // namespace win

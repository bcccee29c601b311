#include "platform/system/leftover_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "platform/system/file_steps.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/running_executable.h"

namespace win::detail {

namespace {

// Room for the longest suffix in a file name of 255 bytes.
constexpr std::size_t kLongestStem = 200;

struct Suffix {
  std::string_view marker;
  std::string_view alphabet;
  std::size_t length;
};

constexpr std::string_view kLettersAndDigits =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdef";

// The suffixes of the files that count as leftovers once nobody holds them.
constexpr Suffix kLeftoverSuffixes[] = {{".tmp-", kLettersAndDigits, 6},
                                        {".partial-", kHexDigits, 16}};
constexpr Suffix kOldContentSuffix = {".old-", kLettersAndDigits, 6};

const Suffix& SuffixOf(WorkFileKind kind) {
  switch (kind) {
    case WorkFileKind::kReplacement:
      return kLeftoverSuffixes[0];
    case WorkFileKind::kDownload:
      return kLeftoverSuffixes[1];
    case WorkFileKind::kOldContent:
      break;
  }
  return kOldContentSuffix;
}

// The random part of a work file's name, if `tail` is one of `suffix`.
bool IsRandomPart(std::string_view tail, const Suffix& suffix) {
  return tail.size() == suffix.length && std::ranges::all_of(tail, [&](char c) {
           return suffix.alphabet.find(c) != std::string_view::npos;
         });
}

}  // namespace

// The type and owner are checked before anything is opened: opening a FIFO can block, opening a
// device can act on it. The lock and the removal then go to the very file that was checked.
bool RemoveIfAbandoned(int folder_fd, const char* name) {
  struct stat named;
  if (::fstatat(folder_fd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
      named.st_uid != ::geteuid()) {
    return false;
  }
  const int fd = ::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  bool removed = false;
  struct stat opened, still;
  if (::fstat(fd, &opened) == 0 && SameFile(opened, named) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    removed = ::fstatat(folder_fd, name, &still, AT_SYMLINK_NOFOLLOW) == 0 &&
              SameFile(opened, still) && ::unlinkat(folder_fd, name, 0) == 0;
  }
  ::close(fd);
  return removed;
}

std::string WorkFileBeside(const std::string& target, WorkFileKind kind) {
  const Suffix& suffix = SuffixOf(kind);
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, suffix.alphabet.size() - 1);
  const std::size_t name_start = target.find_last_of('/') + 1;  // 0 without a folder
  std::string name = target.substr(0, name_start + kLongestStem);
  name += suffix.marker;
  for (std::size_t i = 0; i < suffix.length; ++i)
    name += suffix.alphabet[pick(random)];
  return name;
}

std::optional<std::string_view> WorkedOnName(std::string_view name) {
  for (const Suffix& suffix : kLeftoverSuffixes) {
    const std::size_t marker = name.rfind(suffix.marker);
    if (marker == 0 || marker == std::string_view::npos)
      continue;
    if (IsRandomPart(name.substr(marker + suffix.marker.size()), suffix))
      return name.substr(0, marker);
  }
  return std::nullopt;
}

bool HoldNewFile(int fd) {
  if (LockWholeFile(fd, true) != ERROR_SUCCESS)
    return false;
  struct stat st;
  return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

std::size_t RemoveLeftoverFiles(const std::string& folder,
                                const std::function<bool(std::string_view name)>& is_leftover) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing)
    return 0;
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (is_leftover(entry->d_name) && RemoveIfAbandoned(::dirfd(listing), entry->d_name))
      ++removed;
  }
  ::closedir(listing);
  return removed;
}

}  // namespace win::detail

namespace win {

namespace {

std::string NameOf(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

DWORD DeleteAbandonedFilesW(LPCWSTR lpFileName) {
  if (!lpFileName || !*lpFileName)
    return 0;
  const std::string path = detail::PathFromWide(lpFileName);
  const std::string name = NameOf(path);
  const std::string_view stem = std::string_view(name).substr(0, detail::kLongestStem);
  return static_cast<DWORD>(detail::RemoveLeftoverFiles(
      detail::FolderOf(path),
      [&](std::string_view entry) { return detail::WorkedOnName(entry) == stem; }));
}

BOOL DeleteAbandonedFileW(LPCWSTR lpFileName) {
  if (!lpFileName || !*lpFileName)
    return FALSE;
  const std::string path = detail::PathFromWide(lpFileName);
  if (detail::IsRunningExecutable(path))
    return FALSE;
  const int folder = ::open(detail::FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0)
    return FALSE;
  const bool removed = detail::RemoveIfAbandoned(folder, NameOf(path).c_str());
  ::close(folder);
  return removed ? TRUE : FALSE;
}

}  // namespace win

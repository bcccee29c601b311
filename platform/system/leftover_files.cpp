#include "platform/system/leftover_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "platform/system/path_text.h"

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

constexpr Suffix kSuffixes[] = {{".tmp-", kLettersAndDigits, 6}, {".partial-", kHexDigits, 16}};

const Suffix& SuffixOf(WorkFileKind kind) {
  return kSuffixes[kind == WorkFileKind::kDownload];
}

// The random part of a work file's name, if `tail` is one of `suffix`.
bool IsRandomPart(std::string_view tail, const Suffix& suffix) {
  return tail.size() == suffix.length && std::ranges::all_of(tail, [&](char c) {
           return suffix.alphabet.find(c) != std::string_view::npos;
         });
}

// Opens `name` in `folder` without following a link; -1 for anything but a regular file.
int OpenRegularFile(int folder_fd, const char* name) {
  const int fd = ::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Removes `name` when no write holds it and it is still the file that was opened.
bool RemoveIfAbandoned(int folder_fd, const char* name) {
  const int fd = OpenRegularFile(folder_fd, name);
  if (fd < 0)
    return false;
  bool removed = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    struct stat opened, named;
    removed = ::fstat(fd, &opened) == 0 &&
              ::fstatat(folder_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
              opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
              ::unlinkat(folder_fd, name, 0) == 0;
  }
  ::close(fd);
  return removed;
}

}  // namespace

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
  for (const Suffix& suffix : kSuffixes) {
    const std::size_t marker = name.rfind(suffix.marker);
    if (marker == 0 || marker == std::string_view::npos)
      continue;
    if (IsRandomPart(name.substr(marker + suffix.marker.size()), suffix))
      return name.substr(0, marker);
  }
  return std::nullopt;
}

bool HoldNewFile(int fd) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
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

DWORD DeleteAbandonedFilesW(LPCWSTR lpFileName) {
  if (!lpFileName || !*lpFileName)
    return 0;
  const std::string path = detail::PathFromWide(lpFileName);
  const std::size_t slash = path.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string_view stem = std::string_view(name).substr(0, detail::kLongestStem);
  return static_cast<DWORD>(detail::RemoveLeftoverFiles(
      folder, [&](std::string_view entry) { return detail::WorkedOnName(entry) == stem; }));
}

}  // namespace win

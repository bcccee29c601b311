#include "platform/system/temp_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/code_pages.h"
#include "platform/system/file_steps.h"
#include "platform/system/last_error.h"
#include "platform/system/leftover_files.h"
#include "platform/system/path_text.h"
#include "platform/system/system_testing.h"

namespace win {

namespace {

struct TempFolderState {
  std::mutex mutex;
  std::optional<std::string> base_from_test;
  std::optional<std::string> folder;  // the checked folder, with a final '/'

  TempFolderState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      base_from_test.reset();
      folder.reset();
    });
  }
};

TempFolderState& State() {
  static TempFolderState state;
  return state;
}

// An absolute folder named by an environment variable.
std::optional<std::string> FolderFromEnvironment(const char* name) {
  const char* folder = std::getenv(name);
  if (folder && *folder == '/')
    return folder;
  return std::nullopt;
}

// Where the private folder is looked for, in turn: the system's temporary folder ($TMPDIR, or the
// folder a test set), the user's own runtime folder ($XDG_RUNTIME_DIR), and /tmp. A $TMPDIR that
// names a missing folder thus never leaves the program without a private folder.
std::vector<std::string> Bases(const std::optional<std::string>& base_from_test) {
  std::vector<std::string> bases;
  if (auto first = base_from_test ? base_from_test : FolderFromEnvironment("TMPDIR"))
    bases.push_back(*first);
  if (auto runtime = FolderFromEnvironment("XDG_RUNTIME_DIR"))
    bases.push_back(*runtime);
  bases.push_back("/tmp");
  return bases;
}

// True when the path is a folder (not a link) that belongs to us and that nobody else can use.
// A folder of ours with wider rights is narrowed.
bool IsPrivateFolder(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0)
    return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
    return false;
  return true;
}

std::optional<std::string> MakePrivateFolder(const std::string& base) {
  std::string base_path = base;
  while (base_path.size() > 1 && base_path.back() == '/')
    base_path.pop_back();
  const std::string wanted = base_path + "/lingvaro-" + std::to_string(::geteuid());
  if (::mkdir(wanted.c_str(), 0700) == 0 || errno == EEXIST) {
    if (IsPrivateFolder(wanted))
      return wanted + "/";
  }
  // The usual name is taken by something we must not trust: use a fresh, unpredictable one.
  std::string fresh = wanted + "-XXXXXX";
  if (::mkdtemp(fresh.data()) && IsPrivateFolder(fresh))
    return fresh + "/";
  return std::nullopt;
}

std::optional<std::string> TempFolder() {
  TempFolderState& state = State();
  std::lock_guard lock(state.mutex);
  // Check again on each call: the folder may have been removed or replaced meanwhile.
  if (state.folder && IsPrivateFolder(state.folder->substr(0, state.folder->size() - 1))) {
    return state.folder;
  }
  state.folder.reset();
  for (const std::string& base : Bases(state.base_from_test)) {
    if ((state.folder = MakePrivateFolder(base)))
      break;
  }
  // Everything in the folder is the programs' own: whatever writes killed midway left goes.
  if (state.folder) {
    detail::RemoveLeftoverFiles(*state.folder, [](std::string_view name) {
      return detail::WorkedOnName(name).has_value();
    });
  }
  return state.folder;
}

template <typename Char>
DWORD CopyOut(const std::basic_string<Char>& text, DWORD size, Char* buffer) {
  if (!buffer || size < text.size() + 1)
    return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
  buffer[text.size()] = Char(0);
  return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  auto folder = TempFolder();
  if (!folder) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  return CopyOut(detail::WideFromPath(*folder), nBufferLength, lpBuffer);
}

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
  auto folder = TempFolder();
  if (!folder) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  return CopyOut(WideToMultiByte(detail::WideFromPath(*folder), CP_ACP), nBufferLength, lpBuffer);
}

namespace detail {

namespace {

// Whether `folder` is the temporary folder as GetTempPathW last reported it, by identity, so that a
// path to it through a link counts too.
bool IsTheTempFolder(const struct stat& folder) {
  TempFolderState& state = State();
  std::lock_guard lock(state.mutex);
  struct stat temp;
  return state.folder && ::stat(state.folder->c_str(), &temp) == 0 &&
         temp.st_dev == folder.st_dev && temp.st_ino == folder.st_ino;
}

void KeepPrivate(int fd) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
    ::fchmod(fd, st.st_mode & 07700);
}

}  // namespace

void KeepPrivateInTempFolder(int fd, const std::string& path) {
  struct stat folder;
  if (::stat(FolderOf(path).c_str(), &folder) == 0 && IsTheTempFolder(folder))
    KeepPrivate(fd);
}

void KeepPrivateInTempFolder(int fd, int folder) {
  struct stat st;
  if (::fstat(folder, &st) == 0 && IsTheTempFolder(st))
    KeepPrivate(fd);
}

}  // namespace detail

namespace testing {

void SetTempFolderBase(const std::string& folder) {
  TempFolderState& state = State();
  std::lock_guard lock(state.mutex);
  state.base_from_test = folder;
  state.folder.reset();
}

}  // namespace testing

}  // namespace win

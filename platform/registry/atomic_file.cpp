/*
 * Reads, replaces and deletes small private files, with HoldPrivateFile as the gate that each of
 * these operations passes: it holds the file's folder and checks that folder before the file is
 * touched. Later steps work from the held folder instead of resolving the path afresh. Reading
 * functions return nullopt and leave the reason in errno, while replacing and deleting turn errno
 * into a Windows error number.
 */
#include "platform/registry/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/registry/private_folder.h"
#include "platform/system/file_faults.h"
#include "platform/system/file_replacement.h"
#include "platform/system/file_steps.h"
#include "platform/system/guarded_links.h"
#include "platform/system/last_error.h"

namespace win::detail {

namespace {

// The file `path` names, held in its folder once that folder proved the user's own. nullopt with
// errno set otherwise (EACCES for a folder that did not).
std::optional<HeldPath> HoldPrivateFile(const std::string& path, LastPart last) {
  // Held as named even when the caller wants links followed, so that the folder checked below is
  // the one containing the name itself, before a link leads elsewhere.
  std::optional<HeldPath> file = HoldPathGuarded(path, LastPart::kAsNamed);
  if (!file)
    return std::nullopt;
  if (!IsPrivateFolder(file->folder.get(), file->folder_path)) {
    errno = EACCES;
    return std::nullopt;
  }
  if (last == LastPart::kAsNamed)
    return file;
  return FollowHeldLinks(std::move(*file));
}

}  // namespace

bool MakeFolders(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode);
  // Recursion stops at a path that exists or is its own parent. With only /a present, /a/b/c
  // creates /a/b first, then c.
  const std::string parent = FolderOf(path);
  if (parent != path && !MakeFolders(parent))
    return false;
  // EEXIST counts as success because another process may create the folder between the stat and
  // this call.
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

DWORD ReplacePrivateFile(const std::string& path, std::string_view content) {
  // Checked before anything is created, so oversized content leaves no new folder behind. Exactly
  // 16 MiB is still accepted.
  if (content.size() > kLargestPrivateFile)
    return ERROR_FILE_TOO_LARGE;
  if (!MakeFolders(FolderOf(path)))
    return ErrorFromErrno(errno);
  const std::optional<HeldPath> file = HoldPrivateFile(path, LastPart::kFollowed);
  if (!file)
    return HeldPathError(errno);
  return ReplaceHeldFile(*file, content, 0600);
}

std::optional<OpenedPrivateFile> OpenPrivateFile(const std::string& path) {
  std::optional<HeldPath> file = HoldPrivateFile(path, LastPart::kFollowed);
  if (!file)
    return std::nullopt;
  // Lets a test make the opening fail as an I/O error would.
  if (FileOperationFails(testing::FileOperation::kCreate, file->Path())) {
    errno = EIO;
    return std::nullopt;
  }
  OpenedPrivateFile opened{std::move(*file), UniqueFd(), {}};
  opened.fd = OpenRegularFile(opened.file, O_RDONLY, &opened.status);
  if (!opened.fd)
    return std::nullopt;
  // A file written in place holds this lock exclusively until it is whole again.
  if (LockWholeFile(opened.fd.get(), false) != ERROR_SUCCESS) {
    // Any failure to get the lock is reported this way; returning also destroys opened, which
    // closes the descriptor.
    errno = EWOULDBLOCK;
    return std::nullopt;
  }
  return opened;
}

std::optional<std::string> ReadPrivateContent(const OpenedPrivateFile& file) {
  if (static_cast<unsigned long long>(file.status.st_size) > kLargestPrivateFile) {
    errno = EFBIG;
    return std::nullopt;
  }
  return ReadWholeContent(file.fd.get());
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // opened owns the locked descriptor and must outlive the read below.
  const std::optional<OpenedPrivateFile> opened = OpenPrivateFile(path);
  if (!opened)
    return std::nullopt;
  return ReadPrivateContent(*opened);
}

DWORD DeletePrivateFile(const std::string& path) {
  const std::optional<HeldPath> file = HoldPrivateFile(path, LastPart::kAsNamed);
  if (!file)
    return errno == ENOENT ? ERROR_FILE_NOT_FOUND : HeldPathError(errno);
  if (::unlinkat(file->folder.get(), file->name.c_str(), 0) == 0)
    return ERROR_SUCCESS;
  // The name can vanish between the hold and the unlink, so ENOENT is mapped here as well as
  // above.
  return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno);
}

}  // namespace win::detail

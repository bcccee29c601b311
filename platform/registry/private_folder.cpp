/*
 * Decides whether a folder may hold settings, judging by owner and permission bits. The check by
 * path opens the folder and hands the descriptor to the check by descriptor, so both apply one
 * rule to an object already held. Refusals share a mutex-guarded set of paths, which keeps the
 * warning from repeating.
 */
#include "platform/registry/private_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <set>

#include "platform/base/reset.h"
#include "platform/system/guarded_links.h"

namespace win::detail {

namespace {

struct RefusedFolders {
  std::mutex mutex;
  std::set<std::string> named;

  RefusedFolders() {
    RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      named.clear();
    });
  }
};

RefusedFolders& Refused() {
  static RefusedFolders refused;
  return refused;
}

void SayOnceRefused(const std::string& folder_path) {
  RefusedFolders& refused = Refused();
  std::lock_guard lock(refused.mutex);
  // insert reports false for a path already in the set, which means it was named before.
  if (!refused.named.insert(folder_path).second)
    return;
  std::fprintf(stderr,
               "%s: %s is not this user's own folder, or other users may change it: no settings "
               "are read from it or written to it, the defaults are used.\n",
               program_invocation_short_name, folder_path.c_str());
}

}  // namespace

bool IsPrivateFolder(int folder, const std::string& folder_path) {
  struct stat st;
  // A folder that cannot be examined counts as not private. Mode 0755 passes, while 0775 fails on
  // the group's write bit.
  const bool is_private = ::fstat(folder, &st) == 0 && S_ISDIR(st.st_mode) &&
                          st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  if (!is_private)
    SayOnceRefused(folder_path);
  return is_private;
}

bool IsPrivateFolderOrMissing(const std::string& folder_path) {
  std::optional<HeldPath> held = HoldPathGuarded(folder_path, LastPart::kFollowed);
  UniqueFd folder;
  // O_PATH needs no read permission on the folder. Together with O_NOFOLLOW it opens a symbolic
  // link itself, so a link put there after the hold fails the folder test.
  if (held)
    folder.reset(::openat(held->folder.get(), held->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (folder)
    return IsPrivateFolder(folder.get(), held->Path());
  // errno comes from whichever step failed, the hold or the openat, so no call that may change it
  // can go in between.
  if (errno == ENOENT)
    return true;
  SayOnceRefused(folder_path);  // a link the guard refuses on the way, a folder that is none
  return false;
}

}  // namespace win::detail

/*
 * Moves a file to the first free name beside it. The name is first checked to still hold the file
 * that was read, then numbered names are tried with a rename that refuses to replace.
 */
#include "platform/registry/set_aside.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/system/file_faults.h"
#include "platform/system/file_steps.h"

namespace win::detail {

namespace {

// How many names are tried: "<suffix>", then "<suffix>-2" up to "<suffix>-100".
constexpr int kMostNames = 100;

// With the name "a.ini" and suffix ".bad", number 1 gives "a.ini.bad" and number 2 "a.ini.bad-2".
std::string NameWith(const std::string& name, const std::string& suffix, int number) {
  return name + suffix + (number == 1 ? "" : "-" + std::to_string(number));
}

}  // namespace

SetAsideResult SetAsideFile(const HeldPath& file, const struct stat& read,
                            const std::string& suffix, std::string* aside) {
  if (FileOperationFails(testing::FileOperation::kMove, file.Path()))
    return SetAsideResult::kFailed;
  const int folder = file.folder.get();
  struct stat named;
  // A symbolic link is compared as itself, so one leading to the file read does not match.
  if (::fstatat(folder, file.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(named, read)) {
    return SetAsideResult::kNameChanged;
  }
  for (int number = 1; number <= kMostNames; ++number) {
    const std::string name = NameWith(file.name, suffix, number);
    if (RenameWithoutReplacing(folder, file.name.c_str(), folder, name.c_str()) == 0) {
      SyncFolder(folder);
      *aside = file.Path() + name.substr(file.name.size());
      return SetAsideResult::kSetAside;
    }
    // Only a taken name moves on to the next number; another error would not go away with it.
    if (errno != EEXIST)
      return errno == ENOENT ? SetAsideResult::kNameChanged : SetAsideResult::kFailed;
  }
  return SetAsideResult::kFailed;
}

}  // namespace win::detail

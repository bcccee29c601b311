/*
 * Builds the paths the updater works with by plain text joining, and holds the two checks made on
 * them: a name's form, judged without touching the disk, and a file's presence.
 */
#include "updater/update_paths.h"

#include "platform/system/files.h"
#include "platform/system/module.h"

namespace updater {

std::u16string JoinProgramPath(std::u16string_view folder, std::u16string_view file_name) {
  std::u16string path(folder);
  // An empty folder gets a separator too, so the result then starts with one.
  if (path.empty() || path.back() != win::kPathSeparator)
    path.push_back(win::kPathSeparator);
  path.append(file_name);
  return path;
}

std::u16string TranslatorPath(std::u16string_view folder, std::u16string_view exe_name) {
  return JoinProgramPath(folder, std::u16string(exe_name) + win::kExecutableSuffix);
}

std::u16string TranslatorPathForMessage(std::u16string_view folder, std::u16string_view exe_name) {
  std::u16string path(folder);
  path.push_back(win::kPathSeparator);
  path.append(exe_name);
  path.append(win::kExecutableSuffix);
  return path;
}

bool IsPlainFileName(std::u16string_view name) {
  // The two dots are refused anywhere in the name, so "a..b" fails as well.
  return !name.empty() && name != u"." && name.find(win::kPathSeparator) == name.npos &&
         name.find(u"..") == name.npos;
}

bool FileExists(const std::u16string& path) {
  const win::DWORD attributes = win::GetFileAttributesW(path.c_str());
  // A failed query counts as no file, whatever made it fail.
  return attributes != win::INVALID_FILE_ATTRIBUTES &&
         !(attributes & win::FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace updater

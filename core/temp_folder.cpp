#include "core/temp_folder.h"

#include <vector>

namespace core {

namespace {

constexpr win::DWORD kTempPathRoom = 200;

}  // namespace

// Asked in UTF-16, so a folder name outside the ANSI code page keeps its characters.
std::u16string GetTempFolder(SystemServices& system) {
  std::vector<char16_t> buffer(kTempPathRoom, u'\0');
  win::DWORD length = system.GetTempPathW(kTempPathRoom, buffer.data());
  if (length > kTempPathRoom) {
    // A longer folder than the usual room: ask again with room for it rather than cut it.
    buffer.assign(length + 1, u'\0');
    length = system.GetTempPathW(length + 1, buffer.data());
    if (length > buffer.size())
      length = 0;
  }
  if (length == 0)
    return system.ProgramFolder();
  return std::u16string(buffer.data(), length);
}

std::u16string JoinFolderAndName(std::u16string_view folder, std::u16string_view name) {
  std::u16string path(folder);
  if (path.empty() || path.back() != win::kPathSeparator)
    path.push_back(win::kPathSeparator);
  path.append(name);
  return path;
}

}  // namespace core

#include "core/temp_folder.h"

#include <vector>

namespace core {

namespace {

constexpr win::DWORD kTempPathRoom = 200;

}  // namespace

std::u16string GetTempFolder(SystemServices& system) {
  std::vector<char> buffer(kTempPathRoom, '\0');
  win::DWORD length = system.GetTempPathA(kTempPathRoom, buffer.data());
  if (length > kTempPathRoom) {
    // A longer folder than the usual room: ask again with room for it rather than cut it.
    buffer.assign(length + 1, '\0');
    length = system.GetTempPathA(length + 1, buffer.data());
    if (length > buffer.size())
      length = 0;
  }
  if (length == 0)
    return system.ProgramFolder();
  return system.AnsiToUnicode(std::string_view(buffer.data(), length));
}

std::u16string JoinFolderAndName(std::u16string_view folder, std::u16string_view name) {
  std::u16string path(folder);
  if (path.empty() || path.back() != win::kPathSeparator)
    path.push_back(win::kPathSeparator);
  path.append(name);
  return path;
}

}  // namespace core

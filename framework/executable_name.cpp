/*
 * Asks the system for the running program's path and cuts folder and suffix from it to get the
 * name.
 */
#include "framework/executable_name.h"

#include <vector>

#include "platform/system/module.h"

namespace framework {

std::u16string ExecutablePath() {
  std::vector<char16_t> buffer(256);
  win::DWORD length = 0;
  // A result equal to the buffer size means the path was cut off, so the buffer doubles (256, 512,
  // ...) and the call is repeated.
  while ((length = win::GetModuleFileNameW(
              nullptr, buffer.data(), static_cast<win::DWORD>(buffer.size()))) == buffer.size())
    buffer.resize(buffer.size() * 2);
  return std::u16string(buffer.data(), length);
}

std::u16string ExecutableName() {
  return ExecutableNameOf(ExecutablePath());
}

std::u16string ExecutableNameOf(std::u16string_view path) {
  // Without a separator, npos + 1 wraps to 0 and the whole path is the name.
  std::u16string name(path.substr(path.find_last_of(win::kPathSeparator) + 1));
  const std::u16string_view suffix = win::kExecutableSuffix;
  if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix))
    name.resize(name.size() - suffix.size());
  return name;
}

}  // namespace framework

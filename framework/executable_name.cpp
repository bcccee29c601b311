#include "framework/executable_name.h"

#include <vector>

#include "platform/system/module.h"

namespace framework {

std::u16string ExecutableName() {
  std::vector<char16_t> buffer(256);
  win::DWORD length = 0;
  while ((length = win::GetModuleFileNameW(
              nullptr, buffer.data(), static_cast<win::DWORD>(buffer.size()))) == buffer.size()) {
    buffer.resize(buffer.size() * 2);
  }
  std::u16string name(buffer.data(), length);
  name.erase(0, name.find_last_of(win::kPathSeparator) + 1);
  const std::size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos && dot > 0)
    name.erase(dot);
  return name;
}

}  // namespace framework

#include "app/autorun/autorun.h"

#include <cstring>
#include <string>

#include "core/temp_folder.h"
#include "framework/app.h"
#include "framework/opened_registry_key.h"
#include "framework/utf8.h"
#include "platform/registry/registry.h"
#include "platform/system/last_error.h"

namespace app {

namespace {

constexpr std::u16string_view kHiddenArgument = u" mini";
// A value is read into a buffer of 1024 characters, its terminating NUL included.
constexpr std::size_t kValueBufferChars = 1024;

// Double quotes group the path; a quote inside it is escaped with a backslash.
std::u16string Quoted(std::u16string_view path) {
  std::u16string quoted = u"\"";
  for (char16_t c : path) {
    if (c == u'"')
      quoted += u'\\';
    quoted += c;
  }
  return quoted + u"\"";
}

std::u16string TextOf(const std::u16string& text) {
  return std::u16string(text.c_str());
}

}  // namespace

std::u16string AutoRunCommand() {
  const std::u16string program =
      core::JoinFolderAndName(framework::App::Path(), framework::App::EXEName());
  return Quoted(program) + std::u16string(kHiddenArgument);
}

bool IsAutoRunOn() {
  return GetRegValue(win::HKEY_LOCAL_MACHINE, kRunKeyPath, kAutoRunValue, u"") == AutoRunCommand();
}

void SetAutoRun(bool on) {
  framework::OpenedKey key;
  const std::u16string path(kRunKeyPath);
  const std::u16string name(kAutoRunValue);
  if (win::RegCreateKeyW(win::HKEY_LOCAL_MACHINE, path.c_str(), key.Receive()) !=
      win::ERROR_SUCCESS)
    return;
  if (on) {
    const std::u16string command = AutoRunCommand();
    win::RegSetValueExW(key.get(), name.c_str(), 0, win::REG_SZ,
                        reinterpret_cast<const win::BYTE*>(command.c_str()),
                        static_cast<win::DWORD>((command.size() + 1) * sizeof(char16_t)));
  } else {
    win::RegDeleteValueW(key.get(), name.c_str());
  }
}

// Reading needs only read rights, so a user who may not change the key still sees its entry.
std::u16string GetRegValue(win::HKEY root, std::u16string_view path, std::u16string_view name,
                           std::u16string_view default_value) {
  framework::OpenedKey key;
  if (win::RegOpenKeyExW(root, std::u16string(path).c_str(), 0, win::KEY_READ, key.Receive()) !=
      win::ERROR_SUCCESS)
    return std::u16string(default_value);
  std::u16string buffer(kValueBufferChars, u'\0');
  win::DWORD type = 0;
  auto size = static_cast<win::DWORD>(kValueBufferChars * sizeof(char16_t));
  if (win::RegQueryValueExW(key.get(), std::u16string(name).c_str(), nullptr, &type,
                            reinterpret_cast<win::BYTE*>(buffer.data()),
                            &size) != win::ERROR_SUCCESS)
    return std::u16string(default_value);
  switch (type) {
    case win::REG_SZ:
    case win::REG_EXPAND_SZ:
      buffer.resize(size / sizeof(char16_t));
      return TextOf(buffer);
    case win::REG_DWORD: {
      std::uint32_t number = 0;
      std::memcpy(&number, buffer.data(), sizeof number);
      return framework::FromUtf8(std::to_string(number));
    }
    default:
      return {};
  }
}

}  // namespace app

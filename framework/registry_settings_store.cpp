/*
 * Maps each settings call onto registry calls under the current user's key, with SectionPath
 * giving the key and the setting's name giving the value. Each call opens the key anew with just
 * the access it needs, so no handle is kept between calls. Failures are treated differently: Get
 * answers with the default, Save raises an error and Delete ignores them.
 */
#include "framework/registry_settings_store.h"

#include <utility>
#include <vector>

#include "framework/opened_registry_key.h"
#include "framework/runtime_error.h"
#include "platform/registry/registry.h"
#include "platform/system/last_error.h"

namespace framework {

namespace {

// REG_EXPAND_SZ counts as text too, but its variables, such as %PATH%, are returned unexpanded.
bool IsText(win::DWORD type) {
  return type == win::REG_SZ || type == win::REG_EXPAND_SZ;
}

std::u16string WithoutTrailingNuls(std::u16string text) {
  while (!text.empty() && text.back() == u'\0')
    text.pop_back();
  return text;
}

}  // namespace

RegistrySettingsStore::RegistrySettingsStore(std::u16string root) : root_(std::move(root)) {}

// With the default root, app "Editor" and section "Window" give Software\Application
// Settings\Editor\Window. There is no leading backslash, as the path is relative to
// HKEY_CURRENT_USER.
std::u16string RegistrySettingsStore::SectionPath(std::u16string_view app,
                                                  std::u16string_view section) const {
  std::u16string path = root_;
  path += u'\\';
  path += app;
  path += u'\\';
  path += section;
  return path;
}

std::u16string RegistrySettingsStore::Get(std::u16string_view app, std::u16string_view section,
                                          std::u16string_view key,
                                          std::u16string_view defaultValue) const {
  OpenedKey opened;
  const std::u16string name(key);
  if (win::RegOpenKeyExW(win::HKEY_CURRENT_USER, SectionPath(app, section).c_str(), 0,
                         win::KEY_QUERY_VALUE, opened.Receive()) != win::ERROR_SUCCESS) {
    return std::u16string(defaultValue);
  }
  win::DWORD type = 0;
  win::DWORD size = 0;
  // A first query without a buffer yields only the type and the size in bytes, from which the
  // buffer is made.
  if (win::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
          win::ERROR_SUCCESS ||
      !IsText(type)) {
    return std::u16string(defaultValue);
  }
  // The spare unit covers an odd byte count and keeps the buffer from being empty. A stored "ab"
  // with its terminator takes 6 bytes, giving 3 + 1 units, so 8 bytes are offered below.
  std::vector<char16_t> data(size / sizeof(char16_t) + 1);
  size = static_cast<win::DWORD>(data.size() * sizeof(char16_t));
  // The value may change between the two queries, so the type is checked again. One that has
  // outgrown the buffer makes the call fail and gives the default.
  if (win::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &type,
                            reinterpret_cast<win::BYTE*>(data.data()),
                            &size) != win::ERROR_SUCCESS ||
      !IsText(type)) {
    return std::u16string(defaultValue);
  }
  // size now holds the bytes actually read. Registry texts may be stored with or without a
  // terminator, so the length comes from size and any closing nuls are cut off.
  return WithoutTrailingNuls(std::u16string(data.data(), size / sizeof(char16_t)));
}

void RegistrySettingsStore::Save(std::u16string_view app, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view value) {
  OpenedKey opened;
  const std::u16string name(key);
  const std::u16string text(value);
  // REG_SZ data is expected to include its terminator, and the size is in bytes: "ab" gives (2 +
  // 1) * 2 = 6.
  const auto bytes = static_cast<win::DWORD>((text.size() + 1) * sizeof(char16_t));
  // Creating opens the key if it exists and otherwise adds it with any missing parents. The value
  // is set only after this succeeds, since the test stops at the first failure.
  if (win::RegCreateKeyExW(win::HKEY_CURRENT_USER, SectionPath(app, section).c_str(), 0, nullptr,
                           win::REG_OPTION_NON_VOLATILE, win::KEY_SET_VALUE, nullptr,
                           opened.Receive(), nullptr) != win::ERROR_SUCCESS ||
      win::RegSetValueExW(opened.get(), name.c_str(), 0, win::REG_SZ,
                          reinterpret_cast<const win::BYTE*>(text.c_str()),
                          bytes) != win::ERROR_SUCCESS) {
    Raise(kErrPathFileAccess);
  }
}

void RegistrySettingsStore::Delete(std::u16string_view app, std::u16string_view section,
                                   std::u16string_view key) {
  const std::u16string path = SectionPath(app, section);
  // An empty key name means the whole section. RegDeleteKeyW refuses a key that still has subkeys,
  // in which case the section stays.
  if (key.empty()) {
    win::RegDeleteKeyW(win::HKEY_CURRENT_USER, path.c_str());
    return;
  }
  OpenedKey opened;
  if (win::RegOpenKeyExW(win::HKEY_CURRENT_USER, path.c_str(), 0, win::KEY_SET_VALUE,
                         opened.Receive()) == win::ERROR_SUCCESS) {
    win::RegDeleteValueW(opened.get(), std::u16string(key).c_str());
  }
}

}  // namespace framework

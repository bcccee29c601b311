// The registry's keys and values in memory, and their text form in the store file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace win::detail {

struct RegistryValue {
  std::u16string name;
  DWORD type = 0;
  std::string data;  // the bytes as stored
};

struct RegistryKey {
  std::u16string name;
  std::map<std::u16string, std::unique_ptr<RegistryKey>> subkeys;  // by folded name
  std::vector<RegistryValue> values;                               // in order of creation

  RegistryKey* FindSubkey(std::u16string_view name) const;
  // The sub-key, created when missing; created tells whether it was.
  RegistryKey& SubkeyOrNew(std::u16string_view name, bool& created);
  RegistryValue* FindValue(std::u16string_view name);
  void SetValue(RegistryValue value);
  bool DeleteValue(std::u16string_view name);
  bool DeleteSubkey(std::u16string_view name);
};

// Walks a path from the root; null when a key on the way is missing.
RegistryKey* FindKey(RegistryKey& root, const std::vector<std::u16string>& path);

// The store file's text: a header line, one "key" line per key and one "value" line per value
// (names percent-escaped, data as hex), and an "end" line so a cut file is recognised.
std::string SerializeRegistry(const RegistryKey& root);
// False when the text is not a complete store.
bool ParseRegistry(std::string_view text, RegistryKey& root);

}  // namespace win::detail

/*
 * Holds the operations on a tree of keys and values and its text form, one line for each key or
 * value. Subkeys are found through a map of folded names and values by a search through a list, so
 * letter case does not matter to either. SerializeRegistry writes a key before its values and its
 * subkeys, and ParseRegistry relies on this, adding each value to the key line read last. Parsing
 * accepts a text whole or fails.
 */
#include "platform/registry/registry_tree.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/registry/registry_escapes.h"
#include "platform/registry/registry_names.h"

namespace win::detail {

namespace {

constexpr std::string_view kHeader = "lingvaro-registry 1";

// Names stand after a '=' so that an empty name is still a field; spaces, controls, '%' and '\'
// are escaped.
bool KeepInStore(unsigned char c) {
  // A space separates fields and a newline ends a line, so neither may stand in a name. Bytes from
  // 0x80 up are kept, which leaves UTF-8 letters readable.
  return c > 0x20 && c != 0x7F && c != '%' && c != '\\';
}

// "My App" becomes "=My%20App", and the empty name becomes "=".
std::string NameField(std::u16string_view name) {
  return "=" + EscapeName(name, KeepInStore);
}

std::optional<std::u16string> NameOfField(std::string_view field) {
  if (field.empty() || field[0] != '=')
    return std::nullopt;
  return UnescapeName(field.substr(1));
}

// Data as hex, "-" for none so that the field is never empty.
std::string DataField(std::string_view data) {
  return data.empty() ? "-" : HexOf(data);
}

std::optional<std::string> DataOfField(std::string_view field) {
  return field == "-" ? std::string() : BytesOfHex(field);
}

// Writes the full path on each key line, with its separators escaped too: Software\Setup gives
// "key =Software%5cSetup". The root has an empty path and comes out as "key =".
void SerializeKey(const RegistryKey& key, const std::u16string& path, std::string& out) {
  out += "key " + NameField(path) + "\n";
  for (const auto& value : key.values) {
    out += "value " + NameField(value.name) + " " + std::to_string(value.type) + " " +
           DataField(value.data) + "\n";
  }
  for (const auto& [folded, child] : key.subkeys) {
    SerializeKey(*child, path.empty() ? child->name : path + u"\\" + child->name, out);
  }
}

// Empty fields are kept, so a doubled space changes the count and ParseRegistry refuses the line.
// Even an empty line gives one field, which makes fields[0] valid. The views point into the parsed
// text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos)
      end = line.size();
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace

RegistryKey* RegistryKey::FindSubkey(std::u16string_view name) const {
  auto it = subkeys.find(FoldName(name));
  return it == subkeys.end() ? nullptr : it->second.get();
}

// A key that already exists keeps the spelling it was created with; `name` is used for a new one
// only.
RegistryKey& RegistryKey::SubkeyOrNew(std::u16string_view name, bool& created) {
  auto [it, inserted] = subkeys.try_emplace(FoldName(name));
  if (inserted) {
    // try_emplace has put an empty pointer into the map, which must be filled before anyone looks
    // the key up.
    it->second = std::make_unique<RegistryKey>();
    it->second->name = std::u16string(name);
  }
  created = inserted;
  return *it->second;
}

// The pointer leads into the `values` vector, so it holds only until a value is added or deleted.
RegistryValue* RegistryKey::FindValue(std::u16string_view name) {
  const std::u16string folded = FoldName(name);
  for (auto& value : values) {
    if (FoldName(value.name) == folded)
      return &value;
  }
  return nullptr;
}

void RegistryKey::SetValue(RegistryValue value) {
  if (RegistryValue* existing = FindValue(value.name)) {
    // The name keeps the letter case it was created with, as on Windows.
    existing->type = value.type;
    existing->data = std::move(value.data);
  } else {
    values.push_back(std::move(value));
  }
}

bool RegistryKey::DeleteValue(std::u16string_view name) {
  const std::u16string folded = FoldName(name);
  auto it = std::find_if(values.begin(), values.end(),
                         [&](const RegistryValue& v) { return FoldName(v.name) == folded; });
  if (it == values.end())
    return false;
  values.erase(it);
  return true;
}

// Erasing the entry destroys everything below the key too; RegDeleteKeyW checks for subkeys before
// it calls this.
bool RegistryKey::DeleteSubkey(std::u16string_view name) {
  return subkeys.erase(FoldName(name)) > 0;
}

RegistryKey* FindKey(RegistryKey& root, const std::vector<std::u16string>& path) {
  RegistryKey* key = &root;
  for (const auto& part : path) {
    key = key->FindSubkey(part);
    if (!key)
      return nullptr;
  }
  return key;
}

std::string SerializeRegistry(const RegistryKey& root) {
  std::string out(kHeader);
  out += "\n";
  SerializeKey(root, u"", out);
  out += "end\n";
  return out;
}

// On failure `root` may hold part of the tree, so the caller must discard it.
bool ParseRegistry(std::string_view text, RegistryKey& root) {
  root = RegistryKey();
  std::size_t pos = 0;
  auto next_line = [&](std::string_view& line) {
    if (pos >= text.size())
      return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
      return false;  // every line, the last too, ends in '\n'
    line = text.substr(pos, end - pos);
    pos = end + 1;
    return true;
  };
  std::string_view line;
  if (!next_line(line) || line != kHeader)
    return false;
  RegistryKey* current = nullptr;
  while (next_line(line)) {
    // Nothing may follow the end line; text after it makes the whole parse fail.
    if (line == "end")
      return pos == text.size();
    auto fields = Fields(line);
    if (fields[0] == "key" && fields.size() == 2) {
      const std::optional<std::u16string> path = NameOfField(fields[1]);
      if (!path)
        return false;
      current = &root;
      // Parents that have no line of their own are created on the way, and a key named twice is
      // simply continued.
      for (const auto& part : SplitKeyPath(*path)) {
        bool created;
        current = &current->SubkeyOrNew(part, created);
      }
    } else if (fields[0] == "value" && fields.size() == 4 && current) {
      RegistryValue value;
      auto [end, error] =
          std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), value.type);
      // The number must fill its field: for "12x" from_chars stops at the 'x', so `end` falls
      // short and the line is refused. A number too large for the type sets `error`.
      if (error != std::errc() || end != fields[2].data() + fields[2].size())
        return false;
      std::optional<std::u16string> name = NameOfField(fields[1]);
      std::optional<std::string> data = DataOfField(fields[3]);
      if (!name || !data)
        return false;
      value.name = std::move(*name);
      value.data = std::move(*data);
      // If a name occurs twice in a key, the later line replaces the type and data of the earlier
      // one.
      current->SetValue(std::move(value));
    } else {
      return false;
    }
  }
  return false;  // no "end": the file was cut short
}

}  // namespace win::detail

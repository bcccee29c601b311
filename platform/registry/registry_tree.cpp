#include "platform/registry/registry_tree.h"

#include <algorithm>
#include <charconv>

#include "platform/registry/registry_names.h"
#include "platform/system/code_pages.h"

namespace win::detail {

namespace {

constexpr std::string_view kHeader = "lingvaro-registry 1";
constexpr char kHex[] = "0123456789abcdef";

// Names as UTF-8 with spaces, controls, '%' and '\' percent-escaped, after a '=' so that an
// empty name is still a field.
std::string EscapeName(std::u16string_view name) {
  std::string out = "=";
  for (unsigned char c : WideToMultiByte(name, CP_UTF8)) {
    if (c <= 0x20 || c == 0x7F || c == '%' || c == '\\') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool UnescapeBytes(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size())
      return false;
    int high = HexDigit(text[i + 1]);
    int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0)
      return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool UnescapeName(std::string_view field, std::u16string& name) {
  if (field.empty() || field[0] != '=')
    return false;
  std::string bytes;
  if (!UnescapeBytes(field.substr(1), bytes))
    return false;
  name = MultiByteToWide(bytes, CP_UTF8);
  return true;
}

std::string HexOf(std::string_view data) {
  if (data.empty())
    return "-";
  std::string out;
  out.reserve(data.size() * 2);
  for (unsigned char c : data) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

bool BytesOfHex(std::string_view hex, std::string& out) {
  out.clear();
  if (hex == "-")
    return true;
  if (hex.size() % 2)
    return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int high = HexDigit(hex[i]);
    int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0)
      return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

void SerializeKey(const RegistryKey& key, const std::u16string& path, std::string& out) {
  out += "key " + EscapeName(path) + "\n";
  for (const auto& value : key.values) {
    out += "value " + EscapeName(value.name) + " " + std::to_string(value.type) + " " +
           HexOf(value.data) + "\n";
  }
  for (const auto& [folded, child] : key.subkeys) {
    SerializeKey(*child, path.empty() ? child->name : path + u"\\" + child->name, out);
  }
}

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

RegistryKey& RegistryKey::SubkeyOrNew(std::u16string_view name, bool& created) {
  auto [it, inserted] = subkeys.try_emplace(FoldName(name));
  if (inserted) {
    it->second = std::make_unique<RegistryKey>();
    it->second->name = std::u16string(name);
  }
  created = inserted;
  return *it->second;
}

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
    if (line == "end")
      return pos == text.size();
    auto fields = Fields(line);
    if (fields[0] == "key" && fields.size() == 2) {
      std::u16string path;
      if (!UnescapeName(fields[1], path))
        return false;
      current = &root;
      for (const auto& part : SplitKeyPath(path)) {
        bool created;
        current = &current->SubkeyOrNew(part, created);
      }
    } else if (fields[0] == "value" && fields.size() == 4 && current) {
      RegistryValue value;
      auto [end, error] =
          std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), value.type);
      if (error != std::errc() || end != fields[2].data() + fields[2].size())
        return false;
      if (!UnescapeName(fields[1], value.name) || !BytesOfHex(fields[3], value.data))
        return false;
      current->SetValue(std::move(value));
    } else {
      return false;
    }
  }
  return false;  // no "end": the file was cut short
}

}  // namespace win::detail

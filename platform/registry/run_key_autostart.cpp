#include "platform/registry/run_key_autostart.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/registry/atomic_file.h"
#include "platform/registry/command_line.h"
#include "platform/registry/config_home.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_names.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"

namespace win::detail {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kValueKey = "X-Lingvaro-Run-Value=";
constexpr std::string_view kTypeKey = "X-Lingvaro-Run-Type=";
constexpr std::string_view kDataKey = "X-Lingvaro-Run-Data=";

std::string Prefix(RegistryRoot root) {
  return root == RegistryRoot::kLocalMachine ? "lingvaro-run-machine-" : "lingvaro-run-user-";
}

// Letters, digits, '-', '_' and '.' stand as they are; every other byte is %XX.
std::string PercentEscape(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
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

std::string PercentUnescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string HexOf(std::string_view data) {
  std::string out;
  for (unsigned char c : data) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

std::string BytesOfHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0)
      break;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// A desktop-entry string: no line breaks, backslashes escaped.
std::string DesktopString(std::u16string_view text) {
  std::string out;
  for (char c : WideToMultiByte(text, CP_UTF8)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The command of a text value: its UTF-16 units up to the first NUL.
std::u16string CommandOf(const RegistryValue& value) {
  std::u16string text(value.data.size() / 2, u'\0');
  std::copy_n(value.data.data(), text.size() * 2, reinterpret_cast<char*>(text.data()));
  return text.substr(0, text.find(u'\0'));
}

std::optional<RegistryValue> ParseEntry(const std::string& content) {
  RegistryValue value;
  bool has_name = false, has_type = false, has_data = false;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string::npos)
      end = content.size();
    std::string_view line(content.data() + pos, end - pos);
    if (line.starts_with(kValueKey)) {
      value.name = MultiByteToWide(PercentUnescape(line.substr(kValueKey.size())), CP_UTF8);
      has_name = true;
    } else if (line.starts_with(kTypeKey)) {
      value.type = static_cast<DWORD>(
          std::strtoul(std::string(line.substr(kTypeKey.size())).c_str(), nullptr, 10));
      has_type = true;
    } else if (line.starts_with(kDataKey)) {
      value.data = BytesOfHex(line.substr(kDataKey.size()));
      has_data = true;
    }
    pos = end + 1;
  }
  if (!has_name || !has_type || !has_data)
    return std::nullopt;
  return value;
}

}  // namespace

const std::vector<std::u16string>& RunKeyPath() {
  static const std::vector<std::u16string> path = {u"Software", u"Microsoft", u"Windows",
                                                   u"CurrentVersion", u"Run"};
  return path;
}

bool IsRunKeyPath(const std::vector<std::u16string>& path) {
  const auto& run = RunKeyPath();
  if (path.size() != run.size())
    return false;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (FoldName(path[i]) != FoldName(run[i]))
      return false;
  }
  return true;
}

std::string RunEntryPath(RegistryRoot root, std::u16string_view name) {
  // The folded name, so names differing only in letter case share one entry.
  return AutostartFolder() + "/" + Prefix(root) +
         PercentEscape(WideToMultiByte(FoldName(name), CP_UTF8)) + ".desktop";
}

std::string RunEntryContent(RegistryRoot, const RegistryValue& value) {
  const bool is_text = value.type == REG_SZ || value.type == REG_EXPAND_SZ;
  std::vector<std::string> arguments;
  if (is_text) {
    for (const auto& argument : SplitCommandLine(CommandOf(value))) {
      arguments.push_back(WideToMultiByte(argument, CP_UTF8));
    }
  }
  std::string content = "[Desktop Entry]\nType=Application\n";
  content += "Name=" + DesktopString(value.name) + "\n";
  if (!arguments.empty()) {
    content += "Exec=" + DesktopExecField(arguments) + "\n";
  } else {
    // Not a command: kept for the registry, ignored by the desktop.
    content += "Exec=true\nHidden=true\n";
  }
  content += "NoDisplay=true\nX-GNOME-Autostart-enabled=true\n";
  content += std::string(kValueKey) + PercentEscape(WideToMultiByte(value.name, CP_UTF8)) + "\n";
  content += std::string(kTypeKey) + std::to_string(value.type) + "\n";
  content += std::string(kDataKey) + HexOf(value.data) + "\n";
  return content;
}

std::vector<RegistryValue> ReadRunValues(RegistryRoot root) {
  std::vector<std::string> names;
  const std::string folder = AutostartFolder();
  if (DIR* dir = ::opendir(folder.c_str())) {
    const std::string prefix = Prefix(root);
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name.starts_with(prefix) && name.ends_with(".desktop"))
        names.emplace_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<RegistryValue> values;
  for (const auto& name : names) {
    auto content = ReadWholeFile(folder + "/" + name);
    if (!content)
      continue;
    if (auto value = ParseEntry(*content))
      values.push_back(std::move(*value));
  }
  return values;
}

DWORD WriteRunValue(RegistryRoot root, const RegistryValue& value) {
  return ReplacePrivateFile(RunEntryPath(root, value.name), RunEntryContent(root, value));
}

DWORD DeleteRunValue(RegistryRoot root, std::u16string_view name) {
  if (::unlink(RunEntryPath(root, name).c_str()) == 0)
    return ERROR_SUCCESS;
  return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno);
}

}  // namespace win::detail

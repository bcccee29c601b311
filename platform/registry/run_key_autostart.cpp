/*
 * Keeps the values of the Run keys as files in the autostart folder, with no copy held in memory
 * between calls. Writing turns a value into a desktop entry that carries it twice: as an Exec line
 * the desktop can run, and as three X- lines that hold name, type and bytes. Reading lists the
 * folder, parses those three lines and ignores the Exec line. RunEntryPath ties the operations
 * together: write, delete and the check made while reading derive the file from the root and the
 * folded name, so a change to it leaves existing entries unreachable.
 */
#include "platform/registry/run_key_autostart.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/registry/atomic_file.h"
#include "platform/registry/command_line.h"
#include "platform/registry/config_home.h"
#include "platform/registry/private_folder.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_escapes.h"
#include "platform/registry/registry_names.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/system/leftover_files.h"

namespace win::detail {

namespace {

// The '=' belongs to the key, so cutting off the key's length leaves exactly the field's text.
constexpr std::string_view kValueKey = "X-Lingvaro-Run-Value=";
constexpr std::string_view kTypeKey = "X-Lingvaro-Run-Type=";
constexpr std::string_view kDataKey = "X-Lingvaro-Run-Data=";

// Neither prefix begins the other, so a starts_with test is enough to keep the two roots' entries
// apart.
std::string Prefix(RegistryRoot root) {
  return root == RegistryRoot::kLocalMachine ? "lingvaro-run-machine-" : "lingvaro-run-user-";
}

// Names in file names and entries: letters, digits, '-', '_' and '.' stand as they are.
bool KeepInEntry(unsigned char c) {
  // The parameter is unsigned because std::isalnum is undefined for negative values, which a plain
  // char above 127 could give.
  return std::isalnum(c) || c == '-' || c == '_' || c == '.';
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
  // An odd last byte is dropped: 5 bytes of data give 2 units.
  std::u16string text(value.data.size() / 2, u'\0');
  std::copy_n(value.data.data(), text.size() * 2, reinterpret_cast<char*>(text.data()));
  // Without a NUL, find gives npos and substr keeps the whole text.
  return text.substr(0, text.find(u'\0'));
}

}  // namespace

std::optional<RegistryValue> ParseRunEntry(std::string_view content) {
  RegistryValue value;
  bool has_name = false, has_type = false, has_data = false;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    // A last line without a line break ends at the end of the text; pos then goes one past it and
    // the loop stops.
    if (end == std::string::npos)
      end = content.size();
    const std::string_view line = content.substr(pos, end - pos);
    if (line.starts_with(kValueKey)) {
      std::optional<std::u16string> name = UnescapeName(line.substr(kValueKey.size()));
      if (!name)
        return std::nullopt;  // damaged: the value could never be read or deleted by its name
      value.name = std::move(*name);
      has_name = true;
    } else if (line.starts_with(kTypeKey)) {
      // The copy into a std::string gives strtoul the terminating NUL that a string_view lacks.
      value.type = static_cast<DWORD>(
          std::strtoul(std::string(line.substr(kTypeKey.size())).c_str(), nullptr, 10));
      has_type = true;
    } else if (line.starts_with(kDataKey)) {
      std::optional<std::string> data = BytesOfHex(line.substr(kDataKey.size()));
      if (!data)
        return std::nullopt;
      value.data = std::move(*data);
      has_data = true;
    }
    pos = end + 1;
  }
  // Flags tell what was found, since type 0 and empty data look the same as fields that never
  // came.
  if (!has_name || !has_type || !has_data)
    return std::nullopt;
  return value;
}

const std::vector<std::u16string>& RunKeyPath() {
  static const std::vector<std::u16string> path = {u"Software", u"Microsoft", u"Windows",
                                                   u"CurrentVersion", u"Run"};
  return path;
}

bool IsRunKeyPath(const std::vector<std::u16string>& path) {
  const auto& run = RunKeyPath();
  // Rules out the parents and sub-keys of Run, and keeps the index below within both paths.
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
  return AutostartFolder() + "/" + Prefix(root) + EscapeName(FoldName(name), KeepInEntry) +
         ".desktop";
}

// The root goes unused here: it shows only in the file name. Types other than the two text ones
// leave the arguments empty, and so does a text that splits into none; both take the Hidden branch
// below.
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
  // The name keeps its own letter case here, unlike in the file name, so it reads back as given.
  // Escaping also stops a line break in it from starting a new line.
  content += std::string(kValueKey) + EscapeName(value.name, KeepInEntry) + "\n";
  content += std::string(kTypeKey) + std::to_string(value.type) + "\n";
  content += std::string(kDataKey) + HexOf(value.data) + "\n";
  return content;
}

std::vector<RegistryValue> ReadRunValues(RegistryRoot root) {
  std::vector<std::string> names;
  const std::string folder = AutostartFolder();
  const std::string prefix = Prefix(root);
  // Comes before the clean-up, so nothing is removed from a folder that does not pass. The caller
  // gets the same empty list as for a root without values.
  if (!IsPrivateFolderOrMissing(folder))
    return {};
  // The folder is shared with other programs: only the root's own entries' leftovers go.
  RemoveLeftoverFiles(folder, [&](std::string_view name) {
    const auto entry = WorkedOnName(name);
    return entry && entry->starts_with(prefix);
  });
  // A folder that does not exist fails to open and leaves the list empty.
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name.starts_with(prefix) && name.ends_with(".desktop"))
        names.emplace_back(name);
    }
    ::closedir(dir);
  }
  // readdir promises no order; sorting makes the result the same from one read to the next.
  std::sort(names.begin(), names.end());
  std::vector<RegistryValue> values;
  for (const auto& name : names) {
    const std::string path = folder + "/" + name;
    auto content = ReadWholeFile(path);
    if (!content)
      continue;
    // An entry under another name than its value's could be listed but never deleted.
    auto value = ParseRunEntry(*content);
    // For example, a copy of an entry saved as "lingvaro-run-user-copy.desktop" still holds the
    // first value's name, which leads to the first file's path, so the copy is skipped.
    if (value && RunEntryPath(root, value->name) == path)
      values.push_back(std::move(*value));
  }
  return values;
}

// A value whose name differs only in letter case replaces the same file, and the new spelling is
// what later reads return.
DWORD WriteRunValue(RegistryRoot root, const RegistryValue& value) {
  return ReplacePrivateFile(RunEntryPath(root, value.name), RunEntryContent(root, value));
}

DWORD DeleteRunValue(RegistryRoot root, std::u16string_view name) {
  return DeletePrivateFile(RunEntryPath(root, name));
}

}  // namespace win::detail

// The values of the Run keys live as XDG autostart entries: one desktop entry per value in the
// autostart folder, named after the root and the value's name, holding the command as its Exec
// line and the value itself (name, type, bytes) so it reads back exactly as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_tree.h"

namespace win::detail {

enum class RegistryRoot { kCurrentUser, kLocalMachine };

// True for Software\Microsoft\Windows\CurrentVersion\Run (any letter case).
bool IsRunKeyPath(const std::vector<std::u16string>& path);
const std::vector<std::u16string>& RunKeyPath();

// The Run values of a root, in order of their entry's file name. Reading them removes the
// temporary files that writes of the root's entries killed midway left behind.
std::vector<RegistryValue> ReadRunValues(RegistryRoot root);
// Creates or replaces the value's entry. Returns a Windows error number.
DWORD WriteRunValue(RegistryRoot root, const RegistryValue& value);
// ERROR_FILE_NOT_FOUND when the value has no entry.
DWORD DeleteRunValue(RegistryRoot root, std::u16string_view name);

// The entry's file path and content, and the value an entry's content holds: nullopt when it
// lacks a field or is damaged (a name that could never be read or deleted, bad hex data).
std::string RunEntryPath(RegistryRoot root, std::u16string_view name);
std::string RunEntryContent(RegistryRoot root, const RegistryValue& value);
std::optional<RegistryValue> ParseRunEntry(std::string_view content);

}  // namespace win::detail

// Paths of the files the updater works on, all in its own program folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/update_files.h"

namespace updater {

using core::FilesOfUpdate;
using core::UpdateFiles;

// The largest translator the updater takes: several times any translator built so far.
inline constexpr std::uint64_t kLargestTranslatorFile = 256u << 20;  // 256 MiB
// The download's signature is read from the download address with this suffix.
inline constexpr std::u16string_view kSignatureSuffix = u".sig";

// The folder and a file name joined by one separator (none added after a folder that ends in
// one, such as the root).
std::u16string JoinProgramPath(std::u16string_view folder, std::u16string_view file_name);

// The translator's executable: the folder, its name as the command line gave it and the
// platform's executable suffix.
std::u16string TranslatorPath(std::u16string_view folder, std::u16string_view exe_name);

// The translator's path as the replacement failure message names it: the folder always followed
// by a separator, even when it already ends in one.
std::u16string TranslatorPathForMessage(std::u16string_view folder, std::u16string_view exe_name);

// True for a name that names a file of the program folder: not empty, not ".", without a path
// separator and without "..", so that no command line can point the updater elsewhere.
bool IsPlainFileName(std::u16string_view name);

// True for an existing file (not a folder).
bool FileExists(const std::u16string& path);

}  // namespace updater

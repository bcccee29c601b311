// Paths of the files the updater works on, all in its own program folder.
#pragma once

#include <string>
#include <string_view>

namespace updater {

// The download file, written in the program folder and renamed over the translator.
inline constexpr std::u16string_view kDownloadFileName = u"tmp.tmp";

// The folder and a file name joined by one separator (none added after a folder that ends in
// one, such as the root).
std::u16string JoinProgramPath(std::u16string_view folder, std::u16string_view file_name);

// The translator's executable: the folder, its name as the command line gave it and the
// platform's executable suffix.
std::u16string TranslatorPath(std::u16string_view folder, std::u16string_view exe_name);

// The translator's path as the replacement failure message names it: the folder always followed
// by a separator, even when it already ends in one.
std::u16string TranslatorPathForMessage(std::u16string_view folder, std::u16string_view exe_name);

// True for an existing file (not a folder).
bool FileExists(const std::u16string& path);

}  // namespace updater

// Paths of the files the updater works on, all in its own program folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace updater {

// The download file, written in the program folder and renamed over the translator.
inline constexpr std::u16string_view kDownloadFileName = u"tmp.tmp";
// The largest translator the updater takes: several times any translator built so far.
inline constexpr std::uint64_t kLargestTranslatorFile = 256u << 20;  // 256 MiB
// The download's signature, read from the download address with this suffix.
inline constexpr std::u16string_view kSignatureFileName = u"tmp.sig";
inline constexpr std::u16string_view kSignatureSuffix = u".sig";
// The old translator is kept under its name with this suffix until the new one runs.
inline constexpr std::u16string_view kBackupSuffix = u".backup";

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

// Every file of one update of the translator `exe_name` in `folder`.
struct UpdateFiles {
  std::u16string download;    // the new translator as it arrives
  std::u16string signature;   // its signature
  std::u16string translator;  // the translator replaced
  std::u16string backup;      // the old translator until the new one runs
};
UpdateFiles FilesOfUpdate(std::u16string_view folder, std::u16string_view exe_name);

}  // namespace updater

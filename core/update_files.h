// The files one update of the translator makes in its program folder. The updater makes them,
// and the translator's start removes what an updater that ended midway left: both take the
// names from here, so the cleanup finds exactly what the updater writes.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The new translator as it arrives; renamed over the translator once it is checked.
inline constexpr std::u16string_view kUpdateDownloadName = u"tmp.tmp";
// The new translator's signature.
inline constexpr std::u16string_view kUpdateSignatureName = u"tmp.sig";
// The old translator is kept under its own name with this suffix until the new one runs.
inline constexpr std::u16string_view kTranslatorBackupSuffix = u".backup";

struct UpdateFiles {
  std::u16string download;    // the new translator as it arrives
  std::u16string signature;   // its signature
  std::u16string translator;  // the translator replaced
  std::u16string backup;      // the old translator until the new one runs
};

// Every file of one update of the translator `exe_name` (its file name without the platform's
// executable suffix) in `folder`.
UpdateFiles FilesOfUpdate(std::u16string_view folder, std::u16string_view exe_name);

}  // namespace core

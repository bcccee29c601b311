#include "app/startup/updater_leftovers.h"

#include <string>

#include "app/startup/start_up.h"
#include "app/update_check/updater_file.h"
#include "core/temp_folder.h"
#include "framework/error_guard.h"
#include "platform/system/leftover_files.h"
#include "platform/system/module.h"

namespace app {

void DeleteUpdaterLeftovers(core::FileSystem& files, std::u16string_view folder,
                            std::u16string_view exe_name) {
  const std::u16string updater = UpdaterPath(folder);
  const std::u16string temporary = UpdaterTemporaryPath(updater);
  const std::u16string download = core::JoinFolderAndName(folder, kUpdaterDownloadName);
  const std::u16string signature = core::JoinFolderAndName(folder, kUpdaterSignatureName);
  const std::u16string backup =
      core::JoinFolderAndName(folder, std::u16string(exe_name) + win::kExecutableSuffix +
                                          std::u16string(kUpdaterBackupSuffix));
  framework::SkipOnError([&] {
    for (const std::u16string* file : {&temporary, &download, &signature})
      win::DeleteAbandonedFilesW(file->c_str());
    if (files.Exists(temporary))
      files.Delete(temporary);
    if (files.Exists(updater) && !files.Delete(updater))
      return;
    for (const std::u16string* file : {&download, &signature, &backup})
      win::DeleteAbandonedFileW(file->c_str());
  });
}

}  // namespace app

/*
 * Clears the updater's files from the program folder in an order that uses the updater's own
 * deletion as the test of whether it still runs.
 */
#include "app/startup/updater_leftovers.h"

#include <string>

#include "app/startup/start_up.h"
#include "app/update_check/updater_file.h"
#include "core/update_files.h"
#include "framework/error_guard.h"
#include "platform/system/leftover_files.h"

namespace app {

void DeleteUpdaterLeftovers(core::FileSystem& files, std::u16string_view folder,
                            std::u16string_view exe_name) {
  const std::u16string updater = UpdaterPath(folder);
  const std::u16string temporary = UpdaterTemporaryPath(updater);
  const core::UpdateFiles update = core::FilesOfUpdate(folder, exe_name);
  // An error raised inside skips the remaining deletions but lets the start go on.
  framework::SkipOnError([&] {
    for (const std::u16string* file : {&temporary, &update.download, &update.signature})
      win::DeleteAbandonedFilesW(file->c_str());
    if (files.Exists(temporary))
      files.Delete(temporary);
    // This return leaves only the lambda, with download, signature and backup kept.
    if (files.Exists(updater) && !files.Delete(updater))
      return;
    for (const std::u16string* file : {&update.download, &update.signature, &update.backup})
      win::DeleteAbandonedFileW(file->c_str());
  });
}

}  // namespace app

/*
 * Builds the full paths of one update's files from a folder and a program name, without touching
 * the disk.
 */
#include "core/update_files.h"

#include "core/temp_folder.h"
#include "platform/system/module.h"

namespace core {

UpdateFiles FilesOfUpdate(std::u16string_view folder, std::u16string_view exe_name) {
  UpdateFiles files;
  files.download = JoinFolderAndName(folder, kUpdateDownloadName);
  files.signature = JoinFolderAndName(folder, kUpdateSignatureName);
  files.translator = JoinFolderAndName(folder, std::u16string(exe_name) + win::kExecutableSuffix);
  // The suffix goes after the complete file name, executable suffix included.
  files.backup = files.translator + std::u16string(kTranslatorBackupSuffix);
  return files;
}

}  // namespace core

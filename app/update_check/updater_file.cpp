#include "app/update_check/updater_file.h"

#include "core/resource_file.h"
#include "platform/shell/process.h"
#include "platform/system/files.h"
#include "platform/system/kernel_objects.h"
#include "platform/window/window.h"

namespace app {

namespace {

constexpr std::u16string_view kTemporarySuffix = u".part";

}  // namespace

std::u16string UpdaterTemporaryPath(const std::u16string& path) {
  return path + std::u16string(kTemporarySuffix);
}

bool WriteUpdaterFile(core::ResourceSource& resources, core::FileSystem& files,
                      const std::u16string& path) {
  const std::u16string temporary = UpdaterTemporaryPath(path);
  files.Delete(temporary);
  const bool written =
      core::SaveResToFile(resources, files, kUpdaterResourceName, kUpdaterResourceType,
                          temporary) &&
      win::CopyFilePermissionsW(nullptr, temporary.c_str()) &&
      win::MoveFileExW(temporary.c_str(), path.c_str(), win::MOVEFILE_REPLACE_EXISTING);
  if (!written)
    files.Delete(temporary);
  return written;
}

bool StartUpdater(const std::u16string& path, const std::u16string& exe_name) {
  win::STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = win::STARTF_USESHOWWINDOW;
  start.wShowWindow = win::SW_SHOWNORMAL;
  win::PROCESS_INFORMATION process{};
  if (!win::CreateProcessArgvW(path.c_str(), {exe_name}, nullptr, &start, &process))
    return false;
  const win::OwnedHandle process_handle(process.hProcess);
  const win::OwnedHandle thread_handle(process.hThread);
  return true;
}

}  // namespace app

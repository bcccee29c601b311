// A failed step of an update as the updater reports it: a run-time error number and its text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/win_types.h"

namespace updater {

struct ReplacementFailure {
  std::int32_t number = 0;
  std::u16string description;
};

// A failed file operation as the run-time error a program sees: a missing file or folder is
// "File not found", anything else (a file in use, no permission, a full disk) "Path/File access
// error".
ReplacementFailure FileOperationFailure(win::DWORD error);

// A new translator that could not be started (`error` is why): numbered as the file operation
// that failed, and saying that the new version would not start.
ReplacementFailure StartFailure(win::DWORD error);

// A new translator that started but ended before it showed that it runs, with `exit_code`
// (128 + the signal's number when a signal ended it): numbered as a start that failed.
ReplacementFailure EarlyEndFailure(win::DWORD exit_code);

// A download that is not what the maker published: "Invalid file format" with the reason.
ReplacementFailure InvalidDownload(std::u16string reason);

}  // namespace updater

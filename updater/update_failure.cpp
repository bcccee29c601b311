/*
 * Turns system error codes, exit codes and refusal reasons into the number and text the updater
 * reports; a failed start takes its number from FileOperationFailure but has its own text.
 */
#include "updater/update_failure.h"

#include <string>

#include "framework/runtime_error.h"
#include "platform/system/last_error.h"

namespace updater {

ReplacementFailure FileOperationFailure(win::DWORD error) {
  const std::int32_t number =
      error == win::ERROR_FILE_NOT_FOUND || error == win::ERROR_PATH_NOT_FOUND
          ? framework::kErrFileNotFound
          : framework::kErrPathFileAccess;
  return {number, framework::StandardDescription(number)};
}

ReplacementFailure StartFailure(win::DWORD error) {
  return {FileOperationFailure(error).number, u"The new version could not be started."};
}

ReplacementFailure EarlyEndFailure(win::DWORD exit_code) {
  const std::string code = std::to_string(exit_code);
  // ERROR_BAD_FORMAT is neither of the two not-found codes, so the number is always
  // kErrPathFileAccess; StartFailure's text is dropped for one that carries the exit code.
  return {StartFailure(win::ERROR_BAD_FORMAT).number,
          u"The new version ended as it started (exit code " +
              std::u16string(code.begin(), code.end()) + u")."};
}

ReplacementFailure InvalidDownload(std::u16string reason) {
  return {framework::kErrInvalidFileFormat, std::move(reason)};
}

}  // namespace updater

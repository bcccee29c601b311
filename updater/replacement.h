// Replacing the translator's executable with the finished download.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace updater {

struct ReplacementFailure {
  std::int32_t number = 0;
  std::u16string description;
};

// Checks that the download file in `folder` is complete (not empty, and as long as the server
// announced when it announced a size; an incomplete file is deleted), gives it the old
// executable's permissions, deletes the translator executable, waits 3 s on the layer's clock
// without handling messages so that the system lets go of the old file, and renames the download to
// the translator's name. Stops at the first failing step: a running translator cannot be deleted,
// and the old executable may be gone when the rename fails.
std::optional<ReplacementFailure> ReplaceTranslator(std::u16string_view folder,
                                                    std::u16string_view exe_name,
                                                    std::uint64_t announced_size);

}  // namespace updater

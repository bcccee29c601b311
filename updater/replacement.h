// Replacing the translator's executable with a finished download, so that a runnable translator
// is there at every moment: the old one until one rename puts the new one in its place, and a
// backup of the old one until the new one has started.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "updater/update_failure.h"
#include "updater/update_paths.h"

namespace updater {

// Checks the download (not empty, as long as the server announced when it announced a size,
// signed with the maker's `update_key`), gives it the translator's permissions (a program's when
// there is no translator yet) and copies the old translator to the backup. The first failing step
// stops it, and the download, its signature and the backup are removed; the translator is
// untouched.
std::optional<ReplacementFailure> PrepareReplacement(const UpdateFiles& files,
                                                     std::uint64_t announced_size,
                                                     std::u16string_view update_key);

// Renames the prepared download over the translator in one step, written through to disk. On
// failure (the translator still runs, the folder refuses) the download and the backup are removed
// and the old translator stays.
std::optional<ReplacementFailure> CommitReplacement(const UpdateFiles& files);

// Removes what an update leaves in the folder: the download, its signature and the backup.
void RemoveUpdateFiles(const UpdateFiles& files);

// Removes what an update killed midway left in the folder: the partial files of the two
// downloads (those of a download still running stay), the download, its signature, and the
// backup of the translator when the translator is there. A backup without a translator is the
// only copy of it left, and stays. Meant for the updater's start: a second updater updating the
// same folder at the same time would lose its download and signature (and fail safely).
void RemoveLeftoversOfKilledUpdates(const UpdateFiles& files);

// Puts the backup back in the translator's place in one step (when the new translator could not
// be started); false when there is no backup or the rename fails.
bool RestoreBackup(const UpdateFiles& files);

}  // namespace updater

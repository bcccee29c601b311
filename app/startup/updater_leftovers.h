// What the updater leaves in the translator's folder when it ends midway (killed, a power cut):
// the updater itself, the partial file of the translator's write of it, its download and the
// download's signature with their partial files, and its backup of the translator (the files of
// core/update_files.h).
#pragma once

#include <string_view>

#include "core/services.h"

namespace app {

// Deletes the leftovers of the updater in `folder`, where the translator `exe_name` (without the
// executable suffix) lives, by the rules of the layer's leftovers (platform/system/
// leftover_files.h): only regular files of the user's that no write holds. A partial file that a
// running download holds stays. An updater that still runs cannot be deleted; then its download,
// signature and backup are in use and stay too. Failures are skipped.
void DeleteUpdaterLeftovers(core::FileSystem& files, std::u16string_view folder,
                            std::u16string_view exe_name);

}  // namespace app

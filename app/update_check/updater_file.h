// The updater the translator carries as a resource, written into the program folder and started
// with the translator's executable name.
#pragma once

#include <string>
#include <string_view>

#include "core/services.h"

namespace app {

// The resource that holds the updater program.
inline constexpr std::u16string_view kUpdaterResourceName = u"RENOVIX";
inline constexpr std::u16string_view kUpdaterResourceType = u"UPDATE";

// The temporary name beside `path` that WriteUpdaterFile writes the updater under first.
std::u16string UpdaterTemporaryPath(const std::u16string& path);

// Writes the updater resource to `path`: under a temporary name beside it first, which gets a
// program's permissions (read and execute for everyone, write for the owner) and is then renamed
// over `path`, so `path` is either absent, the old file or the whole new program. False when the
// resource is missing or any step fails; no temporary file is left.
bool WriteUpdaterFile(core::ResourceSource& resources, core::FileSystem& files,
                      const std::u16string& path);

// Starts the updater with the executable name as its one argument, in a normal window; does
// not wait for it. False when it could not be started.
bool StartUpdater(const std::u16string& path, const std::u16string& exe_name);

}  // namespace app

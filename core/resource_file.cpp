/*
 * Loads the resource completely before touching the file, so a missing resource leaves the target
 * as it was.
 */
#include "core/resource_file.h"

#include <optional>
#include <string>

namespace core {

bool SaveResToFile(ResourceSource& resources, FileSystem& files, std::u16string_view name,
                   std::u16string_view type, std::u16string_view path) {
  const std::optional<std::string> bytes = resources.LoadResourceBytes(name, type);
  if (!bytes)
    return false;
  return files.WriteAll(path, *bytes);
}

}  // namespace core

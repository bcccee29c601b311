// Writing one of the program's own resources out to a file.
#pragma once

#include <string_view>

#include "core/services.h"

namespace core {

// Writes the bytes of the resource of that name and type to `path`, replacing the file's whole
// content; false when the resource is missing or the file cannot be written, and then an
// existing file keeps its old content.
bool SaveResToFile(ResourceSource& resources, FileSystem& files, std::u16string_view name,
                   std::u16string_view type, std::u16string_view path);

}  // namespace core

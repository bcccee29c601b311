// The folder where the translator keeps its speech pages, history copies and other temporary
// files, and how a file name is joined to it.
#pragma once

#include <string>
#include <string_view>

#include "core/services.h"
#include "platform/system/module.h"

namespace core {

// The system's temporary folder as the system reports it (normally with a trailing separator);
// the program's own folder when the system reports none.
std::u16string GetTempFolder(SystemServices& system);

// The folder, a separator only when the folder does not already end with one, and the name.
std::u16string JoinFolderAndName(std::u16string_view folder, std::u16string_view name);

}  // namespace core

// Whether a file is the executable of a running process. A running program's file cannot be
// deleted or replaced, as on Windows: the updater relies on that to notice that the translator
// it should replace is still running.
#pragma once

#include <string>

namespace win::detail {

bool IsRunningExecutable(const std::string& path);

}  // namespace win::detail

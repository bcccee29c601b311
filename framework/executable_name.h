// The running program's executable: its path, and its name as run-time error sources, event-log
// entries and the updater name the program.
#pragma once

#include <string>
#include <string_view>

namespace framework {

// The executable's full path as the system reports it.
std::u16string ExecutablePath();

// The executable's name: its file name without folder and without the platform's executable
// suffix. Programs here carry no suffix, so this is the whole file name, dots and all
// ("lingvaro.x86_64", "lingvaro-1.0.0"): the updater finds the file to replace by it.
std::u16string ExecutableName();

// The same for any executable path.
std::u16string ExecutableNameOf(std::u16string_view path);

}  // namespace framework

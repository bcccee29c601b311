// The running program's executable name without folder and extension ("lingvaro"), as run-time
// error sources and event-log entries name the program.
#pragma once

#include <string>

namespace framework {

std::u16string ExecutableName();

}  // namespace framework

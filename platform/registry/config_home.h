// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config (or the folder the test API set), without a final '/'.
#pragma once

#include <string>

namespace win::detail {

std::string ConfigHome();
std::string RegistryFolder();   // ConfigHome()/lingvaro
std::string AutostartFolder();  // ConfigHome()/autostart

}  // namespace win::detail

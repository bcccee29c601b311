// Functions of a shared library that the program opens with dlopen when it first needs it.
#pragma once

#include <dlfcn.h>

namespace win::detail {

// Sets `function` to the library's function called `name`; false when the library lacks it.
template <typename Function>
bool FindLibraryFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace win::detail

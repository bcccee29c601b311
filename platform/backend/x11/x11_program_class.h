// The X class (WM_CLASS) of the program's windows, by which task bars and window rules tell one
// program from another: the program's explicit application identity when it set one ("Renovix"
// gives the instance "renovix" and the class "Renovix"), else its executable's file name as the
// instance and that name with a capital first letter as the class.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace win::detail {

struct ProgramClass {
  std::string instance;
  std::string class_name;
};

ProgramClass ProgramClassOfProcess();

// Sets the program's class on a window of the program.
void SetProgramClassHint(Display* display, ::Window window);

}  // namespace win::detail

// The system window classes of the interface layer that a program may create by name: "Edit",
// "Static", and the window scroll bars they use. Call RegisterSystemControlClasses once at start
// (it may be called again); the classes are global and survive the test API's reset.
#pragma once

namespace win {

void RegisterSystemControlClasses();

}  // namespace win

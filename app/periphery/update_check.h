// The update check: once per run, 5 s after the main window was made, the maker's update record
// is read and a newer version is offered; accepted, the updater takes over.
// Left undone: the check reads nothing yet; the first tick only stops the timer.
#pragma once

namespace app {

class FormMian;

// The tick of the main window's update timer (`Timer2`).
void Timer2_Timer(FormMian& owner);

}  // namespace app

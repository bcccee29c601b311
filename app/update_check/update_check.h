// The update check: once per run, 5 s after the main window was made, the maker's update record
// is read; a newer version is offered and, accepted, the updater takes over.
#pragma once

namespace app {

class FormMian;

// The tick of the main window's update timer (`Timer2`): stops the timer; offline, says so
// (without an owner window). Without the maker's update key, or in a program folder this user
// may not change or other users may change too, an update cannot succeed: it stops there,
// fetching nothing. Else it fetches the record, removes a leftover updater and, when the
// record's version is newer than the running one, asks the user. Declined: the product page
// opens and the translator runs on. Accepted: the updater is written and started, and the
// translator ends; when the updater cannot be written or started, a box says so and the
// translator runs on.
void Timer2_Timer(FormMian& owner);

}  // namespace app

// What each command of the translator's menus, tool bar and shortcut keys does, as a table from
// the chosen button's key to its action. Every entry whose key matches runs, in the table's
// order; a key that names no entry does nothing (the buttons that only open their bars, the
// panels, the hidden language items).
#pragma once

#include <string_view>
#include <vector>

namespace app {

class FormMian;

// The keys of the table's fixed entries, in their order (the site entries "menuSite0" to
// "menuSite" + last site row follow them).
std::vector<std::u16string_view> DispatchedKeys();

// Runs the actions of every entry that matches `key` (compared exactly).
void DispatchCommand(FormMian& form, std::u16string_view key);

// The address a command opens: handed to the desktop's opener, with no owner window, when it is
// an http or https address (site rows and ticker texts come from the maker's lists); any other
// address is passed over.
void OpenAddress(std::u16string_view address);

}  // namespace app

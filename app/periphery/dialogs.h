// The main window's modal dialogs, opened from its menus.
// Left undone: neither dialog exists yet; each call returns at once without showing anything.
#pragma once

namespace app {

class FormMian;

// The options dialog: edits the stored `Options` and has the main window apply them
// (loadSetup) before it closes.
void ShowOptionsDialog(FormMian& owner);
// The About box.
void ShowAboutBox(FormMian& owner);

}  // namespace app

// Opening a text file into the source pane (translated at once) and saving the source and the
// results as a text file, each through a fresh open/save dialog owned by the main window.
#pragma once

namespace app {

class FormMian;

// The chosen path becomes the window's SourceFile (empty when cancelled). The source pane gets
// the file's first characters, as many as a paste may put there; the rest of the file is not
// read. A file that cannot be read or is no regular file (a FIFO, a device: refused at once), is
// UTF-32, or holds only spaces leaves the source pane as it was, without a message.
// Failures of the dialog itself are raised.
void OpenSourceText(FormMian& owner);
// Writes the results report in UTF-16 big-endian and opens it in the program the desktop
// associates with it; the dialog asks before an existing file is replaced. A file that cannot
// be written shows the save-failed message. Failures of the dialog itself are raised.
void SaveResults(FormMian& owner);

}  // namespace app

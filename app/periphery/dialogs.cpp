/*
 * Returns from both dialog calls at once and leaves the main window untouched.
 */
#include "app/periphery/dialogs.h"

namespace app {

void ShowOptionsDialog(FormMian&) {}

void ShowAboutBox(FormMian&) {}

}  // namespace app

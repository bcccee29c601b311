// The sliding popup with the daily sentence, shown at the end of the main window's load.
// Left undone: nothing is shown yet.
#pragma once

namespace app {

class FormMian;

void ShowDailySentence(FormMian& owner);

}  // namespace app

// Opening a text file into the source pane (translated at once) and saving the source and the
// results as a text file.
// Left undone: both commands do nothing yet.
#pragma once

namespace app {

class FormMian;

void OpenSourceText(FormMian& owner);
void SaveResults(FormMian& owner);

}  // namespace app

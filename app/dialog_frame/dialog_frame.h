// The frame the translator's modal dialogs share: a fixed single border, no minimise or maximise
// button, centred on the owner, no task-bar entry, and a client area of a designed size.
#pragma once

namespace framework {
class Form;
}

namespace app {

// Sets the frame; the client area gets its size once the window exists (FitClientArea).
void SetDialogFrame(framework::Form& dialog, double client_width, double client_height);
// Gives the loaded form's client area this size in twips, keeping its position.
void FitClientArea(framework::Form& form, double client_width, double client_height);

}  // namespace app

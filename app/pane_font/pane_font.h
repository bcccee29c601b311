// The font of the four text panes: chosen in the font dialog, kept by the pane area (its font
// and its foreground colour), stored as the setting "Font" and applied again at every start.
// The panes are handed the pane area's font handle; they never own it.
#pragma once

namespace framework {
class PictureBox;
}

namespace app {

class FormMian;

// The font dialog (owned by the main window, sizes 8 to 72 points) for the container's font and
// colour; confirmed, the container takes the choice. Confirmed or not, the panes then take the
// container's font and the container is shown afresh. A failing dialog counts as cancelled.
void ShowFontDialog(FormMian& owner, framework::PictureBox& container);
// The stored font (the default when none is stored) applied to the container field by field;
// the first missing or unreadable field ends it, leaving the fields before it applied and the
// panes with their earlier font.
void ApplyRegFont(FormMian& owner, framework::PictureBox& container);
// The container's font and colour stored as the setting "Font".
void StorePaneFont(FormMian& owner, framework::PictureBox& container);

}  // namespace app

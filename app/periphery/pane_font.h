// The font of the four text panes: chosen in the font dialog, kept by the pane area, stored as
// the setting "Font" and applied again at every start.
// Left undone: the dialog, the setting's writer and its reader do nothing yet; the panes keep
// the pane area's font of their creation.
#pragma once

namespace framework {
class PictureBox;
}

namespace app {

class FormMian;

// The font dialog for the container's font and colour; the panes then take the container's
// font, whether the dialog was confirmed or cancelled.
void ShowFontDialog(FormMian& owner, framework::PictureBox& container);
// The stored font applied to the container and handed to the panes.
void ApplyRegFont(FormMian& owner, framework::PictureBox& container);
// The container's font stored as the setting "Font".
void StorePaneFont(FormMian& owner, framework::PictureBox& container);

}  // namespace app

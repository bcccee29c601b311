/*
 * Three functions with empty bodies: calling them leaves window and container unchanged.
 */
#include "app/periphery/pane_font.h"

namespace app {

void ShowFontDialog(FormMian&, framework::PictureBox&) {}

void ApplyRegFont(FormMian&, framework::PictureBox&) {}

void StorePaneFont(FormMian&, framework::PictureBox&) {}

}  // namespace app

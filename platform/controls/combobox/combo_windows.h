// The window procedures of a combo's windows and the layout they share.
#pragma once

#include "platform/controls/combobox/combo_state.h"

namespace win::detail::combo {

void RegisterComboBoxClass();
void RegisterComboBoxExClass();

// Makes the edit field of the inner combo (an "Edit" child) and watches its keys and focus;
// leaves s.edit null when the class is not there.
void CreateEditField(const StatePtr& s, DWORD combo_style);
// Puts the edit field into the field beside the image.
void LayoutEditField(const ComboState& s);
// Sizes the ComboBoxEx and the combo to the field height after the font or the images changed.
void RefitWindows(ComboState& s);

}  // namespace win::detail::combo

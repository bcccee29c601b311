// What the user does to a combo: choosing, dropping the list down and closing it, keys, and the
// editing session of the edit field, with the notifications each of them sends.
#pragma once

#include <string>

#include "platform/controls/combobox/combo_state.h"

namespace win::detail::combo {

// WM_COMMAND(code) to the combo's parent (the ComboBoxEx passes it on to its own parent).
void NotifyCommand(const ComboState& s, WORD code);

// Shows the selected item in the field (the edit text, or a repaint); sends nothing.
void ShowSelectionInField(ComboState& s);
// Selects `index` for the user: CBN_SELCHANGE when the selection changed.
void UserSelect(const StatePtr& s, int index);

void OpenDropDown(const StatePtr& s);
// Closes the list; `chosen` commits the highlighted row (CBN_SELENDOK), otherwise the close is a
// cancel (CBN_SELENDCANCEL). Nothing happens when the list is not shown.
void CloseDropDown(const StatePtr& s, bool chosen);

// Keys of the field and the edit field (WM_KEYDOWN / WM_SYSKEYDOWN); true when the combo used
// the key.
bool HandleComboKey(const StatePtr& s, UINT msg, WPARAM vk);

// The edit field's text, and its text set without a change notification.
std::u16string EditText(const ComboState& s);
void SetEditTextQuietly(ComboState& s, const std::u16string& text);

// The editing session: CBEN_BEGINEDIT once, CBEN_ENDEDITW/A with the reason (CBENF_*).
void BeginEdit(const StatePtr& s);
void EndEdit(const StatePtr& s, int why);

// The focus moved to `next`; closes the list and ends editing when it left the combo.
void FocusLeft(const StatePtr& s, HWND next);

}  // namespace win::detail::combo

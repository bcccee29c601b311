// The drop-down list: a top-level popup that shows the combo's items below its field.
#pragma once

#include "platform/controls/combobox/combo_state.h"

namespace win::detail::combo {

inline constexpr const char16_t* kDropListClass = u"ComboLBox";

void RegisterDropListClass();
// Makes the (hidden) list window of the combo; null when it cannot be made.
HWND CreateDropList(const StatePtr& s);
// The list's screen rectangle for the current field position: below the field (above it when
// the work area has no room below), as tall as the combo's full height minus the field, at
// least as wide as the field.
RECT DropListRect(const ComboState& s);
// Rows that fit into the list.
int VisibleRows(const ComboState& s);
// Scrolls so that `row` is visible.
void EnsureVisible(ComboState& s, int row);

}  // namespace win::detail::combo

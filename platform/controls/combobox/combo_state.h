// The state shared by the windows of one combo: the ComboBoxEx (when there is one), the inner
// ComboBox and its drop-down list each hold it as their window state (window_state.h); the edit
// field finds it through its parent. Window procedures hold a copy while they run, so a
// notification handler that destroys the control cannot pull the state from under them.
#pragma once

#include <memory>

#include "platform/base/win_types.h"
#include "platform/controls/combobox/combo_model.h"

namespace win::detail::combo {

struct ComboState {
  HWND ex = nullptr;     // the ComboBoxEx; null for a ComboBox of its own
  HWND combo = nullptr;  // the inner ComboBox
  HWND edit = nullptr;   // the edit field; null in the drop-down list style
  HWND list = nullptr;   // the drop-down list popup, made on the first drop-down
  DWORD kind = 0;        // CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST

  ComboModel model;
  HIMAGELIST images = nullptr;
  DWORD ex_style = 0;
  HFONT font = nullptr;
  int item_height = 0;        // a row of the list
  int field_item_height = 0;  // the selection field's content
  int dropped_width = 0;
  int full_height = 0;     // the height last asked for the combo: field plus list
  int ex_full_height = 0;  // the same for the ComboBoxEx
  int text_limit = 0;
  bool extended_ui = false;
  bool unicode_notify = true;
  bool fitting = false;  // the windows are being sized to the field: heights asked are not kept

  bool dropped = false;
  int hot = -1;  // the highlighted row of the list
  int top = 0;   // the first visible row

  bool editing = false;       // between CBEN_BEGINEDIT and CBEN_ENDEDIT
  bool edit_changed = false;  // the edit text changed since editing began
  bool setting_edit_text = false;
  WNDPROC edit_proc = nullptr;
};
using StatePtr = std::shared_ptr<ComboState>;

// Measures rows and the field from the font and the image list.
void MeasureItems(ComboState& s);
// The combo window's own height: the field with its sunken edge.
int FieldWindowHeight(const ComboState& s);
// Parts of the field, in the combo's client coordinates.
RECT FieldButtonRect(const ComboState& s);
RECT FieldContentRect(const ComboState& s);
// Where the edit field goes: the content less the room for the image.
RECT FieldEditRect(const ComboState& s);
// The list that the simple style shows below its field, in the combo's client coordinates.
RECT SimpleListRect(const ComboState& s);
// The image width the field reserves (0 without images or with CBES_EX_NOEDITIMAGEINDENT).
int FieldImageRoom(const ComboState& s);

}  // namespace win::detail::combo

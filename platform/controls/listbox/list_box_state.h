// The rows, selection and scrolling of one ListBox, and the operations its messages share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/win_types.h"
#include "platform/controls/combobox/combo_model.h"

namespace win::detail::listbox {

struct ListBoxState {
  HWND hwnd = nullptr;
  combo::ComboModel rows;  // texts, data and the selected row
  int top = 0;             // the first visible row
  int caret = 0;           // the row with the focus frame
  int item_height = 0;
  bool height_set = false;  // by LB_SETITEMHEIGHT: the font no longer decides it
  bool tracking = false;    // the left button is held down in the list
  std::u16string typed;     // the prefix typed so far
  std::uint64_t typed_at = 0;
};
using StatePtr = std::shared_ptr<ListBoxState>;

DWORD StyleOf(const ListBoxState& s);
// Sends WM_COMMAND with `code` to the parent when the list has LBS_NOTIFY.
void Notify(const ListBoxState& s, WORD code);

// The row height from the font, unless one was set.
void MeasureRows(ListBoxState& s);
// Whole rows that fit the client area (at least 1).
int VisibleRows(const ListBoxState& s);
RECT RowRect(const ListBoxState& s, int row);
// The row under a client point; -1 when none is there.
int RowAt(const ListBoxState& s, POINT point);

// Inserts a row (-1: at the end, or at its sorted place with LBS_SORT); returns its index or
// LB_ERR.
LRESULT InsertRow(ListBoxState& s, int index, std::u16string text, bool sorted);
LRESULT DeleteRow(ListBoxState& s, int index);
void ResetRows(ListBoxState& s);

// Scrolls so that `top` is the first visible row (kept within the rows), updating the bar.
void SetTop(ListBoxState& s, int top);
void ScrollIntoView(ListBoxState& s, int row);
void UpdateScrollBar(const ListBoxState& s);

// Selects a row (-1 clears) and shows it; with `by_user` the parent hears LBN_SELCHANGE when the
// selection changed. Returns false for a bad row.
bool SelectRow(ListBoxState& s, int row, bool by_user);

void PaintRows(ListBoxState& s, HDC dc);

}  // namespace win::detail::listbox

/*
 * Drives a modal dialog from inside its own message loop, with an idle callback that tries the
 * current step and moves on once that step returns true. Steps inject input, the dialog's loop
 * handles it, and a later step reads the outcome through the list and text helpers. The player
 * must exist before the modal call starts and live until it returns.
 */
#include "tests/platform/dialogs/dialog_player.h"

#include "platform/controls/combobox/combobox.h"
#include "platform/controls/listbox/list_box.h"
#include "platform/controls/window_text.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace win::testing {

DialogPlayer::DialogPlayer(std::vector<Step> steps) : steps_(std::move(steps)) {
  idle_ = AddIdleCallback([this] {
    // Finished is asked first to keep the index inside the vector. The index moves only after a
    // step succeeds, so a waiting step is called again.
    if (Finished() || !steps_[next_]())
      return false;
    ++next_;
    return true;
  });
}

DialogPlayer::~DialogPlayer() {
  // The callback holds a pointer to this player and must not outlive it.
  RemoveIdleCallback(idle_);
}

DialogPlayer::Step Do(std::function<void()> action) {
  return [action = std::move(action)] {
    action();
    return true;
  };
}

HWND OpenDialog() {
  return FindWindowW(u"LingvaroDialog", nullptr);
}

HWND DialogItem(int id) {
  return GetDlgItem(OpenDialog(), id);
}

void InjectClickAt(HWND control, POINT client) {
  ClientToScreen(control, &client);
  InjectMouseDown(client);
  InjectMouseUp(client);
}

void InjectClick(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  InjectClickAt(control, {r.right / 2, r.bottom / 2});
}

void InjectDoubleClickAt(HWND control, POINT client) {
  InjectClickAt(control, client);
  InjectClickAt(control, client);
}

std::vector<std::u16string> ListRows(HWND list) {
  std::vector<std::u16string> rows;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < count; ++row)
    rows.push_back(detail::ListBoxRowText(list, row));
  return rows;
}

POINT RowPoint(HWND list, int row) {
  // Scrolling comes before measuring, since it changes where the row is and a row out of view
  // cannot be clicked.
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
  RECT r{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

int RowOf(HWND list, std::u16string_view text) {
  const std::u16string wanted(text);
  return static_cast<int>(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wanted.c_str())));
}

std::u16string TextOf(HWND hwnd) {
  return detail::WindowTextOf(hwnd);
}

}  // namespace win::testing

namespace win::testing {

std::u16string ComboText(HWND combo_ex) {
  WCHAR text[CBEMAXSTRLEN] = {};
  COMBOBOXEXITEMW item;
  item.mask = CBEIF_TEXT;
  item.iItem = SendMessageW(combo_ex, CB_GETCURSEL, 0, 0);
  item.pszText = text;
  item.cchTextMax = CBEMAXSTRLEN;
  // With nothing selected the index is CB_ERR, which is negative, and the text is empty.
  if (item.iItem < 0 || !SendMessageW(combo_ex, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
    return {};
  return text;
}

}  // namespace win::testing

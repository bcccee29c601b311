// Items, texts, the edit selection, the searches and the image lists.
#include <algorithm>

#include "controls/combobox/uc_combo_box_ex.h"
#include "platform/controls/edit/edit.h"
#include "platform/window/window.h"

namespace combobox {

namespace {

// The part before the first NUL; the whole text when it has none.
std::u16string TrimAtNull(std::u16string_view text) {
  // Without a NUL, find returns npos, the largest size_t, so the minimum is then the full length.
  return std::u16string(text.substr(0, std::min(text.find(u'\0'), text.size())));
}

std::u16string GetWindowTextAuto(win::HWND window) {
  // One unit is added for the terminating NUL: "abc" needs 4, and a result of 1 means the window
  // has no text. The terminator lands in the buffer and is cut off by TrimAtNull.
  const int length = win::GetWindowTextLengthW(window) + 1;
  if (length <= 1)
    return {};
  std::u16string buffer(static_cast<std::size_t>(length), u'\0');
  win::GetWindowTextW(window, buffer.data(), length);
  return TrimAtNull(buffer);
}

void SetWindowTextAuto(win::HWND window, std::u16string_view text) {
  // A string_view need not end in a NUL, which SetWindowTextW relies on, so the text is copied
  // first.
  const std::u16string copy(text);
  win::SetWindowTextW(window, copy.empty() ? nullptr : copy.c_str());
}

}  // namespace

bool ucComboBoxEx::AddItem(std::u16string_view sText, int iIndexInsertBefore, int iIconIndex,
                           int iIconIndexSelected, std::int32_t iItemData, int iIndent) {
  if (!hwnd_combo_ex_)
    return false;
  // The item structure takes a pointer to writable text, so the caller's view is copied; the copy
  // has to live until the message returns.
  std::u16string text(sText);
  win::COMBOBOXEXITEMW item{};
  item.mask = win::CBEIF_TEXT | win::CBEIF_IMAGE | win::CBEIF_SELECTEDIMAGE | win::CBEIF_INDENT |
              win::CBEIF_LPARAM;
  // Any negative index becomes -1, which the control takes as the end of the list.
  item.iItem = std::max(iIndexInsertBefore, -1);
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  item.iImage = iIconIndex;
  // A negative selected icon means the same icon in both states: icon 4 with selected -1 gives 4
  // and 4.
  item.iSelectedImage = iIconIndexSelected < 0 ? iIconIndex : iIconIndexSelected;
  // CBEIF_OVERLAY is not in the mask, so the control does not read this field.
  item.iOverlay = -1;
  item.iIndent = iIndent;
  item.lParam = iItemData;
  // Receives the index the item really got, or -1 when the insertion failed, so a failed call also
  // forgets the previous new item.
  new_index_ = static_cast<int>(win::SendMessageW(hwnd_combo_ex_, win::CBEM_INSERTITEMW,
                                                  static_cast<win::WPARAM>(item.iItem),
                                                  reinterpret_cast<win::LPARAM>(&item)));
  return new_index_ >= 0;
}

bool ucComboBoxEx::RemoveItem(int iIndex) {
  if (!hwnd_combo_ex_)
    return false;
  const win::LRESULT result =
      win::SendMessageW(hwnd_combo_ex_, win::CB_DELETESTRING, static_cast<win::WPARAM>(iIndex), 0);
  if (result < 0)
    return false;
  // Keeps new_index_ on the same item as the list closes up. With new_index_ at 5, removing item 2
  // makes it 4, removing item 5 makes it -1, and removing item 7 leaves it. A failed deletion has
  // already returned without touching it.
  if (iIndex == new_index_)
    new_index_ = -1;
  else if (iIndex < new_index_)
    --new_index_;
  return true;
}

void ucComboBoxEx::Clear() {
  if (!hwnd_combo_ex_)
    return;
  win::SendMessageW(hwnd_combo_ex_, win::CB_RESETCONTENT, 0, 0);
  new_index_ = -1;
}

std::u16string ucComboBoxEx::GetItemText(int index) const {
  if (!hwnd_combo_ex_)
    return {};
  // The control copies the text into this buffer, whose size limits how much can come back;
  // TrimAtNull then drops the unused rest.
  std::u16string buffer(win::CBEMAXSTRLEN, u'\0');
  win::COMBOBOXEXITEMW item{};
  item.mask = win::CBEIF_TEXT;
  item.iItem = index;
  item.pszText = buffer.data();
  item.cchTextMax = win::CBEMAXSTRLEN;
  if (win::SendMessageW(hwnd_combo_ex_, win::CBEM_GETITEMW, 0,
                        reinterpret_cast<win::LPARAM>(&item)) <= 0)
    return {};
  return TrimAtNull(buffer);
}

void ucComboBoxEx::SetItemText(int iIndex, std::u16string_view sNew) {
  if (!hwnd_combo_ex_)
    return;
  std::u16string text(sNew);
  win::COMBOBOXEXITEMW item{};
  item.mask = win::CBEIF_TEXT;
  item.iItem = iIndex;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  win::SendMessageW(hwnd_combo_ex_, win::CBEM_SETITEMW, 0, reinterpret_cast<win::LPARAM>(&item));
}

// Shared reader for the numeric fields of an item. Pass exactly one flag: anything other than the
// three cases, a combination included, returns lParam. A missing control or a failed message gives
// 0, which looks the same as a stored 0.
int ucComboBoxEx::GetItemValue(int index, win::UINT mask) const {
  if (!hwnd_combo_ex_)
    return 0;
  win::COMBOBOXEXITEMW item{};
  item.mask = mask;
  item.iItem = index;
  if (win::SendMessageW(hwnd_combo_ex_, win::CBEM_GETITEMW, 0,
                        reinterpret_cast<win::LPARAM>(&item)) == 0)
    return 0;
  switch (mask) {
    case win::CBEIF_INDENT:
      return item.iIndent;
    case win::CBEIF_IMAGE:
      return item.iImage;
    case win::CBEIF_SELECTEDIMAGE:
      return item.iSelectedImage;
    default:
      return static_cast<int>(item.lParam);
  }
}

void ucComboBoxEx::SetItemValue(int index, win::UINT mask, int value) {
  if (!hwnd_combo_ex_)
    return;
  win::COMBOBOXEXITEMW item{};
  // The control changes only the fields named in the mask, so the item's text and its other
  // numbers stay as they are.
  item.mask = mask;
  item.iItem = index;
  switch (mask) {
    case win::CBEIF_INDENT:
      item.iIndent = value;
      break;
    case win::CBEIF_IMAGE:
      item.iImage = value;
      break;
    case win::CBEIF_SELECTEDIMAGE:
      item.iSelectedImage = value;
      break;
    default:
      item.lParam = value;
      break;
  }
  win::SendMessageW(hwnd_combo_ex_, win::CBEM_SETITEMW, 0, reinterpret_cast<win::LPARAM>(&item));
}

// --- Text -------------------------------------------------------------------------------------

std::u16string ucComboBoxEx::Text() const {
  // With an edit field the text is what stands in it, which need not match any item; otherwise it
  // is the text of the selected item.
  if (hwnd_edit_)
    return GetWindowTextAuto(hwnd_edit_);
  if (!hwnd_combo_ex_)
    return {};
  return GetItemText(static_cast<int>(win::SendMessageW(hwnd_combo_ex_, win::CB_GETCURSEL, 0, 0)));
}

void ucComboBoxEx::SetText(std::u16string_view sNew) {
  if (!hwnd_combo_ex_)
    return;
  if (hwnd_edit_) {
    // The edit field reports the change as an edit; setting the text is not the user's.
    setting_text_ = true;
    SetWindowTextAuto(hwnd_edit_, sNew);
    setting_text_ = false;
    return;
  }
  // Without an edit field, setting the text means selecting the item that has it. When no item
  // matches, the selection stays as it was.
  const int index = FindExactText(sNew);
  if (index >= 0)
    win::SendMessageW(hwnd_combo_ex_, win::CB_SETCURSEL, static_cast<win::WPARAM>(index), 0);
}

// The first item whose text equals `text` unit by unit, or -1.
int ucComboBoxEx::FindExactText(std::u16string_view text) const {
  const int count = ListCount();
  for (int i = 0; i < count; ++i)
    if (GetItemText(i) == text)
      return i;
  return -1;
}

// --- Selection --------------------------------------------------------------------------------

void ucComboBoxEx::GetEditSelection(win::DWORD& start, win::DWORD& end) const {
  // The message writes both ends through the pointers, as its return value has only 16 bits for
  // each. Callers check hwnd_edit_ beforehand.
  start = end = 0;
  win::SendMessageW(hwnd_edit_, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start),
                    reinterpret_cast<win::LPARAM>(&end));
}

int ucComboBoxEx::SelLength() const {
  if (!hwnd_edit_)
    return 0;
  win::DWORD start = 0, end = 0;
  GetEditSelection(start, end);
  return static_cast<int>(end) - static_cast<int>(start);
}

void ucComboBoxEx::SetSelLength(int lNew) {
  if (!hwnd_edit_)
    return;
  win::DWORD start = 0, end = 0;
  GetEditSelection(start, end);
  // The start stays and the end moves: with 3 to 5 selected, a length of 4 selects 3 to 7, and a
  // length of 0 leaves just the caret at 3.
  win::SendMessageW(hwnd_edit_, win::EM_SETSEL, start, static_cast<win::LPARAM>(start) + lNew);
}

int ucComboBoxEx::SelEnd() const {
  if (!hwnd_edit_)
    return 0;
  win::DWORD start = 0, end = 0;
  GetEditSelection(start, end);
  return static_cast<int>(end);
}

void ucComboBoxEx::SetSelEnd(int lNew) {
  if (!hwnd_edit_)
    return;
  win::DWORD start = 0, end = 0;
  GetEditSelection(start, end);
  // An end before the start pulls the start back with it: with 5 to 8 selected, an end of 3 gives
  // an empty selection at 3, while an end of 10 gives 5 to 10.
  const int from = std::min(static_cast<int>(start), lNew);
  win::SendMessageW(hwnd_edit_, win::EM_SETSEL, static_cast<win::WPARAM>(from), lNew);
}

int ucComboBoxEx::SelStart() const {
  if (!hwnd_edit_)
    return 0;
  win::DWORD start = 0, end = 0;
  GetEditSelection(start, end);
  return static_cast<int>(start);
}

void ucComboBoxEx::SetSelStart(int lNew) {
  if (!hwnd_edit_)
    return;
  win::DWORD start = 0, end = 0;
  GetEditSelection(start, end);
  // The mirror case of SetSelEnd: with 2 to 6 selected, a start of 4 gives 4 to 6, while a start
  // of 8 pushes the end along and leaves the caret at 8.
  const int to = static_cast<int>(end) > lNew ? static_cast<int>(end) : lNew;
  win::SendMessageW(hwnd_edit_, win::EM_SETSEL, static_cast<win::WPARAM>(lNew), to);
}

std::u16string ucComboBoxEx::SelText() const {
  const std::u16string text = Text();
  if (!hwnd_edit_)
    return text;
  win::DWORD start = 0, end = 0;
  GetEditSelection(start, end);
  // substr throws when the start lies beyond the text, so that case is caught here; an end beyond
  // the text is simply cut by substr.
  if (end < start || start > text.size())
    return {};
  return text.substr(start, end - start);
}

void ucComboBoxEx::SetEditSelection(int start, int end) {
  if (!hwnd_combo_ex_)
    return;
  // The mask keeps the low 15 bits, so both ends fall in 0 to 32767. An end of -1 becomes 32767,
  // not the -1 that EM_SETSEL treats specially.
  win::SendMessageW(hwnd_edit_, win::EM_SETSEL, static_cast<win::WPARAM>(start & 0x7FFF),
                    end & 0x7FFF);
}

// --- Searches ---------------------------------------------------------------------------------

int ucComboBoxEx::FindItem(std::u16string_view sText, bool bExact) const {
  if (!hwnd_combo_ex_)
    return 0;
  // The message needs NUL-terminated text, hence the copy. How texts are compared is left to the
  // control, unlike in FindItem_Unicode.
  const std::u16string text(sText);
  return static_cast<int>(win::SendMessageW(hwnd_combo_ex_,
                                            bExact ? win::CB_FINDSTRINGEXACT : win::CB_FINDSTRING,
                                            0, reinterpret_cast<win::LPARAM>(text.c_str())));
}

int ucComboBoxEx::FindItem_Unicode(std::u16string_view sToFind, bool bExactMatch) const {
  if (!hwnd_combo_ex_)
    return 0;
  const int count = ListCount();
  for (int i = 0; i < count; ++i) {
    const std::u16string item = List(i);
    // The loose search accepts the text anywhere in the item, so "app" finds "pineapple", and an
    // empty text matches the first item. Both comparisons go unit by unit and tell upper from
    // lower case.
    if (bExactMatch ? item == sToFind : item.find(sToFind) != std::u16string::npos)
      return i;
  }
  return -1;
}

// --- Image lists ------------------------------------------------------------------------------

void ucComboBoxEx::SetImageList(win::HIMAGELIST himl) {
  if (!himl || !hwnd_combo_ex_)
    return;
  // The list is only handed to the control and himl_ is not replaced, so AddBitmap and AddIcon go
  // on adding to himl_.
  win::SendMessageW(hwnd_combo_ex_, win::CBEM_SETIMAGELIST, 0, reinterpret_cast<win::LPARAM>(himl));
  ApplyFont(font_);
}

int ucComboBoxEx::AddBitmap(win::HBITMAP hBitmap, win::COLORREF MaskColor) {
  if (!himl_ || !hwnd_combo_ex_)
    return 0;
  // 0xFFFFFFFF means no mask colour, and the bitmap is added without a mask. Either call copies
  // the pixels, so the caller still owns hBitmap, and returns the index of the first new image or
  // -1 on failure.
  if (MaskColor == 0xFFFFFFFFu)
    return win::ImageList_Add(himl_.get(), hBitmap, nullptr);
  return win::ImageList_AddMasked(himl_.get(), hBitmap, MaskColor);
}

int ucComboBoxEx::AddIcon(win::HICON hIcon) {
  if (!himl_ || !hwnd_combo_ex_)
    return 0;
  // The image list keeps its own copy, so the caller remains responsible for destroying hIcon.
  return win::ImageList_AddIcon(himl_.get(), hIcon);
}

}  // namespace combobox

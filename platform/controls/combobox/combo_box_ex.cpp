// "ComboBoxEx32": items with images and indents over the inner ComboBox, which it creates with
// its own control id and whose notifications it passes on to its parent as its own.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/controls/combobox/combo_actions.h"
#include "platform/controls/combobox/combo_windows.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/controls/combobox/drop_list.h"
#include "platform/controls/edit/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/system/code_pages.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail::combo {

namespace {

// Both ends are inclusive. ComboBoxExProc forwards this whole range to the inner combo before it
// tries its own messages.
constexpr UINT kFirstComboMessage = 0x0140;
constexpr UINT kLastComboMessage = 0x0163;
// A marker, not an address: it must be compared before the text pointer is read.
LPWSTR const kTextCallback = reinterpret_cast<LPWSTR>(-1);

// The length -1 makes the count include the terminator, which the final resize drops: "abc" gives
// n = 4 and a result of 3 units. If the first call fails, n is 0; the buffer still has one unit,
// so the resize leaves an empty string.
std::u16string AnsiToWide(LPCSTR text) {
  if (!text)
    return {};
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(std::max(n, 1)), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
  out.resize(out.size() - 1);
  return out;
}

// The text and fields of an item record, with the text already in UTF-16.
struct ItemFields {
  // Tells which of the other fields count; Apply ignores those whose bit is clear.
  UINT mask = 0;
  int index = 0;
  std::u16string text;
  int image = -1;
  int selected_image = -1;
  int overlay = -1;
  int indent = 0;
  LPARAM data = 0;
};

// Copies the fields whether or not their mask bits are set, which is harmless only because Apply
// checks the mask later. The initialisers must stay in the order of the ItemFields members.
template <typename Record>
ItemFields FieldsOf(const Record& r, std::u16string text) {
  return {r.mask,           static_cast<int>(r.iItem),
          std::move(text),  r.iImage,
          r.iSelectedImage, r.iOverlay,
          r.iIndent,        r.lParam};
}

std::u16string WideText(const COMBOBOXEXITEMW& r) {
  // The mask is tested first because the pointer means nothing without CBEIF_TEXT. A null or
  // callback pointer gives empty text while the mask bit stays set, so Apply then clears the
  // item's text.
  return (r.mask & CBEIF_TEXT) && r.pszText && r.pszText != kTextCallback ? r.pszText : u"";
}
std::u16string WideText(const COMBOBOXEXITEMA& r) {
  return (r.mask & CBEIF_TEXT) && r.pszText != reinterpret_cast<LPSTR>(-1) ? AnsiToWide(r.pszText)
                                                                           : u"";
}

// On a new item the fields left out keep their defaults, such as image -1; on an existing item
// they keep their old values.
void Apply(const ItemFields& f, ComboItem& item) {
  if (f.mask & CBEIF_TEXT)
    item.text = f.text;
  if (f.mask & CBEIF_IMAGE)
    item.image = f.image;
  if (f.mask & CBEIF_SELECTEDIMAGE)
    item.selected_image = f.selected_image;
  if (f.mask & CBEIF_OVERLAY)
    item.overlay = f.overlay;
  if (f.mask & CBEIF_INDENT)
    item.indent = f.indent;
  if (f.mask & CBEIF_LPARAM)
    item.data = f.data;
}

// The list is erased as well because DrawListRow fills only highlighted rows; the field needs no
// erase, since PaintField fills its whole client area.
void RepaintItems(const ComboState& s) {
  InvalidateRect(s.combo, nullptr, FALSE);
  if (s.list)
    InvalidateRect(s.list, nullptr, TRUE);
}

LRESULT InsertItem(ComboState& s, const ItemFields& f) {
  ComboItem item;
  Apply(f, item);
  int index = s.model.Insert(f.index, std::move(item));
  // Keeps the hot row on the same item while the list is open: with hot 2, inserting at 1 makes it
  // 3, while inserting at 3 leaves it at 2. A refused insert returns -1 and must not shift it.
  if (index >= 0 && s.dropped && s.hot >= index)
    ++s.hot;
  if (index >= 0)
    RepaintItems(s);
  return index;
}

LRESULT SetItem(ComboState& s, const ItemFields& f) {
  // Index -1 means the selection field, so the change goes to the selected item if there is one.
  const bool field = f.index == -1;
  const int index = field ? s.model.Selection() : f.index;
  ComboItem* item = s.model.At(index);
  // Done before the item check, so that the edit takes the text even when nothing is selected; the
  // call then still returns TRUE.
  if (field && (f.mask & CBEIF_TEXT) && s.edit)
    SetEditTextQuietly(s, f.text);
  if (!item)
    return field && s.edit ? TRUE : FALSE;
  Apply(f, *item);
  // Covers an item named by its own index: changing the text of item 2 while it is selected must
  // also change what the field shows.
  if (index == s.model.Selection() && (f.mask & CBEIF_TEXT))
    SetEditTextQuietly(s, item->text);
  RepaintItems(s);
  return TRUE;
}

// Reads an item (-1: the selection field, whose text is the edit text when there is an edit).
template <typename Record, typename CopyText>
LRESULT GetItem(const ComboState& s, Record* r, CopyText copy_text) {
  if (!r)
    return FALSE;
  const bool field = r->iItem == -1;
  const ComboItem* item = s.model.At(field ? s.model.Selection() : static_cast<int>(r->iItem));
  // With an edit field, reading index -1 succeeds even without a selection, because there is still
  // edit text to return.
  if (!item && !(field && s.edit))
    return FALSE;
  // Supplies the defaults when only the edit text exists: images -1, indent 0 and data 0.
  ComboItem none;
  const ComboItem& source = item ? *item : none;
  // What was typed may differ from the selected item's text, so for the field the edit wins.
  if (r->mask & CBEIF_TEXT)
    copy_text(field && s.edit ? EditText(s) : source.text, r);
  if (r->mask & CBEIF_IMAGE)
    r->iImage = source.image;
  if (r->mask & CBEIF_SELECTEDIMAGE)
    r->iSelectedImage = source.selected_image;
  if (r->mask & CBEIF_OVERLAY)
    r->iOverlay = source.overlay;
  if (r->mask & CBEIF_INDENT)
    r->iIndent = source.indent;
  if (r->mask & CBEIF_LPARAM)
    r->lParam = source.data;
  return TRUE;
}

// Without a usable buffer nothing is written, yet GetItem still reports success and fills the
// other requested fields.
void CopyWide(const std::u16string& text, COMBOBOXEXITEMW* r) {
  if (!r->pszText || r->cchTextMax <= 0)
    return;
  // One unit is kept for the terminator: with cchTextMax 4, "hello" is cut to "hel" and the zero
  // goes to index 3.
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(r->cchTextMax - 1));
  std::copy_n(text.data(), n, r->pszText);
  r->pszText[n] = u'\0';
}

int AnsiLength(const std::u16string& text, std::size_t units) {
  // WideCharToMultiByte treats a length of 0 as an error, so the empty prefix is answered here.
  if (units == 0)
    return 0;
  return WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(units), nullptr, 0, nullptr,
                             nullptr);
}

// Copies as many whole characters as the buffer holds, so that a multi-byte character is never
// cut in half.
void CopyAnsi(const std::u16string& text, COMBOBOXEXITEMA* r) {
  if (!r->pszText || r->cchTextMax <= 0)
    return;
  const int room = r->cchTextMax - 1;
  std::size_t units = text.size();
  // Measures the whole prefix again after each step, as bytes per character vary. With room for 3
  // bytes and two characters of 2 bytes each, units goes from 2 to 1 and 2 bytes are copied.
  while (units > 0 && AnsiLength(text, units) > room) {
    --units;
    // text[units] is the first unit left out; if it is a low surrogate, the last unit kept would
    // be its lone high half.
    if (units > 0 && text[units] >= 0xDC00 && text[units] <= 0xDFFF)
      --units;  // never between the halves of a surrogate pair
  }
  int n = units ? WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(units), r->pszText,
                                      room, nullptr, nullptr)
                : 0;
  // The given length excludes the terminator, so it is added here; a failed conversion gives n = 0
  // and an empty string.
  r->pszText[std::max(n, 0)] = '\0';
}

// The previous list is handed back to the caller and not destroyed. Measuring comes before
// refitting because the image height can change the row and field heights.
LRESULT SetImageList(ComboState& s, HIMAGELIST images) {
  HIMAGELIST old = s.images;
  s.images = images;
  MeasureItems(s);
  RefitWindows(s);
  RepaintItems(s);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT SetExStyle(ComboState& s, WPARAM mask, LPARAM bits) {
  DWORD old = s.ex_style;
  // A zero mask means all bits. Otherwise bits outside the mask survive: old 5, mask 1 and bits 0
  // give 4.
  DWORD m = mask ? static_cast<DWORD>(mask) : ~DWORD{0};
  s.ex_style = (old & ~m) | (static_cast<DWORD>(bits) & m);
  // CBES_EX_NOEDITIMAGEINDENT moves the left side of the edit, so the edit must be placed again.
  LayoutEditField(s);
  RepaintItems(s);
  return old;
}

// An empty result means the message is not handled here and ComboBoxExProc should try
// WindowMessage next; a handled message may well return 0.
std::optional<LRESULT> ExMessage(const StatePtr& s, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case CBEM_INSERTITEMW:
    case CBEM_INSERTITEMA:
    case CBEM_SETITEMW:
    case CBEM_SETITEMA: {
      // Failure differs by message: -1 for an insert, since 0 is a valid index, and FALSE for a
      // set.
      if (!lparam)
        return msg == CBEM_INSERTITEMW || msg == CBEM_INSERTITEMA ? -1 : FALSE;
      // Both encodings become one UTF-16 form here, so InsertItem and SetItem need no ANSI
      // variants.
      ItemFields f = (msg == CBEM_INSERTITEMW || msg == CBEM_SETITEMW)
                         ? FieldsOf(*reinterpret_cast<COMBOBOXEXITEMW*>(lparam),
                                    WideText(*reinterpret_cast<COMBOBOXEXITEMW*>(lparam)))
                         : FieldsOf(*reinterpret_cast<COMBOBOXEXITEMA*>(lparam),
                                    WideText(*reinterpret_cast<COMBOBOXEXITEMA*>(lparam)));
      return (msg == CBEM_INSERTITEMW || msg == CBEM_INSERTITEMA) ? InsertItem(*s, f)
                                                                  : SetItem(*s, f);
    }
    case CBEM_GETITEMW:
      return GetItem(*s, reinterpret_cast<COMBOBOXEXITEMW*>(lparam), CopyWide);
    case CBEM_GETITEMA:
      return GetItem(*s, reinterpret_cast<COMBOBOXEXITEMA*>(lparam), CopyAnsi);
    case CBEM_SETIMAGELIST:
      return SetImageList(*s, reinterpret_cast<HIMAGELIST>(lparam));
    case CBEM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case CBEM_GETCOMBOCONTROL:
      return reinterpret_cast<LRESULT>(s->combo);
    case CBEM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(s->edit);
    case CBEM_SETEXSTYLE:
    case CBEM_SETEXTENDEDSTYLE:
      return SetExStyle(*s, wparam, lparam);
    case CBEM_GETEXSTYLE:
      return s->ex_style;
    case CBEM_HASEDITCHANGED:
      return s->edit_changed ? TRUE : FALSE;
    case CCM_SETUNICODEFORMAT: {
      BOOL old = s->unicode_notify;
      s->unicode_notify = wparam != 0;
      return old;
    }
    case CCM_GETUNICODEFORMAT:
      return s->unicode_notify;
    default:
      return std::nullopt;
  }
}

LRESULT Create(const StatePtr& s, HWND hwnd, const CREATESTRUCTW* cs) {
  // The low two bits choose between simple, drop-down and drop-down list. Apart from
  // CBS_AUTOHSCROLL, the caller's other style bits are not passed to the inner combo.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP |
                      (static_cast<DWORD>(cs->style) & (3 | CBS_AUTOHSCROLL));
  // The inner window gets the address of this local, which is valid only until CreateWindowExW
  // returns.
  StatePtr param = s;
  HWND combo = CreateWindowExW(0, WC_COMBOBOXW, u"", style, 0, 0, std::max(cs->cx, 0),
                               std::max(cs->cy, 0), hwnd, cs->hMenu, cs->hInstance, &param);
  // Returning -1 from WM_CREATE makes the creation of the outer window fail too.
  if (!combo)
    return -1;
  RefitWindows(*s);
  return 0;
}

// Remembers the height asked for, then cuts the window down to its field unless the style is
// simple. A request for 200 with a 26-pixel field stores 200 and sets cy to 26. While fitting is
// set, the stored height is left alone.
void WindowPosChanging(ComboState& s, WINDOWPOS* pos) {
  if (!pos || (pos->flags & SWP_NOSIZE))
    return;
  if (!s.fitting)
    s.ex_full_height = pos->cy;
  if (s.kind != CBS_SIMPLE)
    pos->cy = FieldWindowHeight(s);
}

std::optional<LRESULT> WindowMessage(const StatePtr& s, HWND hwnd, UINT msg, WPARAM wparam,
                                     LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      return Create(s, hwnd, reinterpret_cast<const CREATESTRUCTW*>(lparam));
    case WM_WINDOWPOSCHANGING:
      WindowPosChanging(*s, reinterpret_cast<WINDOWPOS*>(lparam));
      return DefWindowProcW(hwnd, msg, wparam, lparam);
    case WM_SIZE:
      // The width comes from the new size but the height from the stored request, because this
      // window's own height may have been cut to the field.
      if (!s->fitting) {
        SetWindowPos(s->combo, nullptr, 0, 0, LOWORD(lparam), s->ex_full_height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_SETFOCUS:
      // The outer window never keeps the focus, since typing belongs to the edit or, without one,
      // to the inner combo.
      SetFocus(s->edit ? s->edit : s->combo);
      return 0;
    case WM_SETFONT:
      return SendMessageW(s->combo, msg, wparam, lparam);
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
      EnableWindow(s->combo, static_cast<BOOL>(wparam));
      return 0;
    case WM_SETREDRAW:
      SendMessageW(s->combo, msg, wparam, lparam);
      return DefWindowProcW(hwnd, msg, wparam, lparam);
    case WM_COMMAND:
      // The notification code in the high word is kept, while the id and handle become this
      // window's. Commands from any other window stop here.
      if (reinterpret_cast<HWND>(lparam) == s->combo) {
        return SendMessageW(GetParent(hwnd), WM_COMMAND,
                            MAKEWPARAM(GetDlgCtrlID(hwnd), HIWORD(wparam)),
                            reinterpret_cast<LPARAM>(hwnd));
      }
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, so nothing is filled here before the inner combo paints.
      return 1;
    default:
      return std::nullopt;
  }
}

LRESULT ComboBoxExProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The state must exist before WM_CREATE, which hands it to the inner combo.
  if (msg == WM_NCCREATE) {
    auto s = std::make_shared<ComboState>();
    s->ex = hwnd;
    s->ex_full_height = reinterpret_cast<const CREATESTRUCTW*>(lparam)->cy;
    AttachWindowState(hwnd, s);
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  StatePtr s = WindowState<ComboState>(hwnd);
  // Messages that arrive before WM_NCCREATE find no state and get default handling.
  if (!s)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  // The inner combo may not exist yet or may already be destroyed, in which case these messages
  // answer CB_ERR.
  if (msg >= kFirstComboMessage && msg <= kLastComboMessage)
    return IsWindow(s->combo) ? SendMessageW(s->combo, msg, wparam, lparam) : CB_ERR;
  if (auto result = ExMessage(s, msg, wparam, lparam))
    return *result;
  if (auto result = WindowMessage(s, hwnd, msg, wparam, lparam))
    return *result;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

void RegisterComboBoxExClass() {
  RegisterClassOnce(WC_COMBOBOXEXW, ComboBoxExProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

}  // namespace win::detail::combo

namespace win::detail {

void RegisterComboBoxClasses() {
  RegisterEditClass();  // the edit field of the drop-down and simple styles
  combo::RegisterComboBoxClass();
  combo::RegisterComboBoxExClass();
  combo::RegisterDropListClass();
}

}  // namespace win::detail

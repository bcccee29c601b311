// WM_COPY, WM_CUT, WM_PASTE and WM_CLEAR through the clipboard.
#include <cstring>

#include "platform/controls/edit/edit_control.h"
#include "platform/window/window.h"

namespace win::detail::edit {

namespace {

// Fills the memory block before opening the clipboard, so a failed allocation or lock leaves the
// present contents alone. Until SetClipboardData succeeds the block belongs to this function,
// which frees it on the way out.
bool PutOnClipboard(HWND owner, const std::u16string& text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  if (!memory)
    return false;
  auto* bytes = static_cast<char16_t*>(GlobalLock(memory));
  if (!bytes) {
    GlobalFree(memory);
    return false;
  }
  // The extra unit is the terminating NUL that CF_UNICODETEXT requires.
  std::memcpy(bytes, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  // On success the system owns the block, so it is freed only on failure.
  const bool stored = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  if (!stored)
    GlobalFree(memory);
  CloseClipboard();
  return stored;
}

// The clipboard's text up to its first NUL (never past the memory block's end).
std::u16string TextFromClipboard(HWND owner) {
  std::u16string text;
  if (!OpenClipboard(owner))
    return text;
  HANDLE memory = GetClipboardData(CF_UNICODETEXT);
  if (memory) {
    // GlobalSize may report more than was asked for, so it only bounds the search for the NUL.
    const std::size_t units = GlobalSize(memory) / sizeof(char16_t);
    if (const auto* data = static_cast<const char16_t*>(GlobalLock(memory))) {
      std::size_t n = 0;
      while (n < units && data[n] != 0)
        ++n;
      text.assign(data, n);
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

void EditControl::Copy() {
  if (anchor_ == caret_)
    return;
  PutOnClipboard(hwnd_, SelectedText());
}

void EditControl::Cut() {
  if (anchor_ == caret_ || ReadOnly())
    return;
  // The text is deleted only once the clipboard holds it, so a failed copy loses nothing.
  if (PutOnClipboard(hwnd_, SelectedText()))
    ReplaceSelection(u"", Origin::kUser, true);
}

void EditControl::Clear() {
  if (anchor_ == caret_)
    return;
  ReplaceSelection(u"", Origin::kUser, true);
}

void EditControl::Paste() {
  std::u16string text = TextFromClipboard(hwnd_);
  // A single-line Edit takes the first line only.
  if (!multiline_)
    text = text.substr(0, text.find_first_of(u"\r\n"));
  // An empty or unreadable clipboard leaves the selection in place instead of deleting it.
  if (!text.empty())
    ReplaceSelection(text, Origin::kUser, true);
}

}  // namespace win::detail::edit

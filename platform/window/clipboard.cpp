// The clipboard: open / empty / set / get with CF_TEXT and CF_UNICODETEXT made from each other,
// and the head of the viewer chain.
#include "platform/window/clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/base/reset.h"
#include "platform/system/code_pages.h"
#include "platform/window/backend.h"
#include "platform/window/clipboard_internal.h"
#include "platform/window/global_memory.h"
#include "platform/window/message_api.h"
#include "platform/window/window_api.h"

namespace win {

namespace detail {

namespace {

// Keeps the clipboard as a map from format number to global memory block, beside the window that
// opened it, the window that owns its contents and the head of the viewer chain. A program's copy
// runs OpenClipboard, EmptyClipboard, SetClipboardData, CloseClipboard; the edits only set
// `changed`, and closing tells the backend and the viewer once. GetClipboardData makes a missing
// text format on demand and stores it. Another program's copy takes its own path, which replaces
// the data and tells the viewer without calling the backend.
struct ClipboardState {
  bool open = false;
  HWND opened_by = nullptr;
  HWND owner = nullptr;
  std::map<UINT, HGLOBAL> data;
  bool changed = false;
  DWORD sequence = 1;
  HWND viewer = nullptr;
};

void FreeData(ClipboardState& s) {
  for (auto& [format, handle] : s.data)
    GlobalFree(handle);
  s.data.clear();
}

ClipboardState& State() {
  static ClipboardState state = [] {
    RegisterResetHook([] {
      // The map holds bare handles, so the blocks are freed before the state is overwritten;
      // otherwise they would leak.
      FreeData(State());
      State() = ClipboardState{};
    });
    return ClipboardState{};
  }();
  return state;
}

// A block holding a copy of `bytes`; null when memory is short.
HGLOBAL MakeBlock(const void* bytes, std::size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h)
    return nullptr;
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  return h;
}

std::u16string ReadWide(HGLOBAL h) {
  std::size_t units = GlobalSize(h) / sizeof(char16_t);
  auto* p = static_cast<const char16_t*>(GlobalLock(h));
  std::u16string text(p, units);
  GlobalUnlock(h);
  // A block may be larger than its text, so the text ends at the first NUL. Without one, find
  // gives npos and the whole block is taken.
  return text.substr(0, text.find(u'\0'));
}

std::string ReadNarrow(HGLOBAL h) {
  auto* p = static_cast<const char*>(GlobalLock(h));
  std::string text(p, GlobalSize(h));
  GlobalUnlock(h);
  return text.substr(0, text.find('\0'));
}

// A text format that is not stored is converted from the other one on request.
HGLOBAL Synthesize(ClipboardState& s, UINT format) {
  HGLOBAL made = nullptr;
  if (format == CF_TEXT && s.data.count(CF_UNICODETEXT)) {
    std::string text = WideToMultiByte(ReadWide(s.data[CF_UNICODETEXT]), CP_ACP);
    // The added one takes in the terminator behind c_str(): "abc" makes a block of 4 bytes.
    made = MakeBlock(text.c_str(), text.size() + 1);
  } else if (format == CF_UNICODETEXT && s.data.count(CF_TEXT)) {
    std::u16string text = MultiByteToWide(ReadNarrow(s.data[CF_TEXT]), CP_ACP);
    made = MakeBlock(text.c_str(), (text.size() + 1) * sizeof(char16_t));
  }
  // Once stored, the block belongs to the clipboard and is freed with the rest, and the next
  // request finds it. The sequence number stays the same, since the contents did not change.
  if (made)
    s.data[format] = made;
  return made;
}

void AnnounceChange(ClipboardState& s) {
  // Counted before the message goes out, so a viewer that asks for the number in its handler gets
  // the new one.
  ++s.sequence;
  if (s.viewer)
    SendMessageW(s.viewer, WM_DRAWCLIPBOARD, 0, 0);
}

}  // namespace

void ForgetClipboardReferences(HWND hwnd) {
  ClipboardState& s = State();
  // A window destroyed between open and close would otherwise keep the clipboard shut, because
  // OpenClipboard refuses everyone but the opener. The data stay.
  if (s.open && s.opened_by == hwnd) {
    s.open = false;
    s.opened_by = nullptr;
  }
  if (s.owner == hwnd)
    s.owner = nullptr;
}

bool SetClipboardFromOtherProgram(HGLOBAL text, bool secret) {
  ClipboardState& s = State();
  if (s.open) {
    if (text)
      GlobalFree(text);
    return false;
  }
  if (s.owner)
    SendMessageW(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
  FreeData(s);
  s.owner = nullptr;
  if (text)
    s.data[CF_UNICODETEXT] = text;
  if (secret) {
    const DWORD mark = 0;
    if (HGLOBAL block = MakeBlock(&mark, sizeof mark))
      s.data[RegisterClipboardFormatW(kExcludeClipboardContentFromMonitorProcessing)] = block;
  }
  AnnounceChange(s);
  return true;
}

bool SetClipboardTextFromOtherProgram(std::u16string_view text, bool secret) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  if (!block)
    return false;
  auto* units = static_cast<char16_t*>(GlobalLock(block));
  std::copy(text.begin(), text.end(), units);
  units[text.size()] = u'\0';
  GlobalUnlock(block);
  return SetClipboardFromOtherProgram(block, secret);
}

}  // namespace detail

BOOL OpenClipboard(HWND owner) {
  detail::ClipboardState& s = detail::State();
  if (owner && !IsWindow(owner))
    return FALSE;
  // The same opener may open again, but opens are not counted: one CloseClipboard ends them. A
  // null owner is an opener too, so a window is refused after OpenClipboard(nullptr).
  if (s.open && s.opened_by != owner)
    return FALSE;
  s.open = true;
  s.opened_by = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  detail::ClipboardState& s = detail::State();
  if (!s.open)
    return FALSE;
  // Closed before anyone is told, so that a viewer can open the clipboard from its
  // WM_DRAWCLIPBOARD handler.
  s.open = false;
  s.opened_by = nullptr;
  if (s.changed) {
    // Cleared first, so that a handler which only opens, reads and closes does not announce the
    // change again.
    s.changed = false;
    detail::CurrentBackend().ClipboardChanged();
    detail::AnnounceChange(s);
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  detail::ClipboardState& s = detail::State();
  if (!s.open)
    return FALSE;
  if (s.owner && s.owner != s.opened_by)
    SendMessageW(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
  detail::FreeData(s);
  // Ownership is taken here and not in SetClipboardData. It becomes null when the clipboard was
  // opened without a window.
  s.owner = s.opened_by;
  s.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  detail::ClipboardState& s = detail::State();
  if (!s.open || !data || !GlobalLock(data))
    return nullptr;  // only global memory handles
  GlobalUnlock(data);
  auto replace = [&](UINT f) {
    auto it = s.data.find(f);
    // Setting the handle that is already stored must not free it, since it goes back into the map
    // below.
    if (it != s.data.end() && it->second != data)
      GlobalFree(it->second);
    if (it != s.data.end())
      s.data.erase(it);
  };
  replace(format);
  // A new text drops the text made from the old one.
  if (format == CF_TEXT)
    replace(CF_UNICODETEXT);
  if (format == CF_UNICODETEXT)
    replace(CF_TEXT);
  s.data[format] = data;
  s.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  detail::ClipboardState& s = detail::State();
  if (!s.open)
    return nullptr;
  auto it = s.data.find(format);
  // The handle stays the clipboard's own: the caller reads it and must not free it.
  if (it != s.data.end())
    return it->second;
  return detail::Synthesize(s, format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  detail::ClipboardState& s = detail::State();
  if (s.data.count(format))
    return TRUE;
  bool text = format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT;
  return text && (s.data.count(CF_TEXT) || s.data.count(CF_UNICODETEXT)) ? TRUE : FALSE;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  return RegisterWindowMessageW(name);
}

HWND GetClipboardOwner() {
  return IsWindow(detail::State().owner) ? detail::State().owner : nullptr;
}
HWND GetOpenClipboardWindow() {
  return detail::State().opened_by;
}
DWORD GetClipboardSequenceNumber() {
  return detail::State().sequence;
}

HWND SetClipboardViewer(HWND viewer) {
  if (!IsWindow(viewer))
    return nullptr;
  detail::ClipboardState& s = detail::State();
  HWND previous = s.viewer;
  s.viewer = viewer;
  // The new head is told at once, so that it can show the present contents without waiting for a
  // change.
  SendMessageW(viewer, WM_DRAWCLIPBOARD, 0, 0);
  return previous;
}

HWND GetClipboardViewer() {
  return detail::State().viewer;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  detail::ClipboardState& s = detail::State();
  if (!remove)
    return FALSE;
  // Only the head is replaced here. For a later viewer the head gets the message, and the viewer
  // whose next one is `remove` must relink itself to `next`.
  if (s.viewer == remove) {
    s.viewer = next;
    return TRUE;
  }
  if (s.viewer) {
    SendMessageW(s.viewer, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove),
                 reinterpret_cast<LPARAM>(next));
  }
  return TRUE;
}

}  // namespace win

// Per-window data: window longs, text, properties, thread and process ids.
#include <cstring>

#include <unistd.h>

#include "platform/window/backend.h"
#include "platform/window/message_api.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/text_util.h"
#include "platform/window/window_api.h"

namespace win {

namespace detail {

namespace {

// The whole range must lie inside the bytes, otherwise out stays untouched. With 8 bytes, reading
// 8 at index 4 fails because 12 > 8. The sign is tested first, since a negative index would turn
// into a huge size_t. Copying with memcpy lets index be unaligned.
bool ReadBytes(const std::vector<BYTE>& bytes, int index, void* out, std::size_t size) {
  if (index < 0 || static_cast<std::size_t>(index) + size > bytes.size())
    return false;
  std::memcpy(out, bytes.data() + index, size);
  return true;
}

// Keeps the same bounds as ReadBytes and never grows the vector, so a write past the extra bytes
// is refused whole.
bool WriteBytes(std::vector<BYTE>& bytes, int index, const void* in, std::size_t size) {
  if (index < 0 || static_cast<std::size_t>(index) + size > bytes.size())
    return false;
  std::memcpy(bytes.data() + index, in, size);
  return true;
}

LONG_PTR SetStyle(const WindowPtr& w, int index, DWORD value) {
  DWORD& field = index == GWL_STYLE ? w->style : w->ex_style;
  // The handler of WM_STYLECHANGING gets a pointer to this structure and may alter styleNew, which
  // is why the value to store is taken from it after the send.
  STYLESTRUCT change{field, value};
  Send(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  // Read again after the send, because the handler may itself have changed the style; the topmost
  // bit and the returned value must come from the current one.
  DWORD old = field;
  DWORD next = change.styleNew;
  if (index == GWL_EXSTYLE) {
    // The topmost band is changed with SetWindowPos only.
    next = (next & ~WS_EX_TOPMOST) | (old & WS_EX_TOPMOST);
    // Dropping the layered bit also drops the layered settings, so setting the bit again later
    // starts from the defaults.
    if (!(next & WS_EX_LAYERED))
      w->layered = LayeredState{};
  }
  // Stored before WM_STYLECHANGED goes out, so that a handler asking for the style sees the new
  // one.
  field = next;
  change.styleOld = old;
  Send(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  // Tested after both sends, as a handler may have destroyed the window; the backend is told only
  // about a top-level window that still stands.
  if (IsOnDesktop(*w) && !w->destroyed)
    CurrentBackend().TopLevelPlaced(w->handle);
  return static_cast<LONG_PTR>(old);
}

}  // namespace

}  // namespace detail

using detail::WindowPtr;

// Zero stands for a stale handle, an index out of range and a stored zero alike, so callers cannot
// tell failure from the result alone.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w)
    return 0;
  switch (index) {
    case GWLP_WNDPROC:
      // The last entry is the procedure now installed.
      return reinterpret_cast<LONG_PTR>(w->procs.back());
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: {
      WindowPtr owner = detail::OwnerOf(*w);
      WindowPtr parent = detail::ParentOf(*w);
      // The style picks the relation: a child reports its parent, any other window its owner.
      if (w->style & WS_CHILD)
        return parent ? reinterpret_cast<LONG_PTR>(parent->handle) : 0;
      return owner ? reinterpret_cast<LONG_PTR>(owner->handle) : 0;
    }
    case GWLP_ID:
      return w->id;
    case GWLP_USERDATA:
      return w->user_data;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->ex_style);
    // Unknown negative indexes land here as well and are turned down by ReadBytes, giving 0.
    default: {
      LONG_PTR value = 0;
      return detail::ReadBytes(w->extra, index, &value, sizeof(value)) ? value : 0;
    }
  }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  // The desktop window can be read but none of its data can be replaced.
  if (!w || w->is_desktop)
    return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(
          detail::SetWindowProc(*w, reinterpret_cast<WNDPROC>(value)));
    case GWLP_HINSTANCE: {
      LONG_PTR old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    }
    case GWLP_HWNDPARENT: {
      LONG_PTR old = GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT);
      if (w->style & WS_CHILD)
        return old;  // a child's parent changes with SetParent only
      // The owner is resolved through TopLevelOf, so the window stored may differ from the one the
      // caller named.
      WindowPtr owner = detail::TopLevelOf(detail::FindWindowObject(reinterpret_cast<HWND>(value)));
      // A window cannot own itself. Naming the window, or something that resolves to it, leaves
      // the present owner in place.
      if (owner == w)
        return 0;
      w->owner = owner;
      return old;
    }
    case GWLP_ID: {
      LONG_PTR old = w->id;
      w->id = value;
      return old;
    }
    case GWLP_USERDATA: {
      LONG_PTR old = w->user_data;
      w->user_data = value;
      return old;
    }
    case GWL_STYLE:
    case GWL_EXSTYLE:
      return detail::SetStyle(w, index, static_cast<DWORD>(value));
    default: {
      LONG_PTR old = 0;
      // The read fetches the old value and checks the range at once; the write below uses the same
      // index and size, so it cannot fail.
      if (!detail::ReadBytes(w->extra, index, &old, sizeof(old)))
        return 0;
      detail::WriteBytes(w->extra, index, &value, sizeof(value));
      return old;
    }
  }
}

LONG GetWindowLongW(HWND hwnd, int index) {
  // A procedure address does not fit in 32 bits: the pointer-sized forms are the only way.
  if (index == GWLP_WNDPROC)
    return 0;
  // Extra bytes are read here as 4 bytes and not through the pointer-sized form, which needs 8. A
  // class with 4 extra bytes thus works at index 0, where GetWindowLongPtrW would answer 0.
  if (index >= 0) {
    WindowPtr w = detail::FindWindowObject(hwnd);
    LONG value = 0;
    return w && detail::ReadBytes(w->extra, index, &value, sizeof(value)) ? value : 0;
  }
  return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  // A 32-bit value cannot hold a procedure address; installing it would call a cut pointer.
  if (index == GWLP_WNDPROC)
    return 0;
  // Writes exactly 4 bytes, so two LONGs kept side by side at 0 and 4 do not overwrite each other.
  if (index >= 0) {
    WindowPtr w = detail::FindWindowObject(hwnd);
    LONG old = 0;
    if (!w || !detail::ReadBytes(w->extra, index, &old, sizeof(old)))
      return 0;
    detail::WriteBytes(w->extra, index, &value, sizeof(value));
    return old;
  }
  // Styles are bit sets and are widened without sign: 0x80000000 stays that value instead of
  // gaining 32 high ones. Other values keep their sign, so an id of -1 is still -1 when read in
  // the wide form.
  LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                      ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                      : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, wide));
}

// Words exist only in the extra bytes; a negative index such as GWLP_ID gives 0.
WORD GetWindowWord(HWND hwnd, int index) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  WORD value = 0;
  return w && detail::ReadBytes(w->extra, index, &value, sizeof(value)) ? value : 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  WORD old = 0;
  if (!w || !detail::ReadBytes(w->extra, index, &old, sizeof(old)))
    return 0;
  detail::WriteBytes(w->extra, index, &value, sizeof(value));
  return old;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!IsWindow(hwnd))
    return FALSE;
  // The window's procedure decides the outcome, since the text travels as a message that a
  // subclass may answer itself.
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max_count) {
  if (!buffer || max_count <= 0)
    return 0;
  // Emptied before the handle is checked, so that a stale handle leaves an empty string and not
  // whatever the buffer held.
  buffer[0] = 0;
  if (!IsWindow(hwnd))
    return 0;
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(max_count),
                                       reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
  if (!IsWindow(hwnd))
    return 0;
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace {

// Property names are strings or atoms; both are kept as text ("#<atom>" for atoms).
std::u16string PropKey(LPCWSTR name) {
  // Callers must rule out null first, as null also counts as an atom here and would become "#0".
  // Atom 49152 becomes "#49152", so the string "#49152" names the same property.
  if (detail::window_text::IsAtomPointer(name)) {
    std::string digits = std::to_string(detail::window_text::AtomOf(name));
    return u"#" + std::u16string(digits.begin(), digits.end());
  }
  return name;
}

}  // namespace

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  // A window marked destroyed takes no new properties, though its existing ones can still be read
  // and removed through the functions below while the handle is found.
  if (!w || !name || w->destroyed)
    return FALSE;
  std::u16string key = PropKey(name);
  // Setting a name again replaces the handle and keeps the first spelling of the name; the
  // replaced handle is neither freed nor returned.
  for (auto& [k, v] : w->props) {
    if (detail::window_text::EqualNoCase(k, key)) {
      v = data;
      return TRUE;
    }
  }
  w->props.emplace_back(key, data);
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !name)
    return nullptr;
  std::u16string key = PropKey(name);
  for (const auto& [k, v] : w->props) {
    if (detail::window_text::EqualNoCase(k, key))
      return v;
  }
  // A property stored with a null handle gives the same answer as a missing one.
  return nullptr;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !name)
    return nullptr;
  std::u16string key = PropKey(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (detail::window_text::EqualNoCase(it->first, key)) {
      // Taken out before the erase, which invalidates the iterator. The handle goes back to the
      // caller and is not freed here.
      HANDLE data = it->second;
      w->props.erase(it);
      return data;
    }
  }
  return nullptr;
}

int EnumPropsW(HWND hwnd, PROPENUMPROCW proc) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !proc)
    return -1;
  // Since the loop runs over a copy, a property removed by the callback is still reported, and one
  // added is not.
  auto props = w->props;  // the callback may remove properties
  // Stays -1 when there are no properties; otherwise the last callback's value is returned, with 0
  // meaning it stopped the enumeration.
  int result = -1;
  for (const auto& [k, v] : props) {
    result = proc(hwnd, k.c_str(), v);
    if (!result)
      break;
  }
  return result;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w)
    return 0;
  // A stale handle leaves *process_id unwritten. For the desktop the process id is filled in
  // although the thread returned is 0.
  if (process_id)
    *process_id = GetCurrentProcessId();
  return w->is_desktop ? 0 : w->thread_id;
}

DWORD GetCurrentProcessId() {
  return static_cast<DWORD>(::getpid());
}
DWORD GetCurrentThreadId() {
  return detail::CurrentThreadId();
}

}  // namespace win

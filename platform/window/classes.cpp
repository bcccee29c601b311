// Window classes: registration, lookup by name or atom, class data.
#include <algorithm>
#include <cstring>

#include "platform/base/reset.h"
#include "platform/window/classes_internal.h"
#include "platform/window/register_class.h"
#include "platform/window/styles.h"
#include "platform/window/text_util.h"
#include "platform/window/window_api.h"

namespace win {

namespace detail {

namespace {

// The registered classes in order of registration. Windows hold shared references to their class,
// so an entry removed here lives on while a window still uses it.
struct ClassStore {
  std::vector<std::shared_ptr<WindowClass>> classes;
  // Counts up with each registration and is not set back by a reset, so atoms of dropped classes
  // are not handed out again right away.
  ATOM next_atom = 0xC000;
};

ClassStore& Store() {
  static ClassStore store = [] {
    RegisterResetHook([] {
      // Global classes (the system's controls) stay; the program's classes go.
      auto& list = Store().classes;
      std::erase_if(list, [](const auto& c) { return !(c->style & CS_GLOBALCLASS); });
    });
    return ClassStore{};
  }();
  return store;
}

}  // namespace

// Takes either form of a class name: an atom in pointer form is compared by number, text without
// regard to letter case. Null or an unknown name gives null.
std::shared_ptr<WindowClass> FindClass(LPCWSTR name) {
  if (!name)
    return nullptr;
  for (const auto& c : Store().classes) {
    if (window_text::IsAtomPointer(name) ? c->atom == window_text::AtomOf(name)
                                         : window_text::EqualNoCase(c->name, name))
      return c;
  }
  return nullptr;
}

}  // namespace detail

using detail::FindClass;
using detail::WindowClass;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  // A new class must be named by text; an atom can only refer to a class that already exists, as
  // its number is assigned below.
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName || !wc->lpfnWndProc ||
      wc->cbClsExtra < 0 || wc->cbWndExtra < 0 ||
      detail::window_text::IsAtomPointer(wc->lpszClassName)) {
    return 0;
  }
  // The instance plays no part: a name taken by any module or by a system control is refused,
  // whatever its letter case.
  if (FindClass(wc->lpszClassName))
    return 0;  // already registered
  auto c = std::make_shared<WindowClass>();
  detail::ClassStore& store = detail::Store();
  c->atom = store.next_atom++;
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->class_extra_bytes = wc->cbClsExtra;
  c->window_extra_bytes = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->small_icon = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  // Only a menu given by name is kept. One given as a resource number leaves menu_name empty,
  // which GetClassInfoExW reports as null.
  if (wc->lpszMenuName && !detail::window_text::IsAtomPointer(wc->lpszMenuName))
    c->menu_name = wc->lpszMenuName;
  c->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
  store.classes.push_back(c);
  return c->atom;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc)
    return 0;
  // Neither cbSize nor hIconSm is set below, so the structure's own defaults must supply the size
  // that RegisterClassExW checks.
  WNDCLASSEXW ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExW(&ex);
}

// Fails while a window of the class is still alive; windows already marked destroyed do not count,
// even if they are still in the table.
BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE) {
  auto c = FindClass(class_name);
  if (!c)
    return FALSE;
  for (const auto& w : detail::WindowTable().All()) {
    if (w->window_class == c && !w->destroyed)
      return FALSE;  // still in use
  }
  std::erase(detail::Store().classes, c);
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR class_name, WNDCLASSEXW* out) {
  auto c = FindClass(class_name);
  if (!c || !out)
    return FALSE;
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->class_extra_bytes;
  out->cbWndExtra = c->window_extra_bytes;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hIconSm = c->small_icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  // This pointer and the class name below point into the class object itself, so a caller that
  // needs them after the class is gone must copy the text.
  out->lpszMenuName = c->menu_name.empty() ? nullptr : c->menu_name.c_str();
  out->lpszClassName = c->name.c_str();
  // The atom serves as the TRUE result.
  return c->atom;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int max_count) {
  auto w = detail::FindWindowObject(hwnd);
  if (!w)
    return 0;
  return detail::window_text::CopyToBuffer(w->window_class->name, buffer, max_count);
}

namespace {

// Reads a T at a byte offset into the class's extra bytes, or leaves value alone and returns false
// when it does not fit whole. With 16 extra bytes and an 8-byte T, index 8 is the last that works.
// The copy goes through memcpy because the offset need not be aligned.
template <typename T>
bool ReadExtra(const std::vector<BYTE>& bytes, int index, T* value) {
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > bytes.size())
    return false;
  std::memcpy(value, bytes.data() + index, sizeof(T));
  return true;
}

template <typename T>
bool WriteExtra(std::vector<BYTE>& bytes, int index, T value) {
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > bytes.size())
    return false;
  std::memcpy(bytes.data() + index, &value, sizeof(T));
  return true;
}

}  // namespace

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
  auto w = detail::FindWindowObject(hwnd);
  if (!w)
    return 0;
  const WindowClass& c = *w->window_class;
  switch (index) {
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON:
      return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM:
      return reinterpret_cast<ULONG_PTR>(c.small_icon);
    case GCLP_HMODULE:
      return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCLP_WNDPROC:
      return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE:
      return c.style;
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(c.window_extra_bytes);
    case GCL_CBCLSEXTRA:
      return static_cast<ULONG_PTR>(c.class_extra_bytes);
    case GCW_ATOM:
      return c.atom;
    // Other indexes are offsets into the class's extra bytes; a negative one that no case names
    // fails the range check and gives 0.
    default: {
      ULONG_PTR value = 0;
      return ReadExtra(c.extra, index, &value) ? value : 0;
    }
  }
}

// Changes the class shared by its windows, not just the one given, and returns the previous value.
// A result of 0 can mean a failure or a previous value of 0.
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  auto w = detail::FindWindowObject(hwnd);
  if (!w)
    return 0;
  WindowClass& c = *w->window_class;
  // Read before the switch overwrites it.
  ULONG_PTR old = GetClassLongPtrW(hwnd, index);
  switch (index) {
    case GCLP_HBRBACKGROUND:
      c.background = reinterpret_cast<HBRUSH>(value);
      break;
    case GCLP_HCURSOR:
      c.cursor = reinterpret_cast<HCURSOR>(value);
      break;
    case GCLP_HICON:
      c.icon = reinterpret_cast<HICON>(value);
      break;
    case GCLP_HICONSM:
      c.small_icon = reinterpret_cast<HICON>(value);
      break;
    case GCLP_HMODULE:
      c.instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GCLP_WNDPROC:
      c.proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GCL_STYLE:
      c.style = static_cast<UINT>(value);
      break;
    // The atom and the two extra-byte sizes can be read but not set: their negative indexes end up
    // here and are refused, which keeps the recorded sizes in step with the storage.
    default:
      if (!WriteExtra(c.extra, index, value))
        return 0;
  }
  return old;
}

// Lets a control's registration be repeated without harm. A class already found under the name
// counts as success, and its procedure, style and cursor stay as they were. A cursor of 0
// registers the class without one.
BOOL RegisterClassOnce(LPCWSTR name, WNDPROC procedure, UINT style, int cursor) {
  if (detail::FindClass(name))
    return TRUE;
  WNDCLASSEXW wc;
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.hCursor = cursor ? LoadCursorW(nullptr, MAKEINTRESOURCEW(cursor)) : nullptr;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace win

/*
 * Keeps one process-wide theming switch and hands out theme handles that remember the class they
 * were opened for. OpenThemeData picks the class from a list, and the drawing and region calls
 * look the handle up again, check part and state, and leave the shapes to the theme_parts
 * functions. The switch is consulted when a theme is opened or queried, not when it is drawn, so
 * handles opened earlier still draw after theming is turned off.
 */
#include "platform/theme/theme.h"

#include <atomic>
#include <string>

#include "platform/base/reset.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/gdi/user_objects.h"
#include "platform/theme/theme_parts.h"
#include "platform/theme/theme_testing.h"

namespace win {

namespace {

using detail::ThemeClass;

// What a theme handle refers to. The class is all that is stored; part, state and rectangle come
// with the calls.
struct ThemeObject : detail::UserObject {
  ThemeClass theme_class = ThemeClass::kButton;
};

// Created on first use, together with one reset hook that turns theming back on. The flag is not
// deleted, so the pointer captured by the hook stays valid.
std::atomic<bool>& Enabled() {
  static std::atomic<bool>* enabled = [] {
    auto* flag = new std::atomic<bool>(true);
    detail::RegisterResetHook([flag] { *flag = true; });
    return flag;
  }();
  return *enabled;
}

// Changes ASCII letters only, so matching class names does not depend on the locale.
char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;
}

// Lower-cases the name as well as trimming it, which ClassNamed relies on. Spaces are removed,
// other white space is not.
std::u16string Trimmed(std::u16string name) {
  while (!name.empty() && name.front() == u' ')
    name.erase(name.begin());
  while (!name.empty() && name.back() == u' ')
    name.pop_back();
  for (char16_t& c : name)
    c = Lower(c);
  return name;
}

// Leaves *out untouched when the name is unknown, so callers may read it only after true.
// "explorerbar" can be opened, but IsKnownPart accepts no part of it, so drawing with such a
// handle gives E_INVALIDARG.
bool ClassNamed(const std::u16string& name, ThemeClass* out) {
  if (name == u"button") {
    *out = ThemeClass::kButton;
  } else if (name == u"toolbar") {
    *out = ThemeClass::kToolbar;
  } else if (name == u"explorerbar") {
    *out = ThemeClass::kExplorerBar;
  } else {
    return false;
  }
  return true;
}

// chars counts the terminator too. Longer text is cut: with room for 5, "NormalColor" becomes
// "Norm" and a zero.
void CopyName(LPWSTR buffer, int chars, const std::u16string& text) {
  if (!buffer || chars <= 0)
    return;
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(chars - 1));
  text.copy(buffer, n);
  buffer[n] = 0;
}

}  // namespace

BOOL IsAppThemed() {
  return Enabled() ? TRUE : FALSE;
}
BOOL IsThemeActive() {
  return Enabled() ? TRUE : FALSE;
}

HTHEME OpenThemeData(HWND, LPCWSTR class_list) {
  if (!Enabled() || !class_list)
    return nullptr;
  std::u16string list(class_list);
  std::size_t start = 0;
  // The first known name wins, so "Foo; Toolbar" opens the toolbar class. A piece that runs to the
  // end of the list sets start past list.size(), which ends the loop.
  while (start <= list.size()) {
    std::size_t end = list.find(u';', start);
    if (end == std::u16string::npos)
      end = list.size();
    ThemeClass theme_class;
    if (ClassNamed(Trimmed(list.substr(start, end - start)), &theme_class)) {
      auto theme = std::make_shared<ThemeObject>();
      theme->theme_class = theme_class;
      return static_cast<HTHEME>(detail::AddUserObject(std::move(theme)));
    }
    start = end + 1;
  }
  return nullptr;
}

HRESULT CloseThemeData(HTHEME theme) {
  // Nothing is removed unless the handle resolves to a theme.
  if (!detail::GetUserObject<ThemeObject>(theme))
    return E_HANDLE;
  detail::RemoveUserObject(theme);
  return S_OK;
}

HRESULT DrawThemeBackground(HTHEME handle, HDC dc, int part, int state, const RECT* rect,
                            const RECT* clip) {
  auto theme = detail::GetUserObject<ThemeObject>(handle);
  if (!theme)
    return E_HANDLE;
  if (!rect)
    return E_POINTER;
  if (GetObjectType(dc) == 0)
    return E_HANDLE;
  if (!detail::IsKnownPart(theme->theme_class, part, state))
    return E_INVALIDARG;
  // The clip is narrowed for this one part, so the DC's state is saved first. Both rectangles are
  // intersected with the clip already in force and cannot widen it.
  const SavedDC saved(dc);
  if (clip)
    IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
  IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  detail::PaintPart(dc, theme->theme_class, part, state, *rect);
  return S_OK;
}

HRESULT GetThemeBackgroundRegion(HTHEME handle, HDC, int part, int state, const RECT* rect,
                                 HRGN* region) {
  auto theme = detail::GetUserObject<ThemeObject>(handle);
  if (!theme)
    return E_HANDLE;
  if (!rect || !region)
    return E_POINTER;
  // The state is checked but has no effect on the region, and neither the DC nor its clip is
  // consulted.
  if (!detail::IsKnownPart(theme->theme_class, part, state))
    return E_INVALIDARG;
  *region = detail::PartRegion(theme->theme_class, part, *rect);
  return *region ? S_OK : E_FAIL;
}

HRESULT GetCurrentThemeName(LPWSTR file, int file_chars, LPWSTR color, int color_chars, LPWSTR size,
                            int size_chars) {
  // With theming off the buffers are not written at all.
  if (!Enabled())
    return E_FAIL;
  CopyName(file, file_chars, u"builtin.style");
  CopyName(color, color_chars, u"NormalColor");
  CopyName(size, size_chars, u"NormalSize");
  return S_OK;
}

namespace detail {

void SetThemingEnabled(bool enabled) {
  Enabled() = enabled;
}

}  // namespace detail

}  // namespace win

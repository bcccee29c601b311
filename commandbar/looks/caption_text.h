// Caption text of the looks: one place that says with which DrawText flags bar and menu texts
// are measured and drawn, so measuring and painting always agree.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/text/draw_text_flags.h"

namespace commandbar {

// Single line, "&" underlining the mnemonic: how every caption and shortcut is drawn.
inline constexpr win::UINT kCaptionFormat = win::DT_SINGLELINE;

// What parts a menu item's caption from its shortcut.
inline constexpr char16_t kCaptionShortcutGap[] = u"  ";

// The size of a text drawn on one line with kCaptionFormat (plus `extra_format`, such as
// DT_RTLREADING) in the font selected into dc; 0 x 0 for an empty text.
win::SIZE MeasureCaption(win::HDC dc, std::u16string_view text, win::UINT extra_format = 0);

// Selects a font into a device context for the lifetime of the object, then the previous one
// back. A null font changes nothing.
class ScopedFontSelection {
 public:
  ScopedFontSelection(win::HDC dc, win::HFONT font);
  ~ScopedFontSelection();
  ScopedFontSelection(const ScopedFontSelection&) = delete;
  ScopedFontSelection& operator=(const ScopedFontSelection&) = delete;

 private:
  win::HDC dc_;
  win::HGDIOBJ previous_ = nullptr;
};

}  // namespace commandbar

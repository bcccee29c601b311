// Puts the texts of the current UI language (`sUiLang`) on the main window: menu and tool bar
// items, labels, check boxes, the window title, the six command buttons and their tool tips, both
// language lists, the address panel's widths, and the site menu and ticker lists of that language
// from the maker's server.
#pragma once

#include <span>
#include <string_view>

#include "platform/window/message_ids.h"

namespace app {

class FormMian;

// When the site and ticker lists are fetched: at once, or once the window has been shown and
// painted (the start-up must not wait for the maker's server before the window appears).
enum class ListFetch { kNow, kAfterShow };

// The one-shot timer of the main window that fetches the lists after it was shown: a timer
// message comes after the window's first paint, which a posted message would not.
inline constexpr win::UINT_PTR kFetchListsTimer = 0x4C56;  // private to the main window
inline constexpr win::UINT kFetchListsDelayMs = 10;

struct CaptionOfKey {
  std::u16string_view key;
  int text;
};

// The command bar items and the texts they show, in the order they are set.
std::span<const CaptionOfKey> CommandBarCaptions();

// Address panel widths in pixels ("Url", "UrlText", "UrlCmd") for UI language 1 to 6.
struct PanelWidths {
  int url;
  int url_text;
  int url_cmd;
};
PanelWidths AddressPanelWidths(int ui_language);

// Steps in order; a step that fails (a text the table lacks) ends the call there and raises.
// Both lists are left without a selection: the caller sets them.
void ApplyUiLanguage(FormMian& form, ListFetch fetch);

// The site menu and the ticker from the lists of the current UI language.
void LoadLanguageLists(FormMian& form);

}  // namespace app

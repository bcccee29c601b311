// The translator's whole command bar vocabulary: every button with its key, image, first caption,
// style and shortcut, and every bar with its buttons in display order. BuildCommandBar makes them
// through a command bar element's process-wide collections; captions in the user's language come
// afterwards (ApplyUiLanguage).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "app/command_bar/command_bar_surface.h"

namespace app {

// Images of the menu image strip (resource MENU_IMAGES), by index.
enum MenuImage : std::int32_t {
  kNoImage = -1,
  kImageTranslate = 0,
  kImageOpen = 1,
  kImageSave = 2,
  kImageExit = 3,
  kImageOptions = 4,
  kImageHelp = 5,
  kImageHome = 6,
  kImageAbout = 7,
  kImageServiceHome = 8,
  kImageWindow = 9,
  kImageFont = 10,
  kImageWebSite = 11,
};

struct ButtonEntry {
  std::u16string_view key;
  std::int32_t icon;
  std::u16string_view caption;
  std::int32_t style;
  std::int16_t shortcut_key = 0;  // 0: none
  bool caption_in_toolbar = false;
  bool hidden = false;
  bool checked = false;
};

struct BarEntry {
  std::u16string_view key;
  std::u16string_view title;
  std::vector<std::u16string_view> buttons;  // display order
  std::u16string_view opened_by;             // the button that drops it down; empty for none
};

// The 61 buttons in their order of creation.
std::span<const ButtonEntry> CommandBarButtons();
// The 8 bars in their order of creation.
std::span<const BarEntry> CommandBars();

// A control of the window shown over a panel button.
struct PanelControl {
  std::u16string_view key;
  std::shared_ptr<framework::Control> control;
};

// Makes every button (a panel button gets its control from `panels` right after it is made),
// then every bar with its buttons, each bar given to the button that opens it right after it is
// filled. Raises what the collections raise (a key made twice: 457).
void BuildCommandBar(CommandBarSurface& bar, std::span<const PanelControl> panels);

}  // namespace app

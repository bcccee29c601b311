// The four visual styles of the main window: 0 "Office XP", 1 "Office 2003", 2 "Sky Blue",
// 3 "System". A style sets the drawing style of every command bar and the colours and button
// looks of the window's own surfaces; it is stored as the setting "Style".
#pragma once

#include <cstdint>
#include <optional>

namespace app {

class FormMian;

inline constexpr int kDefaultStyle = 2;

// What one style sets.
struct StyleLook {
  std::uint32_t back_colour;  // window, pane area and check boxes (RGB or system colour)
  std::int32_t button_style;  // the six command buttons
  bool buttons_take_back_colour;
  std::int32_t ticker_scheme;  // colour scheme of the ticker bar
};

// The look of style 0 to 3; none for any other number.
std::optional<StyleLook> LookOfStyle(int style);

// Applies style 0 to 3 (another number changes nothing), then hides and shows the window, which
// repaints it with all its controls.
void ApplyStyle(FormMian& form, int style);

}  // namespace app

#include "app/styles/apply_style.h"

#include <array>

#include "app/main_window/form_mian.h"
#include "framework/forms/drawing_surface.h"
#include "platform/base/sys_colors.h"

namespace app {

namespace {

constexpr std::uint32_t Rgb(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red | (green << 8) | (blue << 16));
}

// Colour schemes of the button control.
constexpr std::int32_t kSchemeOwnColours = 0;
constexpr std::int32_t kSchemeLight = 2;

constexpr std::array<StyleLook, 4> kLooks = {{
    {framework::SystemColor(win::COLOR_BTNFACE), 4, false, kSchemeLight},
    {Rgb(173, 209, 255), 5, true, kSchemeOwnColours},
    {Rgb(183, 222, 249), 10, true, kSchemeOwnColours},
    {framework::SystemColor(win::COLOR_3DHIGHLIGHT), 13, false, kSchemeLight},
}};

}  // namespace

std::optional<StyleLook> LookOfStyle(int style) {
  if (style < 0 || style >= static_cast<int>(kLooks.size()))
    return std::nullopt;
  return kLooks[static_cast<std::size_t>(style)];
}

// The button style goes before the back colour: a button style brings its own colours, and a
// back colour set afterwards gives the button colours derived from it.
void ApplyStyle(FormMian& form, int style) {
  if (const std::optional<StyleLook> look = LookOfStyle(style)) {
    form.cmdBar().SetStyle(style);
    form.SetBackColor(look->back_colour);
    form.Pic1().SetBackColor(look->back_colour);
    form.Check1().SetBackColor(look->back_colour);
    form.Check2().SetBackColor(look->back_colour);
    for (int i = 0; i < kCommandButtonCount; ++i) {
      form.zelbutton(i).SetButtonStyle(look->button_style);
      if (look->buttons_take_back_colour)
        form.zelbutton(i).SetBackColor(look->back_colour);
    }
    form.zelbutton2().SetColorScheme(look->ticker_scheme);
  }
  form.SetVisible(false);
  form.SetVisible(true);
}

}  // namespace app

/*
 * Resets a look to the starting values of its button style. When both functions are wanted, the
 * scheme has to be settled first, because the back colour is then looked up by style and scheme
 * together. The lookup can come back empty, and the look then keeps the back colour it has.
 */
#include "controls/button/default_colors.h"

#include <optional>

#include "controls/button/color_math.h"
#include "platform/base/sys_colors.h"

namespace button {
namespace {

// The default back colour of a style in a scheme; none where the current one is kept.
std::optional<win::COLORREF> DefaultBackColor(int style, int scheme) {
  // These styles take the system button face whatever the scheme is, so even an out-of-range
  // scheme gives them a colour.
  switch (style) {
    case 0:
    case 1:
    case 4:
    case 6:
    case 7:
    case 11:
    case 12:
      return win::GetSysColor(win::COLOR_BTNFACE);
    default:
      break;
  }
  struct Row {
    int style;
    win::COLORREF schemes[3];
  };
  static const Row kRows[] = {
      {2, {win::RGB(236, 235, 231), win::RGB(243, 238, 219), win::RGB(240, 241, 252)}},
      {3,
       {win::RGB(224, 236, 253), win::RGB(232, 237, 222),
        ShiftColor(win::RGB(212, 212, 212), 0.06f)}},
      {5,
       {win::RGB(202, 225, 252), win::RGB(212, 214, 186),
        ShiftColor(win::RGB(160, 158, 186), 0.15f)}},
      {8, {win::RGB(173, 209, 255), win::RGB(212, 214, 186), win::RGB(224, 223, 227)}},
      {10, {win::RGB(173, 209, 255), win::RGB(212, 214, 186), win::RGB(224, 223, 227)}},
      {9, {win::RGB(173, 209, 255), win::RGB(212, 214, 186), win::RGB(213, 214, 225)}},
  };
  // Guards the index into schemes[3]. With scheme 3, for example, style 5 gets no default and its
  // back colour stays.
  if (scheme < 0 || scheme > 2)
    return std::nullopt;
  for (const Row& row : kRows) {
    if (row.style == style)
      return row.schemes[scheme];
  }
  return std::nullopt;
}

}  // namespace

void SetDefaultColorScheme(ButtonLook& look) {
  switch (look.button_style) {
    case 3:
    case 9:
      look.color_scheme = 2;
      break;
    case 5:
    case 11:
    case 12:
    case 13:
      break;
    default:
      look.color_scheme = 0;
      break;
  }
}

void SetDefaultColors(ButtonLook& look) {
  const int style = look.button_style;
  if (const std::optional<win::COLORREF> back = DefaultBackColor(style, look.color_scheme))
    look.back_color = *back;
  look.fore_color = TranslateColor(kSystemColor | win::COLOR_BTNTEXT);
  look.show_focus_rect = style == 0 || style == 1 || style == 9;
  // The flag is set here but not cleared for other styles, so a later change of style leaves it
  // on.
  if (style == 4)
    look.picture_push_on_hover = true;
}

}  // namespace button

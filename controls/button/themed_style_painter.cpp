#include <utility>

#include "controls/button/button_region.h"
#include "controls/button/draw_primitives.h"
#include "controls/button/style_painters.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/theme/theme.h"

namespace button {
namespace {

int PartState(const ButtonLook& look, int state) {
  if (!look.enabled)
    return win::PBS_DISABLED;
  if (state == kStateNormal && (look.has_focus || look.is_default) && look.is_parent_active)
    return win::PBS_DEFAULTED;
  switch (state) {
    case kStateHot:
      return win::PBS_HOT;
    case kStatePressed:
      return win::PBS_PRESSED;
    default:
      return win::PBS_NORMAL;
  }
}

// Draws a visual-style part over the whole button and gives the window the part's shape.
void DrawThemePart(ButtonSurface& surface, const char16_t* class_list, int part, int state) {
  win::OwnedTheme theme(win::OpenThemeData(surface.window, class_list));
  if (!theme)
    return;
  const win::RECT shape{-1, -1, surface.width + 1, surface.height + 2};
  win::HRGN region = nullptr;  // stays null when the part has no shape
  win::GetThemeBackgroundRegion(theme.get(), surface.dc, part, state, &shape, &region);
  win::OwnedRegion owned_region(region);
  if (surface.window)
    ApplyWindowRegion(surface.window, std::move(owned_region));
  const win::RECT all{0, 0, surface.width, surface.height};
  win::DrawThemeBackground(theme.get(), surface.dc, part, state, &all, &all);
}

}  // namespace

void PaintThemedStyle(Painter& p, int state) {
  ButtonSurface& surface = p.surface();
  surface.background = win::GetSysColor(win::COLOR_BTNFACE);
  FillRectColor(surface.dc, surface.background, win::RECT{0, 0, surface.width, surface.height});
  DrawThemePart(surface, u"Button", win::BP_PUSHBUTTON, PartState(p.look(), state));
  p.Content();
}

}  // namespace button

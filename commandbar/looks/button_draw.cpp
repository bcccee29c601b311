// The dispatch of button painting by the kind of bar.
#include "commandbar/looks/button_draw.h"

#include "commandbar/model/button_int.h"
#include "framework/error_guard.h"
#include "framework/forms/control.h"

namespace commandbar {

namespace {

// Testing Visible first avoids hiding the control again on every repaint. An error raised by the
// control is swallowed here, so the remaining buttons still get painted.
void HidePanelControl(const cButtonInt& button) {
  framework::ResumeNext ignore_errors;
  ignore_errors.Run([&] {
    if (const auto panel = button.PanelControl(); panel != nullptr && panel->Visible())
      panel->SetVisible(false);
  });
}

}  // namespace

void DrawButton(const cButtonInt& button, cDrawButtonParams& params) {
  // The add-or-remove list overrides both Hidden and Visible, so its entries never reach the panel
  // hiding below.
  const bool drawn = params.SizeStyle == eSizeAddRemoveList || (!params.Hidden && button.Visible());
  if (!drawn) {
    if (button.Style() == ePanel)
      HidePanelControl(button);
    return;
  }
  if (IsMenuSizeStyle(params.SizeStyle)) {
    DrawMenuItem(button, params);
  } else {
    DrawToolbarButton(button, params);
  }
}

}  // namespace commandbar

/*
 * Sets a dialog's fixed frame before its window exists and corrects its outer size afterwards,
 * when the border's share can be measured.
 */
#include "app/dialog_frame/dialog_frame.h"

#include "framework/forms/form.h"

namespace app {

void SetDialogFrame(framework::Form& dialog, double client_width, double client_height) {
  dialog.SetBorderStyle(framework::FormBorderStyle::kFixedSingle);
  dialog.SetMinButton(false);
  dialog.SetMaxButton(false);
  dialog.SetStartUpPosition(framework::StartUpPosition::kCenterOwner);
  dialog.SetShowInTaskbar(false);
  dialog.Move(0, 0, client_width, client_height);
}

void FitClientArea(framework::Form& form, double client_width, double client_height) {
  // Outer less inner size is the frame: 4800 wide with 4710 inside, a wanted 6000 becomes 6090.
  form.Move(form.Left(), form.Top(), client_width + form.Width() - form.ScaleWidth(),
            client_height + form.Height() - form.ScaleHeight());
}

}  // namespace app

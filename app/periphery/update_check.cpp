/*
 * Disabling Timer2 within its own tick makes the timer single-shot.
 */
#include "app/periphery/update_check.h"

#include "app/main_window/form_mian.h"

namespace app {

void Timer2_Timer(FormMian& owner) {
  owner.Timer2().SetEnabled(false);
}

}  // namespace app

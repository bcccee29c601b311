/*
 * Registers the Edit and Static window classes, handing each to its control's own function.
 */
#include "platform/controls/edit/system_classes.h"

#include "platform/controls/edit/edit.h"
#include "platform/controls/static/static_control.h"

namespace win {

void RegisterSystemControlClasses() {
  detail::RegisterEditClass();
  detail::RegisterStaticClass();
}

}  // namespace win

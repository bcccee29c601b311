/*
 * Reports start at logon as off and takes a change without acting on it.
 */
#include "app/periphery/autorun.h"

namespace app {

bool IsAutoRunOn() {
  return false;
}

void SetAutoRun(bool) {}

}  // namespace app

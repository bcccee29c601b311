#include "platform/system/sodium_init.h"

#include <sodium.h>

namespace win::detail {

bool InitialiseSodium() {
  // sodium_init is safe to call from several threads and returns 1 once it has run.
  static const bool started = sodium_init() >= 0;
  return started;
}

}  // namespace win::detail

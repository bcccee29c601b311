/*
 * Picks the display from the environment; each early return leaves the current backend in place.
 */
#include "platform/backend/x11/display_backend.h"

#include <cstdlib>
#include <cstring>

#include "platform/backend/x11/x11_backend.h"

namespace win {

bool InstallDisplayBackend() {
  const char* headless = std::getenv("LINGVARO_HEADLESS");
  // Only the exact text "1" forces headless; "0" or "true" does not.
  if (headless && std::strcmp(headless, "1") == 0)
    return false;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display)
    return false;
  auto backend = detail::X11Backend::Open(display);
  if (!backend)
    return false;
  detail::InstallBackend(std::move(backend));
  return true;
}

}  // namespace win

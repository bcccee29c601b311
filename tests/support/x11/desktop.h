// The desktops the X11 tests of top-level windows run on: a bare X server, and one where a real
// window manager frames, places and focuses the windows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/base/win_types.h"
#include "tests/support/x11/openbox.h"
#include "tests/support/x11/x11_peer.h"

namespace lingvaro::testing {

enum class Desktop { kBare, kOpenbox };

inline const char* DesktopName(Desktop desktop) {
  return desktop == Desktop::kOpenbox ? "Openbox" : "Bare";
}

inline void PrintTo(Desktop desktop, std::ostream* out) {
  *out << DesktopName(desktop);
}

// Test names of a table of desktops (`::testing::Values(Desktop::kBare, Desktop::kOpenbox)`).
struct DesktopTestName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return DesktopName(info.param);
  }
};

// Starts the window manager of `desktop` on `display_name` into `manager` (none for a bare
// server).
inline ::testing::AssertionResult StartDesktop(Desktop desktop, const std::string& display_name,
                                               std::unique_ptr<Openbox>& manager) {
  manager.reset();
  if (desktop == Desktop::kBare)
    return ::testing::AssertionSuccess();
  manager = std::make_unique<Openbox>();
  if (manager->Start(display_name))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << manager->error();
}

// Where the layer means the top-level window `hwnd` to show on the server of `desktop`: its
// client area where a window manager frames it (it has a caption), the whole window otherwise.
X11Peer::Bounds ExpectedXBounds(win::HWND hwnd, Desktop desktop);

}  // namespace lingvaro::testing

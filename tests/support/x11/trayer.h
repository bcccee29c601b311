// A real XEmbed tray on a test's private X server: trayer, a strip at the bottom right of the
// screen that takes its part of the work area, ended when the object goes.
#pragma once

#include <optional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/x11/x11_peer.h"

namespace lingvaro::testing {

class Trayer {
 public:
  Trayer() = default;
  ~Trayer();
  Trayer(const Trayer&) = delete;
  Trayer& operator=(const Trayer&) = delete;

  // Starts the tray on `display_name` (a window manager runs there) and waits, bounded, until it
  // owns the tray selection. False with `error()` set when it cannot.
  bool Start(const std::string& display_name);
  const std::string& error() const { return error_; }

  // Where the icon window whose class hint names `res_name` shows in the tray (root
  // coordinates), once the tray has embedded and mapped it.
  std::optional<X11Peer::Bounds> DockedIcon(const std::string& res_name) const;

  // Stops the tray's process, as a busy tray that gets to what happens late: what reaches it
  // waits in order until Resume.
  void Pause();
  void Resume();

 private:
  test_support::ScopedTempDir folder_;
  test_support::ChildProcess process_;
  _XDisplay* display_ = nullptr;
  std::string error_;
};

}  // namespace lingvaro::testing

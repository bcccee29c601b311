// A real window manager on a test's private X server: openbox, with a configuration of its own
// (two workspaces, no animations, focus on a click, new windows focused, the usual key bindings
// of a desktop: Alt+Tab, Alt+F4, Ctrl+Alt+arrows to the workspace on the left or right, the
// Windows key with F1 to the first) and private folders, so that nothing of the machine's user
// takes part. Ended, with its frames, when the object goes; the clients stay.
#pragma once

#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/x11/x11_peer.h"

namespace lingvaro::testing {

class Openbox {
 public:
  Openbox() = default;
  ~Openbox();
  Openbox(const Openbox&) = delete;
  Openbox& operator=(const Openbox&) = delete;

  // Starts the manager on `display_name` and waits, bounded, until it manages the screen and
  // answers requests. False with `error()` set when it cannot.
  bool Start(const std::string& display_name);
  const std::string& error() const { return error_; }

  // A round trip through the manager: returns once it has handled everything the server had
  // received before the call (it answers a frame-extents request for a window of its own, in
  // order). Callers flush their own connections first. False when no answer came in a bounded
  // time.
  bool RoundTrip();

  // Stops the manager's process, as a busy manager that gets to its requests late: requests to
  // it wait in order until Resume. Nothing may wait for the manager meanwhile.
  void Pause();
  void Resume();

 private:
  bool WriteConfiguration();
  bool Spawn(const std::string& display_name);
  bool WaitUntilManaging();
  bool WaitUntilAnswering();
  bool Ask(XId window, bool repeat);

  test_support::ScopedTempDir folder_;
  test_support::ChildProcess process_;
  _XDisplay* display_ = nullptr;
  XId probe_ = 0;
  std::string error_;
};

}  // namespace lingvaro::testing

// Another program on the test's X server: a window of its own connection, which counts the keys
// typed into it and can copy a text to the CLIPBOARD, as a terminal the user works in does.
#pragma once

#include <string>

#include "tests/support/x11/x11_peer.h"

namespace lingvaro::testing {

class OtherProgram {
 public:
  // Maps its window at `left`, `top`: a window manager focuses it as it maps it.
  explicit OtherProgram(const std::string& display_name, int left = 600, int top = 300);
  ~OtherProgram();
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  XId window() const { return window_; }
  // Takes the keyboard focus itself (on a bare server nothing else gives it).
  void TakeKeyboard();
  // The user copies `text` (UTF-8) there: the program takes the CLIPBOARD and serves it while
  // keys() or HandleEvents runs.
  void Copy(const std::string& text);
  // Answers what has arrived (requests for its copy, the keys typed into its window).
  void HandleEvents();
  // The keys pressed in its window so far.
  int keys();

 private:
  X11Peer peer_;
  XId window_ = 0;
  int keys_ = 0;
};

}  // namespace lingvaro::testing

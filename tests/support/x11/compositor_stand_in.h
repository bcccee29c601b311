// A stand-in for a compositing manager: another X client that owns the _NET_WM_CM_S<screen>
// selection while it lives. It composes nothing; programs only look at who owns the selection.
#pragma once

#include <string>

struct _XDisplay;

namespace lingvaro::testing {

class CompositorStandIn {
 public:
  explicit CompositorStandIn(const std::string& display_name);
  ~CompositorStandIn();  // gives the selection up and waits until the server has done so
  CompositorStandIn(const CompositorStandIn&) = delete;
  CompositorStandIn& operator=(const CompositorStandIn&) = delete;

  // True when the connection opened and the selection is ours.
  bool owns_selection() const { return owns_; }

 private:
  _XDisplay* display_ = nullptr;
  bool owns_ = false;
  unsigned long selection_ = 0;
};

}  // namespace lingvaro::testing

// The X11 backend over a private X server, for a benchmark: the server starts and the backend is
// installed over a reset layer when it is made; the benchmark is skipped when either fails (ok()
// is false then). When it goes, the layer is reset and the backend uninstalled.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backend/x11/x11_backend.h"
#include "platform/testing/testing.h"
#include "tests/support/x11/xvfb_server.h"

namespace lingvaro::bench {

class X11BenchDisplay {
 public:
  explicit X11BenchDisplay(benchmark::State& state) {
    if (!server_.Start()) {
      state.SkipWithError(("no X server: " + server_.error()).c_str());
      return;
    }
    win::testing::ResetLayer();
    auto owned = win::detail::X11Backend::Open(server_.display_name().c_str());
    if (!owned) {
      state.SkipWithError("cannot open the X display");
      return;
    }
    backend_ = owned.get();
    win::detail::InstallBackend(std::move(owned));
  }
  ~X11BenchDisplay() {
    if (!backend_)
      return;
    win::testing::ResetLayer();
    win::detail::InstallBackend(nullptr);
  }
  X11BenchDisplay(const X11BenchDisplay&) = delete;
  X11BenchDisplay& operator=(const X11BenchDisplay&) = delete;

  bool ok() const { return backend_ != nullptr; }
  win::detail::X11Backend& backend() const { return *backend_; }

 private:
  testing::XvfbServer server_;
  win::detail::X11Backend* backend_ = nullptr;
};

}  // namespace lingvaro::bench

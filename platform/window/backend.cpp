// The backend in use: headless unless a display backend was installed.
#include "platform/window/backend.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/reset.h"
#include "platform/gdi/surface_dc.h"

namespace win::detail {

namespace {

std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend = [] {
    // The hook looks up Slot() when the reset runs, so it resets the backend installed at that
    // time, not necessarily this first one.
    RegisterResetHook([] {
      if (Slot())
        Slot()->Reset();
    });
    return std::unique_ptr<Backend>(std::make_unique<HeadlessBackend>());
  }();
  return backend;
}

void PublishScreenSize(const Backend& backend) {
  auto monitors = backend.Monitors();
  // Without monitors the size published last stays in force.
  if (monitors.empty())
    return;
  SetScreenSizeForDeviceCaps(monitors[0].area.right - monitors[0].area.left,
                             monitors[0].area.bottom - monitors[0].area.top);
}

}  // namespace

Backend& CurrentBackend() {
  // Only the first call publishes the size. It reads Slot() directly, because CurrentBackend()
  // would enter this static's initialiser again.
  static bool published = [] {
    PublishScreenSize(*Slot());
    return true;
  }();
  (void)published;
  return *Slot();
}

void InstallBackend(std::unique_ptr<Backend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
  ScreenLayoutChanged();
}

void PublishScreenLayout() {
  PublishScreenSize(CurrentBackend());
}

}  // namespace win::detail

// The seam between the window core and what stands behind it: a memory screen with a virtual
// clock (headless) or a real display. The window core asks the backend for the time, the
// monitors and the way to wait; it tells the backend when a top-level window's pixels changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/win_types.h"

namespace win::detail {

struct MonitorLayout {
  RECT area;  // screen pixels
  RECT work;  // the area minus task bars
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Milliseconds on the layer's clock.
  virtual std::uint64_t NowMs() const = 0;
  // True when the clock only moves when told to (then MoveClockTo is how time passes).
  virtual bool HasVirtualClock() const = 0;
  // Moves the clock forward to `ms` (never back): a virtual clock stays there, a real one runs on
  // from there.
  virtual void MoveClockTo(std::uint64_t ms) = 0;
  // Sleep: a virtual clock moves forward, a real one blocks the thread.
  virtual void Sleep(std::uint32_t ms) = 0;

  // Monitors; the first one is the primary monitor.
  virtual std::vector<MonitorLayout> Monitors() const = 0;
  virtual void SetWorkArea(std::size_t monitor, const RECT& work) = 0;

  // A top-level window's pixels changed (a display backend shows them).
  virtual void WindowChanged(HWND top_level) = 0;

  // Life of top-level windows, for a backend that mirrors them (the headless one does not).
  virtual void TopLevelCreated(HWND) {}
  virtual void TopLevelDestroyed(HWND) {}
  // Shown, hidden, moved, sized, restacked, restyled, reshaped or made see-through.
  virtual void TopLevelPlaced(HWND) {}
  virtual void TopLevelTextChanged(HWND) {}
  // WM_SETICON gave a top-level window another icon.
  virtual void TopLevelIconChanged(HWND) {}

  // Hot keys: false when the combination cannot be had system-wide (another program holds it).
  virtual bool GrabHotKey(UINT /*modifiers*/, UINT /*vk*/) { return true; }
  virtual void ReleaseHotKey(UINT /*modifiers*/, UINT /*vk*/) {}
  // The program put something on the clipboard (a display backend takes the selection).
  virtual void ClipboardChanged() {}
  virtual void CursorChanged(HCURSOR) {}
  // The program's notification-area icons changed (from any thread; the backend reads them).
  virtual void TrayIconsChanged() {}
  // Whether layered windows with per-pixel alpha are blended over what lies behind them (the
  // memory screen does; a display only while a compositing manager runs).
  virtual bool ComposesLayeredWindows() const { return true; }

  // Events from a display: turns what has arrived into input and messages without blocking, on
  // the thread that owns the display; true when anything was handled.
  virtual bool DispatchDisplayEvents() { return false; }
  // Blocks until the display has something, WakeUp is called or the clock reaches `due_ms`.
  // False (at once) when the backend has no display to wait on; the core then waits by itself.
  virtual bool WaitForDisplay(std::optional<std::uint64_t> /*due_ms*/) { return false; }
  // Something was queued for a thread (from any thread): a WaitForDisplay in progress returns.
  virtual void WakeUp() {}

  // Back to the initial state (clock, monitors).
  virtual void Reset() = 0;
};

// The backend in use; headless unless another one was installed.
Backend& CurrentBackend();
// Installs a backend (for a display backend at program start); null returns to headless.
void InstallBackend(std::unique_ptr<Backend> backend);
// Call after the monitors changed: the desktop window and the screen size follow.
void ScreenLayoutChanged();

}  // namespace win::detail

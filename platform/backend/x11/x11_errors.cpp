/*
 * Keeps the first X error code in one process-wide atomic until SyncAndTakeError reads and clears
 * it.
 */
#include "platform/backend/x11/x11_errors.h"

#include <atomic>

namespace win::detail {

namespace {

std::atomic<int> g_first_error{Success};

int RecordError(Display*, XErrorEvent* event) {
  int expected = Success;
  g_first_error.compare_exchange_strong(expected, event->error_code);
  return 0;
}

}  // namespace

void InstallX11ErrorHandler() {
  static const bool installed = [] {
    XSetErrorHandler(RecordError);
    return true;
  }();
  (void)installed;
}

int SyncAndTakeError(Display* display) {
  // XSync waits until the server has handled the queued requests, so their errors are recorded
  // before the read.
  XSync(display, False);
  return g_first_error.exchange(Success);
}

}  // namespace win::detail

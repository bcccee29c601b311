/*
 * Answers file and font dialog requests through one process-wide object, which each
 * X11CommonDialogs call points at a backend and a display thread. Both request methods compare the
 * calling thread with that one first. A drawn dialog that yields no answer is reported as
 * CDERR_DIALOGFAILURE.
 */
#include "platform/backend/x11/x11_common_dialogs.h"

#include <atomic>
#include <cstdio>

#include "platform/backend/x11/x11_backend.h"
#include "platform/dialogs/common_dialog_error.h"
#include "platform/dialogs/drawn_file_dialog.h"
#include "platform/dialogs/drawn_font_dialog.h"
#include "platform/dialogs/file_chooser_portal.h"
#include "platform/window/window.h"

namespace win::detail {

namespace {

class Dialogs : public CommonDialogBackend {
 public:
  void Attach(X11Backend* backend, std::thread::id thread) {
    backend_ = backend;
    display_thread_ = thread;
  }

  FileDialogAnswer RunFileDialog(const FileDialogRequest& request) override {
    if (std::this_thread::get_id() != display_thread_.load())
      return FileDialogAnswer::Cancel();
    // Whatever the portal answers is final; only an empty optional leads on to the drawn dialog.
    if (std::optional<FileDialogAnswer> answer = RunPortalFileChooser(request, ParentOf(request)))
      return *answer;
    return RunDrawnFileDialog(request).value_or(FileDialogAnswer::Fail(CDERR_DIALOGFAILURE));
  }

  FontDialogAnswer RunFontDialog(const FontDialogRequest& request) override {
    if (std::this_thread::get_id() != display_thread_.load())
      return FontDialogAnswer::Cancel();
    return RunDrawnFontDialog(request).value_or(FontDialogAnswer::Fail(CDERR_DIALOGFAILURE));
  }

 private:
  // "x11:<window id>" of the owner's top-level window, so the chooser stays above it.
  std::string ParentOf(const FileDialogRequest& request) const {
    // The owner may be a child window, so its root is looked up; with no X window the parent stays
    // empty.
    HWND top = request.owner ? GetAncestor(request.owner, GA_ROOT) : nullptr;
    const ::Window xid = top && backend_ ? backend_->XWindowOf(top) : 0;
    if (!xid)
      return {};
    char text[32];
    // Hexadecimal without a prefix: window 0x2a00007 gives x11:2a00007.
    std::snprintf(text, sizeof text, "x11:%lx", static_cast<unsigned long>(xid));
    return text;
  }

  X11Backend* backend_ = nullptr;
  // A default id equals no running thread, so requests before Attach are cancelled.
  std::atomic<std::thread::id> display_thread_;
};

}  // namespace

CommonDialogBackend& X11CommonDialogs(X11Backend* backend, std::thread::id display_thread) {
  static Dialogs dialogs;
  dialogs.Attach(backend, display_thread);
  return dialogs;
}

}  // namespace win::detail

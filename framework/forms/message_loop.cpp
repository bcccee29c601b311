/*
 * Retrieves the thread's messages and passes them to ProcessMessage, which shows key messages to
 * their form before dispatching them. The main and modal loops wait for messages and test their
 * condition before each wait, while DoEvents takes only what is already queued. One counter tells
 * WakeWaitingLoops whether a loop is running, and another reduces a nested DoEvents to returning
 * the form count.
 */
#include "framework/forms/message_loop.h"

#include "framework/forms/form.h"
#include "framework/forms/forms_collection.h"
#include "framework/runtime_error.h"

namespace framework {

namespace {

Form* FormOfWindow(win::HWND hwnd) {
  if (!hwnd)
    return nullptr;
  // A key message is addressed to the focused child window, so the form is looked up from the
  // root. The cast gives null when the root's host is not a form.
  return dynamic_cast<Form*>(WindowHost::FromWindow(win::GetAncestor(hwnd, win::GA_ROOT)));
}

bool IsKeyMessage(win::UINT msg) {
  return msg >= win::WM_KEYFIRST && msg <= win::WM_KEYLAST;
}

int& DoEventsDepth() {
  static int depth = 0;
  return depth;
}

// How many message loops of the framework run (a modal loop inside the main loop counts two).
int& LoopDepth() {
  static int depth = 0;
  return depth;
}

// One more frame of a kind runs while this lives.
class Nesting {
 public:
  // The reference is bound to the counter itself after the increment, so the destructor lowers
  // that same counter, also when an exception leaves the loop.
  explicit Nesting(int& depth) : depth_(++depth) {}
  ~Nesting() { --depth_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  int& depth_;
};

}  // namespace

void ProcessMessage(const win::MSG& msg) {
  Form* form = IsKeyMessage(msg.message) ? FormOfWindow(msg.hwnd) : nullptr;
  // A handler may unload the form and drop its last other reference; this one keeps the object
  // valid for the IsLoaded check after dispatch.
  std::shared_ptr<Object> alive = form ? form->weak_from_this().lock() : nullptr;
  if (form && form->PreTranslateMessage(msg))
    return;
  win::TranslateMessage(&msg);
  win::DispatchMessageW(&msg);
  if (form && form->IsLoaded())
    form->SyncActiveControl();
}

int RunMessageLoop(const std::function<bool()>& done) {
  const Nesting running(LoopDepth());
  while (!done || !done()) {
    win::MSG msg{};
    const win::BOOL result = win::GetMessageW(&msg, nullptr, 0, 0);
    if (result == -1)
      return -1;
    if (result == 0)
      return static_cast<int>(msg.wParam);
    ProcessMessage(msg);
  }
  return 0;
}

void RunModalLoop(const std::function<bool()>& done) {
  const Nesting running(LoopDepth());
  while (!done()) {
    win::MSG msg{};
    const win::BOOL result = win::GetMessageW(&msg, nullptr, 0, 0);
    if (result == -1)
      return;
    if (result == 0) {
      // GetMessageW has already taken the quit from the queue, so without this post the outer loop
      // would never see it.
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    ProcessMessage(msg);
  }
}

void WakeWaitingLoops() {
  if (LoopDepth() > 0)
    win::PostThreadMessageW(win::GetCurrentThreadId(), win::WM_NULL, 0, 0);
}

int DoEvents() {
  int& depth = DoEventsDepth();
  if (depth == 0) {
    const Nesting nesting(depth);
    win::MSG msg{};
    while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
      if (msg.message == win::WM_QUIT) {
        // The quit belongs to the main loop: put it back for it.
        win::PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      ProcessMessage(msg);
    }
  }
  return Forms::Count();
}

void SendKeys(std::u16string_view keys) {
  bool forward = true;
  if (keys == u"{TAB}")
    forward = true;
  else if (keys == u"+{TAB}")
    forward = false;
  else
    Raise(kErrInvalidProcedureCall, u"SendKeys");
  Form* form = FormOfWindow(win::GetFocus());
  // When no form holds the focus, the active window's form is used; without one, nothing happens.
  if (!form)
    form = FormOfWindow(win::GetActiveWindow());
  if (form)
    form->MoveFocus(forward);
}

}  // namespace framework

/*
 * Shows a message box by one of three routes: a test responder if one is set, else a display
 * backend, else the default button at once. The call checks its arguments, disables the owner for
 * the duration, and runs a nested message loop that asks the responder again after each batch of
 * messages. Each box that was answered is kept in a shared list for tests to read. The responder
 * and that list share one mutex, which is not held while a responder or the backend runs.
 */
#include "platform/dialogs/message_box.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "platform/base/reset.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box_backend.h"
#include "platform/dialogs/modal_owner.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/window/window.h"

namespace win {

namespace {

// The mutex guards both fields. The reset hook keeps a pointer to this object, which is sound
// because the only instance is the static in State().
struct MessageBoxState {
  std::mutex mutex;
  testing::MessageBoxResponder responder;
  std::vector<testing::ShownMessageBox> shown;

  MessageBoxState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      responder = nullptr;
      shown.clear();
    });
  }
};

MessageBoxState& State() {
  static MessageBoxState state;
  return state;
}

// Kept outside the state and read without its mutex; the reset hook above does not clear it.
std::atomic<detail::MessageBoxBackend*> display_backend{nullptr};

// The buttons of each button set, in order.
const std::vector<int>& ButtonsOf(UINT type) {
  // Indexed by the type bits, so the order must follow the MB_ values: MB_YESNO is 4 and takes the
  // fifth set. There is no range check here; MessageBoxW refuses larger types first.
  static const std::vector<int> sets[] = {{IDOK},
                                          {IDOK, IDCANCEL},
                                          {IDABORT, IDRETRY, IDIGNORE},
                                          {IDYES, IDNO, IDCANCEL},
                                          {IDYES, IDNO},
                                          {IDRETRY, IDCANCEL},
                                          {IDCANCEL, IDTRYAGAIN, IDCONTINUE}};
  return sets[type & MB_TYPEMASK];
}

// MB_DEFBUTTON2 is 0x100, which shifts down to index 1: No in a Yes/No box. An index beyond the
// set, such as the third button of an OK box, falls back to the first.
int DefaultButton(UINT type) {
  const auto& buttons = ButtonsOf(type);
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons[0];
}

// What closing the box without a choice gives: Cancel where the box has one, else its only
// or first button.
int DismissButton(UINT type) {
  for (int button : ButtonsOf(type)) {
    if (button == IDCANCEL)
      return button;
  }
  return ButtonsOf(type)[0];
}

// The responder is copied under the lock and called after it is released, so it may itself open a
// box or set another responder without a deadlock. An empty answer means "not yet" and keeps the
// box open.
std::optional<int> Ask(testing::MessageBoxRequest& request) {
  testing::MessageBoxResponder responder;
  {
    std::lock_guard lock(State().mutex);
    responder = State().responder;
  }
  std::optional<int> answer = responder ? responder(request) : DefaultButton(request.type);
  ++request.asked;
  return answer;
}

bool HasResponder() {
  std::lock_guard lock(State().mutex);
  return State().responder != nullptr;
}

// Runs the box's own message loop until the responder answers, or lets the display backend
// show it (`drawn` then becomes true).
int RunBox(testing::MessageBoxRequest request, bool& drawn) {
  // A responder takes precedence over the backend. If the backend returns no answer, the loop
  // below handles the box instead.
  if (detail::MessageBoxBackend* backend = display_backend.load(); backend && !HasResponder()) {
    const auto answer =
        backend->RunMessageBox({request.owner, request.text, request.caption, request.type});
    if (answer) {
      drawn = true;
      return *answer;
    }
  }
  MSG msg;
  for (;;) {
    // The queue is emptied before each question, so the responder sees the effects of all messages
    // waiting so far.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns the program
        return DismissButton(request.type);
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (auto answer = Ask(request))
      return *answer;
    // Sleeps until another message arrives, then the loop asks again. If waiting fails, the box is
    // dismissed rather than left spinning.
    if (!WaitMessage())
      return DismissButton(request.type);
  }
}

}  // namespace

// A bad type or owner returns 0 with the last error set, and such a call is not added to the shown
// list.
int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  if ((uType & MB_TYPEMASK) > MB_CANCELTRYCONTINUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (hWnd && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  testing::MessageBoxRequest request;
  request.owner = hWnd;
  request.text = lpText ? lpText : u"";
  request.caption = lpCaption ? lpCaption : u"Error";
  request.type = uType;

  detail::ModalOwner modal_owner(hWnd);
  bool drawn = false;
  const int answer = RunBox(request, drawn);
  // Must come before the test below, which activates the owner only if it is enabled.
  modal_owner.EnableAgain();
  // The drawn box went away while its owner was disabled, so nothing took the activation back.
  if (drawn && hWnd && IsWindow(hWnd) && IsWindowEnabled(hWnd) && !GetActiveWindow())
    SetActiveWindow(hWnd);

  // Locked only once the box is over, since Ask and HasResponder take the same mutex while it
  // runs.
  std::lock_guard lock(State().mutex);
  State().shown.push_back({request, answer});
  return answer;
}

// A null caption is passed on as null, not as empty text, so that MessageBoxW puts its "Error"
// there.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  const std::u16string text = lpText ? MultiByteToWide(lpText, CP_ACP) : u"";
  const std::u16string caption = lpCaption ? MultiByteToWide(lpCaption, CP_ACP) : u"";
  return MessageBoxW(hWnd, text.c_str(), lpCaption ? caption.c_str() : nullptr, uType);
}

namespace detail {

// Only the pointer is stored, so the backend must stay alive until it is replaced or cleared with
// null and no box is still using it.
void SetMessageBoxBackend(MessageBoxBackend* backend) {
  display_backend.store(backend);
}

MessageBoxBackend* GetMessageBoxBackend() {
  return display_backend.load();
}

}  // namespace detail

namespace testing {

void SetMessageBoxResponder(MessageBoxResponder responder) {
  std::lock_guard lock(State().mutex);
  State().responder = std::move(responder);
}

// Returns a copy made under the lock, so later boxes do not change what the caller holds.
std::vector<ShownMessageBox> ShownMessageBoxes() {
  std::lock_guard lock(State().mutex);
  return State().shown;
}

}  // namespace testing

}  // namespace win

/*
 * Holds the state that the file and font dialogs share, behind one mutex, and gets the user's
 * action for them. The Ask functions copy what they need under the lock and release it before a
 * dialog runs, because the dialog's message loop can lead back into these functions and the mutex
 * is not recursive. A responder is questioned repeatedly in RunModal, which passes each refusal
 * back through the request; a backend or drawn dialog is called once. Recording the dialog and
 * setting the error code are separate calls left to the dialog functions.
 */
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/reset.h"
#include "platform/dialogs/common_dialog_backend.h"
#include "platform/dialogs/common_dialog_error.h"
#include "platform/dialogs/common_dialog_internal.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/drawn_file_dialog.h"
#include "platform/dialogs/drawn_font_dialog.h"
#include "platform/dialogs/modal_owner.h"
#include "platform/window/window.h"

namespace win {

namespace {

struct CommonDialogState {
  std::mutex mutex;
  DWORD extended_error = 0;
  detail::CommonDialogBackend* backend = nullptr;
  testing::FileDialogResponder file_responder;
  testing::FontDialogResponder font_responder;
  bool drawn_headless = false;
  std::vector<testing::ShownFileDialog> shown_files;
  std::vector<testing::ShownFontDialog> shown_fonts;

  CommonDialogState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      extended_error = 0;
      file_responder = nullptr;
      font_responder = nullptr;
      drawn_headless = false;
      shown_files.clear();
      shown_fonts.clear();
    });
  }
};

CommonDialogState& State() {
  static CommonDialogState state;
  return state;
}

// Runs the dialog's message loop until the responder gives an answer the dialog takes. A
// rejected answer is followed by one more question at once, so that a responder can react to
// the problem; after that the loop waits for messages again. When nothing is left to wait for,
// the dialog is dismissed.
template <class Request, class Answer>
Answer RunModal(Request& request,
                const std::function<std::optional<Answer>(const Request&)>& responder,
                const std::function<std::u16string(const Answer&)>& check, Answer dismissed) {
  // Lives as long as the loop, so it is undone on each way out: an answer, a quit or a dismissal.
  const detail::ModalOwner modal_owner(request.owner);
  Answer result = dismissed;
  bool rejected_last = false;
  MSG msg;
  for (;;) {
    bool quit = false;
    while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // PeekMessageW has already removed the quit message, so it is posted again with the same
      // exit code; the dialog itself ends with the dismissed answer.
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns the program
        quit = true;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (quit)
      break;
    // An empty optional means no answer yet: the loop waits for a message and asks again. The
    // count rises either way, after the call, so the first question sees asked == 0.
    std::optional<Answer> answer = responder(request);
    ++request.asked;
    if (answer) {
      std::u16string problem = check(*answer);
      if (problem.empty()) {
        result = std::move(*answer);
        break;
      }
      request.problem = std::move(problem);
      // With two bad answers in a row, the first is asked about again at once with the problem
      // set, and the second falls through to WaitMessage. Without this flag, a responder that
      // repeats a bad answer would keep the loop spinning.
      if (!rejected_last) {
        rejected_last = true;
        continue;
      }
    }
    rejected_last = false;
    if (!WaitMessage())
      break;
  }
  return result;
}

}  // namespace

DWORD CommDlgExtendedError() {
  std::lock_guard lock(State().mutex);
  return State().extended_error;
}

namespace detail {

void SetCommDlgExtendedError(DWORD code) {
  std::lock_guard lock(State().mutex);
  State().extended_error = code;
}

void SetCommonDialogBackend(CommonDialogBackend* backend) {
  std::lock_guard lock(State().mutex);
  State().backend = backend;
}

CommonDialogBackend* GetCommonDialogBackend() {
  std::lock_guard lock(State().mutex);
  return State().backend;
}

FileDialogAnswer AskFileDialog(FileDialogRequest& request, const FileAnswerCheck& check,
                               const FileAnswerCheck& confirm) {
  testing::FileDialogResponder responder;
  bool drawn = false;
  {
    std::lock_guard lock(State().mutex);
    responder = State().file_responder;
    drawn = State().drawn_headless;
  }
  if (responder) {
    // The confirmation is only reached by an answer that passed the check, and its text counts as
    // a refusal too, so it leads to another question.
    auto check_and_confirm = [&](const FileDialogAnswer& answer) {
      std::u16string problem = check(answer);
      return problem.empty() ? confirm(answer) : problem;
    };
    return RunModal<FileDialogRequest, FileDialogAnswer>(request, responder, check_and_confirm,
                                                         FileDialogAnswer::Cancel());
  }
  std::optional<FileDialogAnswer> answer;
  if (CommonDialogBackend* backend = GetCommonDialogBackend())
    answer = backend->RunFileDialog(request);
  else if (drawn)
    answer = RunDrawnFileDialog(request).value_or(FileDialogAnswer::Fail(CDERR_DIALOGFAILURE));
  if (!answer)
    return FileDialogAnswer::Cancel();
  // Cancels and failures pass through the check as well, so it must return the empty text for
  // them; otherwise a failure would lose its error code and look like a cancel.
  return check(*answer).empty() ? *answer : FileDialogAnswer::Cancel();
}

// Takes the same path as AskFileDialog but has no confirmation, so the check alone decides.
FontDialogAnswer AskFontDialog(FontDialogRequest& request, const FontAnswerCheck& check) {
  testing::FontDialogResponder responder;
  bool drawn = false;
  {
    std::lock_guard lock(State().mutex);
    responder = State().font_responder;
    drawn = State().drawn_headless;
  }
  if (responder)
    return RunModal<FontDialogRequest, FontDialogAnswer>(request, responder, check,
                                                         FontDialogAnswer::Cancel());
  std::optional<FontDialogAnswer> answer;
  if (CommonDialogBackend* backend = GetCommonDialogBackend())
    answer = backend->RunFontDialog(request);
  else if (drawn)
    answer = RunDrawnFontDialog(request).value_or(FontDialogAnswer::Fail(CDERR_DIALOGFAILURE));
  if (!answer)
    return FontDialogAnswer::Cancel();
  return check(*answer).empty() ? *answer : FontDialogAnswer::Cancel();
}

void RecordFileDialog(const FileDialogRequest& request, BOOL result, DWORD error) {
  std::lock_guard lock(State().mutex);
  State().shown_files.push_back({request, result, error});
}

void RecordFontDialog(const FontDialogRequest& request, BOOL result, DWORD error) {
  std::lock_guard lock(State().mutex);
  State().shown_fonts.push_back({request, result, error});
}

}  // namespace detail

namespace testing {

// A dialog that is already asking works on its own copy, so a change counts from the next dialog
// on.
void SetFileDialogResponder(FileDialogResponder responder) {
  std::lock_guard lock(State().mutex);
  State().file_responder = std::move(responder);
}

void SetFontDialogResponder(FontDialogResponder responder) {
  std::lock_guard lock(State().mutex);
  State().font_responder = std::move(responder);
}

void UseDrawnCommonDialogs(bool drawn) {
  std::lock_guard lock(State().mutex);
  State().drawn_headless = drawn;
}

// The copy is made while the lock is held, so the caller can walk it while more dialogs are
// recorded.
std::vector<ShownFileDialog> ShownFileDialogs() {
  std::lock_guard lock(State().mutex);
  return State().shown_files;
}

std::vector<ShownFontDialog> ShownFontDialogs() {
  std::lock_guard lock(State().mutex);
  return State().shown_fonts;
}

}  // namespace testing

}  // namespace win

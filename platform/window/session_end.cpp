#include "platform/window/session_end.h"

#include "platform/window/message_api.h"
#include "platform/window/message_ids.h"
#include "platform/window/window_api.h"

namespace win::detail {

namespace {

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace

bool SessionEnd::AskWindows() {
  agreed_.clear();
  for (HWND hwnd : TopLevelWindows()) {
    if (!IsWindow(hwnd))
      continue;  // gone while an earlier window answered
    if (!SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0))
      return false;
    agreed_.push_back(hwnd);
  }
  return true;
}

void SessionEnd::TellAgreed(bool ending) {
  std::vector<HWND> agreed;
  agreed.swap(agreed_);
  for (HWND hwnd : agreed) {
    if (IsWindow(hwnd))
      SendMessageW(hwnd, WM_ENDSESSION, ending ? TRUE : FALSE, 0);
  }
}

void SessionEnd::SaveYourself(bool shutdown, bool may_interact) {
  refused_ = false;
  if (!shutdown) {
    replies_.SaveYourselfDone(true);
    return;
  }
  if (AskWindows()) {
    replies_.SaveYourselfDone(true);
    return;
  }
  // The windows that agreed before the refusal learn that the session goes on.
  TellAgreed(false);
  refused_ = true;
  if (may_interact) {
    replies_.RequestInteraction();
    return;
  }
  // The manager allows no cancelling here; the program's refusal cannot be passed on.
  replies_.SaveYourselfDone(true);
}

void SessionEnd::Interact() {
  replies_.InteractionDone(refused_);
  replies_.SaveYourselfDone(true);
  refused_ = false;
}

void SessionEnd::Die() {
  agreed_ = TopLevelWindows();
  TellAgreed(true);
}

void SessionEnd::ShutdownCancelled() {
  refused_ = false;
  TellAgreed(false);
}

}  // namespace win::detail

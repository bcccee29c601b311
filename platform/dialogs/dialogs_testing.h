// Test API of the dialogs: answering message boxes. Everything set here is undone by the
// layer's reset.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace win::testing {

struct MessageBoxRequest {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;  // the MB_ flags as given
  int asked = 0;  // how often the responder was asked about this box before (0 the first time)
};

// Answers boxes. The responder is asked when the box opens and again whenever the box's message
// loop has nothing to do (after timers and posted messages ran); it returns the button to press,
// or nullopt to leave the box open for now. A box whose responder never answers and whose loop
// has nothing left to wait for is closed with IDCANCEL (IDOK for an MB_OK box), and the layer's
// stall handler is told.
using MessageBoxResponder = std::function<std::optional<int>(const MessageBoxRequest&)>;
void SetMessageBoxResponder(MessageBoxResponder responder);

// Every box shown, in order, and the answer it got.
struct ShownMessageBox {
  MessageBoxRequest request;
  int answer = 0;
};
std::vector<ShownMessageBox> ShownMessageBoxes();

}  // namespace win::testing

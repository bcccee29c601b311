// The seam through which a display backend shows a real message box. The backend runs the box
// modally (the owner is already disabled) and returns the button chosen. The test responder,
// when set, takes precedence; with neither, the box's default button answers at once.
#pragma once

#include <optional>
#include <string>

#include "platform/base/win_types.h"

namespace win::detail {

struct MessageBoxContent {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
};

class MessageBoxBackend {
 public:
  virtual ~MessageBoxBackend() = default;
  // The button chosen (IDOK, IDCANCEL...); nullopt when the backend cannot show the box (for
  // example from a thread that does not own the display), which then answers as without one.
  virtual std::optional<int> RunMessageBox(const MessageBoxContent& content) = 0;
};

// The backend is not owned; null removes it. It stays installed across the layer's reset.
void SetMessageBoxBackend(MessageBoxBackend* backend);
MessageBoxBackend* GetMessageBoxBackend();

}  // namespace win::detail

// The button's tool tip window: made anew each time the button turns hot, with the tool tip
// settings of that moment, and destroyed with the next one or with the button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/std_font.h"
#include "platform/base/win_types.h"

namespace button {

struct ToolTipSettings {
  std::u16string text;
  std::u16string title;
  std::int32_t icon = 0;         // 0 none, 1 information, 2 warning, 3 error
  std::int32_t type = 0;         // 0 standard, 1 balloon
  std::uint32_t back_color = 0;  // 0 keeps the system colour
  bool right_to_left = false;
  std::shared_ptr<framework::StdFont> font;
};

class ButtonToolTip {
 public:
  ButtonToolTip() = default;
  ~ButtonToolTip() { Destroy(); }
  ButtonToolTip(const ButtonToolTip&) = delete;
  ButtonToolTip& operator=(const ButtonToolTip&) = delete;

  // Replaces the tip window of `button` with a new one made from `settings`.
  void Create(win::HWND button, const ToolTipSettings& settings);
  void Destroy();
  win::HWND Window() const { return window_; }

 private:
  win::HWND window_ = nullptr;
  // The font handle given to the tip window, kept while the window may use it.
  std::shared_ptr<const framework::FontHandle> font_handle_;
};

}  // namespace button

// TextBox: a text field over the system "Edit" window class. The text is kept by the control
// as well, so Text can be set before the form is loaded and survives unloading.
#pragma once

#include "framework/event.h"
#include "framework/forms/control.h"
#include "framework/std_font.h"

namespace framework {

enum class ScrollBars { kNone = 0, kHorizontal = 1, kVertical = 2, kBoth = 3 };

class TextBox : public Control {
 public:
  TextBox(Form& form, std::u16string name);

  std::u16string TypeName() const override { return u"TextBox"; }

  // Raised when the text changed (by the user or by setting Text).
  Event<> Change;

  std::u16string Text() const;
  void SetText(std::u16string_view text);
  // Take effect when the window is made (the form is loaded).
  bool MultiLine() const { return multi_line_; }
  void SetMultiLine(bool on) { multi_line_ = on; }
  framework::ScrollBars ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(framework::ScrollBars bars) { scroll_bars_ = bars; }
  const std::shared_ptr<StdFont>& Font() const { return font_.Font(); }
  void SetFont(std::shared_ptr<StdFont> font) { font_.Set(std::move(font)); }

  bool IsWindowless() const override { return false; }
  void Unrealize() override;
  void HandleCommand(int code) override;
  void CopyDesignFrom(Control& source) override;

 protected:
  win::HWND CreateControlWindow(win::HWND parent, const win::RECT& bounds) override;

 private:
  std::u16string text_;
  bool multi_line_ = false;
  framework::ScrollBars scroll_bars_ = framework::ScrollBars::kNone;
  FontHolder font_;
};

}  // namespace framework

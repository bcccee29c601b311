// WebBrowser: the layer's web browser control ("WebBrowser" window class) on a form, hosted like
// any other windowed control: its extender gives it Visible and Move, and it adds Navigate and
// Silent. An address navigated to before the form is loaded is shown when the control's window
// is made, and again whenever the form is loaded anew.
//
// What the control shows and does (local files and http or https addresses, no scripts, links
// opened in the user's browser, speakers, scrolling) is the layer's: platform/web/web_browser.h.
// The control raises no events.
#pragma once

#include <string>
#include <string_view>

#include "framework/forms/control.h"

namespace framework {

class WebBrowser : public Control {
 public:
  WebBrowser(Form& form, std::u16string name) : Control(form, std::move(name)) {}

  std::u16string TypeName() const override { return u"WebBrowser"; }

  // Shows a local file (by its path) or an http or https address; other addresses are ignored.
  void Navigate(std::u16string_view address);
  // The page's dialog boxes are suppressed (a page runs no scripts, so there are none).
  bool Silent() const { return silent_; }
  void SetSilent(bool silent);

  bool IsWindowless() const override { return false; }
  void CopyDesignFrom(Control& source) override;

 protected:
  win::HWND CreateControlWindow(win::HWND parent, const win::RECT& bounds) override;

 private:
  std::u16string address_;  // the last address navigated to
  bool silent_ = false;
};

}  // namespace framework

// Where the main window hosts a web browser control (the two speakers and the advertisement
// panel): a borderless picture box of the browser's place and size with the browser members the
// window uses. It records what it was asked to show and shows nothing itself.
// Left undone: rendering pages; the browser control takes this place once it exists.
#pragma once

#include <string>

#include "framework/forms/picture_box.h"

namespace app {

class WebBrowserPlaceholder : public framework::PictureBox {
 public:
  WebBrowserPlaceholder(framework::Form& form, std::u16string name)
      : PictureBox(form, std::move(name)) {
    SetBorderStyle(0);
  }

  std::u16string TypeName() const override { return u"WebBrowser"; }

  // Shows a local file or an http/https address (recorded).
  void Navigate(std::u16string_view address) { location_ = std::u16string(address); }
  const std::u16string& LocationURL() const { return location_; }
  // Pages raise no dialog boxes.
  bool Silent() const { return silent_; }
  void SetSilent(bool silent) { silent_ = silent; }

 private:
  std::u16string location_;
  bool silent_ = false;
};

}  // namespace app

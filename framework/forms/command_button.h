// CommandButton: a push button with a caption ("&" marks its access key). Click comes from a
// left press and release over it, Space, its access key, and Enter or Esc on the form when it is
// the default or the cancel button.
#pragma once

#include "framework/event.h"
#include "framework/forms/window_control.h"
#include "framework/std_font.h"

namespace framework {

class CommandButton : public WindowControl {
 public:
  CommandButton(Form& form, std::u16string name);

  std::u16string TypeName() const override { return u"CommandButton"; }

  Event<> Click;

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view caption);
  // Only one button of a form is the default (or the cancel) button: setting one clears the
  // others.
  bool Default() const { return default_; }
  void SetDefault(bool on);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on);
  const std::shared_ptr<StdFont>& Font() const { return font_.Font(); }
  void SetFont(std::shared_ptr<StdFont> font) { font_.Set(std::move(font)); }

  bool IsDefault() const override { return default_; }
  bool IsCancel() const override { return cancel_; }
  void Press(int key) override;
  bool HasAccessKey(char16_t key) const override;
  void OnAccessKey(char16_t key) override;
  void CopyDesignFrom(Control& source) override;

 protected:
  win::DWORD ControlStyle() const override { return win::WS_TABSTOP; }
  std::u16string WindowText() const override { return caption_; }
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                         win::LPARAM lparam) override;

 private:
  // The text the button shows: its window's text, which the program may also set through the
  // window (WM_SETTEXT), else the caption.
  std::u16string ShownText() const;
  void PaintButton();
  void SetPushed(bool pushed);

  std::u16string caption_;
  bool default_ = false;
  bool cancel_ = false;
  FontHolder font_;
  bool tracking_ = false;
  bool pushed_ = false;
  bool space_down_ = false;
};

}  // namespace framework

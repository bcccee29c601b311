// The owner-drawn check box: a 13 x 13 box with a colour ramp that follows the mouse, a green
// tick, a Unicode caption beside, above or below it, a focus rectangle and an optional
// see-through background. It has a window of its own and draws into its persistent image, in
// pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/checkbox/checkbox_input.h"
#include "framework/event.h"
#include "framework/forms/user_control.h"

namespace checkbox {

class CheckBox_Qev : public framework::UserControl, private CheckBoxInputSite {
 public:
  CheckBox_Qev(framework::Form& form, std::u16string name);

  std::u16string TypeName() const override { return u"CheckBox_Qev"; }

  // --- Properties (each setter marks the settings changed and repaints) ----------------------
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view caption);
  bool TiengViet() const { return tieng_viet_; }
  void SetTiengViet(bool on);
  win::DWORD Forecolor() const { return fore_color_; }
  void SetForecolor(win::DWORD color);
  // The background while not Transparent (an RGB colour or a system colour).
  win::DWORD BackColor() const { return back_color_; }
  void SetBackColor(win::DWORD color);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  // 0 box left, 1 right, 2 top, 3 bottom.
  int Alignment() const { return alignment_; }
  void SetAlignment(int alignment);
  bool RightToLeft() const { return right_to_left_; }
  void SetRightToLeft(bool on);
  // The control uses the given font object itself.
  const std::shared_ptr<framework::StdFont>& Font() { return Surface().Font(); }
  void SetFont(std::shared_ptr<framework::StdFont> font);
  bool Shadow() const { return shadow_; }
  void SetShadow(bool on);
  win::DWORD ShadowColor() const { return shadow_color_; }
  void SetShadowColor(win::DWORD color);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Setting it repaints and raises no Click.
  bool Checked() const { return checked_; }
  void SetChecked(bool on);
  // Stored, without a repaint.
  bool TooltipTiengViet() const { return tooltip_tieng_viet_; }
  void SetTooltipTiengViet(bool on);

  // Redraws the whole control into its image and shows it.
  void Refresh();
  static void GradientColor2(win::COLORREF color1, win::COLORREF color2, int depth,
                             std::vector<win::COLORREF>& result);
  static int TextWidthW(win::HDC dc, std::u16string_view text);

  // The mouse state (see checkbox_drawing.h) and whether the focus rectangle is drawn.
  int MouseState() const { return input_.State(); }
  bool ShowsFocus() const { return input_.HasFocus(); }

  // --- Events ------------------------------------------------------------------------------
  framework::Event<> Click;
  // Button, Shift, X, Y (pixels).
  framework::Event<int&, int&, float&, float&> MouseDown;
  framework::Event<int&, int&, float&, float&> MouseMove;
  framework::Event<int&, int&, float&, float&> MouseUp;
  framework::Event<int&, int&, float&, float&> MouseLeave;
  // KeyCode, Shift.
  framework::Event<int&, int&> KeyDown;
  framework::Event<int&> KeyPress;
  framework::Event<int&, int&> KeyUp;

 protected:
  void OnInitProperties() override;
  void OnReadProperties(const framework::PropertyBag& bag) override;
  void OnWriteProperties(framework::PropertyBag& bag) override;
  void OnResize() override { Refresh(); }
  void OnEnterFocus() override { input_.FocusGained(); }
  void OnExitFocus() override { input_.FocusLost(); }
  void OnMouseDown(int button, int shift, double x, double y) override;
  void OnMouseMove(int button, int shift, double x, double y) override;
  void OnMouseUp(int button, int shift, double x, double y) override;
  void OnClick() override;
  void OnDblClick() override;
  void OnKeyDown(int& keyCode, int shift) override;
  void OnKeyPress(int& keyAscii) override;
  void OnKeyUp(int& keyCode, int shift) override;

 private:
  // CheckBoxInputSite
  void Repaint() override { Refresh(); }
  win::SIZE InnerSize() const override;
  win::POINT CursorPos() const override;
  bool OwnWindowUnderCursor() const override;
  void SetMouseCapture(bool on) override;

  void Changed(std::u16string_view key);
  void HandlePress(int button, int shift, double x, double y);
  void ToggleByClick();
  void DrawCaptionText(win::HDC dc, win::SIZE inner);

  std::u16string caption_;
  bool tieng_viet_ = true;
  win::DWORD fore_color_ = 0;
  win::DWORD back_color_ = framework::SystemColor(win::COLOR_BTNFACE);
  bool transparent_ = false;
  int alignment_ = 0;
  bool right_to_left_ = false;
  bool shadow_ = true;
  win::DWORD shadow_color_ = 0xFFFFFF;
  bool enabled_ = true;
  bool checked_ = false;
  bool tooltip_tieng_viet_ = true;
  CheckBoxInput input_{*this};
  // Whether the last release was over the control: only such a release completes a click.
  bool released_inside_ = true;
};

}  // namespace checkbox

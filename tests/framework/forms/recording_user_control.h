// A user control for the hosting tests: records every lifecycle hook it is given, and can be
// told to handle keys in its pre-translation or to take the mouse only in its left half.
#pragma once

#include <functional>

#include <string>
#include <vector>

#include "framework/forms/user_control.h"

namespace framework::testing_support {

// Most hooks add one text to log in call order, so a test can compare whole sequences. OnHitTest
// adds nothing, and OnTranslateAccelerator notes the keys it takes in translatedKeys instead. The
// other public fields steer the hooks.
class RecordingUserControl : public UserControl {
 public:
  RecordingUserControl(Form& form, std::u16string name, bool windowless = false)
      : UserControl(form, std::move(name), windowless) {}

  std::u16string TypeName() const override { return u"RecordingUserControl"; }

  std::function<void()> onClick;
  std::vector<std::string> log;
  std::vector<int> translatedKeys;
  int handledKey = 0;            // OnTranslateAccelerator takes this key
  bool leftHalfOnly = false;     // OnHitTest accepts only the left half
  win::COLORREF paintColor = 0;  // OnPaint fills the control with this colour when not 0
  std::u16string caption = u"default";

  // Marks the settings as changed. Setting caption alone does not do so, and an unload without
  // this call writes no settings.
  void PropertyChangedForTest() { PropertyChanged(u"Caption"); }

 protected:
  void OnInitialize() override { log.push_back("Initialize"); }
  void OnInitProperties() override { log.push_back("InitProperties"); }
  void OnReadProperties(const PropertyBag& bag) override {
    log.push_back("ReadProperties");
    // The default here, the one in OnWriteProperties and the field's initial value are the same
    // text and must stay in step.
    caption = bag.ReadText(u"Caption", u"default");
  }
  void OnShow() override { log.push_back("Show"); }
  void OnHide() override { log.push_back("Hide"); }
  void OnResize() override { log.push_back("Resize"); }
  void OnPaint(win::HDC dc) override {
    log.push_back("Paint");
    if (paintColor) {
      const win::RECT bounds = PixelBounds();
      // The device context starts at the control's own corner, so only the size of the bounds is
      // used: a control at (30, 30) of 40 x 40 pixels fills {0, 0, 40, 40}.
      const win::RECT area{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
      const win::HBRUSH brush = win::CreateSolidBrush(paintColor);
      win::FillRect(dc, &area, brush);
      win::DeleteObject(brush);
    }
  }
  void OnAmbientChanged(const std::u16string& property) override {
    // Each UTF-16 unit is narrowed to one char, which keeps ASCII property names such as Font
    // intact.
    log.push_back("AmbientChanged " + std::string(property.begin(), property.end()));
  }
  void OnEnterFocus() override { log.push_back("EnterFocus"); }
  void OnExitFocus() override { log.push_back("ExitFocus"); }
  void OnAccessKeyPress(int key) override {
    log.push_back("AccessKeyPress " + std::to_string(key));
  }
  void OnMouseDown(int button, int, double, double) override {
    log.push_back("MouseDown " + std::to_string(button));
  }
  void OnMouseUp(int button, int, double, double) override {
    log.push_back("MouseUp " + std::to_string(button));
  }
  void OnClick() override {
    log.push_back("Click");
    // The entry is logged first and no member is touched after the call, because the handler may
    // unload the form.
    if (onClick)
      onClick();
  }
  void OnDblClick() override { log.push_back("DblClick"); }
  void OnKeyDown(int& key, int) override { log.push_back("KeyDown " + std::to_string(key)); }
  void OnKeyUp(int& key, int) override { log.push_back("KeyUp " + std::to_string(key)); }
  bool OnHitTest(double x, double) override {
    // Half of the pixel width is converted to the surface's scale, the unit x is given in. At 40
    // pixels wide, pixel 19 is accepted and pixel 20 is not.
    return !leftHalfOnly || x < Surface().ToScale((PixelBounds().right - PixelBounds().left) / 2);
  }
  void OnWriteProperties(PropertyBag& bag) override {
    log.push_back("WriteProperties");
    bag.WriteText(u"Caption", caption, u"default");
  }
  void OnTerminate() override { log.push_back("Terminate"); }
  bool OnTranslateAccelerator(const win::MSG& msg) override {
    // Only the press is matched, so the release of a handled key is still dispatched and logged as
    // KeyUp.
    if (msg.message != win::WM_KEYDOWN || static_cast<int>(msg.wParam) != handledKey)
      return false;
    translatedKeys.push_back(static_cast<int>(msg.wParam));
    return true;
  }
};

}  // namespace framework::testing_support

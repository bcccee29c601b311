// A borderless white form in pixels-of-twips placement for hosting controls in tests, with
// errors that escape handlers collected.
#pragma once

#include <memory>
#include <vector>

#include "framework/error_reporting.h"
#include "framework/forms/form.h"
#include "framework/forms/message_loop.h"
#include "framework/runtime_error.h"
#include "platform/testing/layer_test.h"
#include "platform/text/text.h"

namespace test_support {

// A test places its controls on form_, calls ShowAndPaint and then reads pixels. Positions are
// given in pixels and turned into twips at 15 to the pixel, so a width of 20 becomes 300.
class ControlFormTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // The reporter holds `this`, so it must not stay installed after the fixture is gone.
    framework::SetErrorReporter(
        [this](const framework::RuntimeError& error) { reported_.push_back(error); });
    form_ = std::make_shared<framework::Form>(u"frmTest");
    form_->SetBorderStyle(framework::FormBorderStyle::kNone);
    // 300 by 200 pixels, which is 4500 by 3000 twips.
    form_->Move(0, 0, 300 * 15, 200 * 15);
    form_->SetBackColor(kFormBack);
  }
  void TearDown() override {
    if (form_->IsLoaded())
      form_->UnloadForm();
    form_.reset();
    // Cleared only after the form is released, so errors raised while it unloads are still
    // collected.
    framework::SetErrorReporter(nullptr);
    LayerTest::TearDown();
  }

  static void PlaceAt(framework::Control& control, int x, int y, int width, int height) {
    control.Move(x * 15.0, y * 15.0, width * 15.0, height * 15.0);
  }
  static std::shared_ptr<framework::StdFont> TestFont(double points = 12) {
    return framework::StdFont::Create(win::kTestFontFaceName, points);
  }
  win::POINT ScreenPoint(int x, int y) {
    win::POINT point{x, y};
    win::ClientToScreen(form_->hWnd(), &point);
    return point;
  }
  void ShowAndPaint() {
    form_->Show();
    // Handles the waiting messages, painting among them, before a test looks at pixels.
    win::testing::PumpMessages();
  }
  win::COLORREF Pixel(int x, int y) { return win::testing::WindowPixel(form_->hWnd(), x, y); }

  static constexpr win::COLORREF kFormBack = win::RGB(255, 255, 255);
  std::shared_ptr<framework::Form> form_;
  std::vector<framework::RuntimeError> reported_;
};

}  // namespace test_support

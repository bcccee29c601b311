// A picture of labels and check boxes with Chinese, Thai and Slovak captions, saved as
// labels_and_check_boxes.png for a look by eye (tests/support/screenshot_file.h). This test
// depends on installed fonts with Chinese and Thai letters.
#include <gtest/gtest.h>

#include <string>

#include "controls/checkbox/checkbox_qev.h"
#include "controls/label/vorl_label.h"
#include "platform/testing/testing.h"
#include "tests/support/controls/control_form_test.h"
#include "tests/support/screenshot_file.h"

namespace checkbox {
namespace {

using win::RGB;

class ScreenshotTest : public test_support::ControlFormTest {
 protected:
  // Pixels of a rectangle of the form darker than its background (grey text included).
  int Ink(const win::RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const win::COLORREF c = Pixel(x, y);
        n += win::GetRValue(c) + win::GetGValue(c) + win::GetBValue(c) < 3 * 130 ? 1 : 0;
      }
    return n;
  }
};

TEST_F(ScreenshotTest, LabelsAndCheckBoxesInThreeScripts) {
  form_->SetBackColor(RGB(236, 240, 248));
  form_->SetFont(framework::StdFont::Create(u"Tahoma", 11));
  ShowAndPaint();
  const std::u16string captions[] = {u"中文界面：源语言", u"ภาษาไทย: ภาษาต้นฉบับ",
                                     u"Slovenčina: zdrojový jazyk"};
  for (int i = 0; i < 3; ++i) {
    auto& label = form_->AddControl<label::VorlLabel>(u"VorlLabel" + std::u16string(1, u'1' + i));
    PlaceAt(label, 10, 10 + i * 36, 220, 30);
    label.SetCaption(captions[i]);
    label.SetBackStyle(1);
    label.SetBackColor(RGB(255, 255, 255));
    label.SetBorderColor(RGB(40, 90, 160));
    label.SetBorderWidth(1);
    label.SetBorderRadius(static_cast<std::uint8_t>(i * 3));
    label.SetPadding(u"4px 8px");
    label.SetMargin(u"1");
    label.SetForecolor(RGB(20, 20, 20));
  }
  for (int i = 0; i < 3; ++i) {
    auto& box = form_->AddControl<CheckBox_Qev>(u"Check" + std::u16string(1, u'1' + i));
    PlaceAt(box, 10, 120 + i * 24, 240, 20);
    box.SetBackColor(form_->BackColor());
    box.SetCaption(captions[i]);
    box.SetChecked(i != 1);
    box.SetEnabled(i != 2);
  }
  win::testing::PumpMessages();
  const test_support::ScreenshotFile file("labels_and_check_boxes.png");
  EXPECT_TRUE(win::testing::SaveWindowPng(form_->hWnd(), file.path())) << file.path();
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(Ink({19, 15 + i * 36, 220, 35 + i * 36}), 20) << "label " << i;
    EXPECT_GT(Ink({26, 120 + i * 24, 240, 140 + i * 24}), 20) << "check box " << i;
  }
}

}  // namespace
}  // namespace checkbox

// A picture of a form with the translator's language lists in Thai, the target list dropped
// down, saved as thai_language_lists.png for a look by eye (tests/support/screenshot_file.h). The
// glyphs depend on installed fonts with Thai letters; the checks only need some ink.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/controls/combobox/combo_form.h"
#include "tests/support/screenshot_file.h"

namespace combobox::testing {
namespace {

// The 59 language names of the lists, in the order of the service's language codes.
const char16_t* const kThaiLanguageNames[] = {
    u"แอฟริกานส์", u"แอลเบเนีย", u"อาหรับ",     u"อาร์เมเนีย",   u"อาเซอร์ไบจาน", u"บาสก์",   u"เบลารุส",
    u"บัลแกเรีย",  u"คาตาลัน",   u"จีน (ตัวย่อ)", u"จีน (ตัวเต็ม)", u"โครเอเชีย",    u"เช็ก",    u"เดนมาร์ก",
    u"ดัตช์",      u"อังกฤษ",    u"เอสโตเนีย",  u"ฟิลิปปินส์",     u"ฟินแลนด์",      u"ฝรั่งเศส", u"กาลิเซีย",
    u"จอร์เจีย",   u"เยอรมัน",   u"กรีก",       u"ครีโอลเฮติ",   u"ฮีบรู",         u"ฮินดี",    u"ฮังการี",
    u"ไอซ์แลนด์",  u"อินโดนีเซีย", u"ไอริช",      u"อิตาลี",       u"ญี่ปุ่น",         u"เกาหลี",  u"ละติน",
    u"ลัตเวีย",    u"ลิทัวเนีย",   u"มาซิโดเนีย",  u"มาเลย์",      u"มอลตา",       u"นอร์เวย์", u"เปอร์เซีย",
    u"โปแลนด์",   u"โปรตุเกส",  u"โรมาเนีย",   u"รัสเซีย",      u"เซอร์เบีย",     u"สโลวัก",  u"สโลวีเนีย",
    u"สเปน",     u"สวาฮิลี",    u"สวีเดน",     u"ไทย",        u"ตุรกี",         u"ยูเครน",  u"อูรดู",
    u"เวียดนาม",  u"เวลส์",     u"ยิดดิช"};
constexpr int kThai = 52;

class LanguageListPictureTest : public ComboFormTest {
 protected:
  // Pixels of a screen rectangle darker than the backgrounds.
  static int Ink(const win::detail::Surface& screen, const win::RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const win::COLORREF c = win::detail::ColorFromPixel(screen.At(x, y));
        n += win::GetRValue(c) + win::GetGValue(c) + win::GetBValue(c) < 3 * 130 ? 1 : 0;
      }
    return n;
  }
};

TEST_F(LanguageListPictureTest, ThaiLanguageListsWithTheTargetListDroppedDown) {
  static_assert(std::size(kThaiLanguageNames) == 59);
  form_->SetFont(framework::StdFont::Create(u"Tahoma", 9));
  form_->SetBackColor(win::RGB(236, 240, 248));
  ucComboBoxEx& source = AddCombo(u"combo2", 1, 10, 10, 180);
  ucComboBoxEx& target = AddCombo(u"combo1", 1, 210, 10, 180);
  for (ucComboBoxEx* combo : {&source, &target}) {
    combo->SetFont(framework::StdFont::Create(u"Tahoma", 9));
    combo->SetExtendedStyle(2);
  }
  source.Clear();
  source.AddItem(u"ตรวจหาภาษา");
  source.AddItem(u"----------");
  target.Clear();
  for (const char16_t* name : kThaiLanguageNames) {
    source.AddItem(name);
    target.AddItem(name);
  }
  ASSERT_EQ(source.ListCount(), 61);
  ASSERT_EQ(target.ListCount(), 59);
  source.SetListIndex(0);
  target.SetListIndex(kThai);
  EXPECT_EQ(target.FindItem_Unicode(u"ไทย", true), kThai);

  win::RECT list{};
  auto c = target.RequestDropDownResize.Connect([&](int& l, int& t, int& r, int& b, bool&) {
    list = {l, t, r, b};
  });
  target.SetDropped(true);
  win::testing::PumpMessages();
  ASSERT_TRUE(target.Dropped());
  const win::RECT field = ScreenRect(target.hWndComboEx());
  EXPECT_EQ(list.top, field.bottom);
  const win::detail::Surface screen = win::testing::CaptureScreen();
  EXPECT_GT(Ink(screen, {list.left + 2, list.top + 2, list.right - 20, list.bottom - 2}), 100);
  EXPECT_GT(Ink(screen, {field.left + 2, field.top + 2, field.right - 20, field.bottom - 2}), 20);

  const test_support::ScreenshotFile file("thai_language_lists.png");
  // The form and the list, cut from the screen.
  win::detail::Surface picture(420, std::max<int>(list.bottom + 10, 200));
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.Set(x, y, screen.At(x, y));
  ASSERT_TRUE(win::testing::SavePng(picture, file.path()));
}

}  // namespace
}  // namespace combobox::testing

// A picture of a dropped-down ComboBoxEx with Thai and Chinese items, for looking at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/controls/combobox/combo_fixture.h"
#include "tests/support/screenshot_file.h"

namespace combo_test {
namespace {

using namespace win;

// The caller owns the returned list and must pass it to ImageList_Destroy once no control uses it.
HIMAGELIST ColouredSquares() {
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 0, 2);
  for (COLORREF colour : {RGB(200, 40, 40), RGB(40, 140, 40), RGB(40, 80, 200)}) {
    // COLORREF keeps red in its low byte, while a 32-bit bitmap pixel keeps blue there, so the
    // channels are repacked; RGB(200, 40, 40) becomes 0xFFC82828. The top byte is alpha, set to
    // opaque.
    std::vector<std::uint32_t> bits(16 * 16, 0xFF000000u | (GetRValue(colour) << 16) |
                                                 (GetGValue(colour) << 8) | GetBValue(colour));
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, bits.data());
    ImageList_Add(images, bitmap, nullptr);
    // ImageList_Add copies the pixels, so the bitmap can go at once.
    DeleteObject(bitmap);
  }
  return images;
}

TEST_F(ComboTest, DroppedDownWithThaiAndChineseItems) {
  MakeCombo(CBS_DROPDOWNLIST, 220, 220);
  HFONT font =
      CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  SendMessageW(ex_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  HIMAGELIST images = ColouredSquares();
  SendMessageW(ex_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  const std::u16string texts[] = {u"English", u"ภาษาไทย (Thai)", u"中文（简体）",
                                  u"日本語",  u"Русский",        u"العربية"};
  int image = 0;
  for (const std::u16string& text : texts) {
    COMBOBOXEXITEMW item;
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
    // An index of -1 appends, which keeps the items in array order.
    item.iItem = -1;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    // Six items share three images, giving 0, 1, 2, 0, 1, 2.
    item.iImage = item.iSelectedImage = image++ % 3;
    item.iIndent = text == u"日本語" ? 1 : 0;
    SendMessageW(ex_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(ex_, CB_SETCURSEL, 1, 0);
  SetFocus(Combo());
  win::testing::Click(ButtonPoint());
  win::testing::MoveMouse(RowPoint(2));
  ASSERT_TRUE(Dropped());
  const test_support::ScreenshotFile file("combobox_dropped.png");
  EXPECT_TRUE(win::testing::SaveScreenPng(file.path()));
  SendMessageW(ex_, CB_SHOWDROPDOWN, FALSE, 0);
  // The window goes first because it still refers to the image list and the font, which the test
  // owns.
  DestroyWindow(ex_);
  ImageList_Destroy(images);
  DeleteObject(font);
}

}  // namespace
}  // namespace combo_test

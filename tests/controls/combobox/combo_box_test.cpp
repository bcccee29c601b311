// The combo box's settings, windows, items, texts, searches, selection and font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/property_bag_objects.h"
#include "platform/controls/edit/edit.h"
#include "platform/gdi/image_list.h"
#include "tests/controls/combobox/combo_form.h"

namespace combobox::testing {
namespace {

using win::SendMessageW;

// The tests add a combo box to the form of the base fixture, usually fill it, and then compare two
// views of it: what its own properties say and what its native windows answer to SendMessageW.
// Styles run through the tests as 0, 1 and 2; 0 and 1 have an edit field, 2 is a plain drop-down
// list without one. Sizes seen through the form are in twips, 15 to a pixel, while the windows and
// the stored settings count in pixels.
class ComboBoxTest : public ComboFormTest {};

TEST_F(ComboBoxTest, NewInstanceHasTheDefaultsAndSavesOnlyTheFont) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  EXPECT_EQ(combo.Style(), 1);
  EXPECT_EQ(combo.ExtendedStyle(), 3);
  EXPECT_EQ(combo.ImageSize(), 16);
  EXPECT_FLOAT_EQ(combo.DroppedHeight(), 160 * 15);  // the form measures in twips
  EXPECT_FLOAT_EQ(combo.DroppedWidth(), 0);
  EXPECT_TRUE(combo.Enabled());
  EXPECT_EQ(combo.MaxLength(), 0);
  EXPECT_FALSE(combo.ExtendedUI());
  EXPECT_TRUE(combo.Redraw());
  // A combo box that has had no item yet reads 0 here, while one that has been cleared reads -1.
  EXPECT_EQ(combo.NewIndex(), 0);
  ASSERT_NE(combo.hWndComboEx(), nullptr);
  EXPECT_EQ(win::GetParent(combo.hWndComboEx()), combo.hWnd());
  EXPECT_NE(combo.hWndCombo(), nullptr);
  EXPECT_NE(combo.hWndEdit(), nullptr);
  EXPECT_EQ(SendMessageW(combo.hWndComboEx(), win::CBEM_GETEXSTYLE, 0, 0), 3);

  form_->UnloadForm();
  const auto& bag = combo.StoredSettings();
  ASSERT_TRUE(bag.has_value());
  // A setting equal to its default is left out of the bag; the font is written even when nobody
  // has changed it.
  ASSERT_EQ(bag->Count(), 1);
  EXPECT_TRUE(bag->Contains(u"Font"));
}

TEST_F(ComboBoxTest, StoredSettingsAreReadAndWrittenUnderTheirKeys) {
  framework::PropertyBag stored;
  framework::WriteFontProperty(stored, u"Font", framework::StdFont::Create(u"Tahoma", 9));
  // The last argument is the default to compare with. Each value differs from it, so each key
  // really gets into the bag.
  stored.WriteLong(u"Sty", 2, 1);
  stored.WriteLong(u"ExSty", 7, 3);  // the setter masks; a stored value is taken as it is
  // Stored in pixels but read through the property in twips: 200 becomes 200 * 15 = 3000 below.
  stored.WriteLong(u"DHt", 200, 160);
  stored.WriteLong(u"DWd", 250, 0);
  stored.WriteBoolean(u"Enbld", false, true);
  stored.WriteLong(u"MaxLen", 12, 0);
  stored.WriteBoolean(u"ExtUI", true, false);
  stored.WriteLong(u"ImgSize", 24, 16);

  ucComboBoxEx& combo = form_->CreateControl<ucComboBoxEx>(u"cbo");
  combo.Move(150, 150, 150 * 15, 21 * 15);
  // The settings have to be in place before the control is realized, because its windows are built
  // from them.
  combo.SetStoredSettings(stored);
  form_->Show();
  form_->RealizeControl(combo);
  win::testing::PumpMessages();

  EXPECT_EQ(combo.Font()->Name(), u"Tahoma");
  EXPECT_EQ(combo.Style(), 2);
  EXPECT_EQ(combo.ExtendedStyle(), 7);
  EXPECT_EQ(SendMessageW(combo.hWndComboEx(), win::CBEM_GETEXSTYLE, 0, 0), 7);
  EXPECT_FLOAT_EQ(combo.DroppedHeight(), 200 * 15);
  EXPECT_FLOAT_EQ(combo.DroppedWidth(), 250 * 15);
  EXPECT_EQ(SendMessageW(combo.hWndComboEx(), win::CB_GETDROPPEDWIDTH, 0, 0), 250);
  EXPECT_FALSE(combo.Enabled());
  EXPECT_FALSE(win::IsWindowEnabled(combo.hWndComboEx()));
  EXPECT_EQ(combo.MaxLength(), 0);  // a drop-down list has no text limit
  EXPECT_TRUE(combo.ExtendedUI());
  EXPECT_EQ(SendMessageW(combo.hWndComboEx(), win::CB_GETEXTENDEDUI, 0, 0), 1);
  EXPECT_EQ(combo.ImageSize(), 24);

  // The setter keeps only the two low bits: 5 is binary 101, of which 1 remains. The 7 from the
  // bag got past this mask.
  combo.SetExtendedStyle(5);
  EXPECT_EQ(combo.ExtendedStyle(), 1);
  form_->UnloadForm();
  const auto& written = combo.StoredSettings();
  ASSERT_TRUE(written.has_value());
  // MaxLen is written back as 12 although MaxLength() reads 0 for this style, so the limit is not
  // lost while the style can't use it.
  const std::vector<std::pair<const char16_t*, int>> longs = {
      {u"Sty", 2}, {u"ExSty", 1}, {u"DHt", 200}, {u"DWd", 250}, {u"MaxLen", 12}, {u"ImgSize", 24}};
  // The fallback -99 is none of the expected values, so a missing key fails. The message shows the
  // first three letters of the key, which is as long as the shortest keys are.
  for (const auto& [key, value] : longs)
    EXPECT_EQ(written->ReadLong(key, -99), value) << std::string(key, key + 3);
  EXPECT_FALSE(written->ReadBoolean(u"Enbld", true));
  EXPECT_TRUE(written->ReadBoolean(u"ExtUI", false));
  EXPECT_EQ(framework::ReadFontProperty(*written, u"Font", nullptr)->Name(), u"Tahoma");
}

TEST_F(ComboBoxTest, ListIndexSelectsQuietlyAndRefusedIndexesRaise381) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 2);
  Fill(combo, {u"a", u"b", u"c"});
  int events = 0;
  auto c1 = combo.Click.Connect([&] { ++events; });
  auto c2 = combo.ListIndexChange.Connect([&] { ++events; });
  auto c3 = combo.EditChange.Connect([&] { ++events; });

  combo.SetListIndex(2);
  EXPECT_EQ(combo.ListIndex(), 2);
  combo.SetListIndex(-1);  // clears without an error
  EXPECT_EQ(combo.ListIndex(), -1);
  combo.SetListIndex(1);
  // With three items the valid indexes are 0 to 2. 3 is the first one past the end, and -2 lies
  // just below the -1 that clears the selection.
  for (int refused : {3, 100, -2}) {
    try {
      combo.SetListIndex(refused);
      ADD_FAILURE() << "no error for " << refused;
    } catch (const framework::RuntimeError& error) {
      EXPECT_EQ(error.Number(), 381);
      EXPECT_EQ(error.Source(), framework::App::EXEName() + u".ucComboBoxEx");
    }
  }
  // Neither the accepted nor the refused settings from code may raise an event; events are left to
  // the user's own choices.
  EXPECT_EQ(events, 0);
}

TEST_F(ComboBoxTest, ChangingTheStyleRecreatesTheWindows) {
  struct Case {
    int style;
    bool edit;
  };
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  // Starting from style 1, each entry differs from the style before it, so each one forces new
  // windows.
  for (const Case& c : std::vector<Case>{{2, false}, {0, true}, {1, true}}) {
    // Filled again in each round, as a recreation empties the list; otherwise the count of 0 below
    // would prove nothing after the first round.
    Fill(combo, {u"one", u"two"});
    const win::HWND old_ex = combo.hWndComboEx();
    const auto old_list =
        reinterpret_cast<win::HIMAGELIST>(SendMessageW(old_ex, win::CBEM_GETIMAGELIST, 0, 0));
    ASSERT_NE(old_list, nullptr);

    combo.SetStyle(c.style);
    EXPECT_FALSE(win::IsWindow(old_ex)) << c.style;
    ASSERT_TRUE(win::IsWindow(combo.hWndComboEx())) << c.style;
    EXPECT_EQ(combo.ListCount(), 0) << c.style;
    EXPECT_EQ(combo.hWndEdit() != nullptr, c.edit) << c.style;
    // The edit field accounts for the fourth subclassed window.
    EXPECT_EQ(combo.Subclasser().RecordCount(), c.edit ? 4 : 3) << c.style;
    // The own image list of the old window went with it.
    int cx = 0, cy = 0;
    // Asking a destroyed image list for its icon size fails, which shows that the list is gone.
    EXPECT_FALSE(win::ImageList_GetIconSize(old_list, &cx, &cy)) << c.style;
  }
  const win::HWND same = combo.hWndComboEx();
  // Setting the style it already has must leave the windows, and with them the items, alone.
  combo.SetStyle(1);
  EXPECT_EQ(combo.hWndComboEx(), same);
}

TEST_F(ComboBoxTest, AnImageListFromOutsideIsNotCarriedOverARecreation) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  // The test owns this list and destroys it at the end. The control only borrows it.
  const win::HIMAGELIST outside = win::ImageList_Create(16, 16, win::ILC_MASK, 0, 0);
  combo.SetImageList(outside);
  EXPECT_EQ(SendMessageW(combo.hWndComboEx(), win::CBEM_GETIMAGELIST, 0, 0),
            reinterpret_cast<win::LRESULT>(outside));
  // The new window gets a list of the control's own, so a caller who wants the outside list has to
  // set it again after a change of style.
  combo.SetStyle(2);
  EXPECT_NE(SendMessageW(combo.hWndComboEx(), win::CBEM_GETIMAGELIST, 0, 0),
            reinterpret_cast<win::LRESULT>(outside));
  int cx = 0, cy = 0;
  EXPECT_TRUE(win::ImageList_GetIconSize(outside, &cx, &cy));  // never destroyed by the control
  win::ImageList_Destroy(outside);
}

TEST_F(ComboBoxTest, AddingAndRemovingItemsKeepsNewIndex) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  EXPECT_TRUE(combo.AddItem(u"first"));
  EXPECT_EQ(combo.NewIndex(), 0);
  EXPECT_TRUE(combo.AddItem(u"zeroth", 0));
  EXPECT_EQ(combo.NewIndex(), 0);
  EXPECT_TRUE(combo.AddItem(u"last", -5));  // below -1 appends
  EXPECT_EQ(combo.NewIndex(), 2);
  EXPECT_EQ(combo.List(0), u"zeroth");
  EXPECT_EQ(combo.List(2), u"last");
  // There are three items, so index 10 can't be inserted at. The call reports false and NewIndex
  // falls to -1 instead of keeping the 2 of the last good insertion.
  EXPECT_FALSE(combo.AddItem(u"far", 10));
  EXPECT_EQ(combo.NewIndex(), -1);

  combo.Clear();
  EXPECT_EQ(combo.NewIndex(), -1);
  EXPECT_EQ(combo.ListCount(), 0);
  EXPECT_EQ(combo.ListIndex(), -1);

  Fill(combo, {u"0", u"1", u"2", u"3", u"4"});
  // The list is now 0, 1, 2, 3b, 3, 4, with NewIndex on 3b at 3.
  combo.AddItem(u"3b", 3);
  ASSERT_EQ(combo.NewIndex(), 3);
  struct Step {
    int remove;
    bool result;
    int new_index;
  };
  // Removing item 1 moves 3b down to 2, and NewIndex follows. Removing item 2 takes 3b itself,
  // which leaves -1. Item 9 does not exist, so nothing changes.
  for (const Step& s : std::vector<Step>{{1, true, 2}, {2, true, -1}, {9, false, -1}}) {
    EXPECT_EQ(combo.RemoveItem(s.remove), s.result) << s.remove;
    EXPECT_EQ(combo.NewIndex(), s.new_index) << s.remove;
  }
  // Six items less the two that were really removed.
  EXPECT_EQ(combo.ListCount(), 4);
}

TEST_F(ComboBoxTest, AddressBoxKeepsTheTenLatestOldestFirst) {
  ucComboBoxEx& combo = AddCombo(u"ucComText", 1);
  std::vector<std::u16string> addresses;
  for (int i = 0; i < 11; ++i) {
    const std::string digits = std::to_string(i);
    addresses.push_back(u"http://127.0.0.1/page" + std::u16string(digits.begin(), digits.end()));
  }
  for (const auto& address : addresses) {
    combo.SetText(address);
    combo.AddItem(combo.Text());
    // Trimmed only after the new address is in: the eleventh makes the count 11, and page0 at the
    // top goes. Item i is then addresses[i + 1].
    if (combo.ListCount() > 10)
      combo.RemoveItem(0);
  }
  ASSERT_EQ(combo.ListCount(), 10);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(combo.ItemText(i), addresses[i + 1]);
}

TEST_F(ComboBoxTest, ItemFieldsAndTexts) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  // After the text come the position (-1 appends), the image, the image when selected, the data
  // and the indent.
  combo.AddItem(u"image", -1, 3, -1, 77, 2);
  EXPECT_EQ(combo.ItemIconIndex(0), 3);
  EXPECT_EQ(combo.ItemIconIndexSelected(0), 3);  // the image stands in for a missing one
  EXPECT_EQ(combo.ItemData(0), 77);
  EXPECT_EQ(combo.ItemIndent(0), 2);
  combo.SetItemIconIndex(0, 1);
  combo.SetItemIconIndexSelected(0, 4);
  combo.SetItemData(0, -9);
  combo.SetItemIndent(0, 1);
  EXPECT_EQ(combo.ItemIconIndex(0), 1);
  EXPECT_EQ(combo.ItemIconIndexSelected(0), 4);
  EXPECT_EQ(combo.ItemData(0), -9);
  EXPECT_EQ(combo.ItemIndent(0), 1);
  EXPECT_EQ(combo.ItemData(5), 0);  // a missing item reads 0

  combo.AddItem(std::u16string(300, u'x'));
  combo.AddItem(u"");
  // Reading cuts the text: of the 300 units put in, the first 259 come back.
  EXPECT_EQ(combo.ItemText(1), std::u16string(259, u'x'));
  EXPECT_EQ(combo.ItemText(2), u"");
  EXPECT_EQ(combo.ItemText(7), u"");
  combo.SetList(2, u"ข้อความ");
  EXPECT_EQ(combo.List(2), u"ข้อความ");
}

TEST_F(ComboBoxTest, FindItemUsesTheListsOwnSearch) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 2);
  // Items 0 and 5 differ only in letter case, which this search ignores. As it looks at item 0
  // last, ENGLISH is found at 5.
  Fill(combo, {u"English", u"Español", u"ภาษาไทย", u"中文(简体)", u"中文(繁體)", u"english"});
  struct Case {
    const char16_t* text;
    bool exact;
    int expected;
  };
  // The search starts after item 0 and wraps round to it.
  for (const Case& c : std::vector<Case>{{u"ภาษาไทย", true, 2},
                                         {u"中文", false, 3},
                                         {u"中文(繁體)", true, 4},
                                         {u"ENGLISH", true, 5},
                                         {u"Esp", false, 1},
                                         {u"Deutsch", false, -1}}) {
    EXPECT_EQ(combo.FindItem(c.text, c.exact), c.expected) << std::u16string(c.text).size();
  }
}

TEST_F(ComboBoxTest, FindItemUnicodeComparesUnitByUnit) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 2);
  EXPECT_EQ(combo.FindItem_Unicode(u"x"), -1);  // an empty list
  // Unlike FindItem, this search begins at item 0, minds letter case and, when not exact, finds
  // the text anywhere in an item: 简体 matches inside item 2. The inexact Thai search stops at item
  // 0, which begins with the text, while the exact one goes on to item 1.
  Fill(combo, {u"ภาษาไทยกลาง", u"ภาษาไทย", u"中文(简体)", u"Chinese"});
  struct Case {
    const char16_t* text;
    bool exact;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{u"ภาษาไทย", true, 1},
                                         {u"ภาษาไทย", false, 0},
                                         {u"简体", false, 2},
                                         {u"chinese", false, -1},
                                         {u"Chin", true, -1}}) {
    EXPECT_EQ(combo.FindItem_Unicode(c.text, c.exact), c.expected)
        << std::u16string(c.text).size() << " " << c.exact;
  }
}

TEST_F(ComboBoxTest, TextFollowsTheStyle) {
  struct Case {
    int style;
    const char16_t* set;
    const char16_t* read;
    int selection;
  };
  const std::vector<Case> cases = {
      {1, u"free text", u"free text", -1},  // the edit field takes any text
      {0, u"free text", u"free text", -1},
      {2, u"ภาษาไทย", u"ภาษาไทย", 1},  // a drop-down list selects the item
      {2, u"unknown", u"", -1},        // and leaves the selection for a missing one
      {2, u"ENGLISH", u"", -1},        // letter case matters
  };
  for (const Case& c : cases) {
    ucComboBoxEx& combo = AddCombo(u"cbo" + std::u16string(1, u'a' + c.style), c.style);
    combo.Clear();
    Fill(combo, {u"English", u"ภาษาไทย"});
    int events = 0;
    auto c1 = combo.EditChange.Connect([&] { ++events; });
    auto c2 = combo.Click.Connect([&] { ++events; });
    combo.SetText(c.set);
    EXPECT_EQ(combo.Text(), c.read) << c.style;
    EXPECT_EQ(combo.ListIndex(), c.selection) << c.style;
    EXPECT_EQ(events, 0) << c.style;
    // Style 2 comes up three times under the same name, so each control is removed before the next
    // is added.
    form_->RemoveControl(combo);
  }
}

TEST_F(ComboBoxTest, SelectionMembersWorkOnTheEditField) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  combo.SetText(u"abcdef");
  struct Case {
    int from, to;  // the selection before
    // A pointer to the setter lets one table drive SetSelStart, SetSelLength and SetSelEnd.
    void (ucComboBoxEx::*set)(int);
    int value;
    int start, end;  // after
  };
  // The length counts from the kept start: from 1 with length 4 the selection ends at 5. An end
  // set before the start pulls the start along, so 3 to 5 with the end at 1 becomes a caret at 1.
  const std::vector<Case> cases = {
      {0, 5, &ucComboBoxEx::SetSelStart, 2, 2, 5},  // the end stays beyond the start
      {0, 1, &ucComboBoxEx::SetSelStart, 2, 2, 2},  // else a caret
      {1, 3, &ucComboBoxEx::SetSelLength, 4, 1, 5}, {3, 5, &ucComboBoxEx::SetSelEnd, 4, 3, 4},
      {3, 5, &ucComboBoxEx::SetSelEnd, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // The starting selection is sent straight to the edit field, so it does not depend on the
    // setters under test.
    SendMessageW(combo.hWndEdit(), win::EM_SETSEL, c.from, c.to);
    (combo.*c.set)(c.value);
    EXPECT_EQ(combo.SelStart(), c.start) << c.from << "-" << c.to << " " << c.value;
    EXPECT_EQ(combo.SelEnd(), c.end) << c.from << "-" << c.to << " " << c.value;
    EXPECT_EQ(combo.SelLength(), c.end - c.start);
  }
  SendMessageW(combo.hWndEdit(), win::EM_SETSEL, 1, 3);
  EXPECT_EQ(combo.SelText(), u"bc");

  ucComboBoxEx& list = AddCombo(u"lst", 2, 10, 50);
  Fill(list, {u"alpha"});
  list.SetListIndex(0);
  // A drop-down list has no edit field to select in, so the setter has no effect. SelText then
  // gives the whole text of the chosen item.
  list.SetSelStart(2);
  EXPECT_EQ(list.SelStart(), 0);
  EXPECT_EQ(list.SelLength(), 0);
  EXPECT_EQ(list.SelText(), u"alpha");
}

TEST_F(ComboBoxTest, TextLimitAndDroppedDependOnTheStyle) {
  ucComboBoxEx& list = AddCombo(u"lst", 2);
  list.SetMaxLength(20);
  EXPECT_EQ(list.MaxLength(), 0);

  ucComboBoxEx& drop = AddCombo(u"drp", 1, 10, 50);
  drop.SetMaxLength(5);
  EXPECT_EQ(drop.MaxLength(), 5);
  drop.SetText(u"");
  win::SetFocus(drop.hWndEdit());
  // Eight letters are typed against a limit of 5, and the last three are refused.
  win::testing::TypeText(u"abcdefgh");
  EXPECT_EQ(drop.Text(), u"abcde");

  ucComboBoxEx& simple = AddCombo(u"smp", 0, 10, 90);
  // The simple style has its list in view all the time, so there is nothing to drop and Dropped
  // stays false.
  simple.SetDropped(true);
  EXPECT_FALSE(simple.Dropped());
  drop.SetDropped(true);
  EXPECT_TRUE(drop.Dropped());
  drop.SetDropped(false);
  EXPECT_FALSE(drop.Dropped());
}

TEST_F(ComboBoxTest, FontIsScaledFromWholePointsAndFollowsItsObject) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The height is
  // negative because it measures the letters without the inner leading.
  auto font = framework::StdFont::Create(win::kTestFontFaceName, 7.5);
  font->SetBold(true);
  combo.SetFont(font);
  // The window is asked for its font on each call, since a change may give it a new font handle.
  auto logfont = [&] {
    win::LOGFONTW log{};
    const auto handle =
        reinterpret_cast<win::HGDIOBJ>(SendMessageW(combo.hWndComboEx(), win::WM_GETFONT, 0, 0));
    win::GetObjectW(handle, sizeof(log), &log);
    return log;
  };
  EXPECT_EQ(logfont().lfHeight, -11);  // 7.5 rounds to 8 points at 96 dots per inch
  EXPECT_EQ(logfont().lfWeight, 700);
  // Index -1 asks for the height of the selection field instead of a list row. With 6 pixels added
  // and turned into twips, it must equal the control's height.
  auto field_twips = [&] {
    const auto field =
        SendMessageW(combo.hWndComboEx(), win::CB_GETITEMHEIGHT, static_cast<win::WPARAM>(-1), 0);
    return static_cast<double>(field + 6) * 15;
  };
  EXPECT_DOUBLE_EQ(combo.Height(), field_twips());

  // Only the font object changes here; the control has to notice without another SetFont. 18
  // points make 18 * 96 / 72 = 24 pixels.
  font->SetSize(18);
  EXPECT_EQ(logfont().lfHeight, -24);
  EXPECT_DOUBLE_EQ(combo.Height(), field_twips());
  EXPECT_GT(combo.Height(), 21 * 15);
}

TEST_F(ComboBoxTest, ImagesGoToTheOwnList) {
  ucComboBoxEx& combo = AddCombo(u"cbo", 1);
  const win::HDC screen = win::GetDC(nullptr);
  // At an image size of 16, a bitmap 32 pixels wide holds two images. The first call adds 0 and 1,
  // so the second returns 2, and four are in the list at the end.
  const win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, 32, 16);
  win::ReleaseDC(nullptr, screen);
  EXPECT_EQ(combo.AddBitmap(bitmap), 0);
  EXPECT_EQ(combo.AddBitmap(bitmap, win::RGB(255, 0, 255)), 2);
  const auto own = reinterpret_cast<win::HIMAGELIST>(
      SendMessageW(combo.hWndComboEx(), win::CBEM_GETIMAGELIST, 0, 0));
  EXPECT_EQ(win::ImageList_GetImageCount(own), 4);
  // The image list holds copies of the pixels, so the bitmap is still the test's to delete.
  win::DeleteObject(bitmap);
}

}  // namespace
}  // namespace combobox::testing

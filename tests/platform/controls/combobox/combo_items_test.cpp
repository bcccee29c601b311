// Items of the ComboBoxEx: insertion, deletion, reading and changing them, finding them, and
// the selection set by the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/system_testing.h"
#include "platform/text/text.h"
#include "tests/platform/controls/combobox/combo_fixture.h"

namespace combo_test {
namespace {

using namespace win;

class ComboItemsTest : public ComboTest {
 protected:
  void SetUp() override {
    ComboTest::SetUp();
    MakeCombo(CBS_DROPDOWNLIST);
  }
  std::u16string TextOf(int index, int capacity = CBEMAXSTRLEN) {
    // The filler makes a missing terminator visible as trailing # signs, and the extra element
    // lies beyond the capacity the control is told.
    std::vector<char16_t> buffer(static_cast<std::size_t>(capacity) + 1, u'#');
    COMBOBOXEXITEMW item;
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = buffer.data();
    item.cchTextMax = capacity;
    if (!SendMessageW(ex_, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
      return u"<none>";
    return buffer.data();
  }
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> texts;
    int n = static_cast<int>(SendMessageW(ex_, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      texts.push_back(TextOf(i));
    return texts;
  }
};

TEST_F(ComboItemsTest, InnerComboCarriesTheControlIdAndTheListStyleHasNoEdit) {
  ASSERT_NE(Combo(), nullptr);
  EXPECT_EQ(GetParent(Combo()), ex_);
  // The inner combo box has the same id as the outer control, so code that looks at ids sees one
  // value for both.
  EXPECT_EQ(GetDlgCtrlID(Combo()), kId);
  EXPECT_EQ(Edit(), nullptr);
}

TEST_F(ComboItemsTest, InsertReturnsTheIndexAndRefusesPositionsPastTheEnd) {
  EXPECT_EQ(Insert(u"b"), 0);
  // Inserting at 0 pushes "b" to index 1, which is why the appended "c" then gets 2.
  EXPECT_EQ(Insert(u"a", 0), 0);
  EXPECT_EQ(Insert(u"c", -1), 2);
  // With three items, position 7 is past the end. Of the negative positions -1 means append, while
  // -2 is refused, and so is a null item.
  EXPECT_EQ(Insert(u"x", 7), -1);
  EXPECT_EQ(Insert(u"x", -2), -1);
  EXPECT_EQ(SendMessageW(ex_, CBEM_INSERTITEMW, 0, 0), -1);
  // The refused insertions left no trace in the list.
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

TEST_F(ComboItemsTest, DeleteReturnsWhatIsLeftAndKeepsTheSelectionOnItsItem) {
  for (auto t : {u"a", u"b", u"c", u"d"})
    Insert(t);
  SendMessageW(ex_, CB_SETCURSEL, 2, 0);
  // Deleting "a" leaves three items. The selected "c" moves from index 2 to 1, and the selection
  // follows the item, not the number.
  EXPECT_EQ(SendMessageW(ex_, CB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(Selection(), 1);  // still "c"
  EXPECT_EQ(SendMessageW(ex_, CB_DELETESTRING, 9, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(ex_, CB_DELETESTRING, static_cast<WPARAM>(-1), 0), CB_ERR);
  // Index 1 is now "c" itself. With the selected item gone nothing is selected, and no neighbour
  // takes its place.
  EXPECT_EQ(SendMessageW(ex_, CB_DELETESTRING, 1, 0), 2);
  EXPECT_EQ(Selection(), -1);  // the selected item went
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"b", u"d"}));
  EXPECT_EQ(SendMessageW(ex_, CB_RESETCONTENT, 0, 0), CB_OKAY);
  EXPECT_EQ(SendMessageW(ex_, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboItemsTest, ItemFieldsRoundTripAndTheSelectionFieldReadsTheSelectedItem) {
  COMBOBOXEXITEMW in;
  in.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
  in.iItem = -1;
  in.pszText = const_cast<LPWSTR>(u"first");
  in.iImage = 3;
  in.iSelectedImage = 4;
  in.iIndent = 2;
  in.lParam = 77;
  ASSERT_EQ(SendMessageW(ex_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)), 0);

  COMBOBOXEXITEMW out;
  // The mask names the fields to be filled in. The text is left out, so no buffer is needed.
  out.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
  out.iItem = 0;
  ASSERT_TRUE(SendMessageW(ex_, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&out)));
  EXPECT_EQ(out.iImage, 3);
  EXPECT_EQ(out.iSelectedImage, 4);
  EXPECT_EQ(out.iIndent, 2);
  EXPECT_EQ(out.lParam, 77);

  COMBOBOXEXITEMW change;
  // Only the fields in the mask are meant to change, so the images and the indent are not given
  // here.
  change.mask = CBEIF_LPARAM | CBEIF_TEXT;
  change.iItem = 0;
  change.lParam = 5;
  change.pszText = const_cast<LPWSTR>(u"renamed");
  EXPECT_TRUE(SendMessageW(ex_, CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));
  // The list has a single item, so index 3 must be refused.
  change.iItem = 3;
  EXPECT_FALSE(SendMessageW(ex_, CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));

  EXPECT_EQ(TextOf(-1), u"<none>");  // nothing selected, no edit field
  SendMessageW(ex_, CB_SETCURSEL, 0, 0);
  // Once an item is selected, index -1 reads that item, including its changed text.
  EXPECT_EQ(TextOf(-1), u"renamed");
  EXPECT_EQ(TextOf(1), u"<none>");
}

TEST_F(ComboItemsTest, LongTextsAreCutToTheBufferWithItsTerminator) {
  Insert(std::u16string(300, u'x'));
  Insert(u"");
  // CBEMAXSTRLEN is 260 and counts the terminator, so 259 of the 300 letters fit. In the same way
  // a capacity of 4 gives three.
  EXPECT_EQ(TextOf(0, CBEMAXSTRLEN), std::u16string(259, u'x'));
  EXPECT_EQ(TextOf(0, 4), u"xxx");
  EXPECT_EQ(TextOf(1), u"");
}

TEST_F(ComboItemsTest, AnsiReadsCutBetweenCharactersOfTheCodePage) {
  // Code page 65001 is UTF-8, where characters take different numbers of bytes, so a cut by bytes
  // could fall inside one.
  win::testing::SetAnsiCodePage(65001);
  Insert(u"aé中");  // 1 + 2 + 3 bytes in UTF-8
  struct Cut {
    int capacity;
    const char* expected;
  };
  // One byte goes to the terminator. Capacity 3 leaves two bytes, but "a" and the next character
  // need three, so only "a" is given. Capacity 6 leaves five of the six bytes needed for the whole
  // text, so the last character is dropped entirely.
  for (Cut c : {Cut{2, "a"}, Cut{3, "a"}, Cut{4, "a\xC3\xA9"}, Cut{6, "a\xC3\xA9"},
                Cut{7, "a\xC3\xA9\xE4\xB8\xAD"}}) {
    char buffer[16];
    // The filler makes the comparison fail if the terminator is missing or in the wrong place.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    COMBOBOXEXITEMA out;
    out.mask = CBEIF_TEXT;
    out.iItem = 0;
    out.pszText = buffer;
    out.cchTextMax = c.capacity;
    ASSERT_TRUE(SendMessageW(ex_, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&out)));
    EXPECT_STREQ(buffer, c.expected) << "capacity " << c.capacity;
  }
}

TEST_F(ComboItemsTest, AnsiItemsAreConvertedThroughTheCodePage) {
  COMBOBOXEXITEMA in;
  in.mask = CBEIF_TEXT;
  in.iItem = -1;
  in.pszText = const_cast<LPSTR>("plain");
  ASSERT_EQ(SendMessageW(ex_, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in)), 0);
  char buffer[16] = {};
  COMBOBOXEXITEMA out;
  out.mask = CBEIF_TEXT;
  out.iItem = 0;
  out.pszText = buffer;
  // A capacity of 3 leaves room for two letters and the terminator.
  out.cchTextMax = 3;
  ASSERT_TRUE(SendMessageW(ex_, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&out)));
  EXPECT_STREQ(buffer, "pl");
  // Text inserted through the ANSI message can be read through the Unicode one, and the short read
  // before has not shortened the stored item.
  EXPECT_EQ(TextOf(0), u"plain");
}

// The search begins after start, and -1 begins it at the first item. The expected value is the
// index found, or CB_ERR.
struct FindCase {
  const char* name;
  UINT message;
  int start;
  std::u16string text;
  LRESULT expected;
};

void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.name;
}

class ComboFindTest : public ComboItemsTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(ComboFindTest, SearchesAfterTheStartWrappingRoundWithoutLetterCase) {
  // Indexes 0 and 3 differ only in letter case, and index 1 shares their first two letters. This
  // lets the cases tell a prefix match from an exact one and the first match from a later one.
  for (auto t : {u"Apple", u"apricot", u"Банан", u"apple", u"Cherry"})
    Insert(t);
  const FindCase& c = GetParam();
  EXPECT_EQ(SendMessageW(ex_, c.message, static_cast<WPARAM>(c.start),
                         reinterpret_cast<LPARAM>(c.text.c_str())),
            c.expected);
}

// For start 3 and "ap" the search tries item 4, wraps round and finds item 0. For start 4 and "CH"
// it goes through 0 to 3 and finds the start item itself last. For start 0 and "APPLE" the equal
// item 0 is passed over in favour of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboFindTest,
    ::testing::Values(FindCase{"PrefixFromTheTop", CB_FINDSTRING, -1, u"ap", 0},
                      FindCase{"PrefixAfterStart", CB_FINDSTRING, 0, u"ap", 1},
                      FindCase{"PrefixWrapsRound", CB_FINDSTRING, 3, u"ap", 0},
                      FindCase{"StartItselfLast", CB_FINDSTRING, 4, u"CH", 4},
                      FindCase{"CyrillicWithoutCase", CB_FINDSTRING, -1, u"бан", 2},
                      FindCase{"NoMatch", CB_FINDSTRING, -1, u"zz", CB_ERR},
                      FindCase{"ExactNotPrefix", CB_FINDSTRINGEXACT, -1, u"apric", CB_ERR},
                      FindCase{"ExactWithoutCase", CB_FINDSTRINGEXACT, 0, u"APPLE", 3},
                      FindCase{"ExactWraps", CB_FINDSTRINGEXACT, 3, u"apple", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComboItemsTest, ProgramSelectionSendsNothingAndInvalidIndexesClearIt) {
  for (auto t : {u"a", u"b", u"c"})
    Insert(t);
  EXPECT_EQ(SendMessageW(ex_, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(Selection(), 1);
  // The valid indexes are 0 to 2. An index of 3 fails and also clears the selection instead of
  // leaving the old one.
  EXPECT_EQ(SendMessageW(ex_, CB_SETCURSEL, 3, 0), CB_ERR);
  EXPECT_EQ(Selection(), -1);
  SendMessageW(ex_, CB_SETCURSEL, 2, 0);
  // Clearing on purpose with -1 works, yet the answer is CB_ERR as well, so the answer alone does
  // not tell the two apart.
  EXPECT_EQ(SendMessageW(ex_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(Selection(), -1);
  // Posted messages get their chance to arrive before the log is declared empty.
  win::testing::PumpMessages();
  EXPECT_TRUE(Log().events.empty());
}

TEST_F(ComboItemsTest, ExtendedStyleMaskZeroReplacesEveryBit) {
  EXPECT_EQ(SendMessageW(ex_, CBEM_SETEXSTYLE, 0, CBES_EX_NOEDITIMAGE | CBES_EX_CASESENSITIVE), 0);
  // A mask other than zero limits the change to its bits: 0x11 gains 0x02 and becomes 0x13. The
  // answer is the style before the change, 0x11.
  EXPECT_EQ(SendMessageW(ex_, CBEM_SETEXTENDEDSTYLE, CBES_EX_NOEDITIMAGEINDENT,
                         CBES_EX_NOEDITIMAGEINDENT),
            static_cast<LRESULT>(CBES_EX_NOEDITIMAGE | CBES_EX_CASESENSITIVE));
  // With a mask of zero the value replaces the whole style, so the 0x10 bit set earlier is lost
  // and 7 remains.
  EXPECT_EQ(SendMessageW(ex_, CBEM_SETEXSTYLE, 0, 7), static_cast<LRESULT>(0x13));
  EXPECT_EQ(SendMessageW(ex_, CBEM_GETEXSTYLE, 0, 0), 7);
}

TEST_F(ComboItemsTest, FieldHeightFollowsTheFontAndTheImagesAndTheWindowKeepsIt) {
  const int field =
      static_cast<int>(SendMessageW(ex_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const int row = static_cast<int>(SendMessageW(ex_, CB_GETITEMHEIGHT, 0, 0));
  EXPECT_GT(field, row);
  RECT r = ScreenRect(Combo());
  // The height given at creation is 200, but the closed control is only as tall as its field, the
  // content height plus 6. The outer window has the same height as the inner one.
  EXPECT_EQ(r.bottom - r.top, field + 6);
  EXPECT_EQ(ScreenRect(ex_).bottom - ScreenRect(ex_).top, field + 6);

  HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR32, 0, 1);
  SendMessageW(ex_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  // Rows grow to hold images of 32 pixels, even where the font alone would need less.
  EXPECT_GE(SendMessageW(ex_, CB_GETITEMHEIGHT, 0, 0), 32);
  EXPECT_EQ(SendMessageW(ex_, CBEM_GETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(images));
  ImageList_Destroy(images);
}

TEST_F(ComboItemsTest, DroppedWidthIsNeverNarrowerThanTheField) {
  // The answer is the width in effect. A wish for 50 is raised to the field's 200, while 300 is
  // taken as it is.
  EXPECT_EQ(SendMessageW(ex_, CB_SETDROPPEDWIDTH, 50, 0), 200);
  EXPECT_EQ(SendMessageW(ex_, CB_SETDROPPEDWIDTH, 300, 0), 300);
  EXPECT_EQ(SendMessageW(ex_, CB_GETDROPPEDWIDTH, 0, 0), 300);
  RECT r{};
  EXPECT_TRUE(SendMessageW(ex_, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(r.right - r.left, 300);
  // The rectangle begins at the top of the field, so it covers the field and the list together.
  EXPECT_EQ(r.top, ScreenRect(Combo()).top);
}

TEST_F(ComboItemsTest, MessagesToADestroyedInnerComboFail) {
  Insert(u"a");
  // The outer window outlives its inner one here. Messages that would be passed on must answer
  // with an error, and destroying the outer window must still work.
  DestroyWindow(Combo());
  EXPECT_EQ(SendMessageW(ex_, CB_GETCOUNT, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(ex_, CB_DELETESTRING, 0, 0), CB_ERR);
  EXPECT_TRUE(DestroyWindow(ex_));
}

}  // namespace
}  // namespace combo_test

namespace combo_test {
namespace {

// A known font at a fixed size makes the heights and pixel positions in these tests exact numbers.
class ComboLookTest : public ComboTest {
 public:
  void SetUp() override {
    ComboTest::SetUp();
    MakeCombo(CBS_DROPDOWNLIST, 200, 200);
    // A negative height asks for the character height, here 20 pixels, and not the cell height.
    font_ = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                        kTestFontFaceName);
    SendMessageW(ex_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  void TearDown() override {
    // The control goes first because it still uses the image list and the font that are released
    // next.
    DestroyWindow(ex_);
    if (images_)
      ImageList_Destroy(images_);
    DeleteObject(font_);
    ComboTest::TearDown();
  }
  // Image 0 is plain red and image 1 plain blue, so one pixel is enough to tell which image was
  // drawn. The values are opaque 32-bit pixels with the alpha in the top byte.
  void UseRedAndBlueImages() {
    images_ = ImageList_Create(16, 16, ILC_COLOR32, 0, 2);
    for (std::uint32_t pixel : {0xFFFF0000u, 0xFF0000FFu}) {
      std::vector<std::uint32_t> bits(16 * 16, pixel);
      HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, bits.data());
      ImageList_Add(images_, bitmap, nullptr);
      // The image list keeps its own copy of the pixels, so the bitmap can go at once.
      DeleteObject(bitmap);
    }
    SendMessageW(ex_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  }
  void InsertWithImages(const char16_t* text, int image, int selected, int indent) {
    COMBOBOXEXITEMW item;
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
    item.iItem = -1;
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    item.iSelectedImage = selected;
    item.iIndent = indent;
    SendMessageW(ex_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  HFONT font_ = nullptr;
  HIMAGELIST images_ = nullptr;
};

TEST_F(ComboLookTest, HeightsFollowTheFont) {
  EXPECT_EQ(SendMessageW(ex_, CB_GETITEMHEIGHT, 0, 0), 22);
  EXPECT_EQ(SendMessageW(ex_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 24);
  RECT r = ScreenRect(Combo());
  // The window is 6 pixels taller than the field's content: 24 + 6 = 30.
  EXPECT_EQ(r.bottom - r.top, 30);
  EXPECT_EQ(SendMessageW(ex_, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font_));
}

TEST_F(ComboLookTest, RowsShowImageIndentAndTextAndTheFieldTheSelectedImage) {
  const COLORREF red = RGB(255, 0, 0);
  const COLORREF blue = RGB(0, 0, 255);
  UseRedAndBlueImages();
  // Both items use red as the normal and blue as the selected image, and only the second is
  // indented. The colour thus shows the state, and the position shows the indent.
  InsertWithImages(u"ab", 0, 1, 0);
  InsertWithImages(u"cd", 0, 1, 2);
  SendMessageW(ex_, CB_SETCURSEL, 0, 0);
  win::testing::PumpMessages();
  const int field = ScreenRect(Combo()).bottom - ScreenRect(Combo()).top;
  // The image begins after 3 + 1 pixels and is 16 wide, so adding 8 hits its middle, at 12.
  EXPECT_EQ(win::testing::WindowPixel(Combo(), 3 + 1 + 8, field / 2), blue);  // selected image

  SendMessageW(ex_, CB_SHOWDROPDOWN, TRUE, 0);
  // The list must have painted once before List() knows it and before its pixels can be read.
  win::testing::PumpMessages();
  RECT list = ScreenRect(List());
  const int row = static_cast<int>(SendMessageW(ex_, CB_GETITEMHEIGHT, 0, 0));
  // Takes x from inside the list's edge of one pixel and gives the colour at mid-height of row r.
  auto at = [&](int x, int r) {
    return win::testing::ScreenPixel(list.left + 1 + x, list.top + 1 + r * row + row / 2);
  };
  EXPECT_EQ(at(2 + 8, 0), blue);                       // the highlighted row: selected image
  // Two indent units take 20 pixels, so the middle of the image is at 2 + 20 + 8 = 30. The row is
  // not highlighted and shows the normal image.
  EXPECT_EQ(at(2 + 20 + 8, 1), red);                   // two indent units further in
  EXPECT_EQ(at(2 + 8, 1), GetSysColor(COLOR_WINDOW));  // the indent stays empty
  // After the indent come the image of 16 and a gap of 4, so the text starts at 42 and this pixel
  // is 2 inside its first letter.
  EXPECT_EQ(at(2 + 20 + 16 + 4 + 2, 1), GetSysColor(COLOR_WINDOWTEXT));  // the box of "c"
  SendMessageW(ex_, CB_SHOWDROPDOWN, FALSE, 0);

  // A mask of zero sets the style exactly to this value. The pixel that showed the blue image
  // before must now show the plain background.
  SendMessageW(ex_, CBEM_SETEXSTYLE, 0, CBES_EX_NOEDITIMAGE);
  win::testing::PumpMessages();
  EXPECT_EQ(win::testing::WindowPixel(Combo(), 3 + 1 + 8, field / 2), GetSysColor(COLOR_WINDOW));
}

}  // namespace
}  // namespace combo_test

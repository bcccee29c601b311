// Texts whose lines end with a lone LF, as this system's programs and files write them: a
// multi-line Edit shows their lines and keeps and gives them back with CR LF.
#include <string>

#include "platform/controls/edit/edit.h"
#include "tests/platform/controls/edit/control_host.h"

namespace win::testing {
namespace {

using Sel = std::pair<DWORD, DWORD>;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class EditLineEndsTest : public ControlHostTest {
 protected:
  void SetUp() override {
    ControlHostTest::SetUp();
    edit_ = CreateChild(kEditClassName, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 0,
                        {10, 10, 410, 210});
    SetFocus(edit_);
  }
  int LineCount() const { return static_cast<int>(SendMessageW(edit_, EM_GETLINECOUNT, 0, 0)); }
  void Paste(std::u16string_view theirs) {
    ASSERT_TRUE(SetClipboardTextFromOtherProgram(theirs));
    SendMessageW(edit_, WM_PASTE, 0, 0);
  }
  HWND edit_ = nullptr;
};

TEST_F(EditLineEndsTest, SetTextBreaksLinesAtALoneLineFeed) {
  struct Case {
    const char16_t* set;
    const char16_t* kept;
    int lines;
  };
  const Case cases[] = {
      {u"line one\nline two", u"line one\r\nline two", 2},
      {u"ends with a break\n", u"ends with a break\r\n", 2},
      {u"\n\n", u"\r\n\r\n", 3},
      {u"mixed\r\nline\nends", u"mixed\r\nline\r\nends", 3},
      {u"a lone\rCR is text", u"a lone\rCR is text", 1},
      {u"\r\r\n", u"\r\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.set)));
    SetWindowTextW(edit_, c.set);
    EXPECT_EQ(TextOf(edit_), c.kept);
    EXPECT_EQ(SendMessageW(edit_, WM_GETTEXTLENGTH, 0, 0),
              static_cast<LRESULT>(std::u16string_view(c.kept).size()));
    EXPECT_EQ(LineCount(), c.lines);
  }
}

// Line one shows "a" alone; "b" starts line two (16 pixels down; boxes of 7 x 12 from x = 2).
TEST_F(EditLineEndsTest, EachLineShowsOnItsOwnRow) {
  SetWindowTextW(edit_, u"a\nb");
  UpdateWindow(edit_);
  EXPECT_EQ(WindowPixel(edit_, 4, 4), kBlack);
  EXPECT_EQ(WindowPixel(edit_, 12, 4), kWhite) << "nothing follows \"a\" on its line";
  EXPECT_EQ(WindowPixel(edit_, 4, 16 + 4), kBlack);
}

TEST_F(EditLineEndsTest, ReplacedAndPastedTextsKeepCrLfAndCountItInPositions) {
  SetWindowTextW(edit_, u"start end");
  SendMessageW(edit_, EM_SETSEL, 6, 6);
  SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"one\ntwo "));
  EXPECT_EQ(TextOf(edit_), u"start one\r\ntwo end");
  EXPECT_EQ(Selection(edit_), Sel(15, 15));
  EXPECT_EQ(SendMessageW(edit_, EM_LINEINDEX, 1, 0), 11);
  EXPECT_TRUE(SendMessageW(edit_, EM_UNDO, 0, 0));
  EXPECT_EQ(TextOf(edit_), u"start end");

  SendMessageW(edit_, EM_SETSEL, 0, -1);
  Paste(u"copied\nelsewhere\n");
  EXPECT_EQ(TextOf(edit_), u"copied\r\nelsewhere\r\n");
  EXPECT_EQ(Selection(edit_), Sel(19, 19));
  EXPECT_EQ(LineCount(), 3);
}

// The text limit counts the CR LF that a pasted LF becomes, and never keeps half of it.
TEST_F(EditLineEndsTest, TheLimitCountsLineBreaksAsKept) {
  SendMessageW(edit_, EM_LIMITTEXT, 5, 0);
  struct Case {
    const char16_t* theirs;
    const char16_t* kept;
  };
  const Case cases[] = {
      {u"ab\ncd", u"ab\r\nc"},
      {u"abcd\ne", u"abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.theirs)));
    SetWindowTextW(edit_, u"");
    Paste(c.theirs);
    EXPECT_EQ(TextOf(edit_), c.kept);
  }
}

}  // namespace
}  // namespace win::testing

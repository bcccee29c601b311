// Pane operations on windows of the layer. The panes' Edit class is stood in for by a plain
// window class here, whose default procedure keeps the window text.
#include "core/text_panes.h"

#include <gtest/gtest.h>

#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace core {
namespace {

class TextPanesTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    win::WNDCLASSEXW wc;
    wc.lpfnWndProc = win::DefWindowProcW;
    wc.lpszClassName = u"PaneStandIn";
    ASSERT_NE(win::RegisterClassExW(&wc), 0);
    parent = win::CreateWindowExW(0, u"PaneStandIn", u"", win::WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                                  nullptr, nullptr, nullptr, nullptr);
    pane = win::CreateWindowExW(kPaneExStyle, u"PaneStandIn", u"", win::WS_CHILD | win::WS_VISIBLE,
                                0, 0, 710, 135, parent, nullptr, nullptr, nullptr);
    dict = win::CreateWindowExW(kPaneExStyle, u"PaneStandIn", u"", win::WS_CHILD | win::WS_VISIBLE,
                                403, 325, 307, 102, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(dict, nullptr);
  }

  win::HWND parent = nullptr;
  win::HWND pane = nullptr;
  win::HWND dict = nullptr;
};

TEST_F(TextPanesTest, TextsOfAnyLengthComeBackWhole) {
  EXPECT_EQ(GetTextBoxText(pane), u"");
  const std::u16string texts[] = {u"line one\r\nline two\r\n", std::u16string(100000, u'x'),
                                  u"\U0001F600 \u05E9\u05DC\u05D5\u05DD"};
  for (const std::u16string& text : texts) {
    SetTextBoxText(pane, text);
    EXPECT_EQ(GetTextBoxText(pane), text);
  }
  SetTextBoxText(pane, u"");
  EXPECT_EQ(GetTextBoxText(pane), u"");
}

TEST_F(TextPanesTest, HandleThatIsNoWindowDoesNothing) {
  SetTextBoxText(nullptr, u"x");
  EXPECT_EQ(GetTextBoxText(nullptr), u"");
  win::DestroyWindow(pane);
  EXPECT_EQ(GetTextBoxText(pane), u"");
}

TEST_F(TextPanesTest, RightToLeftAndBackByTheDictionarysStyle) {
  SetTextBoxRtl(pane);
  EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongPtrW(pane, win::GWL_EXSTYLE)),
            kPaneRtlExStyle);
  CopyTextBoxExStyle(pane, dict);
  EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongPtrW(pane, win::GWL_EXSTYLE)),
            win::WS_EX_CLIENTEDGE);
}

TEST_F(TextPanesTest, EditPaneTextsGoThroughTheWindow) {
  EditPaneTexts texts;
  texts.SetTextBoxText(pane, u"Grüße");
  EXPECT_EQ(GetTextBoxText(pane), u"Grüße");
  EXPECT_EQ(texts.GetTextBoxText(pane), u"Grüße");
}

}  // namespace
}  // namespace core

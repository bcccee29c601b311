// Captions in Latin, Thai, Chinese, Hebrew and Arabic script, measured and drawn by the menus and
// tool bars: never cut, never running into the shortcut. These tests use the installed fonts
// that tools/setup.sh provides (DejaVu, Thai TLWG, WenQuanYi, Noto), through the "Tahoma" face
// the program uses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commandbar/command_bar_colours.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "platform/text/text.h"
#include "tests/commandbar/looks/looks_test.h"

namespace commandbar::testing {
namespace {

struct Script {
  const char* name;
  const char16_t* caption;
};

const Script kScripts[] = {
    {"Latin", u"Translate the web page"},
    {"Thai",
     u"\u0E41\u0E1B\u0E25\u0E2B\u0E19\u0E49\u0E32\u0E40\u0E27\u0E47\u0E1A\u0E17\u0E35\u0E48"
     u"\u0E19\u0E35\u0E49"},
    {"Chinese", u"\u7FFB\u8BD1\u7F51\u9875\u6587\u5B57"},
    {"Hebrew", u"\u05EA\u05E8\u05D2\u05DD \u05D0\u05EA \u05D4\u05D3\u05E3"},
    {"Arabic", u"\u062A\u0631\u062C\u0645\u0629 \u0627\u0644\u0635\u0641\u062D\u0629"},
};

void PrintTo(const Script& s, std::ostream* os) {
  *os << s.name;
}

// Columns [first, last] that hold a pixel other than the background in rows [top, bottom)
// (anti-aliased text leaves few pixels of the text colour itself); first > last when none.
struct Ink {
  int first = 1 << 20;
  int last = -1;
  int top = 1 << 20;
  int bottom = -1;
  int pixels = 0;
  int Width() const { return last - first + 1; }
  int Height() const { return bottom - top + 1; }
  void Add(int x, int y) {
    first = std::min(first, x);
    last = std::max(last, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    ++pixels;
  }
};
Ink InkOf(const LooksControl& control, win::COLORREF background, int left, int right, int top,
          int bottom) {
  Ink ink;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (control.Pixel(x, y) != background)
        ink.Add(x, y);
    }
  }
  return ink;
}

class CaptionTextTest : public LooksTest, public ::testing::WithParamInterface<Script> {
 protected:
  // The extent of the caption drawn on its own, without any clipping, in the same font and
  // colours.
  Ink FreeInk(LooksControl& control, std::u16string_view caption, win::COLORREF background,
              win::COLORREF colour) {
    RetainedImage image;
    image.Resize(600, 60);
    const win::RECT all{0, 0, 600, 60};
    win::HBRUSH brush = win::CreateSolidBrush(background);
    win::FillRect(image.dc(), &all, brush);
    win::DeleteObject(brush);
    win::HGDIOBJ previous = win::SelectObject(image.dc(), control.Settings().hFont);
    win::SetBkMode(image.dc(), win::TRANSPARENT);
    win::SetTextColor(image.dc(), colour);
    const std::u16string text(caption);
    win::RECT rect{20, 10, 580, 50};
    win::DrawTextW(image.dc(), text.c_str(), -1, &rect, win::DT_SINGLELINE | win::DT_NOCLIP);
    win::SelectObject(image.dc(), previous);
    Ink ink;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 600; ++x) {
        if (image.Pixel(x, y) != background)
          ink.Add(x, y);
      }
    }
    return ink;
  }
};

TEST_P(CaptionTextTest, AMenuCaptionEndsBeforeItsShortcut) {
  SetColorStyle(eStyleOfficeXP);
  auto bar = CreateBar(u"POPUP");
  auto item = CreateButton(u"item");
  item->SetCaption(GetParam().caption);
  item->SetShortcutKey('W');
  item->SetShortcutModifiers(eCtrlMask | eShiftMask);
  bar->Add(item);
  auto popup = StartPopup();
  popup->SetFont(u"Tahoma", 8.25);
  popup->Bind(u"POPUP");
  const win::RECT cell = popup->Cell(1);
  const win::COLORREF text = Ref(MenuBackStartColor());  // the background of the text
  const int text_x = 16;  // no image list: the text column starts 16 pixels in
  // Where the shortcut starts: measured on its own, right-aligned before the arrow column.
  const int right = cell.right - 1;  // the popup's border
  const Ink all = InkOf(*popup, text, text_x, right, cell.top, cell.bottom);
  int shortcut_first = right;
  for (int x = right - 21; x > text_x; --x) {
    if (InkOf(*popup, text, x, x + 1, cell.top, cell.bottom).pixels == 0 &&
        InkOf(*popup, text, x - 1, x, cell.top, cell.bottom).pixels == 0 &&
        InkOf(*popup, text, x - 2, x - 1, cell.top, cell.bottom).pixels == 0) {
      shortcut_first = x + 1;
      break;
    }
  }
  const Ink caption = InkOf(*popup, text, text_x, shortcut_first - 3, cell.top, cell.bottom);
  const Ink shortcut = InkOf(*popup, text, shortcut_first, right, cell.top, cell.bottom);
  ASSERT_GT(caption.pixels, 0);
  ASSERT_GT(shortcut.pixels, 0);
  EXPECT_EQ(caption.pixels + shortcut.pixels, all.pixels);
  EXPECT_LT(caption.last + 3, shortcut.first);  // a gap of blanks between them
  EXPECT_LE(shortcut.last, cell.right - 20);    // the arrow column stays free
  // Nothing of the caption was cut: it is as wide and as high as when drawn on its own.
  const Ink free = FreeInk(*popup, GetParam().caption, text, Ref(MenuTextColor()));
  EXPECT_EQ(caption.Width(), free.Width());
  EXPECT_EQ(caption.Height(), free.Height());
}

TEST_P(CaptionTextTest, AToolBarCaptionFitsItsButton) {
  SetColorStyle(eStyleOfficeXP);
  auto bar = CreateBar(u"TOOLS");
  auto button = CreateButton(u"tool");
  button->SetCaption(GetParam().caption);
  button->SetShowCaptionInToolbar(true);
  bar->Add(button);
  auto after = CreateButton(u"after");
  after->SetCaption(u"X");
  bar->Add(after);
  auto tool_bar = StartBar({0, 0, 580, 40});
  tool_bar->SetFont(u"Tahoma", 8.25);
  tool_bar->Bind(u"TOOLS");
  const win::RECT cell = tool_bar->Cell(1);
  const win::COLORREF text = Ref(ToolbarBackStartColor());  // the plain bar of this style
  const Ink caption = InkOf(*tool_bar, text, 0, tool_bar->Client().right, 0, cell.bottom);
  EXPECT_GE(caption.first, cell.left + 2);
  EXPECT_LT(caption.last, cell.right - 1);
  const Ink free = FreeInk(*tool_bar, GetParam().caption, text, Ref(ToolbarTextColor()));
  EXPECT_EQ(caption.Width(), free.Width());
  EXPECT_EQ(caption.Height(), free.Height());
}

INSTANTIATE_TEST_SUITE_P(Scripts, CaptionTextTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace commandbar::testing

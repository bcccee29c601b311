// The pane font end to end: the font dialog through the test API, the panes' font handle, the
// stored setting and the next start.
#include <vector>

#include "app/command_bar/command_dispatch.h"
#include "framework/basic_format.h"
#include "framework/utf8.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

class PaneFontTest : public MainWindowTest {
 protected:
  static win::HFONT FontOf(win::HWND window) {
    return reinterpret_cast<win::HFONT>(win::SendMessageW(window, win::WM_GETFONT, 0, 0));
  }
  static win::LOGFONTW Described(win::HFONT font) {
    win::LOGFONTW log{};
    win::GetObjectW(font, sizeof log, &log);
    return log;
  }
  // Every pane shows the pane area's own font handle.
  void ExpectPanesShowTheAreaFont() {
    const win::HFONT area = FontOf(form_->Pic1().hWnd());
    for (win::HWND pane :
         {State().hEditSource, State().hEditResult, State().hEditRoman, State().hEditDict}) {
      EXPECT_EQ(FontOf(pane), area);
    }
  }
  static std::u16string StoredFont() { return Setting(core::kSetupSection, core::kFontKey); }
  // Every pane holds a font that still exists, whose face is `face`.
  void ExpectPanesHoldALiveFont(std::u16string_view face) {
    for (win::HWND pane :
         {State().hEditSource, State().hEditResult, State().hEditRoman, State().hEditDict}) {
      win::LOGFONTW log{};
      ASSERT_NE(win::GetObjectW(FontOf(pane), sizeof log, &log), 0) << "deleted font";
      EXPECT_EQ(std::u16string(log.lfFaceName), face);
    }
  }
  // The source pane as drawn with `text` in it.
  std::vector<win::COLORREF> SourcePanePixels(std::u16string_view text) {
    const win::HWND pane = State().hEditSource;
    core::SetTextBoxText(pane, std::u16string(text));
    win::testing::PumpMessages();
    win::RECT client{};
    win::GetClientRect(pane, &client);
    std::vector<win::COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x)
        pixels.push_back(win::testing::WindowPixel(pane, x, y));
    }
    return pixels;
  }
};

// The pane area's design font, which the panes are made with.
constexpr std::u16string_view kDesignFontSetting = u"SimSun|400|False|12|134|False|False|0";
constexpr std::u16string_view kSample = u"Lingvaro Wg 0123 \u7ffb\u8bd1";

TEST_F(PaneFontTest, FirstStartShowsTheDefaultFont) {
  FormMian& form = Start();
  const framework::StdFont& font = *form.Pic1().Font();
  EXPECT_EQ(font.Name(), u"Tahoma");
  EXPECT_EQ(font.Size(), 12);
  EXPECT_EQ(font.Weight(), 400);
  EXPECT_EQ(form.Pic1().ForeColor(), 0u);
  ExpectPanesShowTheAreaFont();
  EXPECT_EQ(std::u16string(Described(FontOf(State().hEditSource)).lfFaceName), u"Tahoma");
  EXPECT_EQ(StoredFont(), u"<none>");
}

// The dialog starts from the pane area's font, limited to 8 to 72 points; the choice reaches
// the four panes, is stored with the user's decimal separator and comes back at the next start.
TEST_F(PaneFontTest, AChosenFontReachesThePanesAndTheNextStart) {
  framework::SetDecimalSeparatorSource([] { return std::u16string(u","); });
  FormMian& form = Start();
  win::testing::SetFontDialogResponder([](const win::FontDialogRequest&) {
    win::FontChoice choice;
    choice.face = u"Arial";
    choice.point_size = 105;
    choice.weight = 700;
    choice.italic = true;
    choice.color = 0x000080FF;
    return win::FontDialogAnswer::Choose(choice);
  });
  Choose(u"menuS4");
  const auto shown = win::testing::ShownFontDialogs();
  ASSERT_EQ(shown.size(), 1u);
  const win::FontDialogRequest& request = shown[0].request;
  EXPECT_EQ(request.owner, form.hWnd());
  EXPECT_EQ(request.flags, 0x2143u);
  EXPECT_EQ(request.size_min, 8);
  EXPECT_EQ(request.size_max, 72);
  EXPECT_EQ(request.initial.face, u"Tahoma");
  EXPECT_EQ(request.initial.point_size, 120);
  EXPECT_EQ(request.initial.weight, 400);

  EXPECT_EQ(StoredFont(), u"Arial|700|True|10,5|0|False|False|33023");
  const framework::StdFont& font = *form.Pic1().Font();
  EXPECT_EQ(font.Name(), u"Arial");
  EXPECT_EQ(font.Size(), 10.5);
  EXPECT_TRUE(font.Italic());
  EXPECT_EQ(form.Pic1().ForeColor(), 0x000080FFu);
  ExpectPanesShowTheAreaFont();
  EXPECT_EQ(std::u16string(Described(FontOf(State().hEditResult)).lfFaceName), u"Arial");

  Exit();
  framework::SetDecimalSeparatorSource([] { return std::u16string(u"."); });
  FormMian& again = Start();
  EXPECT_EQ(again.Pic1().Font()->Name(), u"Arial");
  EXPECT_EQ(again.Pic1().Font()->Size(), 10.5);
  EXPECT_EQ(again.Pic1().Font()->Weight(), 700);
  EXPECT_EQ(again.Pic1().ForeColor(), 0x000080FFu);
  ExpectPanesShowTheAreaFont();
  EXPECT_EQ(Described(FontOf(State().hEditDict)).lfWeight, 700);
}

TEST_F(PaneFontTest, CancellingKeepsTheFontAndStoresItUnchanged) {
  SaveSetting(core::kSetupSection, core::kFontKey, u"Courier New|400|False|9|0|True|False|255");
  FormMian& form = Start();
  const win::HFONT before = FontOf(State().hEditSource);
  win::testing::SetFontDialogResponder(
      [](const win::FontDialogRequest&) { return win::FontDialogAnswer::Cancel(); });
  Choose(u"menuS4");
  EXPECT_EQ(FontOf(State().hEditSource), before);
  EXPECT_EQ(form.Pic1().Font()->Name(), u"Courier New");
  EXPECT_TRUE(form.Pic1().Font()->Underline());
  EXPECT_EQ(StoredFont(), u"Courier New|400|False|9|0|True|False|255");
}

// A face name of 31 characters, the most a font record holds, reaches the dialog whole.
TEST_F(PaneFontTest, ALongFaceNameReachesTheDialogWhole) {
  const std::u16string face = u"Noto Sans Condensed ExtraBold I";
  ASSERT_EQ(face.size(), 31u);
  SaveSetting(core::kSetupSection, core::kFontKey, face + u"|400|False|12|0|False|False|0");
  Start();
  win::testing::SetFontDialogResponder(
      [](const win::FontDialogRequest&) { return win::FontDialogAnswer::Cancel(); });
  Choose(u"menuS4");
  const auto shown = win::testing::ShownFontDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].request.initial.face, face);
}

// A setting that stops at a bad field leaves the panes with the font they were made with: they
// draw exactly as under a whole setting of that font, not with a deleted handle.
TEST_F(PaneFontTest, ADamagedSettingLeavesThePanesDrawingWithTheirFirstFont) {
  SaveSetting(core::kSetupSection, core::kFontKey, kDesignFontSetting);
  Start();
  const std::vector<win::COLORREF> expected = SourcePanePixels(kSample);
  Exit();
  for (std::u16string_view damaged : {u"Verdana|700", u"Verdana|700|False|20000|0|False|False|0"}) {
    SaveSetting(core::kSetupSection, core::kFontKey, damaged);
    Start();
    ExpectPanesHoldALiveFont(u"SimSun");
    EXPECT_TRUE(SourcePanePixels(kSample) == expected) << framework::ToUtf8(damaged);
    Exit();
  }
}

struct StoredCase {
  const char* name;
  std::u16string_view setting;
  std::u16string_view face;
  int weight;
  double size;
  bool panes_follow;
  friend void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }
};

class StoredFontTest : public PaneFontTest, public ::testing::WithParamInterface<StoredCase> {};

// A damaged setting applies its fields up to the first bad one; the panes then keep the font
// they were made with.
TEST_P(StoredFontTest, AppliesFieldsUpToTheFirstBadOne) {
  const StoredCase& c = GetParam();
  SaveSetting(core::kSetupSection, core::kFontKey, c.setting);
  FormMian& form = Start();
  EXPECT_EQ(form.Pic1().Font()->Name(), c.face);
  EXPECT_EQ(form.Pic1().Font()->Weight(), c.weight);
  EXPECT_EQ(form.Pic1().Font()->Size(), c.size);
  const bool same = FontOf(State().hEditSource) == FontOf(form.Pic1().hWnd());
  EXPECT_EQ(same, c.panes_follow);
  ExpectPanesHoldALiveFont(c.panes_follow ? c.face : u"SimSun");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StoredFontTest,
    ::testing::Values(
        StoredCase{"Whole", u"Verdana|700|False|11|0|False|False|0", u"Verdana", 700, 11, true},
        StoredCase{"CommaSize", u"Verdana|400|False|10,5|0|False|False|0", u"Verdana", 400, 10.5,
                   true},
        StoredCase{"ExtraFieldsIgnored", u"Verdana|400|False|10|0|False|False|0|x", u"Verdana", 400,
                   10, true},
        StoredCase{"LargestSize", u"Verdana|400|False|72|0|False|False|0", u"Verdana", 400, 72,
                   true},
        StoredCase{"TwoFields", u"Verdana|700", u"Verdana", 700, 12, false},
        StoredCase{"WeightNotANumber", u"Verdana|bold|False|10|0|False|False|0", u"Verdana", 400,
                   12, false},
        StoredCase{"SizeAboveTheDialogs", u"Verdana|700|False|20000|0|False|False|0", u"Verdana",
                   700, 12, false},
        StoredCase{"SizeBeyondWholeNumbers", u"Verdana|400|False|10000000000|0|False|False|0",
                   u"Verdana", 400, 12, false}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::testing

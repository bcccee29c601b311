// The label hosted on a form: settings and their storage, caption events and access keys,
// mouse units, and what it paints into the form.
#include "controls/label/vorl_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/label/label_units.h"
#include "platform/testing/testing.h"
#include "tests/support/controls/control_form_test.h"

namespace label {
namespace {

using win::RGB;

// Puts a real label on a test form and checks it from outside, through its properties, its events,
// its stored settings and the pixels of the form. Tests first set what the label takes from its
// container, then show the form and add the label. Setters do not paint at once, so messages are
// pumped before pixels are read. Unloading the form writes the label's settings and showing it
// again reads them, while the same label object stays in use throughout.
constexpr win::COLORREF kRed = RGB(255, 0, 0);

class VorlLabelTest : public test_support::ControlFormTest {
 protected:
  // The label is placed before it is realized. Its fixed name matters to the tests, because a new
  // label uses its name as caption.
  VorlLabel& AddLabel(int x = 10, int y = 10, int width = 60, int height = 20) {
    VorlLabel& label = form_->CreateControl<VorlLabel>(u"VorlLabel1");
    PlaceAt(label, x, y, width, height);
    form_->RealizeControl(label);
    return label;
  }
  // Unloads the form and loads it again, so the label reads what it stored.
  void Reload() {
    form_->UnloadForm();
    ShowAndPaint();
  }
};

TEST_F(VorlLabelTest, NewLabelTakesItsNameAndTheContainersLook) {
  // Set before the label is added, because a new label copies the container's colours when it is
  // created.
  form_->SetForeColor(RGB(1, 2, 3));
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  EXPECT_EQ(label.Caption(), u"VorlLabel1");
  EXPECT_EQ(label.BackColor(), kFormBack);
  EXPECT_EQ(label.Forecolor(), RGB(1, 2, 3));
  EXPECT_EQ(label.BorderColor(), 0u);
  EXPECT_EQ(label.BackStyle(), 0);
  EXPECT_EQ(label.Opacity(), 1.0f);
  EXPECT_TRUE(label.UseMnemonic());
  EXPECT_EQ(label.ScaleCode(), kScaleTwip);
  // The designer's default container font gives way to the label's own.
  EXPECT_EQ(label.Font()->Name(), u"Segoe UI");
  EXPECT_EQ(label.Font()->Size(), 9);
  EXPECT_EQ(label.Renderer().DrawFlags(), win::DT_LEFT);
}

TEST_F(VorlLabelTest, NewLabelSharesAnyOtherContainerFont) {
  form_->SetFont(TestFont(10));
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  // Compares the pointers: the label uses the form's font object itself, not an equal copy.
  EXPECT_EQ(label.Font(), form_->Font());
}

TEST_F(VorlLabelTest, CaptionSettersSetTheAccessKeyAndRaiseChange) {
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  int changes = 0;
  label.Change.Connect([&] { ++changes; });
  label.SetCaption(u"Save && &Exit");
  EXPECT_TRUE(label.HasAccessKey(u'E'));
  label.SetCaption(u"Save && &Exit");
  EXPECT_EQ(changes, 2) << "the same text still raises Change";
  // Seven bytes: three whole units and one left over, which the text ignores.
  label.SetCaptionHex(u"41002600420000");  // "A&B" and a lone byte
  EXPECT_EQ(label.Caption(), u"A&B");
  EXPECT_TRUE(label.HasAccessKey(u'B'));
  label.SetCodePoints(u"65,38");  // "A&": no key
  EXPECT_FALSE(label.HasAccessKey(u'B'));
  EXPECT_EQ(label.AccessKeys(), u"");
  label.SetCaption(u"&Open");
  label.SetUseMnemonic(false);
  EXPECT_FALSE(label.HasAccessKey(u'O'));
  EXPECT_EQ(label.Renderer().DrawFlags(), win::DT_LEFT | win::DT_NOPREFIX);
  // Two identical captions, the hexadecimal one, the code points and "&Open" make five; switching
  // the mnemonic off raises no Change.
  EXPECT_EQ(changes, 5);
}

TEST_F(VorlLabelTest, FailingSettersKeepWhatTheyAssignedAndRaiseNoChange) {
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  int changes = 0;
  label.Change.Connect([&] { ++changes; });
  label.SetMargin(u"4px");
  EXPECT_THROW(label.SetMargin(u"1px 2px 300px"), framework::RuntimeError);
  // "4px" gave 4, 0, 4, 0. The failing call replaced top and right before 300 overflowed, so
  // bottom and left still hold the earlier values.
  EXPECT_EQ(label.Margin(), u"1px 2px 4px 0px");
  EXPECT_THROW(label.SetPadding(u"-1"), framework::RuntimeError);
  EXPECT_EQ(label.Padding(), u"0px 0px 0px 0px");
  EXPECT_THROW(label.SetCodePoints(u"66,1e10"), framework::RuntimeError);
  // The list sizes the caption to two zero units and stores 66; 1e10 then fails, leaving the
  // second unit at 0.
  EXPECT_EQ(label.CodePoints(), u"66,0");
  EXPECT_EQ(changes, 0);
}

TEST_F(VorlLabelTest, AltAndTheAccessKeyClicksTheLabel) {
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  label.SetCaption(u"&Name");
  int clicks = 0;
  label.Click.Connect([&] { ++clicks; });
  // Alt stays down while N is pressed, which makes the letter an access key instead of plain
  // input.
  win::testing::InjectKeyDown(win::VK_MENU);
  win::testing::InjectKeyDown('N');
  win::testing::InjectKeyUp('N');
  win::testing::InjectKeyUp(win::VK_MENU);
  // Injected keys wait in the queue until messages are handled.
  framework::DoEvents();
  EXPECT_EQ(clicks, 1);
}

TEST_F(VorlLabelTest, MousePositionsArriveInTheContainersUnit) {
  ShowAndPaint();
  VorlLabel& label = AddLabel(10, 10, 60, 20);
  std::vector<std::pair<float, float>> downs;
  label.MouseDown.Connect([&](int& button, int&, float& x, float& y) {
    EXPECT_EQ(button, 1);
    downs.emplace_back(x, y);
  });
  int clicks = 0;
  label.Click.Connect([&] { ++clicks; });
  win::testing::Click(ScreenPoint(11, 12));
  win::testing::AdvanceClock(1000);  // not a double click
  form_->SetScaleMode(framework::ScaleMode::kPixels);
  // The label learns of the new unit through this notification, which the test sends itself after
  // changing the form.
  form_->NotifyAmbientChanged(u"ScaleUnits");
  EXPECT_EQ(label.ScaleCode(), kScalePixel);
  win::testing::Click(ScreenPoint(11, 12));
  ASSERT_EQ(downs.size(), 2u);
  // The click is 1 pixel right of and 2 below the label's corner at (10, 10): 15 and 30 twips at
  // 15 twips a pixel, and simply 1 and 2 once the form counts in pixels.
  EXPECT_EQ(downs[0], std::make_pair(15.0f, 30.0f));
  EXPECT_EQ(downs[1], std::make_pair(1.0f, 2.0f));
  EXPECT_EQ(clicks, 2);
}

TEST_F(VorlLabelTest, PaintsItsBoxIntoTheFormAndNothingAtOpacityZero) {
  form_->SetFont(TestFont());
  ShowAndPaint();
  VorlLabel& label = AddLabel(10, 10, 60, 20);
  label.SetCaption(u"A");
  label.SetBackStyle(1);
  label.SetBackColor(kRed);
  label.SetForecolor(win::RGB(0, 0, 255));
  win::testing::PumpMessages();
  // The label covers columns 10 to 69 and rows 10 to 29. Column 40 is well to the right of the one
  // 8-pixel character, so the plain background shows here.
  EXPECT_EQ(Pixel(40, 15), kRed);
  EXPECT_EQ(Pixel(10, 29), kRed);
  EXPECT_EQ(Pixel(69, 29), kRed);
  EXPECT_EQ(Pixel(70, 29), kFormBack);
  EXPECT_EQ(Pixel(12, 12), win::RGB(0, 0, 255)) << "the caption over the background";

  label.SetOpacity(0);
  win::testing::PumpMessages();
  EXPECT_EQ(Pixel(10, 10), kFormBack);
  EXPECT_EQ(Pixel(12, 12), kFormBack);
  int clicks = 0;
  label.Click.Connect([&] { ++clicks; });
  win::testing::Click(ScreenPoint(20, 20));
  EXPECT_EQ(clicks, 1) << "an invisible label still takes clicks";
}

TEST_F(VorlLabelTest, SystemColoursAreKeptAsSetAndDrawnResolved) {
  form_->SetFont(TestFont());
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  label.SetCaption(u"A");
  // The high bit marks a system colour and the low byte is its index: 0x12 is 18, COLOR_BTNTEXT.
  // The property returns the marked value, and only drawing uses the resolved one.
  label.SetForecolor(0x80000012);
  win::testing::PumpMessages();
  EXPECT_EQ(label.Forecolor(), 0x80000012u);
  EXPECT_EQ(Pixel(10, 10), win::GetSysColor(win::COLOR_BTNTEXT));
}

TEST_F(VorlLabelTest, AmbientChangeResolvesSystemColoursAnew) {
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  label.SetCaption(u" ");
  label.SetBackStyle(1);
  label.SetBackColor(0x80000000 | win::COLOR_INFOBK);
  win::testing::PumpMessages();
  const win::COLORREF before = win::GetSysColor(win::COLOR_INFOBK);
  EXPECT_EQ(Pixel(40, 15), before);
  const int index = win::COLOR_INFOBK;
  const win::COLORREF changed = RGB(10, 20, 30);
  win::SetSysColorsInternal(1, &index, &changed);
  label.SetOpacity(1);  // a repaint alone keeps the colour resolved before
  win::testing::PumpMessages();
  EXPECT_EQ(Pixel(40, 15), before);
  // The label resolves its system colours again on an ambient change, even though its own
  // BackColor was set explicitly and keeps its value.
  form_->NotifyAmbientChanged(u"BackColor");
  win::testing::PumpMessages();
  EXPECT_EQ(Pixel(40, 15), changed);
  EXPECT_EQ(label.BackColor(), 0x80000000u | win::COLOR_INFOBK);
  // System colours are shared beyond this form, so the old one is put back for the tests that
  // follow.
  win::SetSysColorsInternal(1, &index, &before);
}

TEST_F(VorlLabelTest, AutoSizeResizesTheLabelToItsCaption) {
  form_->SetFont(TestFont());  // 16 pixels high, 8 wide a character
  ShowAndPaint();
  VorlLabel& label = AddLabel(10, 10, 100, 20);
  label.SetCaption(u"ABC");
  // Without "px" the single number fills all four sides, adding 4 pixels to each axis.
  label.SetPadding(u"2");
  label.SetAutoSize(true);
  win::testing::PumpMessages();
  // Sizes are read in the form's twips, 15 to a pixel: 28 pixels are 420 and 20 pixels are 300.
  EXPECT_EQ(label.Width(), (24 + 4) * 15);
  EXPECT_EQ(label.Height(), (16 + 4) * 15);

  label.SetWordWrap(true);
  label.SetCaption(u"AA BB CC");
  // Set after word wrap is on, since auto size would otherwise derive the width from the caption.
  // 36 pixels less 4 of padding leave 32, too narrow for "AA BB" at 40, so each word takes a line.
  label.SetWidth(36 * 15);
  win::testing::PumpMessages();
  EXPECT_EQ(label.Width(), 36 * 15) << "wrapped text keeps the width";
  EXPECT_EQ(label.Height(), (3 * 16 + 4) * 15);
}

TEST_F(VorlLabelTest, FontIsCopiedAndItsChangesRepaint) {
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  auto given = TestFont(10);
  given->SetWeight(700);
  given->SetUnderline(true);
  label.SetFont(*given);
  EXPECT_NE(label.Font(), given);
  EXPECT_EQ(label.Font()->Name(), win::kTestFontFaceName);
  EXPECT_EQ(label.Font()->Weight(), 700);
  EXPECT_TRUE(label.Font()->Underline());
  // Changing the source font afterwards must not reach the label's copy.
  given->SetSize(30);
  EXPECT_EQ(label.Font()->Size(), 10);
  // Kept for comparison only; the rebuild may already have released this handle.
  win::HFONT before = label.Renderer().Font();
  label.Font()->SetSize(20);
  EXPECT_NE(label.Renderer().Font(), before) << "a change of its own font rebuilds the handle";
}

TEST_F(VorlLabelTest, StoredSettingsComeBackUnderTheirKeys) {
  form_->SetFont(TestFont());
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  label.SetCaption(u"");
  label.SetBorderWidth(3);
  label.SetBackColor(0x80000005);
  label.SetMargin(u"1px 2px 3px 4px");
  label.SetOpacity(0.25f);
  label.SetWordWrap(true);
  // The call names just the caption, yet the other changed settings are expected in the bag as
  // well.
  label.PropertyChanged(u"Caption");
  int changes = 0;
  // Connected after the setters, so the counter sees nothing but what loading raises.
  label.Change.Connect([&] { ++changes; });
  form_->UnloadForm();

  const framework::PropertyBag& bag = *label.StoredSettings();
  EXPECT_EQ(bag.ReadLong(u"Borderwidth", 0), 3);
  // The bag returns a signed number, and a system colour has the high bit set, so it is cast back
  // to unsigned before comparing.
  EXPECT_EQ(static_cast<win::DWORD>(bag.ReadLong(u"BackColor", 0)), 0x80000005u);
  EXPECT_TRUE(bag.Contains(u"Caption")) << "an empty caption is stored";
  EXPECT_FALSE(bag.Contains(u"Alignment")) << "defaults are not stored";
  EXPECT_FALSE(bag.Contains(u"Font")) << "the container's font is the default";

  ShowAndPaint();
  EXPECT_EQ(label.Caption(), u"");
  EXPECT_EQ(label.BorderWidth(), 3);
  EXPECT_EQ(label.BackColor(), 0x80000005u);
  EXPECT_EQ(label.Margin(), u"1px 2px 3px 4px");
  EXPECT_EQ(label.Opacity(), 0.25f);
  EXPECT_TRUE(label.WordWrap());
  EXPECT_EQ(changes, 0) << "loading raises no Change";
}

TEST_F(VorlLabelTest, CaptionEqualToTheNameIsNotStoredAndReadsBack) {
  ShowAndPaint();
  VorlLabel& label = AddLabel();
  // A different caption is stored first, so the later absence of the key shows that the stored
  // entry was dropped.
  label.SetCaption(u"&Go");
  label.PropertyChanged(u"Caption");
  Reload();
  EXPECT_EQ(label.Caption(), u"&Go");
  label.SetCaption(u"VorlLabel1");
  label.PropertyChanged(u"Caption");
  form_->UnloadForm();
  // A caption equal to the name is the default. It is left out of the bag, and a missing entry
  // reads back as the name.
  EXPECT_FALSE(label.StoredSettings()->Contains(u"Caption"));
  ShowAndPaint();
  EXPECT_EQ(label.Caption(), u"VorlLabel1");
}

TEST_F(VorlLabelTest, StoredOpacityIsTakenAsStoredAndATextCaptionIsRead) {
  ShowAndPaint();
  // AddLabel is not used here, because the settings have to be in place before the label is
  // realized and reads them.
  VorlLabel& label = form_->CreateControl<VorlLabel>(u"lbl");
  framework::PropertyBag bag;
  bag.WriteDouble(u"Opacity", 3.0, 1.0);
  // The key differs in case from the "Caption" the label stores under, and it is still found.
  bag.WriteText(u"caption", u"From &text", u"");
  label.SetStoredSettings(bag);
  form_->RealizeControl(label);
  // Loading does not clamp, so a stored value above 1 comes through unchanged.
  EXPECT_EQ(label.Opacity(), 3.0f);
  EXPECT_EQ(label.Caption(), u"From &text");
  EXPECT_FALSE(label.HasAccessKey(u'T')) << "loading sets no access key";
}

}  // namespace
}  // namespace label

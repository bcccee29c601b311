// The translation commands against the loopback service: Translate, Swap, Back, Copy, Paste and
// Clear; the language lists with the panes' reading direction; the check boxes that lay out the
// result panes; the speakers.
#include <filesystem>
#include <vector>

#include "app/clipboard/clip_monitor.h"
#include "app/translation/language_lists.h"
#include "app/translation/result_panes.h"
#include "app/ui_language/ui_text.h"
#include "core/history.h"
#include "core/lang_codes.h"
#include "core/temp_folder.h"
#include "framework/utf8.h"
#include "platform/controls/edit/edit.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/web/web_testing.h"
#include "platform/window/clipboard.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

// Types into the source pane and clicks the buttons as a user would, then checks the panes, the
// list positions, the shared State() and the request the loopback service received. A test starts
// the window with its languages saved, may choose others through SetLists, and then translates.
// Translations also fill a ring of three history slots, which Back walks, so their number and
// order matter. Tables of cases cover history, reading direction and pane layout.
constexpr int kEnglishSource = 17;
// The source list has two entries before its first language, so a language at n in the target list
// is at n + 2 there: English is 15 as a target and 17 as a source.
constexpr int kFrenchTarget = 19;
constexpr int kGermanTarget = 22;

// The loopback service's "translation": ASCII letters in upper case.
std::u16string Upper(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z')
      c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

class TranslationTest : public MainWindowTest {
 protected:
  // Source English, target German.
  FormMian& StartEnglishToGerman() {
    // Stored before Start, because the window takes its list positions from the saved options as
    // it comes up: source 17, target 22.
    SaveSetting(core::kSetupSection, core::kOptionsKey, u"17|22|1|1|15|1|1");
    return Start();
  }
  // The click handlers are called by hand after each index is set, so they run with the new
  // position and bring State() in line.
  void SetLists(FormMian& form, int source, int target) {
    form.combo2().SetListIndex(source);
    form.combo2_Click();
    form.combo1().SetListIndex(target);
    form.combo1_Click();
  }
  void TranslateTyped(std::u16string_view text) {
    TypeSource(text);
    ClickButton(kTranslateButton);
  }
  std::u16string TempFile(std::u16string_view name) {
    return core::JoinFolderAndName(core::GetTempFolder(form_->System()), name);
  }
  // The address a browser of the window was last asked to show.
  static std::u16string LastNavigation(const framework::Control& browser) {
    // Later matches overwrite earlier ones, so the newest address wins; a browser that was never
    // sent anywhere gives an empty string.
    std::u16string address;
    for (const auto& navigation : win::testing::BrowserNavigations()) {
      if (navigation.window == browser.hWnd())
        address = navigation.address;
    }
    return address;
  }
  win::DWORD ExStyle(win::HWND pane) {
    return static_cast<win::DWORD>(win::GetWindowLongPtrW(pane, win::GWL_EXSTYLE));
  }
};

TEST_F(TranslationTest, TranslateFillsTheThreeResultPanesAndTheSpeakers) {
  FormMian& form = StartEnglishToGerman();
  // The signs & + and % have a meaning of their own in a form-encoded body, so the text comes back
  // whole only when each is escaped on the way out.
  TranslateTyped(u"Good day. C++ & 100%!");
  EXPECT_EQ(Translation(), u"GOOD DAY. C++ & 100%!");
  EXPECT_EQ(Romanisation(), u"good day. c++ & 100%!");
  EXPECT_EQ(Dictionary(), u"");
  const auto request = service_.LastRequest();
  ASSERT_TRUE(request);
  EXPECT_NE(request->body.find("&sl=en&tl=de"), std::string::npos);
  for (int speaker : {kTranslationSpeaker, kSourceSpeaker}) {
    EXPECT_TRUE(form.WebBrowser2(speaker).Visible());
    EXPECT_TRUE(
        std::filesystem::exists(framework::ToUtf8(LastNavigation(form.WebBrowser2(speaker)))));
  }
  EXPECT_EQ(LastNavigation(form.WebBrowser2(kTranslationSpeaker)), TempFile(u"soun(0).tmp"));
  EXPECT_EQ(LastNavigation(form.WebBrowser2(kSourceSpeaker)), TempFile(u"soun(1).tmp"));
}

TEST_F(TranslationTest, OneWordBringsItsDictionary) {
  StartEnglishToGerman();
  TranslateTyped(u"house");
  // The service makes the entries from the word itself. Numbering starts again for each part of
  // speech, and lines end in CR LF, as a multiline edit control needs.
  EXPECT_EQ(Dictionary(), u"noun:\r\n1. HOUSE\r\n2. esuoh\r\nverb:\r\n1. to house\r\n");
}

TEST_F(TranslationTest, OfflineTranslateSaysSoAndSendsNothing) {
  FormMian& form = StartEnglishToGerman();
  win::testing::SetOnlineState(false);
  TranslateTyped(u"hello");
  EXPECT_EQ(TranslateRequests(), 0u);
  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.owner, form.hWnd());
  EXPECT_EQ(boxes[0].request.text, UiText(102));
  EXPECT_EQ(boxes[0].request.caption, UiText(100));
  EXPECT_EQ(boxes[0].request.type, win::MB_OKCANCEL | win::MB_ICONINFORMATION);
}

TEST_F(TranslationTest, SwapExchangesTheLanguagesAndTranslates) {
  FormMian& form = StartEnglishToGerman();
  SetLists(form, kEnglishSource, kFrenchTarget);
  TypeSource(u"bonjour");
  ClickButton(kSwapButton);
  // Each position crosses over with the shift of two: source 17 becomes target 15, and target 19
  // becomes source 21. Swap then translates by itself.
  EXPECT_EQ(form.combo1().ListIndex(), 15);
  EXPECT_EQ(form.combo2().ListIndex(), 21);
  EXPECT_EQ(State().sLangFrom, u"fr");
  EXPECT_EQ(State().sLangInto, u"en");
  EXPECT_EQ(Translation(), u"BONJOUR");
  EXPECT_NE(service_.LastRequest()->body.find("&sl=fr&tl=en"), std::string::npos);
}

TEST_F(TranslationTest, SwapIsEnabledOnlyForASourceLanguage) {
  FormMian& form = StartEnglishToGerman();
  // Source entries 0 and 1 leave sLangFrom empty, so there is no language to move to the target
  // side; 2 is the first that has one.
  for (const auto& [source, enabled] : {std::pair{0, false}, {1, false}, {2, true}, {60, true}}) {
    SetLists(form, source, kGermanTarget);
    EXPECT_EQ(form.zelbutton(kSwapButton).Enabled(), enabled) << source;
    EXPECT_EQ(State().sLangFrom.empty(), !enabled) << source;
  }
}

TEST_F(TranslationTest, BackWalksThroughTheThreeSlots) {
  FormMian& form = StartEnglishToGerman();
  // Each translation gets its own target, so a Back that restored the text but not the language
  // would show.
  const std::pair<const char16_t*, int> translations[] = {
      {u"alpha", kGermanTarget}, {u"beta", kFrenchTarget}, {u"gamma", 15}};
  for (const auto& [text, target] : translations) {
    SetLists(form, kEnglishSource, target);
    TranslateTyped(text);
  }
  const std::pair<const char16_t*, int> expected[] = {{u"beta", kFrenchTarget},
                                                      {u"alpha", kGermanTarget},
                                                      {u"gamma", 15},
                                                      {u"beta", kFrenchTarget}};
  // Gamma in slot 2 is on show at first, so Back goes to slots 1, 0, 2 and 1; the third step
  // proves the wrap from 0 to 2.
  for (const auto& [text, target] : expected) {
    ClickButton(kBackButton);
    EXPECT_EQ(Source(), text);
    EXPECT_EQ(Translation(), Upper(text));
    EXPECT_EQ(form.combo1().ListIndex(), target) << framework::ToUtf8(text);
    EXPECT_EQ(State().sLangInto, core::GetLangCode(target));
  }
  // A fourth translation goes to the next slot to write (slot 0), not to the one shown.
  TranslateTyped(u"delta");
  EXPECT_EQ(State().iHistNext, 1);
  // Delta has replaced alpha in slot 0. Back starts from the slot just written, not from beta, and
  // so wraps to slot 2.
  ClickButton(kBackButton);
  EXPECT_EQ(Source(), u"gamma");
}

struct BackCase {
  const char* name;
  std::vector<std::u16string> translated;
  std::vector<std::u16string> shown;  // by one Back after another
  friend void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }
};

class BackTest : public TranslationTest, public ::testing::WithParamInterface<BackCase> {};

// Back walks the slots 2 -> 1 -> 0 -> 2 from the last translation and passes over the slots no
// translation filled, so every filled slot comes round again.
TEST_P(BackTest, CyclesThroughTheFilledSlotsOnly) {
  const BackCase& c = GetParam();
  FormMian& form = StartEnglishToGerman();
  for (const std::u16string& text : c.translated)
    TranslateTyped(text);
  // Without this the pane would already hold the last text, and in case One a Back that did
  // nothing would pass.
  core::SetTextBoxText(State().hEditSource, u"edited");
  // In case Two slot 1 is on show: Back goes to 0, then past the empty 2 to 1, then to 0 again. In
  // case One it lands on 0 each time.
  for (std::size_t i = 0; i < c.shown.size(); ++i) {
    ClickButton(kBackButton);
    EXPECT_EQ(Source(), c.shown[i]) << "Back " << i + 1;
    EXPECT_EQ(Translation(), Upper(c.shown[i])) << "Back " << i + 1;
    EXPECT_EQ(form.combo1().ListIndex(), kGermanTarget);
    EXPECT_EQ(form.combo2().ListIndex(), kEnglishSource);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Translations, BackTest,
    ::testing::Values(BackCase{"One", {u"only"}, {u"only", u"only", u"only"}},
                      BackCase{"Two", {u"first", u"second"}, {u"first", u"second", u"first"}}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST_F(TranslationTest, BackWithoutAnyTranslationChangesNothing) {
  FormMian& form = StartEnglishToGerman();
  TypeSource(u"typed");
  ClickButton(kBackButton);
  EXPECT_EQ(Source(), u"typed");
  EXPECT_EQ(form.combo1().ListIndex(), kGermanTarget);
}

TEST_F(TranslationTest, BackRestoresTheSpeakersFromTheSlotsCopies) {
  FormMian& form = StartEnglishToGerman();
  TranslateTyped(u"short");
  TranslateTyped(std::u16string(120, u'x'));  // too long for speech
  TranslateTyped(u"last");
  ClickButton(kBackButton);
  // Slots 0, 1 and 2 hold short, the long text and last. The long one has no sound, so the
  // speakers shown for last must go.
  EXPECT_EQ(Source().size(), 120u);
  EXPECT_FALSE(form.WebBrowser2(kSourceSpeaker).Visible());
  EXPECT_FALSE(form.WebBrowser2(kTranslationSpeaker).Visible());
  ClickButton(kBackButton);
  EXPECT_EQ(Source(), u"short");
  EXPECT_TRUE(form.WebBrowser2(kSourceSpeaker).Visible());
  EXPECT_TRUE(form.WebBrowser2(kTranslationSpeaker).Visible());
  // Slot 0 plays from copies of its own, not from soun(0).tmp and soun(1).tmp, which serve a
  // translation just made.
  EXPECT_EQ(LastNavigation(form.WebBrowser2(kSourceSpeaker)), TempFile(u"soun01.tmp"));
  EXPECT_EQ(LastNavigation(form.WebBrowser2(kTranslationSpeaker)), TempFile(u"soun00.tmp"));
}

TEST_F(TranslationTest, CopyPutsTheTranslationOnTheClipboardAndPasteInsertsIt) {
  StartEnglishToGerman();
  TranslateTyped(u"copy me");
  // Counted before the copy, since the clipboard monitor would translate text copied elsewhere;
  // the number must still be the same after both Copy and Paste.
  const std::size_t requests = TranslateRequests();
  ClickButton(kCopyButton);
  EXPECT_EQ(ClipboardText(), u"COPY ME");
  // The monitor saw the translator's own copy and left it alone.
  EXPECT_EQ(TranslateRequests(), requests);
  EXPECT_FALSE(State().bSelfCopy);
  core::SetTextBoxText(State().hEditSource, u"ab");
  // Start and end are equal, so this only puts the caret between a and b, and the paste inserts
  // without replacing anything.
  win::SendMessageW(State().hEditSource, win::EM_SETSEL, 1, 1);
  ClickButton(kPasteButton);
  EXPECT_EQ(Source(), u"aCOPY MEb");
  EXPECT_EQ(TranslateRequests(), requests);
}

TEST_F(TranslationTest, CopyOfABlankTranslationLeavesTheClipboard) {
  StartEnglishToGerman();
  win::testing::SetClipboardTextFromOtherProgram(u"before");
  core::SetTextBoxText(State().hEditResult, u"   ");
  ClickButton(kCopyButton);
  EXPECT_EQ(ClipboardText(), u"before");
  EXPECT_FALSE(State().bSelfCopy);
}

TEST_F(TranslationTest, ClearEmptiesThePanesAndKeepsTheHistory) {
  FormMian& form = StartEnglishToGerman();
  TranslateTyped(u"first");
  TranslateTyped(u"second");
  ClickButton(kClearButton);
  for (win::HWND pane :
       {State().hEditSource, State().hEditResult, State().hEditRoman, State().hEditDict})
    EXPECT_EQ(Pane(pane), u"");
  EXPECT_FALSE(form.WebBrowser2(kTranslationSpeaker).Visible());
  EXPECT_FALSE(form.WebBrowser2(kSourceSpeaker).Visible());
  // Second, in slot 1, was the last translation, so Back reaches first in slot 0 only if Clear
  // kept both the slots and the place in the walk.
  ClickButton(kBackButton);
  EXPECT_EQ(Source(), u"first");
}

struct DirectionCase {
  const char* name;
  int target;
  bool right_to_left;
};

void PrintTo(const DirectionCase& direction_case, std::ostream* out) {
  *out << direction_case.name;
}

class DirectionTest : public TranslationTest,
                      public ::testing::WithParamInterface<DirectionCase> {};

// The translation and romanisation panes (and, for the source list, the source pane) read right
// to left for Arabic, Hebrew, Persian, Urdu and Yiddish only.
TEST_P(DirectionTest, PanesFollowTheLanguage) {
  FormMian& form = StartEnglishToGerman();
  const win::DWORD expected = GetParam().right_to_left ? core::kPaneRtlExStyle : core::kPaneExStyle;
  // The same language goes on both sides, such as Arabic at 2 as target and 4 as source, so one
  // expected style serves the source and the result panes.
  SetLists(form, GetParam().target + 2, GetParam().target);
  EXPECT_EQ(ExStyle(State().hEditResult), expected);
  EXPECT_EQ(ExStyle(State().hEditRoman), expected);
  EXPECT_EQ(ExStyle(State().hEditSource), expected);
  EXPECT_EQ(ExStyle(State().hEditDict), core::kPaneExStyle);
  // English on both sides must undo the right-to-left style, which a one-way switch would leave
  // behind.
  SetLists(form, kEnglishSource, 15);
  EXPECT_EQ(ExStyle(State().hEditResult), core::kPaneExStyle);
  EXPECT_EQ(ExStyle(State().hEditSource), core::kPaneExStyle);
}

// Three languages must not turn: Afrikaans at the first position, Welsh at 57 right before Yiddish
// at 58, and Georgian.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectionTest,
    ::testing::Values(DirectionCase{"Arabic", 2, true}, DirectionCase{"Hebrew", 25, true},
                      DirectionCase{"Persian", 41, true}, DirectionCase{"Urdu", 55, true},
                      DirectionCase{"Yiddish", 58, true}, DirectionCase{"Georgian", 21, false},
                      DirectionCase{"Afrikaans", 0, false}, DirectionCase{"Welsh", 57, false}),
    [](const auto& info) { return info.param.name; });

struct LayoutCase {
  const char* name;
  bool romanisation;
  bool dictionary;
  core::PanePlacement translation;
  std::optional<core::PanePlacement> roman;
  std::optional<core::PanePlacement> dict;
};

void PrintTo(const LayoutCase& layout_case, std::ostream* out) {
  *out << layout_case.name;
}

class ResultLayoutTest : public TranslationTest,
                         public ::testing::WithParamInterface<LayoutCase> {};

win::RECT PaneRect(win::HWND pane) {
  win::RECT rect{};
  win::GetWindowRect(pane, &rect);
  // A RECT is two points in a row, hence the cast and the count of 2. Screen coordinates become
  // those of the parent's client area, in which the placements are given.
  win::MapWindowPoints(nullptr, win::GetParent(pane), reinterpret_cast<win::POINT*>(&rect), 2);
  return rect;
}

void ExpectPlaced(win::HWND pane, const std::optional<core::PanePlacement>& at) {
  // Visibility is settled first, and a hidden pane's rectangle is not checked. A failed assertion
  // leaves only this helper; the caller goes on.
  ASSERT_EQ(win::IsWindowVisible(pane) != win::FALSE, at.has_value());
  if (!at)
    return;
  const win::RECT rect = PaneRect(pane);
  EXPECT_EQ(rect.left, at->left);
  EXPECT_EQ(rect.top, at->top);
  EXPECT_EQ(rect.right - rect.left, at->width);
  EXPECT_EQ(rect.bottom - rect.top, at->height);
}

// Clicking the check boxes into each state from both ticked lays the result panes out.
TEST_P(ResultLayoutTest, CheckBoxesLayOutTheResultPanes) {
  FormMian& form = StartEnglishToGerman();
  if (!GetParam().romanisation)
    win::testing::Click(CentreOf(form.Check1()));
  if (!GetParam().dictionary)
    win::testing::Click(CentreOf(form.Check2()));
  EXPECT_EQ(form.Check1().Checked(), GetParam().romanisation);
  EXPECT_EQ(form.Check2().Checked(), GetParam().dictionary);
  ExpectPlaced(State().hEditResult, GetParam().translation);
  ExpectPlaced(State().hEditRoman, GetParam().roman);
  ExpectPlaced(State().hEditDict, GetParam().dict);
  ExpectPlaced(State().hEditSource, core::kSourcePanePlacement);
}

// A single extra pane takes the full width of 710, and with neither the translation grows
// downwards. The bottom edge is 427 both ways, as 325 + 102 and as 188 + 239.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultLayoutTest,
    ::testing::Values(LayoutCase{"Both", true, true, core::kResultPanePlacement,
                                 core::kRomanPanePlacement, core::kDictPanePlacement},
                      LayoutCase{"RomanisationOnly", true, false, core::kResultPanePlacement,
                                 core::PanePlacement{0, 325, 710, 102}, std::nullopt},
                      LayoutCase{"DictionaryOnly", false, true, core::kResultPanePlacement,
                                 std::nullopt, core::PanePlacement{0, 325, 710, 102}},
                      LayoutCase{"Neither", false, false, core::PanePlacement{0, 188, 710, 239},
                                 std::nullopt, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace app::testing

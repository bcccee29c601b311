// The options dialog, opened from the main window's menu and used as a user would: it shows the
// stored options, OK stores them and the main window applies them at once, Close stores nothing.
#include "app/options_dialog/form2.h"

#include "app/ui_language/ui_text.h"
#include "framework/forms/forms_collection.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"
#include "tests/app/modal_dialog_test.h"

namespace app::testing {
namespace {

// Opens the options dialog through the main window's menu, records what it shows, changes it and
// closes it with OK or Close. OpenAndPress does this for each test: its WhileOpen action runs
// inside the dialog's own message loop and copies the values into a Shown, because the dialog is
// gone once the menu command returns. The tests then compare that copy, the stored options string
// and the main window's state.
struct Shown {
  // No list shows -1 in these tests, so a dialog that was never read can't pass for one showing
  // its first entries.
  int source = -1, target = -1, service = -1;
  bool romanisation = false, dictionary = false, clipboard = false, history_visible = true;
  std::u16string caption, ok, close, first_target_name;
};

class OptionsDialogTest : public MainWindowTest {
 protected:
  // Opens the dialog from the Setting menu, notes what it shows, lets `change` act on it, then
  // clicks OK or Close.
  Shown OpenAndPress(bool ok, const std::function<void(Form2&)>& change = {}) {
    Shown shown;
    // Has to exist before the menu command, which returns only after the dialog has closed.
    WhileOpen<Form2> user([&](Form2& dialog) {
      // The order follows the fields of Shown, not the control numbers: Combo2 is the source,
      // Combo3 the target and Combo1 the service language. It is read before the change, so it
      // holds what the dialog opened with.
      shown = {
          dialog.Combo2().ListIndex(), dialog.Combo3().ListIndex(), dialog.Combo1().ListIndex(),
          dialog.Check3().Checked(),   dialog.Check4().Checked(),   dialog.Check1().Checked(),
          dialog.Check2().Visible(),   TitleOf(dialog.hWnd()),      dialog.Command1().Caption(),
          dialog.Command2().Caption(), dialog.Combo3().List(0)};
      EXPECT_EQ(dialog.Combo1().ListCount(), 59);
      EXPECT_EQ(dialog.Combo2().ListCount(), 61);
      EXPECT_EQ(dialog.Combo3().ListCount(), 59);
      if (change)
        change(dialog);
      win::testing::Click(CentreOf(ok ? dialog.Command1() : dialog.Command2()));
    });
    Choose(u"menuS1");
    // Without this check a dialog that failed to open would go unnoticed in tests that look only
    // at the stored string.
    EXPECT_TRUE(user.Ran());
    return shown;
  }
  // Seven fields: source, target, romanisation, dictionary, service language, clipboard, history.
  // 17|22|-1|0|15|0|-1 has the dictionary and the clipboard off.
  static std::u16string StoredOptions() { return Setting(core::kSetupSection, core::kOptionsKey); }
};

TEST_F(OptionsDialogTest, ShowsTheDefaultsAndOkStoresThemWithFlagsAsMinusOne) {
  SaveSetting(core::kSetupSection, core::kLanguageKey, u"1");
  Start();
  const Shown shown = OpenAndPress(true);
  EXPECT_EQ(shown.source, 11);
  EXPECT_EQ(shown.target, 15);
  EXPECT_EQ(shown.service, 9);
  EXPECT_TRUE(shown.romanisation && shown.dictionary && shown.clipboard);
  EXPECT_FALSE(shown.history_visible);
  EXPECT_EQ(shown.caption, u"Default Options");
  EXPECT_EQ(shown.ok, u"OK");
  EXPECT_EQ(shown.close, u"Close");
  EXPECT_EQ(shown.first_target_name, u"Afrikaans");
  EXPECT_EQ(StoredOptions(), u"11|15|-1|-1|9|-1|-1");
  // After OK the dialog must have left the collection of forms, not merely be hidden.
  for (const auto& open : framework::Forms::All())
    EXPECT_EQ(dynamic_cast<Form2*>(open.get()), nullptr);
}

// The main window takes the new options before the dialog has gone: lists, panes, service
// language and clipboard monitoring.
TEST_F(OptionsDialogTest, OkAppliesTheChangesToTheMainWindowAtOnce) {
  FormMian& form = Start();
  OpenAndPress(true, [](Form2& dialog) {
    dialog.Combo2().SetListIndex(17);
    dialog.Combo3().SetListIndex(22);
    dialog.Combo1().SetListIndex(15);
    dialog.Check4().SetChecked(false);
    dialog.Check1().SetChecked(false);
  });
  EXPECT_EQ(StoredOptions(), u"17|22|-1|0|15|0|-1");
  // The numbering differs between the windows: in the main window combo2 is the source and combo1
  // the target.
  EXPECT_EQ(form.combo2().ListIndex(), 17);
  EXPECT_EQ(form.combo1().ListIndex(), 22);
  EXPECT_FALSE(form.Check2().Checked());
  EXPECT_EQ(State().sLangHl, u"en");
  EXPECT_EQ(State().sLangInto, u"de");
}

TEST_F(OptionsDialogTest, CloseStoresNothingAndLeavesTheWindowAlone) {
  // The flags are written as 1 on purpose: OK would store them as -1, so an unchanged string shows
  // that nothing was written.
  SaveSetting(core::kSetupSection, core::kOptionsKey, u"17|22|1|1|15|1|0");
  FormMian& form = Start();
  // Moves the target away from the stored 22, so that applying the stored options again would show
  // as well.
  form.combo1().SetListIndex(5);
  OpenAndPress(false, [](Form2& dialog) { dialog.Combo3().SetListIndex(30); });
  EXPECT_EQ(StoredOptions(), u"17|22|1|1|15|1|0");
  EXPECT_EQ(form.combo1().ListIndex(), 5);
}

struct StoredCase {
  const char* name;
  std::u16string_view stored;
  int source, target, service;
  bool romanisation;
  std::u16string_view saved;
  friend void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }
};

class StoredOptionsTest : public OptionsDialogTest,
                          public ::testing::WithParamInterface<StoredCase> {};

// The hidden history switch passes through; damaged fields show (and store) their defaults.
TEST_P(StoredOptionsTest, ShowsAndStoresBack) {
  const StoredCase& c = GetParam();
  SaveSetting(core::kSetupSection, core::kOptionsKey, c.stored);
  Start();
  const Shown shown = OpenAndPress(true);
  EXPECT_EQ(shown.source, c.source);
  EXPECT_EQ(shown.target, c.target);
  EXPECT_EQ(shown.service, c.service);
  EXPECT_EQ(shown.romanisation, c.romanisation);
  EXPECT_EQ(StoredOptions(), c.saved);
}

// Each field is repaired on its own. In x|99|1 the source is no number and gives 11, the target
// lies beyond the 59 entries and gives 15, the 1 is kept and stored as -1, and the four missing
// fields take their defaults.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredOptionsTest,
    ::testing::Values(
        StoredCase{"FlagsOfOne", u"0|2|1|0|3|1|1", 0, 2, 3, true, u"0|2|-1|0|3|-1|-1"},
        StoredCase{"HistoryOffPassesThrough", u"2|3|0|0|4|0|0", 2, 3, 4, false, u"2|3|0|0|4|0|0"},
        StoredCase{"DamagedFields", u"x|99|1", 11, 15, 9, true, u"11|15|-1|-1|9|-1|-1"},
        StoredCase{"Empty", u"", 11, 15, 9, true, u"11|15|-1|-1|9|-1|-1"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsDialogTest, ShowsTheTextsOfTheUiLanguage) {
  Start();
  Choose(u"menuS202");
  const Shown shown = OpenAndPress(false);
  EXPECT_EQ(shown.caption, UiText(30));
  EXPECT_EQ(shown.ok, UiText(36));
  EXPECT_EQ(shown.first_target_name, UiText(38));
  // Guards the comparisons above, which would also hold if the language had not changed and UiText
  // still gave the English caption.
  EXPECT_NE(shown.caption, u"Default Options");
}

}  // namespace
}  // namespace app::testing

/*
 * Drives the program-wide services that forms rely on: program identity, the event log, message
 * boxes, screen measures, sent keys and the task bar setting. The tests call the static framework
 * functions, then read the effect back from the simulated window layer as recorded log entries,
 * recorded boxes, window styles or the current cursor. The title, the command and the task bar
 * setting are shared by the whole program, so a test that depends on one sets it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/error_message_box.h"
#include "framework/executable_name.h"
#include "framework/forms/command_button.h"
#include "framework/msgbox.h"
#include "framework/screen.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/system/event_log.h"
#include "tests/framework/forms/forms_fixture.h"

namespace framework {
namespace {

using testing_support::FormsTest;
using testing_support::RecordingForm;

TEST_F(FormsTest, AppDescribesTheRunningProgram) {
  EXPECT_EQ(App::EXEName(), ExecutableName());
  EXPECT_FALSE(App::Path().empty());
  EXPECT_NE(App::Path().back(), u'/');
  EXPECT_EQ(App::Title(), App::EXEName());
  App::SetTitle(u"Lingvaro");
  EXPECT_EQ(App::Title(), u"Lingvaro");
  App::SetCommand(u"mini");
  EXPECT_EQ(App::Command(), u"mini");
  EXPECT_EQ(App::Major(), 1);
  EXPECT_NE(App::hInstance(), nullptr);
  // The reset also drops the title and command set above: the title falls back to the executable
  // name and the command to an empty string.
  win::testing::ResetLayer();
  EXPECT_EQ(App::Title(), App::EXEName());
  EXPECT_EQ(App::Command(), u"");
}

TEST_F(FormsTest, LogEventWritesAnEntryOfTheGivenType) {
  App::LogEvent(u"started", LogEventType::kInformation);
  App::LogEvent(u"\u5931\u8D25", LogEventType::kError);
  const auto entries = win::testing::RecordedEventLog();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].type, win::EVENTLOG_INFORMATION_TYPE);
  EXPECT_EQ(entries[1].type, win::EVENTLOG_ERROR_TYPE);
  EXPECT_EQ(entries[1].text, u"\u5931\u8D25");
  EXPECT_EQ(entries[1].source, App::EXEName());
}

TEST_F(FormsTest, MsgBoxTakesTheApplicationTitleAndTheActiveFormAsOwner) {
  App::SetTitle(u"Lingvaro");
  auto form = std::make_shared<RecordingForm>();
  form->Show();
  // The responder answers in place of a user, so MsgBox returns without waiting and its result is
  // the IDNO given here.
  win::testing::SetMessageBoxResponder(
      [](const win::testing::MessageBoxRequest&) { return std::optional<int>(win::IDNO); });
  EXPECT_EQ(MsgBox(u"Replace?", win::MB_YESNO | win::MB_ICONQUESTION), win::IDNO);
  // A caption passed explicitly wins over the application title; the first call passes none and
  // gets the title.
  MsgBox(u"Done", win::MB_OK, u"Renovix");
  const auto shown = win::testing::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].request.caption, u"Lingvaro");
  EXPECT_EQ(shown[0].request.owner, form->hWnd());
  EXPECT_EQ(shown[0].request.type, win::MB_YESNO | win::MB_ICONQUESTION);
  EXPECT_EQ(shown[1].request.caption, u"Renovix");
}

TEST_F(FormsTest, TheProgramsErrorReportWritesTheLogAndShowsABox) {
  ReportErrorWithMessageBox(RuntimeError(kErrObjectNotSet, u"frmMain"));
  const auto shown = win::testing::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].request.text,
            u"Run-time error '91':\n\nObject variable or With block variable not set");
  // The type also carries button and default flags, so only the icon bits are compared.
  EXPECT_EQ(shown[0].request.type & win::MB_ICONMASK, win::MB_ICONEXCLAMATION);
  const auto entries = win::testing::RecordedEventLog();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, win::EVENTLOG_ERROR_TYPE);
}

TEST_F(FormsTest, ScreenIsMeasuredInTwips) {
  EXPECT_EQ(Screen::TwipsPerPixelX(), 15);
  EXPECT_EQ(Screen::TwipsPerPixelY(), 15);
  // At 96 pixels per inch and 1440 twips per inch a pixel is 15 twips, so 1280 by 800 pixels
  // become 19200 by 12000 twips.
  EXPECT_EQ(Screen::Width(), 1280 * 15);
  EXPECT_EQ(Screen::Height(), 800 * 15);
  Screen::SetMousePointer(11);
  EXPECT_EQ(Screen::MousePointer(), 11);
  EXPECT_EQ(win::GetCursor(), win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(win::IDC_WAIT)));
}

TEST_F(FormsTest, SendKeysKnowsOnlyTabAndShiftTab) {
  // Another key, plain text, two keys in one string and an empty string must each raise the error.
  // ADD_FAILURE runs only if SendKeys returns, and the loop still goes on to the next string.
  for (const char16_t* keys : {u"{ENTER}", u"a", u"{TAB}{TAB}", u""}) {
    try {
      SendKeys(keys);
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Number(), kErrInvalidProcedureCall);
    }
  }
  SendKeys(u"{TAB}");  // no form: nothing to move
}

TEST_F(FormsTest, TaskVisibleTakesTheFormsOffTheTaskBar) {
  auto form = std::make_shared<RecordingForm>();
  form->Show();
  // Reads the style afresh on each call, so one check serves before and after every change.
  const auto appWindow = [&] {
    return (win::GetWindowLongW(form->hWnd(), win::GWL_EXSTYLE) & win::WS_EX_APPWINDOW) != 0;
  };
  EXPECT_TRUE(appWindow());
  App::SetTaskVisible(false);
  EXPECT_FALSE(appWindow());
  App::SetTaskVisible(true);
  EXPECT_TRUE(appWindow());
  // The program-wide setting is on again here, yet the form's own setting still clears the style:
  // either one can keep a form off the task bar.
  form->SetShowInTaskbar(false);
  EXPECT_FALSE(appWindow());
}

}  // namespace
}  // namespace framework

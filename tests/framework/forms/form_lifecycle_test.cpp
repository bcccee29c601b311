/*
 * Drives forms through showing, loading, modal display, message handling and unloading, and checks
 * what handlers, callers and the window system see at each step. Most tests use a RecordingForm,
 * whose log keeps event names in the order they were raised and whose cancel fields are handed
 * back by its QueryUnload and Unload handlers. Time and mouse input come from the test layer, so
 * timer counts and elapsed times can be compared exactly. Errors that escape handlers are
 * collected in the fixture's reported_ instead of ending the test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/forms/forms_collection.h"
#include "framework/forms/message_loop.h"
#include "framework/forms/timer_control.h"
#include "framework/twips.h"
#include "tests/framework/forms/forms_fixture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using testing_support::FormsTest;
using testing_support::RecordingForm;

// Takes the log by value, so the form's own log stays whole. The tests drop "Resize" this way
// because they check the order of the other events, not when or how often sizing is reported.
std::vector<std::string> Without(std::vector<std::string> log, const std::string& name) {
  std::erase(log, name);
  return log;
}

TEST_F(FormsTest, ShowRaisesInitializeLoadThenActivateAndJoinsTheFormsCollection) {
  auto form = std::make_shared<RecordingForm>();
  EXPECT_EQ(Forms::Count(), 0);
  form->Show();
  EXPECT_TRUE(form->IsLoaded());
  EXPECT_TRUE(win::IsWindowVisible(form->hWnd()));
  EXPECT_EQ(Forms::Count(), 1);
  const auto log = Without(form->log, "Resize");
  // Stops the test here if events are missing, because the next check forms an iterator three
  // places into the log.
  ASSERT_GE(log.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 3),
              ElementsAre("Initialize", "Load", "Activate"));
}

TEST_F(FormsTest, InitializeIsRaisedOncePerObjectAndLoadOncePerLoading) {
  auto form = std::make_shared<RecordingForm>();
  form->LoadForm();
  EXPECT_TRUE(form->UnloadForm());
  form->LoadForm();
  const auto log = Without(form->log, "Resize");
  // The second LoadForm adds a "Load" but no second "Initialize", since the object is the same
  // one. UnloadForm reports mode 1, the reason for an unload asked for by code.
  EXPECT_THAT(log, ElementsAre("Initialize", "Load", "QueryUnload 1", "Unload", "Load"));
}

// One way to close a form and the mode its QueryUnload handler should then receive. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct UnloadCase {
  const char* name;
  int expectedMode;
  std::function<void(Form&)> close;
};

void PrintTo(const UnloadCase& c, std::ostream* os) {
  *os << c.name;
}

class QueryUnloadModes : public FormsTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(QueryUnloadModes, ReportTheReasonAndUnload) {
  auto form = std::make_shared<RecordingForm>();
  form->Show();
  // Showing has already logged events, and the check below compares the whole log, so only those
  // of the closing may remain.
  form->log.clear();
  GetParam().close(*form);
  // The CloseCommand case only posts its message, so nothing happens to the form until the queue
  // is pumped.
  win::testing::PumpMessages();
  EXPECT_FALSE(form->IsLoaded());
  EXPECT_EQ(Forms::Count(), 0);
  EXPECT_THAT(form->log,
              ElementsAre("QueryUnload " + std::to_string(GetParam().expectedMode), "Unload"));
}

INSTANTIATE_TEST_SUITE_P(
    Form, QueryUnloadModes,
    ::testing::Values(UnloadCase{"CloseCommand", kUnloadFormControlMenu,
                                 [](Form& f) { win::PostMessageW(f.hWnd(), win::WM_CLOSE, 0, 0); }},
                      UnloadCase{"Code", kUnloadCode, [](Form& f) { f.UnloadForm(); }},
                      UnloadCase{"SessionEnd", kUnloadWindowsSession,
                                 [](Form& f) {
                                   // The system first asks and then announces the end of the
                                   // session, and the announcement goes out only if the question
                                   // was answered with yes. The expected log holds a single
                                   // QueryUnload for both messages together.
                                   if (win::SendMessageW(f.hWnd(), win::WM_QUERYENDSESSION, 0, 0))
                                     win::SendMessageW(f.hWnd(), win::WM_ENDSESSION, win::TRUE, 0);
                                 }},
                      UnloadCase{"TaskManager", kUnloadTaskManager,
                                 [](Form& f) { f.UnloadWith(kUnloadTaskManager); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormsTest, CancelInQueryUnloadOrUnloadKeepsTheFormLoaded) {
  auto form = std::make_shared<RecordingForm>();
  form->Show();
  form->cancelQueryUnload = 1;
  win::SendMessageW(form->hWnd(), win::WM_CLOSE, 0, 0);
  EXPECT_TRUE(form->IsLoaded());
  // A refusal in QueryUnload stops the sequence before Unload is raised.
  EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "Unload"), 0);

  // Now QueryUnload agrees and the later Unload handler refuses, which must keep the form as well
  // and make UnloadForm return false.
  form->cancelQueryUnload = 0;
  form->cancelUnload = 1;
  EXPECT_FALSE(form->UnloadForm());
  EXPECT_TRUE(form->IsLoaded());

  // A session end that a handler refused is refused to the system too.
  form->cancelQueryUnload = 1;
  EXPECT_EQ(win::SendMessageW(form->hWnd(), win::WM_QUERYENDSESSION, 0, 0), win::FALSE);
  // Sent although the query was refused: even then the form has to stay loaded and in the
  // collection.
  win::SendMessageW(form->hWnd(), win::WM_ENDSESSION, win::TRUE, 0);
  EXPECT_TRUE(form->IsLoaded());
  EXPECT_EQ(Forms::Count(), 1);
}

TEST_F(FormsTest, PositionsAreTwipsAndCentringUsesTheWorkArea) {
  auto form = std::make_shared<RecordingForm>();
  form->SetBorderStyle(FormBorderStyle::kFixedSingle);
  // At 15 twips to the pixel this is 10695 / 15 = 713 pixels wide and 8010 / 15 = 534 high, the
  // sizes checked below.
  form->Move(0, 0, 10695, 8010);
  form->SetStartUpPosition(StartUpPosition::kCenterScreen);
  form->Show();
  win::RECT window{};
  win::GetWindowRect(form->hWnd(), &window);
  EXPECT_EQ(window.right - window.left, 713);
  EXPECT_EQ(window.bottom - window.top, 534);
  win::RECT work{};
  win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(window.left, (work.right - work.left - 713) / 2);
  EXPECT_EQ(window.top, work.top + (work.bottom - work.top - 534) / 2);
  EXPECT_EQ(form->Width(), 713 * 15);
  win::RECT client{};
  win::GetClientRect(form->hWnd(), &client);
  EXPECT_EQ(form->ScaleWidth(), client.right * 15.0);
  // Only the unit changes: the same client width is now read without the factor of 15.
  form->SetScaleMode(ScaleMode::kPixels);
  EXPECT_EQ(form->ScaleWidth(), client.right);
}

TEST_F(FormsTest, ModalShowDisablesTheOwnerAndKeepsTimersTicking) {
  auto owner = std::make_shared<RecordingForm>(u"frmMain");
  owner->Show();
  auto dialog = std::make_shared<RecordingForm>(u"frmDialog");
  Timer& ownerTimer = owner->AddControl<Timer>(u"tmrOwner");
  Timer& dialogTimer = dialog->AddControl<Timer>(u"tmrDialog");
  int ownerTicks = 0;
  int dialogTicks = 0;
  bool ownerDisabledMeanwhile = false;
  ownerTimer.Tick.Connect([&] { ++ownerTicks; });
  dialogTimer.Tick.Connect([&] {
    // Sampled on each tick while the modal loop runs, as the owner is enabled again by the time
    // Show returns.
    ownerDisabledMeanwhile = !win::IsWindowEnabled(owner->hWnd());
    if (++dialogTicks == 3)
      dialog->Hide();
  });
  ownerTimer.SetInterval(100);
  dialogTimer.SetInterval(250);
  const auto start = win::testing::Now();

  dialog->Show(ShowMode::kModal, owner.get());

  // Show returned after the third tick of the dialog's timer; the owner's timer went on.
  EXPECT_EQ(dialogTicks, 3);
  // Three ticks of 250 ms make 750 ms. In that time the owner's timer fires at 100, 200 and so on
  // up to 700, which is 7 ticks.
  EXPECT_EQ(win::testing::Now() - start, 750u);
  EXPECT_EQ(ownerTicks, 7);
  EXPECT_TRUE(ownerDisabledMeanwhile);
  EXPECT_TRUE(win::IsWindowEnabled(owner->hWnd()));
  // Hiding ended the modal loop but did not unload the dialog, so its window and the link to its
  // owner still exist.
  EXPECT_EQ(win::GetWindow(dialog->hWnd(), win::GW_OWNER), owner->hWnd());
}

TEST_F(FormsTest, AQuitMessageEndsTheModalLoopAndIsLeftForTheMainLoop) {
  auto dialog = std::make_shared<RecordingForm>(u"frmDialog");
  Timer& timer = dialog->AddControl<Timer>(u"tmrQuit");
  timer.SetInterval(100);
  timer.Tick.Connect([] { win::PostQuitMessage(3); });
  dialog->Show(ShowMode::kModal);
  // The exit code given to PostQuitMessage inside the modal loop comes out of the main loop
  // unchanged.
  EXPECT_EQ(RunMessageLoop(), 3);
  EXPECT_TRUE(dialog->IsLoaded());

  // Written out instead of using EXPECT_THROW because the error's number is checked too.
  try {
    dialog->Show(ShowMode::kModal);  // it is still shown
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), kErrFormAlreadyDisplayed);
  }
}

TEST_F(FormsTest, UnloadFromTheFormsOwnTimerHandlerIsSafe) {
  auto owner = std::make_shared<RecordingForm>(u"frmMain");
  owner->Show();
  // Tells whether the form still exists without keeping it alive.
  std::weak_ptr<RecordingForm> watch;
  {
    auto dialog = std::make_shared<RecordingForm>(u"frmDialog");
    watch = dialog;
    Timer& timer = dialog->AddControl<Timer>(u"tmrClose");
    timer.SetInterval(50);
    // The handler unloads the form that raised it, and the form is no longer referenced
    // anywhere else: it must live until the tick's frames return.
    timer.Tick.Connect([raw = dialog.get(), &timer] {
      // The handler holds a raw pointer: a shared one, stored in the form's own timer, would keep
      // the form alive for good and watch would never expire.
      raw->UnloadForm();
      timer.SetInterval(60);  // the timer object is still usable here
    });
    dialog->Show(ShowMode::kModeless);
  }
  EXPECT_FALSE(watch.expired());  // the Forms collection holds it
  win::testing::AdvanceClock(50);
  EXPECT_TRUE(watch.expired());
  // The one form left is the owner.
  EXPECT_EQ(Forms::Count(), 1);
}

TEST_F(FormsTest, UnloadFromTheFormsOwnClickHandlerIsSafe) {
  std::weak_ptr<RecordingForm> watch;
  {
    auto form = std::make_shared<RecordingForm>();
    watch = form;
    form->Click.Connect([raw = form.get()] { raw->UnloadForm(); });
    form->Show();
  }
  // The temporary reference from lock() ends with this statement, so it does not prolong the
  // form's life. The handle is kept because the form cannot be asked for it after the click.
  const win::HWND hwnd = watch.lock()->hWnd();
  win::testing::Click(ScreenPoint(hwnd, 20, 20));
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(win::IsWindow(hwnd));
}

TEST_F(FormsTest, AnErrorEscapingAHandlerIsReportedAndTheLoopGoesOn) {
  auto form = std::make_shared<RecordingForm>();
  Timer& timer = form->AddControl<Timer>(u"tmrFail");
  int ticks = 0;
  timer.Tick.Connect([&] {
    ++ticks;
    Raise(kErrDivisionByZero, u"frmTest.tmrFail_Timer");
  });
  timer.Tick.Connect([&] { ticks += 100; });  // later handlers of the same raise still run
  timer.SetInterval(100);
  form->Show();
  win::testing::AdvanceClock(300);
  // Each of the three ticks adds 1 in the failing handler and 100 in the second one: 3 * 101 =
  // 303.
  EXPECT_EQ(ticks, 303);
  ASSERT_EQ(reported_.size(), 3u);
  EXPECT_EQ(reported_[0].Number(), kErrDivisionByZero);
  EXPECT_EQ(reported_[0].Source(), u"frmTest.tmrFail_Timer");
  EXPECT_TRUE(form->IsLoaded());
}

TEST_F(FormsTest, AnErrorOfAMethodCalledByAHandlerIsReported) {
  auto form = std::make_shared<RecordingForm>();
  form->Show();
  // Focusing a control without a window is refused with an error; raised inside the handler of
  // a mouse message, it is reported instead of unwinding through the layer.
  auto& hidden = form->AddControl<Timer>(u"tmrNoFocus");
  form->Click.Connect([&] { hidden.SetFocus(); });
  win::testing::Click(ScreenPoint(form->hWnd(), 10, 10));
  // One click gives one report. The check is fatal because the next line reads the first element.
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_[0].Number(), kErrInvalidProcedureCall);
}

TEST_F(FormsTest, WindowStateAndCentringOnTheOwner) {
  auto owner = std::make_shared<RecordingForm>(u"frmMain");
  owner->Move(100 * 15.0, 100 * 15.0, 600 * 15.0, 400 * 15.0);
  owner->Show();
  auto child = std::make_shared<RecordingForm>(u"frmAbout");
  child->Move(0, 0, 200 * 15.0, 100 * 15.0);
  child->SetStartUpPosition(StartUpPosition::kCenterOwner);
  child->SetBackColor(SystemColor(win::COLOR_WINDOW));  // system colours are allowed
  child->Show(ShowMode::kModeless, owner.get());
  // In pixels, 100 + (600 - 200) / 2 = 300 across, and below 100 + (400 - 100) / 2 = 250 down;
  // times 15 these are 4500 and 3750 twips.
  EXPECT_EQ(child->Left(), (100 + (600 - 200) / 2) * 15.0);
  EXPECT_EQ(child->Top(), (100 + (400 - 100) / 2) * 15.0);
  EXPECT_THROW(child->SetBackColor(0x7F000000), RuntimeError);

  // Showing may have logged a Resize already; clearing makes sure the one found below comes from
  // minimising.
  owner->log.clear();
  owner->SetWindowState(WindowState::kMinimized);
  EXPECT_TRUE(win::IsIconic(owner->hWnd()));
  EXPECT_EQ(owner->WindowState(), WindowState::kMinimized);
  EXPECT_THAT(owner->log, ::testing::Contains("Resize"));
  owner->SetWindowState(WindowState::kNormal);
  EXPECT_EQ(owner->WindowState(), WindowState::kNormal);
}

TEST_F(FormsTest, DoEventsRunsWaitingMessagesAndDoesNotNest) {
  auto form = std::make_shared<RecordingForm>();
  form->Show();
  // A value the test does not expect from DoEvents, so the last check also proves that the nested
  // call returned.
  int nestedResult = -1;
  int clicks = 0;
  form->Click.Connect([&] {
    ++clicks;
    nestedResult = DoEvents();  // inside a DoEvents: returns at once
  });
  // Injecting only queues the input; the click is raised when DoEvents below handles it.
  win::testing::InjectMouseDown(ScreenPoint(form->hWnd(), 10, 10));
  win::testing::InjectMouseUp(ScreenPoint(form->hWnd(), 10, 10));
  EXPECT_EQ(DoEvents(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(nestedResult, 1);
}

TEST_F(FormsTest, DestroyingTheLastReferenceOfAnUnloadedFormDestroysNothingElse) {
  auto form = std::make_shared<RecordingForm>();
  form->Show();
  const win::HWND hwnd = form->hWnd();
  form->UnloadForm();
  // The window goes with the unload, not with the object, so dropping the last reference
  // afterwards has no window left to destroy.
  EXPECT_FALSE(win::IsWindow(hwnd));
  form.reset();
  EXPECT_EQ(Forms::Count(), 0);
}

}  // namespace
}  // namespace framework

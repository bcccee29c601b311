// The backend in a desktop session: a stand-in session manager on a local socket asks the
// program to save and end, and the windows' answers reach the manager.
#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>

#include "platform/backend/x11/x11_backend.h"
#include "platform/window/backend.h"
#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/x11/session_manager_stand_in.h"

namespace win::testing {
namespace {

struct SessionSeen {
  int queries = 0;
  int ended = 0;      // WM_ENDSESSION(TRUE)
  int continued = 0;  // WM_ENDSESSION(FALSE)
};
SessionSeen g_session;

// GWLP_USERDATA: 1 makes the window refuse to end the session, 2 makes it ask the user first
// (a modal loop that pumps messages) and then agree.
LRESULT SessionProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_QUERYENDSESSION:
      ++g_session.queries;
      if (GetWindowLongPtrW(hwnd, GWLP_USERDATA) == 2) {
        for (int i = 0; i < 5; ++i)
          PumpMessages();
        return TRUE;
      }
      return GetWindowLongPtrW(hwnd, GWLP_USERDATA) ? FALSE : TRUE;
    case WM_ENDSESSION:
      ++(wparam ? g_session.ended : g_session.continued);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

class X11SessionTest : public X11BackendTest {
 protected:
  void SetUp() override {
    X11BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    g_session = {};
    manager_ = std::make_unique<lingvaro::testing::SessionManagerStandIn>();
    ASSERT_FALSE(manager_->address().empty()) << manager_->error();
    ASSERT_EQ(manager_->address().find("tcp/"), std::string::npos) << "local socket only";
    setenv("SESSION_MANAGER", manager_->address().c_str(), 1);
    auto backend = detail::X11Backend::Open(DisplayName().c_str());
    unsetenv("SESSION_MANAGER");
    ASSERT_TRUE(backend);
    backend_ = backend.get();
    detail::InstallBackend(std::move(backend));
    ASSERT_TRUE(manager_->WaitFor("registered", Pump()));
    WNDCLASSW wc{};
    wc.lpfnWndProc = &SessionProc;
    wc.lpszClassName = u"SessionWindow";
    ASSERT_TRUE(RegisterClassW(&wc));
  }

  void TearDown() override {
    X11BackendTest::TearDown();  // the backend leaves the session
    manager_.reset();
  }

  static std::function<void()> Pump() {
    return [] { PumpMessages(); };
  }

  HWND SessionWindow(bool refuses) {
    HWND hwnd = CreateWindowExW(0, u"SessionWindow", u"Session", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                100, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, refuses ? 1 : 0);
    return hwnd;
  }

  std::unique_ptr<lingvaro::testing::SessionManagerStandIn> manager_;
};

TEST_F(X11SessionTest, AgreedShutdownEndsTheWindowsWhenTheManagerSaysDie) {
  SessionWindow(false);
  manager_->SaveYourself(/*shutdown=*/true, /*allow_interaction=*/true);
  ASSERT_TRUE(manager_->WaitFor("save-done", Pump()));
  EXPECT_EQ(g_session.queries, 1);
  EXPECT_EQ(g_session.ended, 0);

  manager_->Die();
  ASSERT_TRUE(manager_->WaitFor("closed", Pump())) << "the program leaves the session";
  EXPECT_EQ(g_session.ended, 1);
  EXPECT_THAT(manager_->Answers(), ::testing::Not(::testing::Contains("interact-request")));
}

TEST_F(X11SessionTest, RefusalCancelsTheShutdown) {
  SessionWindow(true);
  manager_->SaveYourself(true, true);
  ASSERT_TRUE(manager_->WaitFor("save-done", Pump()));
  EXPECT_THAT(manager_->Answers(), ::testing::ElementsAre("registered", "interact-request",
                                                          "interact-done cancel", "save-done"));
  EXPECT_EQ(g_session.ended, 0);
}

TEST_F(X11SessionTest, SaveWithoutShutdownLeavesTheWindowsAlone) {
  SessionWindow(true);
  manager_->SaveYourself(false, true);
  ASSERT_TRUE(manager_->WaitFor("save-done", Pump()));
  EXPECT_EQ(g_session.queries, 0);
}

TEST_F(X11SessionTest, CancelledShutdownTellsTheWindowsTheSessionGoesOn) {
  SessionWindow(false);
  manager_->SaveYourself(true, true);
  ASSERT_TRUE(manager_->WaitFor("save-done", Pump()));
  manager_->ShutdownCancelled();
  EXPECT_TRUE(manager_->WaitUntil([] { return g_session.continued > 0; }, Pump()));
  EXPECT_EQ(g_session.continued, 1);
  EXPECT_EQ(g_session.ended, 0);
}

// While a window asks the user, the manager's next request waits for the answer.
TEST_F(X11SessionTest, WindowAskingTheUserFinishesItsAnswerFirst) {
  HWND hwnd = SessionWindow(false);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 2);
  manager_->SaveYourself(true, true);
  manager_->ShutdownCancelled();
  EXPECT_TRUE(manager_->WaitUntil([] { return g_session.continued > 0; }, Pump()));
  EXPECT_EQ(g_session.queries, 1);
  EXPECT_THAT(manager_->Answers(), ::testing::ElementsAre("registered", "save-done"));
}

// A manager that goes away unannounced only ends the program's membership in the session.
TEST_F(X11SessionTest, ManagerGoingAwayLeavesTheProgramRunning) {
  HWND hwnd = SessionWindow(false);
  manager_.reset();
  PumpMessages();
  PumpMessages();
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(g_session.queries, 0);
  EXPECT_EQ(g_session.ended, 0);
}

}  // namespace
}  // namespace win::testing

// The session's end as the windows see it: the manager's requests, played by a fake, become
// WM_QUERYENDSESSION and WM_ENDSESSION, and the windows' answers go back to the manager.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/testing/layer_test.h"
#include "platform/window/session_end.h"
#include "platform/window/window.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One session message as a window got it; for WM_ENDSESSION, wparam says whether the session
// really ends.
struct Received {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
};

// Shared by all the windows, in order of arrival, so tests can see who was asked first and where
// the asking stopped.
std::vector<Received> g_received;

// GWLP_USERDATA holds the window's answer to WM_QUERYENDSESSION (1 agrees, 2 refuses).
LRESULT SessionWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_QUERYENDSESSION || msg == WM_ENDSESSION) {
    g_received.push_back({hwnd, msg, wparam});
    // Any stored value but 2 agrees, including the 0 of a window whose answer has not been set
    // yet.
    if (msg == WM_QUERYENDSESSION)
      return GetWindowLongPtrW(hwnd, GWLP_USERDATA) == 2 ? FALSE : TRUE;
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Stands in for the session manager and writes down each reply as text, so one comparison checks
// both which replies came and their order.
class FakeManager : public detail::SessionReplies {
 public:
  void RequestInteraction() override { log.push_back("interact-request"); }
  void InteractionDone(bool cancel) override {
    log.push_back(cancel ? "interact-done cancel" : "interact-done");
  }
  void SaveYourselfDone(bool success) override {
    log.push_back(success ? "save-done" : "save-failed");
  }
  std::vector<std::string> log;
};

// Tests call the manager's requests on end_ directly and read the outcome from two places:
// g_received for the windows and manager_.log for the manager.
class SessionEndTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    g_received.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = &SessionWindowProc;
    wc.lpszClassName = u"SessionWindow";
    ASSERT_TRUE(RegisterClassW(&wc));
  }

  HWND Window(bool agrees) {
    HWND hwnd = CreateWindowExW(0, u"SessionWindow", u"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
    // The answer is stored after creation; that is soon enough, because the question comes only
    // when a test calls SaveYourself.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, agrees ? 1 : 2);
    return hwnd;
  }

  std::vector<HWND> WindowsThatGot(UINT msg, WPARAM wparam = 0) const {
    std::vector<HWND> windows;
    for (const Received& r : g_received) {
      // The wparam argument matters for WM_ENDSESSION alone: TRUE picks windows told that the
      // session ends, FALSE those told that it goes on. For WM_QUERYENDSESSION it is ignored.
      if (r.msg == msg && (msg == WM_QUERYENDSESSION || r.wparam == wparam))
        windows.push_back(r.hwnd);
    }
    return windows;
  }

  // manager_ must be declared before end_, which is built with a reference to it; members are
  // constructed in this order.
  FakeManager manager_;
  detail::SessionEnd end_{manager_};
};

// The window would refuse, so a question sent by mistake would show in g_received.
TEST_F(SessionEndTest, SaveWithoutShutdownAsksNoWindow) {
  Window(false);
  end_.SaveYourself(/*shutdown=*/false, /*may_interact=*/true);
  EXPECT_THAT(g_received, IsEmpty());
  EXPECT_THAT(manager_.log, ElementsAre("save-done"));
}

TEST_F(SessionEndTest, AgreedShutdownEndsEveryWindowWhenTheManagerSaysDie) {
  HWND a = Window(true);
  HWND b = Window(true);
  end_.SaveYourself(true, true);
  // The order in which windows are asked is left open, hence the unordered match.
  EXPECT_THAT(WindowsThatGot(WM_QUERYENDSESSION), ::testing::UnorderedElementsAre(a, b));
  EXPECT_THAT(WindowsThatGot(WM_ENDSESSION, TRUE), IsEmpty()) << "the session has not ended yet";
  EXPECT_THAT(manager_.log, ElementsAre("save-done"));

  // Agreement alone ends nothing: the windows hear WM_ENDSESSION with TRUE only now.
  end_.Die();
  EXPECT_THAT(WindowsThatGot(WM_ENDSESSION, TRUE), ::testing::UnorderedElementsAre(a, b));
  EXPECT_THAT(WindowsThatGot(WM_ENDSESSION, FALSE), IsEmpty());
}

// A refusal cancels the shutdown through an interaction, when the manager allows one; the
// windows that agreed before it hear that the session goes on.
TEST_F(SessionEndTest, RefusalCancelsTheShutdownThroughInteraction) {
  Window(true);
  HWND refuser = Window(false);
  Window(true);
  end_.SaveYourself(true, true);
  // Stops the test on an empty list, since back() and pop_back() below need an element.
  ASSERT_FALSE(WindowsThatGot(WM_QUERYENDSESSION).empty());
  EXPECT_EQ(WindowsThatGot(WM_QUERYENDSESSION).back(), refuser) << "asking stops at a refusal";
  // The order of asking is not assumed, so the agreeing windows are taken from the log: all that
  // were asked, less the refuser at the end. Windows not yet asked must hear nothing.
  std::vector<HWND> agreed = WindowsThatGot(WM_QUERYENDSESSION);
  agreed.pop_back();
  EXPECT_EQ(WindowsThatGot(WM_ENDSESSION, FALSE), agreed);
  EXPECT_THAT(manager_.log, ElementsAre("interact-request"));

  // The manager grants the interaction; the cancel goes out then, followed by the report that
  // saving is done.
  end_.Interact();
  EXPECT_THAT(manager_.log, ElementsAre("interact-request", "interact-done cancel", "save-done"));
  EXPECT_THAT(WindowsThatGot(WM_ENDSESSION, TRUE), IsEmpty());
}

TEST_F(SessionEndTest, RefusalWithoutLeaveToInteractOnlyReportsDone) {
  Window(false);
  // With no interaction allowed there is no way to cancel, so the reply carries no sign of the
  // refusal.
  end_.SaveYourself(true, false);
  EXPECT_EQ(WindowsThatGot(WM_QUERYENDSESSION).size(), 1u);
  EXPECT_THAT(manager_.log, ElementsAre("save-done"));
}

TEST_F(SessionEndTest, CancelledShutdownTellsTheWindowsThatAgreed) {
  HWND a = Window(true);
  end_.SaveYourself(true, true);
  // The window had agreed and was waiting for the end, so it must hear WM_ENDSESSION with FALSE.
  end_.ShutdownCancelled();
  EXPECT_THAT(WindowsThatGot(WM_ENDSESSION, FALSE), ElementsAre(a));
  EXPECT_THAT(WindowsThatGot(WM_ENDSESSION, TRUE), IsEmpty());
}

}  // namespace
}  // namespace win::testing

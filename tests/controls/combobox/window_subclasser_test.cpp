// The subclassing facility on plain windows: the message flow through the tables, the refusals
// with their reports, and the release.
#include "controls/combobox/window_subclasser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/system_testing.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace combobox {
namespace {

// Windows of a probe class are subclassed with callbacks, a private message is sent to them, and a
// shared trace records which layers ran and in what order. The probe's own procedure adds "own"
// and answers 42, while the usual callback adds "before" or "after" and may change the answer, so
// trace and result together show the path taken. A window has to be subclassed before messages can
// be watched on it. Refused calls are checked through the event log and the recorded message
// boxes, which are read as pairs.
constexpr win::UINT kProbe = win::WM_APP + 1;
// Differs from the 7 a callback answers with and from the 0 that default processing gives, so the
// result alone tells who answered.
constexpr win::LRESULT kOwnAnswer = 42;

// Shared by the window procedure, a free function with no access to the fixture, and the
// callbacks. It lives as long as the process, so SetUp has to empty it for each test.
std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

win::LRESULT CALLBACK_Probe(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
  if (msg == kProbe) {
    Trace().push_back("own");
    return kOwnAnswer;
  }
  // Default processing is needed for creation too: a procedure that answered 0 to WM_NCCREATE
  // would make CreateWindowExW fail.
  return win::DefWindowProcW(hwnd, msg, wparam, lparam);
}

class WindowSubclasserTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    Trace().clear();
    // Reports() pairs these log entries with the message boxes, so recording has to be on before a
    // test provokes a refusal.
    win::testing::RecordEventLog(true);
    win::testing::SetMessageBoxResponder(
        [](const win::testing::MessageBoxRequest&) { return std::optional<int>(win::IDOK); });
    win::WNDCLASSW wc{};
    wc.lpfnWndProc = &CALLBACK_Probe;
    wc.lpszClassName = u"SubclassProbe";
    win::RegisterClassW(&wc);
  }

  // Created without WS_VISIBLE, as the tests only send messages to the window and read its
  // procedure.
  static win::HWND MakeWindow() {
    return win::CreateWindowExW(0, u"SubclassProbe", u"", win::WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                nullptr, nullptr, nullptr);
  }
  // A callback that traces its calls and, before, answers when `handle_before` is set; after,
  // it adds 1 to the result.
  WindowSubclasser::Callback Tracing(bool handle_before = false) {
    // The callback holds a pointer to the fixture, so it must not be called after the fixture is
    // gone.
    return [this, handle_before](bool before, bool& handled, win::LRESULT& result, win::HWND,
                                 win::UINT msg, win::WPARAM, win::LPARAM, win::LONG_PTR&) {
      // With ALL_MESSAGES every message of the window arrives here; without this filter, unrelated
      // ones would get into the trace and the count.
      if (msg != kProbe)
        return;
      ++calls_;
      Trace().push_back(before ? "before" : "after");
      if (before && handle_before) {
        // Setting this keeps the message from the window's own procedure, but an "after" call
        // still follows if the message is in that table.
        handled = true;
        result = 7;
      }
      // The result comes by reference, already holding the answer so far: 42 from the window
      // becomes 43, and 7 from the "before" call becomes 8.
      if (!before)
        result += 1;
    };
  }
  // One refusal as it shows in both places: the event log entry and the message box.
  struct Report {
    std::u16string log;
    std::u16string box_text;
    std::u16string box_title;
    win::UINT box_type;
  };
  static std::vector<Report> Reports() {
    const auto log = win::testing::RecordedEventLog();
    const auto boxes = win::testing::ShownMessageBoxes();
    std::vector<Report> reports;
    // Pairing by index relies on each refusal writing one log entry and showing one box, in the
    // same order. The loop stops at the shorter list, and the size check after it turns a missing
    // partner into a test failure.
    for (std::size_t i = 0; i < log.size() && i < boxes.size(); ++i) {
      EXPECT_EQ(log[i].type, 1);  // an error entry
      reports.push_back(Report{log[i].text, boxes[i].request.text, boxes[i].request.caption,
                               boxes[i].request.type});
    }
    EXPECT_EQ(log.size(), boxes.size());
    return reports;
  }
  // The handle's numeric value in decimal, as the lookup's error text prints it. Widening char by
  // char works because digits are ASCII.
  static std::u16string Decimal(win::HWND hwnd) {
    const std::string digits = std::to_string(reinterpret_cast<std::uintptr_t>(hwnd));
    return std::u16string(digits.begin(), digits.end());
  }

  // The name given here is the prefix of the routine in the log texts and box titles.
  WindowSubclasser subclasser_{u"ucComboBoxEx"};
  // Counts "before" and "after" calls alike, for the probe message only.
  int calls_ = 0;
};

TEST_F(WindowSubclasserTest, MessagesFlowThroughTheTables) {
  struct Case {
    const char* name;
    int when;
    bool handle_before;
    std::vector<std::string> trace;
    win::LRESULT result;
  };
  // In the last case "before" answers 7, the window's procedure is skipped, and "after" still runs
  // and makes it 8.
  const std::vector<Case> cases = {
      {"none", 0, false, {"own"}, kOwnAnswer},
      {"before", MSG_BEFORE, false, {"before", "own"}, kOwnAnswer},
      {"before answers", MSG_BEFORE, true, {"before"}, 7},
      {"after", MSG_AFTER, false, {"own", "after"}, kOwnAnswer + 1},
      {"both", MSG_BEFORE | MSG_AFTER, false, {"before", "own", "after"}, kOwnAnswer + 1},
      {"both, answered before", MSG_BEFORE | MSG_AFTER, true, {"before", "after"}, 8},
  };
  for (const Case& c : cases) {
    // A new subclasser and window for each case, so no table entry carries over to the next.
    WindowSubclasser subclasser(u"ucComboBoxEx");
    const win::HWND window = MakeWindow();
    ASSERT_TRUE(subclasser.ssc_Subclass(window, 0, Tracing(c.handle_before)));
    // With 0 the window is subclassed but its tables stay empty, and the message goes straight to
    // its own procedure.
    if (c.when)
      subclasser.ssc_WatchMessage(window, kProbe, c.when);
    Trace().clear();
    EXPECT_EQ(win::SendMessageW(window, kProbe, 0, 0), c.result) << c.name;
    EXPECT_EQ(Trace(), c.trace) << c.name;
  }
  EXPECT_TRUE(win::testing::ShownMessageBoxes().empty());
}

TEST_F(WindowSubclasserTest, TablesKeepOneEntryPerMessageAndTakeAllMessages) {
  const win::HWND window = MakeWindow();
  ASSERT_TRUE(subclasser_.ssc_Subclass(window, 0, Tracing()));
  subclasser_.ssc_WatchMessage(window, kProbe, MSG_AFTER);
  subclasser_.ssc_WatchMessage(window, kProbe, MSG_AFTER);
  // Adding the same message twice raises no count, so the callback runs once per message and not
  // twice.
  EXPECT_EQ(subclasser_.AfterCount(window), 1);
  EXPECT_EQ(subclasser_.BeforeCount(window), 0);
  subclasser_.ssc_WatchMessage(window, ALL_MESSAGES, MSG_BEFORE);
  // A count of -1 marks a table that takes all messages.
  EXPECT_EQ(subclasser_.BeforeCount(window), -1);
  Trace().clear();
  win::SendMessageW(window, kProbe, 0, 0);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"before", "own", "after"}));
  // A table that took every message becomes a table of the one added next.
  subclasser_.ssc_WatchMessage(window, win::WM_USER, MSG_BEFORE);
  EXPECT_EQ(subclasser_.BeforeCount(window), 1);
}

TEST_F(WindowSubclasserTest, TheThirtyThirdMessageOverflowsTheTable) {
  const win::HWND window = MakeWindow();
  ASSERT_TRUE(subclasser_.ssc_Subclass(window, 0, Tracing()));
  // Fills the table exactly, with WM_USER to WM_USER + 31. The probe message lies above WM_APP and
  // is not among them.
  for (win::UINT i = 0; i < MSG_ENTRIES; ++i)
    subclasser_.ssc_WatchMessage(window, win::WM_USER + i, MSG_BEFORE);
  EXPECT_EQ(subclasser_.BeforeCount(window), 32);
  EXPECT_TRUE(Reports().empty());

  subclasser_.ssc_WatchMessage(window, kProbe, MSG_BEFORE);
  subclasser_.ssc_WatchMessage(window, win::WM_USER, MSG_BEFORE);  // held already, still refused
  EXPECT_EQ(subclasser_.BeforeCount(window), 32);
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  const std::u16string text =
      u"Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
      u"ALL_MESSAGES instead of specific message values";
  EXPECT_EQ(reports[0].log, u"ucComboBoxEx.zAddMsg: " + text);
  // The box text ends with a period that the log text lacks.
  EXPECT_EQ(reports[0].box_text, text + u".");
  EXPECT_EQ(reports[0].box_title, u"Error in ucComboBoxEx.zAddMsg");
  EXPECT_EQ(reports[0].box_type, win::MB_ICONEXCLAMATION);
  Trace().clear();
  win::SendMessageW(window, kProbe, 0, 0);
  // The refused message got no entry, so the callback is not called for it.
  EXPECT_EQ(Trace(), std::vector<std::string>{"own"});
}

TEST_F(WindowSubclasserTest, RefusalsAreReportedAndLeaveThingsAsTheyWere) {
  const win::HWND window = MakeWindow();
  const win::HWND gone = MakeWindow();
  win::DestroyWindow(gone);

  // Before any subclassing the owner has nothing to look up.
  subclasser_.ssc_WatchMessage(window, kProbe, MSG_AFTER);
  EXPECT_FALSE(subclasser_.ssc_Subclass(gone, 0, Tracing()));
  EXPECT_FALSE(subclasser_.ssc_Subclass(window, 0, nullptr));
  ASSERT_TRUE(subclasser_.ssc_Subclass(window, 0, Tracing()));
  subclasser_.ssc_WatchMessage(window, kProbe, MSG_AFTER);
  // This callback would answer 7; the 43 checked at the end shows that the first one stayed in
  // place.
  EXPECT_FALSE(subclasser_.ssc_Subclass(window, 0, Tracing(true)));
  // The owner has a record by now, so the lookup fails for this handle alone and gives another
  // text than the first refusal.
  subclasser_.ssc_WatchMessage(gone, kProbe, MSG_AFTER);

  // In the order of the calls above, since the reports are compared by index.
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"zMap_VFunction", u"Thunk hasn't been initialized"},
      {u"ssc_Subclass", u"Invalid window handle"},
      {u"ssc_Subclass", u"Callback method not found"},
      {u"ssc_Subclass", u"Window handle is already subclassed"},
      {u"zMap_VFunction", u"Thunk type for ID of " + Decimal(gone) + u" does not exist"},
  };
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [routine, text] = expected[i];
    EXPECT_EQ(reports[i].log, u"ucComboBoxEx." + routine + u": " + text);
    EXPECT_EQ(reports[i].box_text, text + u".");
    EXPECT_EQ(reports[i].box_title, u"Error in ucComboBoxEx." + routine);
  }
  // The first record still works.
  EXPECT_EQ(subclasser_.RecordCount(), 1);
  Trace().clear();
  EXPECT_EQ(win::SendMessageW(window, kProbe, 0, 0), kOwnAnswer + 1);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"own", "after"}));
}

TEST_F(WindowSubclasserTest, ReleaseGivesTheWindowsTheirProceduresBack) {
  subclasser_.ssc_ReleaseAll();  // nothing to release
  std::vector<win::HWND> windows;
  for (int i = 0; i < 3; ++i) {
    windows.push_back(MakeWindow());
    ASSERT_TRUE(subclasser_.ssc_Subclass(windows.back(), 0, Tracing()));
    subclasser_.ssc_WatchMessage(windows.back(), kProbe, MSG_BEFORE | MSG_AFTER);
  }
  // Its record is still held, so the release has to get past a dead window and still restore the
  // one after it.
  win::DestroyWindow(windows[1]);  // a window that is gone before the release
  subclasser_.ssc_ReleaseAll();
  EXPECT_EQ(subclasser_.RecordCount(), 0);
  for (win::HWND window : {windows[0], windows[2]}) {
    EXPECT_EQ(win::GetWindowLongPtrW(window, win::GWLP_WNDPROC),
              reinterpret_cast<win::LONG_PTR>(&CALLBACK_Probe));
    EXPECT_EQ(win::SendMessageW(window, kProbe, 0, 0), kOwnAnswer);
  }
  // The two sends after the release reached no callback.
  EXPECT_EQ(calls_, 0);
  EXPECT_TRUE(win::testing::ShownMessageBoxes().empty());
  // The windows can be subclassed again.
  EXPECT_TRUE(subclasser_.ssc_Subclass(windows[0], 0, Tracing()));
}

TEST_F(WindowSubclasserTest, ACallbackMayReleaseItsOwnRecord) {
  const win::HWND window = MakeWindow();
  ASSERT_TRUE(
      subclasser_.ssc_Subclass(window, 0,
                               [this](bool before, bool&, win::LRESULT&, win::HWND, win::UINT msg,
                                      win::WPARAM, win::LPARAM, win::LONG_PTR&) {
                                 if (msg != kProbe)
                                   return;
                                 Trace().push_back(before ? "before" : "after");
                                 // The record is dropped while its own message is still being
                                 // handled. The message must still reach the window's procedure,
                                 // and the "after" call must not follow, although it was watched.
                                 subclasser_.ssc_ReleaseAll();
                               }));
  subclasser_.ssc_WatchMessage(window, kProbe, MSG_BEFORE | MSG_AFTER);
  Trace().clear();
  EXPECT_EQ(win::SendMessageW(window, kProbe, 0, 0), kOwnAnswer);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"before", "own"}));
  EXPECT_EQ(subclasser_.RecordCount(), 0);
  Trace().clear();
  EXPECT_EQ(win::SendMessageW(window, kProbe, 0, 0), kOwnAnswer);
  EXPECT_EQ(Trace(), std::vector<std::string>{"own"});
  EXPECT_EQ(win::GetWindowLongPtrW(window, win::GWLP_WNDPROC),
            reinterpret_cast<win::LONG_PTR>(&CALLBACK_Probe));
}

TEST_F(WindowSubclasserTest, ReleasingARecordBelowAnotherLeavesTheOtherWorking) {
  const win::HWND window = MakeWindow();
  ASSERT_TRUE(subclasser_.ssc_Subclass(window, 0, Tracing()));
  subclasser_.ssc_WatchMessage(window, kProbe, MSG_BEFORE);
  WindowSubclasser other(u"Other");
  ASSERT_TRUE(other.ssc_Subclass(window, 0,
                                 [](bool, bool&, win::LRESULT& result, win::HWND, win::UINT msg,
                                    win::WPARAM, win::LPARAM, win::LONG_PTR&) {
                                   if (msg == kProbe)
                                     result += 100;
                                 }));
  other.ssc_WatchMessage(window, kProbe, MSG_AFTER);
  // The later subclasser sits on top, so its procedure is the one the window holds now.
  const win::LONG_PTR others_procedure = win::GetWindowLongPtrW(window, win::GWLP_WNDPROC);

  subclasser_.ssc_ReleaseAll();
  // Putting the original procedure back here would cut off the other subclasser. The window keeps
  // the upper one, and the message passes the released record without a callback: 42 + 100.
  EXPECT_EQ(win::GetWindowLongPtrW(window, win::GWLP_WNDPROC), others_procedure);
  EXPECT_EQ(win::SendMessageW(window, kProbe, 0, 0), kOwnAnswer + 100);
  EXPECT_EQ(calls_, 0);

  other.ssc_ReleaseAll();
  EXPECT_EQ(win::SendMessageW(window, kProbe, 0, 0), kOwnAnswer);
  EXPECT_EQ(win::GetWindowLongPtrW(window, win::GWLP_WNDPROC),
            reinterpret_cast<win::LONG_PTR>(&CALLBACK_Probe));
}

TEST_F(WindowSubclasserTest, RunningOutOfRecordsIsReported) {
  win::testing::LimitSubclassEntries(256);  // memory for this many records
  std::vector<win::HWND> windows;
  bool refused = false;
  // The bound lies above the limit of 256, so the loop ends even if no refusal comes, and the
  // assertion after it then fails.
  for (int i = 0; i < 300 && !refused; ++i) {
    windows.push_back(MakeWindow());
    refused = !subclasser_.ssc_Subclass(windows.back(), 0, Tracing());
  }
  ASSERT_TRUE(refused);
  const auto reports = Reports();
  // The loop stops at the first refusal, hence a single report.
  ASSERT_EQ(reports.size(), 1u);
  // 8 is the Windows code ERROR_NOT_ENOUGH_MEMORY.
  EXPECT_EQ(reports[0].log, u"ucComboBoxEx.ssc_Subclass: VirtualAlloc failed, error: 8");
  // Records of windows that are gone and released make room again.
  subclasser_.ssc_ReleaseAll();
  for (win::HWND window : windows)
    win::DestroyWindow(window);
  EXPECT_TRUE(subclasser_.ssc_Subclass(MakeWindow(), 0, Tracing()));
}

}  // namespace
}  // namespace combobox

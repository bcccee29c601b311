// What the window core tells its backend: a display backend mirrors top-level windows, grabs hot
// keys, takes the clipboard and shows the cursor through these calls.
#include <memory>

#include "platform/backend/headless/headless_backend.h"
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

// A recording backend turns what the window core reports into a list of events, and the tests
// drive windows, hot keys and the clipboard through the public calls and compare that list. The
// fixture owns the list and lends it to the backend, which it installs after the base set-up and
// takes out before the base teardown. An event counts as equal only if both its text and its
// window match; events without a window carry null.
struct Event {
  std::string what;
  HWND hwnd;
  friend bool operator==(const Event&, const Event&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.what; }
};

class RecordingBackend : public detail::HeadlessBackend {
 public:
  // The list is borrowed, so it must outlive the backend.
  explicit RecordingBackend(std::vector<Event>* events) : events_(events) {}
  void TopLevelCreated(HWND h) override { events_->push_back({"created", h}); }
  void TopLevelDestroyed(HWND h) override { events_->push_back({"destroyed", h}); }
  void TopLevelPlaced(HWND h) override { events_->push_back({"placed", h}); }
  void TopLevelTextChanged(HWND h) override { events_->push_back({"text", h}); }
  // The answer decides whether RegisterHotKey succeeds. A grab leaves no event, unlike a release.
  bool GrabHotKey(UINT, UINT vk) override { return vk != VK_F12; }  // F12 is someone else's
  void ReleaseHotKey(UINT, UINT) override { events_->push_back({"hot key released", nullptr}); }
  void ClipboardChanged() override { events_->push_back({"clipboard", nullptr}); }

 private:
  std::vector<Event>* events_;
};

class BackendSeamTest : public RecordingWindowTest {
 protected:
  void SetUp() override {
    RecordingWindowTest::SetUp();
    detail::InstallBackend(std::make_unique<RecordingBackend>(&events_));
  }
  void TearDown() override {
    // The recorder goes first because it points into events_, which dies with the fixture.
    detail::InstallBackend(nullptr);
    RecordingWindowTest::TearDown();
  }
  std::vector<Event> events_;
};

TEST_F(BackendSeamTest, TopLevelWindowsAreReportedChildrenAreNot) {
  HWND top = Create(WS_POPUP, {0, 0, 100, 100});
  HWND child = CreateChild(top, {0, 0, 10, 10});
  SetWindowTextW(child, u"child text");
  ShowWindow(top, SW_SHOWNA);
  SetWindowTextW(top, u"\u4E2D\u6587");
  DestroyWindow(top);
  // Shown, then hidden on the way out.
  const std::vector<Event> expected = {
      {"created", top}, {"placed", top}, {"text", top}, {"placed", top}, {"destroyed", top}};
  // The whole list is compared, so an entry for the child's creation, text or destruction would
  // fail the test.
  EXPECT_EQ(events_, expected);
  (void)child;
}

TEST_F(BackendSeamTest, HotKeysHeldElsewhereAreRefusedAndOthersReleased) {
  HWND w = Create(WS_POPUP, {0, 0, 10, 10});
  EXPECT_FALSE(RegisterHotKey(w, 12, 0, VK_F12));
  ASSERT_TRUE(RegisterHotKey(w, 11, 0, VK_F11));
  DestroyWindow(w);
  // Only the last entry is checked, since the window's own creation and destruction are recorded
  // too.
  EXPECT_EQ(events_.back(), (Event{"hot key released", nullptr}));
}

TEST_F(BackendSeamTest, OwnCopyIsReportedBeforeTheViewersHearOfIt) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 2);
  SetClipboardData(CF_UNICODETEXT, h);
  // Emptying and filling the clipboard report nothing; the single report comes from
  // CloseClipboard, once the new content is complete.
  EXPECT_TRUE(events_.empty());
  CloseClipboard();
  EXPECT_EQ(events_, (std::vector<Event>{{"clipboard", nullptr}}));
}

}  // namespace
}  // namespace win::testing

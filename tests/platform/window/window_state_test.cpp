// State that procedures keep on their windows, the class-registration helper and window DCs.
#include "platform/window/window_state.h"

#include <memory>
#include <string>

#include "platform/testing/layer_test.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace win::testing {
namespace {

using detail::AttachWindowState;
using detail::DetachWindowState;
using detail::WindowState;

// Counts its living instances, so that tests see when the layer lets go of a state.
struct Tracked {
  // Every construction counts here, and copying is deleted, so alive is the exact number of
  // objects that some shared_ptr still owns.
  explicit Tracked(int v) : value(v) { ++alive; }
  ~Tracked() { --alive; }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  int value;
  static inline int alive = 0;
};

struct Named {
  std::string name;
};

// A message number from WM_USER upwards belongs to the window class, so the system does not send
// it on its own and only a test starts this branch. Its parameters are unused.
constexpr UINT kDestroyWhileHolding = WM_USER + 1;
bool g_state_seen_at_ncdestroy = false;
// Zero also stands for "no state was found", so a test must attach a state with another value,
// such as 7, to tell the two apart.
int g_value_after_destroy = 0;

LRESULT StateProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The lookup comes before the message goes on to DefWindowProcW, and it records what the
  // procedure itself can see at that moment.
  if (msg == WM_NCDESTROY)
    g_state_seen_at_ncdestroy = WindowState<Tracked>(hwnd) != nullptr;
  if (msg == kDestroyWhileHolding) {
    // This copy is an owner of its own. DestroyWindow runs WM_NCDESTROY through this same
    // procedure before it returns, and the window's reference goes with it; a plain pointer would
    // dangle when the value is read below.
    const std::shared_ptr<Tracked> held = WindowState<Tracked>(hwnd);
    DestroyWindow(hwnd);
    g_value_after_destroy = held ? held->value : 0;
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

LRESULT OtherProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

class WindowStateTest : public LayerTest {
 protected:
  // The counter and both globals outlive a single test, so they are put back here. Otherwise a
  // result left by the preceding test could satisfy or spoil a check.
  void SetUp() override {
    LayerTest::SetUp();
    Tracked::alive = 0;
    g_state_seen_at_ncdestroy = false;
    g_value_after_destroy = 0;
    ASSERT_TRUE(RegisterClassOnce(u"StateTest", StateProc, 0));
  }

  static HWND Make() {
    return CreateWindowExW(0, u"StateTest", u"", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr,
                           nullptr);
  }
};

TEST_F(WindowStateTest, EachTypeHasItsOwnSlotAndANewStateReplacesTheOld) {
  const HWND hwnd = Make();
  EXPECT_EQ(WindowState<Tracked>(hwnd), nullptr);
  ASSERT_TRUE(AttachWindowState(hwnd, std::make_shared<Tracked>(1)));
  ASSERT_TRUE(AttachWindowState(hwnd, std::make_shared<Named>(Named{"side by side"})));
  EXPECT_EQ(WindowState<Tracked>(hwnd)->value, 1);
  EXPECT_EQ(WindowState<Named>(hwnd)->name, "side by side");

  // The new object is built while the old one is still attached, so the count goes from 1 to 2 and
  // must fall back to 1 once the slot is overwritten.
  ASSERT_TRUE(AttachWindowState(hwnd, std::make_shared<Tracked>(2)));
  EXPECT_EQ(Tracked::alive, 1);
  EXPECT_EQ(WindowState<Tracked>(hwnd)->value, 2);

  DetachWindowState<Tracked>(hwnd);
  EXPECT_EQ(Tracked::alive, 0);
  EXPECT_EQ(WindowState<Tracked>(hwnd), nullptr);
  // Detaching names a type, so only that type's slot is emptied.
  EXPECT_NE(WindowState<Named>(hwnd), nullptr);
}

TEST_F(WindowStateTest, TheProcedureFindsItsStateAtWmNcDestroyAndTheLayerDropsItAfter) {
  const HWND hwnd = Make();
  AttachWindowState(hwnd, std::make_shared<Tracked>(1));
  // DestroyWindow sends WM_NCDESTROY before it returns, so the flag set by StateProc can be read
  // on the next line.
  DestroyWindow(hwnd);
  EXPECT_TRUE(g_state_seen_at_ncdestroy);
  EXPECT_EQ(Tracked::alive, 0);
  EXPECT_EQ(WindowState<Tracked>(hwnd), nullptr);
}

TEST_F(WindowStateTest, AProcedureHoldingItsStateOutlivesTheWindowsDestruction) {
  const HWND hwnd = Make();
  AttachWindowState(hwnd, std::make_shared<Tracked>(7));
  // The window belongs to this thread, so SendMessageW calls StateProc directly and returns after
  // it. By then the local reference in the procedure has gone too, which lets the count reach 0.
  SendMessageW(hwnd, kDestroyWhileHolding, 0, 0);
  EXPECT_EQ(g_value_after_destroy, 7);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(Tracked::alive, 0);  // gone with the procedure's own reference
}

TEST_F(WindowStateTest, WindowsSharingAStateKeepItUntilTheLastGoes) {
  const HWND first = Make();
  const HWND second = Make();
  auto shared = std::make_shared<Tracked>(3);
  AttachWindowState(first, shared);
  AttachWindowState(second, shared);
  EXPECT_EQ(WindowState<Tracked>(first), WindowState<Tracked>(second));
  const std::weak_ptr<Tracked> watch = shared;
  // With the local reference gone, the two windows are the only owners, and the weak pointer
  // watches without adding one.
  shared.reset();
  DestroyWindow(first);
  EXPECT_FALSE(watch.expired());
  DestroyWindow(second);
  EXPECT_TRUE(watch.expired());
}

TEST_F(WindowStateTest, TheResetDropsEveryStateWithoutMessages) {
  AttachWindowState(Make(), std::make_shared<Tracked>(1));
  AttachWindowState(Make(), std::make_shared<Tracked>(2));
  ResetLayer();
  EXPECT_EQ(Tracked::alive, 0);
  EXPECT_FALSE(g_state_seen_at_ncdestroy);  // no WM_NCDESTROY was sent
}

TEST_F(WindowStateTest, AStaleOrNullHandleTakesNothing) {
  const HWND hwnd = Make();
  DestroyWindow(hwnd);
  // A refused state is kept nowhere: the temporary shared_ptr remains its only owner and frees it
  // at the end of the statement, which is why the count below is 0.
  EXPECT_FALSE(AttachWindowState(hwnd, std::make_shared<Tracked>(1)));
  EXPECT_FALSE(AttachWindowState<Tracked>(nullptr, std::make_shared<Tracked>(2)));
  EXPECT_EQ(Tracked::alive, 0);
  EXPECT_EQ(WindowState<Tracked>(hwnd), nullptr);
}

TEST_F(WindowStateTest, RegisterClassOnceKeepsAnExistingClassAndComesBackAfterTheReset) {
  WNDCLASSEXW info;
  ASSERT_TRUE(RegisterClassOnce(u"OnceTest", OtherProc, CS_DBLCLKS, IDC_IBEAM));
  ASSERT_TRUE(GetClassInfoExW(nullptr, u"OnceTest", &info));
  EXPECT_EQ(info.lpfnWndProc, &OtherProc);
  EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(info.hCursor, LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_IBEAM)));

  // The call reports success because the name is registered, even though its procedure, style and
  // cursor differ from the ones in force.
  EXPECT_TRUE(RegisterClassOnce(u"OnceTest", StateProc, 0, 0));
  ASSERT_TRUE(GetClassInfoExW(nullptr, u"OnceTest", &info));
  EXPECT_EQ(info.lpfnWndProc, &OtherProc);  // the first registration stands

  ResetLayer();  // a program's class goes with the reset
  EXPECT_FALSE(GetClassInfoExW(nullptr, u"OnceTest", &info));
  ASSERT_TRUE(RegisterClassOnce(u"OnceTest", StateProc, 0, 0));
  ASSERT_TRUE(GetClassInfoExW(nullptr, u"OnceTest", &info));
  EXPECT_EQ(info.lpfnWndProc, &StateProc);
  EXPECT_EQ(info.hCursor, nullptr);
}

TEST_F(WindowStateTest, AWindowDCIsReleasedWhenItGoes) {
  const HWND hwnd = Make();
  // Counted after the window is made, so that only the device contexts taken below can make a
  // difference.
  const HandleCounts before = CountHandles();
  {
    // The inner block ends the three objects before the handles are counted again. Each takes a
    // context of its own, even the two on the same window, hence the plus 3.
    const WindowDC client(hwnd);
    const WindowDC whole(hwnd, WindowDC::Area::kWholeWindow);
    const WindowDC screen(nullptr);
    EXPECT_TRUE(client.get() && whole.get() && screen.get());
    EXPECT_EQ(CountHandles().device_contexts, before.device_contexts + 3);
  }
  EXPECT_EQ(CountHandles(), before);
}

}  // namespace
}  // namespace win::testing

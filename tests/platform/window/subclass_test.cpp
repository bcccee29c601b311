// The subclass chain: stacked procedures removed in every order, removal while running.
#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win::testing {
namespace {

// Each procedure adds its mark as it runs, so the text shows the order of the calls: "CBAbase"
// means the newest subclass ran first.
std::string g_trace;
// Entry i is the procedure that was in place when Subclass<i> was installed. It serves both to
// pass messages on and to remove that subclass.
std::array<WNDPROC, 3> g_previous{};
constexpr UINT kRemoveSelf = WM_USER + 1;

LRESULT BaseProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Only the two test messages leave a mark, so others that reach the window do not disturb the
  // trace.
  if (msg == WM_USER || msg == kRemoveSelf)
    g_trace += "base";
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Each N makes a separate function with its own address and its own entry in g_previous; 0, 1 and
// 2 mark themselves A, B and C.
template <int N>
LRESULT Subclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_USER || msg == kRemoveSelf)
    g_trace += static_cast<char>('A' + N);
  if (msg == kRemoveSelf && N == 1) {
    // Removed while this frame runs: the saved procedure still works after the removal.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous[N]));
  }
  // The saved value is called through CallWindowProcW, as Win32 requires for a value got from
  // SetWindowLongPtrW.
  return CallWindowProcW(g_previous[N], hwnd, msg, wparam, lparam);
}

constexpr std::array<WNDPROC, 3> kSubclasses = {&Subclass<0>, &Subclass<1>, &Subclass<2>};

class SubclassTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &BaseProc;
    wc.lpszClassName = u"SubclassBase";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    hwnd_ = CreateWindowExW(0, u"SubclassBase", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_TRUE(hwnd_);
    // Installed in the order A, B, C, each on top of the last, so messages run through C, B, A and
    // then the base.
    for (int i = 0; i < 3; ++i) {
      g_previous[i] = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(kSubclasses[i])));
    }
  }

  std::string Trace(UINT msg = WM_USER) {
    // Cleared first so that the result covers one message; SendMessageW returns after the whole
    // chain has run.
    g_trace.clear();
    SendMessageW(hwnd_, msg, 0, 0);
    return g_trace;
  }

  HWND hwnd_ = nullptr;
};

TEST_F(SubclassTest, InstallReturnsThePreviousProcedure) {
  EXPECT_EQ(g_previous[0], &BaseProc);
  EXPECT_EQ(g_previous[1], &Subclass<0>);
  EXPECT_EQ(g_previous[2], &Subclass<1>);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC)), &Subclass<2>);
  EXPECT_EQ(Trace(), "CBAbase");
}

TEST_F(SubclassTest, RemovalInEveryOrderKeepsTheRestOfTheChain) {
  // Starts sorted, because next_permutation stops after the last order in sequence; from here it
  // visits all six.
  std::array<int, 3> order{0, 1, 2};
  do {
    SCOPED_TRACE("removal order " + std::to_string(order[0]) + std::to_string(order[1]) +
                 std::to_string(order[2]));
    // The previous order emptied the chain, so each round begins with a new window and three fresh
    // subclasses.
    SetUp();
    std::array<bool, 3> removed{};
    for (int index : order) {
      // Putting back a saved procedure must take out just its own subclass, even with others above
      // it. For the order 0, 1, 2 the traces are "CBbase", "Cbase" and "base".
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous[index]));
      removed[index] = true;
      std::string expected;
      for (int i = 2; i >= 0; --i) {
        if (!removed[i])
          expected += static_cast<char>('A' + i);
      }
      EXPECT_EQ(Trace(), expected + "base");
    }
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC)), &BaseProc);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(SubclassTest, ThirtyTwoBitFormsCannotInstallAProcedure) {
  // A LONG has 32 bits and cannot hold a 64-bit address, so the calls must return 0 and leave the
  // chain alone.
  LONG cut = static_cast<LONG>(reinterpret_cast<LONG_PTR>(&Subclass<0>));
  EXPECT_EQ(SetWindowLongW(hwnd_, GWLP_WNDPROC, cut), 0);
  EXPECT_EQ(GetWindowLongA(hwnd_, GWL_WNDPROC), 0);
  EXPECT_EQ(Trace(), "CBAbase");
}

TEST_F(SubclassTest, ProcedureRemovedDuringItsOwnCallFinishesTheCall) {
  // B takes itself out in the middle of the call, yet A and the base still run; the next message
  // skips B.
  EXPECT_EQ(Trace(kRemoveSelf), "CBAbase");
  EXPECT_EQ(Trace(), "CAbase");
}

TEST_F(SubclassTest, ReinstalledProcedureRunsAgain) {
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous[2]));  // drop C
  EXPECT_EQ(Trace(), "BAbase");
  // The saved procedure is stored afresh, since C must pass messages to whatever is on top at the
  // time of this second installation.
  g_previous[2] = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass<2>)));
  EXPECT_EQ(g_previous[2], &Subclass<1>);
  EXPECT_EQ(Trace(), "CBAbase");
}

}  // namespace
}  // namespace win::testing

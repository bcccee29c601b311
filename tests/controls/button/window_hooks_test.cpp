#include "controls/button/window_hooks.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace button {
namespace {

constexpr win::UINT kProbe = win::WM_USER + 1;
constexpr win::UINT kOther = win::WM_USER + 2;
constexpr win::LRESULT kFormResult = 77;

std::vector<std::string>* g_log = nullptr;

win::LRESULT FormProc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  if (message == kProbe || message == kOther) {
    if (g_log)
      g_log->push_back("form");
    return kFormResult;
  }
  return win::DefWindowProcW(hwnd, message, wparam, lparam);
}

class WindowHooksTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    g_log = &log_;
    win::WNDCLASSW wc;
    wc.lpfnWndProc = FormProc;
    wc.lpszClassName = u"HookedForm";
    win::RegisterClassW(&wc);
    form_ = win::CreateWindowExW(0, u"HookedForm", u"", win::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
    hooks_.clear();
    g_log = nullptr;
    LayerTest::TearDown();
  }

  // A hook instance that logs "<name>:before" / "<name>:after=<result>".
  WindowHooks& AddInstance(const std::string& name) {
    hooks_.push_back(
        std::make_unique<WindowHooks>([this, name](bool before, bool&, win::LRESULT& result,
                                                   win::HWND, win::UINT, win::WPARAM, win::LPARAM) {
          log_.push_back(name + (before ? ":before" : ":after=" + std::to_string(result)));
        }));
    return *hooks_.back();
  }

  win::LRESULT Probe(win::UINT message = kProbe) {
    log_.clear();
    return win::SendMessageW(form_, message, 0, 0);
  }

  win::HWND form_ = nullptr;
  std::vector<std::string> log_;
  std::vector<std::unique_ptr<WindowHooks>> hooks_;
};

TEST_F(WindowHooksTest, BeforeThenPreviousProcedureThenAfterWithItsResult) {
  WindowHooks& hooks = AddInstance("a");
  ASSERT_TRUE(hooks.Start(form_));
  hooks.AddMessage(form_, kProbe, HookWhen::kBoth);
  EXPECT_EQ(Probe(), kFormResult);
  EXPECT_EQ(log_, (std::vector<std::string>{"a:before", "form", "a:after=77"}));

  EXPECT_EQ(Probe(kOther), kFormResult);
  EXPECT_EQ(log_, (std::vector<std::string>{"form"})) << "unlisted messages pass straight on";
}

TEST_F(WindowHooksTest, ListingAMessageTwiceOrEveryMessage) {
  WindowHooks& hooks = AddInstance("a");
  ASSERT_TRUE(hooks.Start(form_));
  hooks.AddMessage(form_, kProbe, HookWhen::kAfter);
  hooks.AddMessage(form_, kProbe, HookWhen::kAfter);
  Probe();
  EXPECT_EQ(log_, (std::vector<std::string>{"form", "a:after=77"}));
  hooks.AddMessage(form_, kAllMessages, HookWhen::kBefore);
  Probe(kOther);
  EXPECT_EQ(log_, (std::vector<std::string>{"a:before", "form"}));
}

TEST_F(WindowHooksTest, HandledBeforeSkipsThePreviousProcedure) {
  hooks_.push_back(
      std::make_unique<WindowHooks>([](bool before, bool& handled, win::LRESULT& result, win::HWND,
                                       win::UINT, win::WPARAM, win::LPARAM) {
        if (before) {
          handled = true;
          result = 5;
        }
      }));
  ASSERT_TRUE(hooks_.back()->Start(form_));
  hooks_.back()->AddMessage(form_, kProbe, HookWhen::kBefore);
  EXPECT_EQ(Probe(), 5);
  EXPECT_TRUE(log_.empty());
}

// Every order of removing three hooks from one window leaves the others and the window's own
// procedure working.
TEST_F(WindowHooksTest, HooksOnOneWindowComeOffInEveryOrder) {
  std::vector<int> order = {0, 1, 2};
  do {
    SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
    hooks_.clear();
    const std::string names[] = {"a", "b", "c"};
    for (const std::string& name : names) {
      WindowHooks& hooks = AddInstance(name);
      ASSERT_TRUE(hooks.Start(form_));
      hooks.AddMessage(form_, kProbe, HookWhen::kAfter);
    }
    EXPECT_EQ(Probe(), kFormResult);
    EXPECT_EQ(log_, (std::vector<std::string>{"form", "a:after=77", "b:after=77", "c:after=77"}));

    std::vector<std::string> remaining(names, names + 3);
    for (int index : order) {
      hooks_[static_cast<std::size_t>(index)]->StopAll();
      remaining.erase(std::find(remaining.begin(), remaining.end(), names[index]));
      EXPECT_EQ(Probe(), kFormResult);
      std::vector<std::string> expected = {"form"};
      for (const std::string& name : remaining)
        expected.push_back(name + ":after=77");
      EXPECT_EQ(log_, expected);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// A hook that stops while a later one stays, then a new hook: the later hooks and the window's
// own procedure keep running, whatever the order of the stops that follow.
TEST_F(WindowHooksTest, AHookStartedAfterAnEarlierOneStoppedLeavesTheOthersInPlace) {
  WindowHooks& a = AddInstance("a");
  WindowHooks& b = AddInstance("b");
  WindowHooks& c = AddInstance("c");
  for (WindowHooks* hooks : {&a, &b}) {
    ASSERT_TRUE(hooks->Start(form_));
    hooks->AddMessage(form_, kProbe, HookWhen::kAfter);
  }
  a.Stop(form_);
  ASSERT_TRUE(c.Start(form_));
  c.AddMessage(form_, kProbe, HookWhen::kAfter);
  EXPECT_EQ(Probe(), kFormResult);
  EXPECT_EQ(log_, (std::vector<std::string>{"form", "b:after=77", "c:after=77"}));

  b.Stop(form_);
  EXPECT_EQ(Probe(), kFormResult);
  EXPECT_EQ(log_, (std::vector<std::string>{"form", "c:after=77"}));
  c.Stop(form_);
  EXPECT_EQ(Probe(), kFormResult);
  EXPECT_EQ(log_, (std::vector<std::string>{"form"}));
}

TEST_F(WindowHooksTest, AHookMayStopItselfAndOthersWhileItRuns) {
  auto first = std::make_unique<WindowHooks>(nullptr);
  WindowHooks* first_ptr = first.get();
  WindowHooks& second = AddInstance("b");
  hooks_.insert(hooks_.begin(),
                std::make_unique<WindowHooks>([&](bool, bool&, win::LRESULT&, win::HWND, win::UINT,
                                                  win::WPARAM, win::LPARAM) {
                  log_.push_back("stopper");
                  hooks_[0]->StopAll();  // itself
                  first_ptr->StopAll();
                }));
  ASSERT_TRUE(first->Start(form_));
  ASSERT_TRUE(hooks_[0]->Start(form_));
  ASSERT_TRUE(second.Start(form_));
  hooks_[0]->AddMessage(form_, kProbe, HookWhen::kBefore);
  second.AddMessage(form_, kProbe, HookWhen::kAfter);
  EXPECT_EQ(Probe(), kFormResult);
  EXPECT_EQ(log_, (std::vector<std::string>{"stopper", "form", "b:after=77"}));
  EXPECT_EQ(Probe(), kFormResult);
  EXPECT_EQ(log_, (std::vector<std::string>{"form", "b:after=77"}));
}

TEST_F(WindowHooksTest, DestroyedInstancesAndWindowsLeaveNothingBehind) {
  {
    WindowHooks gone(nullptr);
    ASSERT_TRUE(gone.Start(form_));
    gone.AddMessage(form_, kProbe, HookWhen::kBoth);
  }
  EXPECT_EQ(Probe(), kFormResult);

  WindowHooks& hooks = AddInstance("a");
  ASSERT_TRUE(hooks.Start(form_));
  EXPECT_EQ(hooks.HookCount(), 1);
  win::DestroyWindow(form_);
  hooks.StopAll();
  EXPECT_EQ(hooks.HookCount(), 0);
  EXPECT_FALSE(hooks.Start(form_)) << "a window that does not exist cannot be hooked";
}

TEST_F(WindowHooksTest, HookProceduresAreReusedAfterStopping) {
  // Far more start and stop cycles than there are hook procedures.
  for (int i = 0; i < 2000; ++i) {
    WindowHooks hooks(nullptr);
    ASSERT_TRUE(hooks.Start(form_)) << i;
  }
  EXPECT_EQ(Probe(), kFormResult);
}

}  // namespace
}  // namespace button

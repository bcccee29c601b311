// The framework's loops end when their form goes though no message follows: a keyboard hook that
// unloads the form while input is retrieved (as a menu chosen with the keyboard does), or
// something that unloads it while the loop waits (as the desktop's session end does).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "framework/forms/message_loop.h"
#include "platform/window/input.h"
#include "tests/framework/forms/forms_fixture.h"

namespace framework {
namespace {

using testing_support::FormsTest;
using testing_support::RecordingForm;

// The form the hook unloads when F2 goes down; the key itself is swallowed.
Form* g_closed_by_hook = nullptr;

win::LRESULT CloseOnF2(int code, win::WPARAM wparam, win::LPARAM lparam) {
  const bool key_down = (lparam & (1u << 31)) == 0;
  if (code == win::HC_ACTION && wparam == win::VK_F2 && key_down && g_closed_by_hook) {
    g_closed_by_hook->UnloadForm();
    return 1;
  }
  return win::CallNextHookEx(nullptr, code, wparam, lparam);
}

enum class Closer { kKeyboardHook, kWhileWaiting };

struct LoopCase {
  const char* name;
  bool modal;
  Closer closer;
};

void PrintTo(const LoopCase& loop_case, std::ostream* out) {
  *out << loop_case.name;
}

class LoopEndTest : public FormsTest, public ::testing::WithParamInterface<LoopCase> {
 protected:
  void TearDown() override {
    if (hook_)
      win::UnhookWindowsHookEx(hook_);
    if (idle_)
      win::testing::RemoveIdleCallback(idle_);
    g_closed_by_hook = nullptr;
    FormsTest::TearDown();
  }

  // Arranges for `form` to be unloaded the way the case says, once its loop runs.
  void ArrangeClosing(const std::shared_ptr<Form>& form) {
    if (GetParam().closer == Closer::kKeyboardHook) {
      g_closed_by_hook = form.get();
      hook_ =
          win::SetWindowsHookExW(win::WH_KEYBOARD, &CloseOnF2, nullptr, win::GetCurrentThreadId());
      ASSERT_NE(hook_, nullptr);
      win::testing::InjectKeyPress(win::VK_F2);
    } else {
      idle_ = win::testing::AddIdleCallback([form] {
        if (!form->IsLoaded())
          return false;
        form->UnloadForm();
        return true;
      });
    }
  }

  win::HHOOK hook_ = nullptr;
  int idle_ = 0;
};

TEST_P(LoopEndTest, TheLoopEndsWhenItsFormGoesWithoutAnotherMessage) {
  auto form = std::make_shared<RecordingForm>(u"frmMain");
  if (GetParam().modal) {
    ArrangeClosing(form);
    form->Show(ShowMode::kModal);  // returns once the form is gone
  } else {
    form->Show();
    win::testing::PumpMessages();
    ArrangeClosing(form);
    EXPECT_EQ(RunMessageLoop([&form] { return !form->IsLoaded(); }), 0);
  }
  EXPECT_FALSE(form->IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopEndTest,
    ::testing::Values(LoopCase{"MainLoopKeyboardHook", false, Closer::kKeyboardHook},
                      LoopCase{"MainLoopWhileWaiting", false, Closer::kWhileWaiting},
                      LoopCase{"ModalLoopKeyboardHook", true, Closer::kKeyboardHook},
                      LoopCase{"ModalLoopWhileWaiting", true, Closer::kWhileWaiting}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace framework

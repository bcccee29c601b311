// The fixture of the forms tests: a reset layer, recorded event-log entries, and errors that
// escape handlers collected instead of reported.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/error_reporting.h"
#include "framework/forms/form.h"
#include "framework/forms/message_loop.h"
#include "platform/system/system_testing.h"
#include "platform/testing/layer_test.h"

namespace framework::testing_support {

class FormsTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    win::testing::RecordEventLog(true);
    SetErrorReporter([this](const RuntimeError& error) { reported_.push_back(error); });
  }

  // A screen point of a window's client area.
  static win::POINT ScreenPoint(win::HWND hwnd, int x, int y) {
    win::POINT point{x, y};
    win::ClientToScreen(hwnd, &point);
    return point;
  }

  // A key press (with Shift / Ctrl / Alt held as asked) handled by the framework's own message
  // loop, which offers keys to the forms before dispatching them.
  static void PressKeyInLoop(int vk, unsigned modifiers = win::testing::kNoModifiers) {
    const std::pair<unsigned, int> held[] = {{win::testing::kShift, win::VK_SHIFT},
                                             {win::testing::kCtrl, win::VK_CONTROL},
                                             {win::testing::kAlt, win::VK_MENU}};
    for (const auto& [flag, key] : held)
      if (modifiers & flag)
        win::testing::InjectKeyDown(key);
    win::testing::InjectKeyDown(vk);
    win::testing::InjectKeyUp(vk);
    for (const auto& [flag, key] : held)
      if (modifiers & flag)
        win::testing::InjectKeyUp(key);
    DoEvents();
  }

  std::vector<RuntimeError> reported_;
};

// A form that records its events by name.
class RecordingForm : public Form {
 public:
  explicit RecordingForm(std::u16string name = u"frmTest") : Form(std::move(name)) {
    Initialize.Connect([this] { log.push_back("Initialize"); });
    Load.Connect([this] { log.push_back("Load"); });
    Activate.Connect([this] { log.push_back("Activate"); });
    QueryUnload.Connect([this](int& cancel, int mode) {
      log.push_back("QueryUnload " + std::to_string(mode));
      cancel = cancelQueryUnload;
    });
    Unload.Connect([this](int& cancel) {
      log.push_back("Unload");
      cancel = cancelUnload;
    });
    Resize.Connect([this] { log.push_back("Resize"); });
    Click.Connect([this] { log.push_back("Click"); });
  }

  std::vector<std::string> log;
  int cancelQueryUnload = 0;
  int cancelUnload = 0;
};

}  // namespace framework::testing_support

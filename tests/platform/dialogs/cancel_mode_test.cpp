// Cancel mode: a modal box or dialog tells the program's active window to end what it holds the
// user in (WM_CANCELMODE) before it takes over, whether it is owned by that window or by none.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/testing/layer_test.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace win {
namespace {

// What the active window heard, in order: "cancel" for WM_CANCELMODE, "modal" once the modal
// window's loop asked its responder.
std::vector<std::string> g_heard;

LRESULT ActiveWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CANCELMODE)
    g_heard.push_back("cancel");
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

struct ModalCase {
  const char* name;
  bool owned;  // owned by the active window, or by no window
  std::function<void(HWND owner)> show;
};

void PrintTo(const ModalCase& c, std::ostream* out) {
  *out << c.name;
}

class CancelModeTest : public testing::LayerTest, public ::testing::WithParamInterface<ModalCase> {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    g_heard.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ActiveWindowProc;
    wc.lpszClassName = u"CancelModeWindow";
    RegisterClassW(&wc);
    active_ = CreateWindowExW(0, u"CancelModeWindow", u"Lingvaro", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(active_);
    testing::SetMessageBoxResponder([](const testing::MessageBoxRequest&) {
      g_heard.push_back("modal");
      return std::optional<int>(IDOK);
    });
    testing::SetFileDialogResponder([](const FileDialogRequest&) {
      g_heard.push_back("modal");
      return std::optional<FileDialogAnswer>(FileDialogAnswer::Cancel());
    });
  }
  HWND active_ = nullptr;
};

TEST_P(CancelModeTest, TheActiveWindowHearsItBeforeTheModalWindowTakesOver) {
  ASSERT_EQ(GetActiveWindow(), active_);
  GetParam().show(GetParam().owned ? active_ : nullptr);
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.front(), "cancel");
  EXPECT_NE(std::find(g_heard.begin(), g_heard.end(), "modal"), g_heard.end());
}

// A box of another thread (a worker that reports a failure) is no business of this thread's
// active window: it hears nothing, and the worker never waits for it.
TEST_F(CancelModeTest, ABoxOfAnotherThreadLeavesTheActiveWindowAlone) {
  ASSERT_EQ(GetActiveWindow(), active_);
  testing::SetMessageBoxResponder(
      [](const testing::MessageBoxRequest&) { return std::optional<int>(IDOK); });
  std::atomic<bool> done = false;
  std::thread worker([&] {
    MessageBoxW(nullptr, u"From a worker", nullptr, MB_OK);
    done = true;
  });
  // This thread keeps answering what is sent to it, so that a send would not hang the test.
  while (!done) {
    testing::PumpMessages();
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_EQ(std::find(g_heard.begin(), g_heard.end(), "cancel"), g_heard.end());
}

void ShowBox(HWND owner) {
  MessageBoxW(owner, u"Is not connected to the Internet.", u"Notice", MB_OKCANCEL);
}

void ShowOpenDialog(HWND owner) {
  std::u16string file(260, u'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(OPENFILENAMEW);
  ofn.hwndOwner = owner;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  GetOpenFileNameW(&ofn);
}

INSTANTIATE_TEST_SUITE_P(ModalWindows, CancelModeTest,
                         ::testing::Values(ModalCase{"OwnedBox", true, ShowBox},
                                           ModalCase{"BoxOwnedByNone", false, ShowBox},
                                           ModalCase{"OpenDialogOwnedByNone", false,
                                                     ShowOpenDialog}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win

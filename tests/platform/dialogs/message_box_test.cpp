/*
 * Runs MessageBoxW and MessageBoxA with a responder in place of a user and checks the answer, the
 * owner's state and the list of shown boxes. While a box is open the responder is asked
 * repeatedly: nullopt keeps the box open and messages flowing, a button id closes it. With no
 * responder the default button answers. The exact counts rely on that list being empty when a test
 * starts.
 */
#include "platform/dialogs/message_box.h"

#include <gtest/gtest.h>

#include "platform/dialogs/dialogs_testing.h"
#include "platform/system/last_error.h"
#include "platform/system/system_testing.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win {
namespace {

// Shared by the window procedure and the responders, which have no access to the fixture. SetUp
// clears it so ticks from one test do not count in the next.
int g_ticks = 0;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER)
    ++g_ticks;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

class MessageBoxTest : public testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    g_ticks = 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"BoxOwner";
    RegisterClassW(&wc);
    owner_ = CreateWindowExW(0, u"BoxOwner", u"Lingvaro", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                             200, 100, nullptr, nullptr, nullptr, nullptr);
  }
  HWND owner_ = nullptr;
};

struct DefaultCase {
  UINT type;
  int answer;
};

// The default button is picked by position, so MB_DEFBUTTON2 on a Yes/No box gives IDNO. A
// position beyond the last button falls back to the first.
TEST_F(MessageBoxTest, WithoutResponderTheDefaultButtonAnswers) {
  const DefaultCase cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONINFORMATION, IDOK},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY},  // no fourth button: the first
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageBoxW(owner_, u"t", u"c", c.type), c.answer) << c.type;
  EXPECT_EQ(testing::ShownMessageBoxes().size(), std::size(cases));
}

TEST_F(MessageBoxTest, ResponderSeesTheBoxWhileTheOwnerIsDisabled) {
  testing::MessageBoxRequest seen;
  BOOL owner_enabled = TRUE;
  testing::SetMessageBoxResponder([&](const testing::MessageBoxRequest& request) {
    seen = request;
    // The owner's state is read inside the responder, the one moment when the box is known to be
    // open. After the call the owner must be enabled again.
    owner_enabled = IsWindowEnabled(owner_);
    return std::optional<int>(IDCANCEL);
  });
  const UINT type = MB_OKCANCEL | MB_ICONINFORMATION;
  EXPECT_EQ(MessageBoxW(owner_, u"A new version was found, update now?", u"Notice", type),
            IDCANCEL);
  EXPECT_EQ(seen.owner, owner_);
  EXPECT_EQ(seen.text, u"A new version was found, update now?");
  EXPECT_EQ(seen.caption, u"Notice");
  EXPECT_EQ(seen.type, type);
  EXPECT_FALSE(owner_enabled);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  auto shown = testing::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].answer, IDCANCEL);
}

TEST_F(MessageBoxTest, TimersKeepRunningWhileTheBoxIsOpen) {
  ASSERT_NE(SetTimer(owner_, 1, 1000, nullptr), 0u);
  const auto opened = testing::Now();
  testing::SetMessageBoxResponder([](const testing::MessageBoxRequest&) -> std::optional<int> {
    // The box stays open until the third tick, which can arrive only if the box's own loop
    // dispatches WM_TIMER to the owner. Three ticks of 1000 ms explain the 3000 checked below.
    if (g_ticks < 3)
      return std::nullopt;
    return IDOK;
  });
  EXPECT_EQ(MessageBoxW(owner_, u"Is not connected to the Internet.", u"Notice",
                        MB_OKCANCEL | MB_ICONINFORMATION),
            IDOK);
  EXPECT_EQ(g_ticks, 3);
  EXPECT_GE(testing::Now() - opened, 3000u);
  KillTimer(owner_, 1);
}

TEST_F(MessageBoxTest, QuitDuringTheBoxClosesItAndReachesTheOuterLoop) {
  testing::SetMessageBoxResponder(
      [](const testing::MessageBoxRequest& request) -> std::optional<int> {
        // The quit message is posted on the first asking only. The responder never chooses a
        // button, so it is the quit that ends the box, with IDCANCEL as the answer.
        if (request.asked == 0)
          PostQuitMessage(5);
        return std::nullopt;
      });
  EXPECT_EQ(MessageBoxW(nullptr, u"x", nullptr, MB_YESNOCANCEL), IDCANCEL);
  MSG msg;
  // The box must hand WM_QUIT on with its exit code, or the program's outer loop would never learn
  // that it should end.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 5u);
  // A null caption is shown as "Error".
  EXPECT_EQ(testing::ShownMessageBoxes()[0].request.caption, u"Error");
}

TEST_F(MessageBoxTest, AnsiTextsAndRefusedBoxes) {
  testing::SetAnsiCodePage(936);
  // The byte strings are code page 936 text, two bytes per character, and must reach the box as
  // the UTF-16 characters compared below.
  EXPECT_EQ(MessageBoxA(nullptr, "\xB8\xFC\xD0\xC2", "\xB4\xED\xCE\xF3", MB_OK | MB_ICONHAND),
            IDOK);
  auto shown = testing::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].request.text, u"\u66f4\u65b0");
  EXPECT_EQ(shown[0].request.caption, u"\u9519\u8bef");

  // A refused box returns 0, which is no button id, and sets the last error. It is not recorded
  // either, so the count stays at the one box shown before.
  EXPECT_EQ(MessageBoxW(reinterpret_cast<HWND>(0x4321), u"x", u"y", MB_OK), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(MessageBoxW(nullptr, u"x", u"y", 7), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(testing::ShownMessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace win

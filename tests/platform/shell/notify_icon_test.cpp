/*
 * Drives Shell_NotifyIconW from a real window and checks both ends of it: the icons and changes
 * that the layer's test functions report, and the messages that reach the window. The window
 * procedure puts those messages into one static list, which the fixture empties before each test.
 * Calls name an icon by its window and number, and the fixture builds their data with number 1
 * throughout.
 */
#include "platform/shell/notify_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/shell/shell_testing.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win {
namespace {

constexpr UINT kTrayMessage = WM_APP + 1;

struct Seen {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

std::vector<Seen>& SeenMessages() {
  // The window procedure is a plain function with no way to reach the fixture, so the list is
  // static and outlives each test.
  static std::vector<Seen> seen;
  return seen;
}

LRESULT TrayOwnerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Numbers from 0xC000 up are those RegisterWindowMessageW hands out, so "TaskbarCreated" is
  // caught without knowing its number. Everything else, such as the messages of creating the
  // window, is left out so that the tests can count exactly.
  if (message == kTrayMessage || message >= 0xC000)
    SeenMessages().push_back({message, wparam, lparam});
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

class NotifyIconTest : public testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // The list is emptied before the window exists, so each test counts from zero.
    SeenMessages().clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = TrayOwnerProc;
    wc.lpszClassName = u"TrayOwner";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, u"TrayOwner", u"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  }

  NOTIFYICONDATAW Data(UINT flags) const {
    // All fields start at zero, so text copied in later without a NUL still ends properly as long
    // as it is shorter than its field.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = 1;
    data.uFlags = flags;
    data.uCallbackMessage = kTrayMessage;
    // An arbitrary handle that is not null; no test compares it.
    data.hIcon = reinterpret_cast<HICON>(0x55);
    return data;
  }

  HWND window_ = nullptr;
};

TEST_F(NotifyIconTest, AddModifyBalloonAndDelete) {
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  // The field holds 128 characters, so reading it has to stop at the field's end, not at a NUL.
  std::u16string tip(128, u'x');  // fills the field without a NUL
  std::copy(tip.begin(), tip.end(), data.szTip);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  // An icon with the same window and number is already there, so a second add is refused.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));

  auto icons = testing::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, tip);
  EXPECT_EQ(icons[0].callback_message, kTrayMessage);

  // Only NIF_INFO is set, so the empty tip in this structure must not replace the stored one.
  NOTIFYICONDATAW balloon = Data(NIF_INFO);
  std::u16string info = u"\u65b0\u7248\u672c";
  std::copy(info.begin(), info.end(), balloon.szInfo);
  std::u16string title = u"Lingvaro";
  std::copy(title.begin(), title.end(), balloon.szInfoTitle);
  balloon.dwInfoFlags = NIIF_INFO;
  balloon.uTimeout = 10000;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &balloon));
  icons = testing::TrayIcons();
  EXPECT_EQ(icons[0].info, info);
  EXPECT_EQ(icons[0].info_title, title);
  EXPECT_EQ(icons[0].tip, tip);  // untouched without NIF_TIP

  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_TRUE(testing::TrayIcons().empty());
  // Once the icon is gone, neither a change nor a second delete finds it.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
  // A structure size other than the real one is refused, even though the icon could be added again
  // now.
  data.cbSize = 88;
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));

  auto changes = testing::TrayChanges();
  // Seven calls were made and four of them failed; only the three that succeeded are recorded.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].operation, NIM_ADD);
  EXPECT_EQ(changes[1].operation, NIM_MODIFY);
  EXPECT_EQ(changes[2].operation, NIM_DELETE);
}

TEST_F(NotifyIconTest, ClickSendsTheCallbackMessageWithIdAndMouseMessage) {
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  ASSERT_TRUE(testing::ClickTrayIcon(window_, 1, WM_RBUTTONUP));
  ASSERT_TRUE(testing::ClickTrayIcon(window_, 1, WM_LBUTTONDOWN));
  // No icon has number 2, so the click reports failure and sends nothing, which the count of 2
  // below confirms.
  EXPECT_FALSE(testing::ClickTrayIcon(window_, 2, WM_LBUTTONDOWN));
  ASSERT_EQ(SeenMessages().size(), 2u);
  EXPECT_EQ(SeenMessages()[0].message, kTrayMessage);
  // The icon's number arrives in wparam and the mouse message in lparam, so one callback message
  // can serve several icons.
  EXPECT_EQ(SeenMessages()[0].wparam, 1u);
  EXPECT_EQ(SeenMessages()[0].lparam, static_cast<LPARAM>(WM_RBUTTONUP));
  EXPECT_EQ(SeenMessages()[1].lparam, static_cast<LPARAM>(WM_LBUTTONDOWN));
}

// The notification area starts again: the icons stay with the layer (the backend shows them
// there), and each program adds its icon again as to an area that has none; that add makes the
// icon afresh from its data and shows its balloon again. Only that first add after the start.
TEST_F(NotifyIconTest, RestartedTrayHostAnnouncesItselfAndTakesEachIconAddedAgain) {
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO);
  std::copy_n(u"tip", 3, data.szTip);
  std::copy_n(u"Welcome", 7, data.szInfo);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  // This number tells one showing of a balloon from the next, so it is kept to compare after the
  // second add.
  const std::uint64_t first_balloon = detail::CurrentNotifyIcons().at(0).balloon;
  testing::RestartTrayHost();
  EXPECT_EQ(testing::TrayIcons().size(), 1u) << "kept, and shown meanwhile";
  // The messages have to be pumped before the window's list is checked for the announcement.
  testing::PumpMessages();
  const UINT taskbar_created = RegisterWindowMessageW(u"TaskbarCreated");
  ASSERT_EQ(SeenMessages().size(), 1u);
  EXPECT_EQ(SeenMessages()[0].message, taskbar_created);

  // Leaving out the tip is the point: had the add merely changed the kept icon, "tip" would still
  // be there.
  NOTIFYICONDATAW again = Data(NIF_MESSAGE | NIF_ICON | NIF_INFO);  // no tip this time
  std::copy_n(u"Welcome back", 12, again.szInfo);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &again)) << "the program adds its icon again";
  const auto icons = testing::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, u"") << "made afresh";
  EXPECT_EQ(icons[0].info, u"Welcome back");
  EXPECT_NE(detail::CurrentNotifyIcons().at(0).balloon, first_balloon) << "a balloon again";
  // It counts as an add, although the icon was in the list all along.
  EXPECT_EQ(testing::TrayChanges().back().operation, NIM_ADD);
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &again)) << "only the first add after the start";
}

}  // namespace
}  // namespace win

// Owned windows with a caption on the X server: dialogs to the window manager, transient for their
// owner and modal while they keep it disabled; and a dialog comes back above its owner, with the
// keyboard, when the program shows the owner again from the tray.
#include <tuple>

#include "tests/platform/backend/x11/x11_fixture.h"

// The X headers come after the test framework's: their macros (None, Status) clash with its names.
#include "platform/backend/x11/x11_backend.h"

namespace win::testing {
namespace {

using lingvaro::testing::Desktop;
using lingvaro::testing::XId;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

struct DialogCase {
  const char* name;
  bool owned;
  bool owner_disabled;  // before the window shows, as for a modal window
  const char* type;
  bool modal;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.name;
}

class X11DialogWindowTest : public X11DesktopFixture {
 protected:
  HWND CreateOwner() {
    return CreateShown(u"Owner", {100, 100, 700, 500}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  }
  HWND CreateDialog(HWND owner) {
    HWND dialog = CreateWindowExW(0, u"X11Recorder", u"Dialog", kDialogStyle, 250, 200, 300, 200,
                                  owner, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen_));
    return dialog;
  }
  XId TransientFor(XId window) const {
    const std::vector<long> owner = peer_->Longs(window, "WM_TRANSIENT_FOR");
    return owner.size() == 1 ? static_cast<XId>(owner[0]) : 0;
  }
};

class DialogKindTest : public X11DialogWindowTest,
                       public ::testing::WithParamInterface<std::tuple<Desktop, DialogCase>> {
 protected:
  Desktop desktop() const override { return std::get<0>(GetParam()); }
};

TEST_P(DialogKindTest, TheManagerLearnsWhatTheWindowIsBeforeItMaps) {
  const DialogCase& c = std::get<1>(GetParam());
  HWND owner = CreateOwner();
  HWND dialog = CreateDialog(c.owned ? owner : nullptr);
  if (c.owner_disabled)
    EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  PumpMessages();
  const XId x = XWindowOf(dialog);
  ASSERT_NE(x, 0u);
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(x); }));
  EXPECT_EQ(peer_->AtomList(x, "_NET_WM_WINDOW_TYPE"), std::vector<XId>{peer_->atom(c.type)});
  EXPECT_EQ(TransientFor(x), c.owned ? XWindowOf(owner) : 0u);
  EXPECT_EQ(peer_->HasWmState(x, "_NET_WM_STATE_MODAL"), c.modal);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogKindTest,
    ::testing::Combine(
        ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
        ::testing::Values(DialogCase{"Modal", true, true, "_NET_WM_WINDOW_TYPE_DIALOG", true},
                          DialogCase{"Modeless", true, false, "_NET_WM_WINDOW_TYPE_DIALOG", false},
                          DialogCase{"Ownerless", false, false, "_NET_WM_WINDOW_TYPE_NORMAL",
                                     false})),
    [](const auto& info) {
      return std::string(lingvaro::testing::DesktopName(std::get<0>(info.param))) +
             std::get<1>(info.param).name;
    });

class X11OwnerTest : public X11DialogWindowTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  Desktop desktop() const override { return GetParam(); }
};

// The owner had never shown (it had no X window) when its dialog did: the dialog is named as its
// owner's once the owner shows.
TEST_P(X11OwnerTest, AnOwnerThatShowsAfterItsDialogBecomesItsOwnerOnTheServer) {
  HWND owner = CreateShown(u"Owner", {100, 100, 700, 500}, WS_OVERLAPPEDWINDOW);
  HWND dialog = CreateDialog(owner);
  ShowWindow(dialog, SW_SHOW);
  PumpMessages();
  const XId x = XWindowOf(dialog);
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(x); }));
  EXPECT_EQ(TransientFor(x), 0u);
  ShowWindow(owner, SW_SHOWNA);
  PumpMessages();
  ASSERT_NE(XWindowOf(owner), 0u);
  ASSERT_TRUE(PumpUntil([&] { return TransientFor(x) == XWindowOf(owner); }));
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11OwnerTest,
                         ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                         lingvaro::testing::DesktopTestName());

class X11OwnerComingBackTest : public X11DialogWindowTest,
                               public ::testing::WithParamInterface<std::tuple<Desktop, bool>> {
 protected:
  Desktop desktop() const override { return std::get<0>(GetParam()); }
  bool DialogMinimisedFirst() const { return std::get<1>(GetParam()); }
};

// A modal dialog is up (minimised through the manager first, or not); the program sends the owner
// to the tray, then shows it again and brings it to the front, as F11 does. A manager that keeps a
// dialog with its owner has minimised the dialog with it; without one the dialog stayed, and the
// owner now maps over it. Either way the dialog ends up shown above the owner, with the keyboard.
TEST_P(X11OwnerComingBackTest, TheDialogShowsAboveItsOwnerWithTheKeyboard) {
  HWND owner = CreateOwner();
  HWND dialog = CreateDialog(owner);
  EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  PumpMessages();
  const XId x = XWindowOf(dialog);
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(x); }));
  ASSERT_TRUE(Settle().settled);
  if (DialogMinimisedFirst()) {
    peer_->Iconify(x, Managed());
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(dialog) != FALSE; }));
  }
  ShowWindow(owner, SW_MINIMIZE);
  ShowWindow(owner, SW_HIDE);
  ASSERT_TRUE(PumpUntil([&] { return !peer_->IsMapped(XWindowOf(owner)); }));
  ASSERT_TRUE(Settle().settled);

  ShowWindow(owner, SW_RESTORE);
  SetForegroundWindow(owner);
  ASSERT_TRUE(PumpUntil([&] {
    return peer_->IsMapped(x) && peer_->IsMapped(XWindowOf(owner)) && peer_->FocusedWindow() == x;
  })) << "the dialog shows and has the keyboard";
  ASSERT_TRUE(Settle().settled);
  EXPECT_FALSE(IsIconic(dialog));
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_TRUE(peer_->StackedAbove(x, XWindowOf(owner), Managed()));
  EXPECT_EQ(peer_->FocusedWindow(), x);

  // A click on the owner (which a manager raises) leaves the dialog above it, with the keyboard.
  RECT owner_place{};
  GetWindowRect(owner, &owner_place);
  peer_->Click(owner_place.left + 20, owner_place.bottom - 20);
  ASSERT_TRUE(Settle().settled);
  EXPECT_TRUE(peer_->StackedAbove(x, XWindowOf(owner), Managed()));
  EXPECT_EQ(peer_->FocusedWindow(), x);
}

INSTANTIATE_TEST_SUITE_P(DesktopsAndDialogs, X11OwnerComingBackTest,
                         ::testing::Combine(::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                                            ::testing::Values(true, false)),
                         [](const auto& info) {
                           return std::string(
                                      lingvaro::testing::DesktopName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "DialogMinimisedFirst"
                                                           : "DialogLeftShown");
                         });

}  // namespace
}  // namespace win::testing

// The menus under X11, worked by another X client through XTest as a user would: Alt+F, arrows
// and Enter; a click on a title and a click on the root window to close; the pointer and
// keyboard held by the program while a menu is up and given back on every way out; AltGr typing
// (ISO_Level3_Shift of a German keyboard) that never works the menus.
//
// LINGVARO_TEST_DISPLAY names a running X server to use instead of a private one (to watch the
// test); LINGVARO_SCREENSHOT_DIR, when set, receives a PNG of the screen with the open menu.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "commandbar/model/registry.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/system_classes.h"
#include "platform/testing/testing.h"
#include "platform/window/backend.h"
#include "tests/commandbar/control/control_fixture.h"
#include "tests/commandbar/icon_strip.h"
#include "tests/support/x11/x11_peer.h"
#include "tests/support/x11/xvfb_server.h"

// The X headers come last: their macros (None, Status, Bool) clash with other names.
#include "platform/backend/x11/x11_backend.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace commandbar::testing {
namespace {

lingvaro::testing::XvfbServer* g_server = nullptr;
std::string g_display;
std::string g_error;

class X11MenuTest : public CommandBarTest {
 protected:
  static void SetUpTestSuite() {
    if (const char* display = std::getenv("LINGVARO_TEST_DISPLAY")) {
      g_display = display;
      return;
    }
    g_server = new lingvaro::testing::XvfbServer();
    if (g_server->Start()) {
      g_display = g_server->display_name();
    } else {
      g_error = g_server->error();
      delete g_server;
      g_server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete g_server;
    g_server = nullptr;
  }

  void ConnectDisplay() override {
    if (g_display.empty())
      GTEST_SKIP() << "no X server for the menu tests: " << g_error;
    auto backend = win::detail::X11Backend::Open(g_display.c_str());
    ASSERT_TRUE(backend) << "cannot open " << g_display;
    backend_ = backend.get();
    win::detail::InstallBackend(std::move(backend));
    peer_ = std::make_unique<lingvaro::testing::X11Peer>(g_display);
    ASSERT_TRUE(peer_->ok());
  }
  void DisconnectDisplay() override {
    if (!backend_)
      return;
    UseUsLayout();
    win::detail::InstallBackend(nullptr);
    backend_ = nullptr;
    peer_.reset();
  }

  void SetUp() override {
    CommandBarTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    BuildMenus();
    // Real text, as the program shows it (the screenshots are looked at).
    menu_bar_->SetFont(framework::StdFont::Create(u"Tahoma", 8.25));
    tool_bar_->SetFont(framework::StdFont::Create(u"Tahoma", 8.25));
    GiveIcons();
    ASSERT_TRUE(PumpUntil([this] { return peer_->IsMapped(XWindow(form_->hWnd())); }));
  }

  // Sixteen-pixel icons as the program has them: framed squares of four colours with their
  // corners cut out, on the tool bar, in its menus and in the menus of the menu bar.
  void GiveIcons() {
    static const win::COLORREF kFills[] = {win::RGB(70, 130, 200), win::RGB(60, 160, 80),
                                           win::RGB(210, 90, 40), win::RGB(150, 90, 190)};
    const win::HIMAGELIST icons = MakeImageList(4, 16, [](int icon, int x, int y) {
      const bool corner = (x < 2 || x > 13) && (y < 2 || y > 13);
      const bool frame =
          x == 1 || x == 14 || y == 1 || y == 14 || x == 0 || x == 15 || y == 0 || y == 15;
      return corner ? kMagenta : frame ? win::RGB(40, 40, 60) : kFills[icon];
    });
    const auto number = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(icons));
    menu_bar_->SetMenuImageList(number);
    tool_bar_->SetToolbarImageList(number);
    tool_bar_->SetMenuImageList(number);
    const auto buttons = menu_bar_->Buttons();
    const std::pair<const char16_t*, int> kIcons[] = {
        {u"tbNew", 0}, {u"tbCheck", 1}, {u"tbLeft", 2}, {u"tbRight", 3}, {u"menuF0", 0}};
    for (const auto& [key, icon] : kIcons)
      buttons->Item(std::u16string(key))->SetIconIndex(icon);
  }

  lingvaro::testing::XId XWindow(win::HWND hwnd) const { return backend_->XWindowOf(hwnd); }

  bool PumpUntil(const std::function<bool()>& done) {
    backend_->Flush();
    const int fd = ConnectionNumber(backend_->display());
    return lingvaro::testing::PumpUntil(*peer_, fd, done);
  }

  ::Display* PeerDisplay() const { return peer_->display(); }

  void KeyDown(KeySym sym) {
    XTestFakeKeyEvent(PeerDisplay(), XKeysymToKeycode(PeerDisplay(), sym), True, CurrentTime);
  }
  void KeyUp(KeySym sym) {
    XTestFakeKeyEvent(PeerDisplay(), XKeysymToKeycode(PeerDisplay(), sym), False, CurrentTime);
  }
  void Tap(KeySym sym) {
    KeyDown(sym);
    KeyUp(sym);
  }
  // Alt + key, as a user types it.
  void AltTap(KeySym sym) {
    KeyDown(XK_Alt_L);
    Tap(sym);
    KeyUp(XK_Alt_L);
  }

  // Whether some client holds the pointer: the peer cannot take it then.
  bool PointerHeldByOthers() {
    const int result = XGrabPointer(PeerDisplay(), peer_->root(), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
      XUngrabPointer(PeerDisplay(), CurrentTime);
    XSync(PeerDisplay(), False);
    return result != GrabSuccess;
  }

  // The German keyboard: AltGr (ISO_Level3_Shift) + Q types "@", AltGr + E types the euro sign.
  void UseGermanLayout() { LoadLayout("pc+de+inet(evdev)"); }
  void UseUsLayout() { LoadLayout("pc+us+inet(evdev)"); }
  void LoadLayout(const char* symbols) {
    XkbComponentNamesRec names{};
    char keycodes[] = "evdev+aliases(qwerty)";
    char types[] = "complete";
    char compat[] = "complete";
    char geometry[] = "pc(pc105)";
    std::string symbol_names = symbols;
    names.keycodes = keycodes;
    names.types = types;
    names.compat = compat;
    names.symbols = symbol_names.data();
    names.geometry = geometry;
    XkbDescPtr keymap =
        XkbGetKeyboardByName(PeerDisplay(), XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
                             XkbGBN_AllComponentsMask & ~XkbGBN_GeometryMask, True);
    if (keymap)
      XkbFreeKeyboard(keymap, XkbAllComponentsMask, True);
    XSync(PeerDisplay(), False);
    layout_loaded_ = keymap != nullptr;
  }

  void SaveScreenshot(const std::string& name) {
    if (const char* folder = std::getenv("LINGVARO_SCREENSHOT_DIR"))
      win::testing::SavePng(peer_->Screenshot(), std::string(folder) + "/" + name + ".png");
  }

  win::detail::X11Backend* backend_ = nullptr;
  std::unique_ptr<lingvaro::testing::X11Peer> peer_;
  bool layout_loaded_ = false;
};

TEST_F(X11MenuTest, AltFArrowsAndEnterChooseAnItem) {
  AltTap(XK_f);
  ASSERT_TRUE(PumpUntil([this] { return PopupShowing(u"FILEMENU") != nullptr; }));
  PelkCommandBar* file = PopupShowing(u"FILEMENU");
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(XWindow(file->hWnd())); }));
  EXPECT_TRUE(peer_->IsOverrideRedirect(XWindow(file->hWnd())));
  Tap(XK_Down);
  ASSERT_TRUE(PumpUntil([this] { return Selected() == "FILEMENU:menuF1"; }));
  SaveScreenshot("x11_file_menu_by_keyboard");
  Tap(XK_Return);
  ASSERT_TRUE(PumpUntil([this] { return !log_.empty() && log_.back() == "click:menuF1"; }));
  EXPECT_FALSE(InMenuMode());
  EXPECT_TRUE(PumpUntil([&] { return !peer_->IsMapped(XWindow(file->hWnd())); }));
}

TEST_F(X11MenuTest, SubMenuByKeyboardAndEscAtEachLevel) {
  AltTap(XK_f);
  Tap(XK_End);
  Tap(XK_Up);
  Tap(XK_Right);
  ASSERT_TRUE(PumpUntil([this] { return PopupShowing(u"RECENTMENU") != nullptr; }));
  PelkCommandBar* recent = PopupShowing(u"RECENTMENU");
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(XWindow(recent->hWnd())); }));
  EXPECT_TRUE(peer_->IsOverrideRedirect(XWindow(recent->hWnd())));
  SaveScreenshot("x11_recent_sub_menu");
  Tap(XK_Escape);
  ASSERT_TRUE(PumpUntil([&] { return !peer_->IsMapped(XWindow(recent->hWnd())); }));
  EXPECT_EQ(OpenMenus(), (std::vector<std::string>{"FILEMENU"}));
  Tap(XK_Escape);
  ASSERT_TRUE(PumpUntil([this] { return OpenMenus().empty(); }));
  EXPECT_TRUE(InMenuMode()) << "the title stays highlighted";
  Tap(XK_Escape);
  ASSERT_TRUE(PumpUntil([this] { return !InMenuMode(); }));
}

TEST_F(X11MenuTest, ClickOpensAndAClickOnTheRootWindowCloses) {
  const win::POINT title = ItemPoint(u"MENU", u"menuE");
  peer_->Click(title.x, title.y);
  ASSERT_TRUE(PumpUntil([this] { return PopupShowing(u"EDITMENU") != nullptr; }));
  PelkCommandBar* edit = PopupShowing(u"EDITMENU");
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(XWindow(edit->hWnd())); }));
  EXPECT_TRUE(PointerHeldByOthers()) << "the menu holds the pointer";
  SaveScreenshot("x11_edit_menu_by_click");
  peer_->Click(1100, 700);  // the root window, far from the program's windows
  ASSERT_TRUE(PumpUntil([this] { return !InMenuMode(); }));
  EXPECT_TRUE(PumpUntil([&] { return !peer_->IsMapped(XWindow(edit->hWnd())); }));
  EXPECT_FALSE(PointerHeldByOthers());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"dropdown:menuE", "request", "before:EDITMENU",
                                                 "after:EDITMENU"}));
}

TEST_F(X11MenuTest, ClickOnAnItemChoosesIt) {
  const win::POINT title = ItemPoint(u"MENU", u"menuF");
  peer_->Click(title.x, title.y);
  ASSERT_TRUE(PumpUntil([this] { return PopupShowing(u"FILEMENU") != nullptr; }));
  const win::POINT save = ItemPoint(u"FILEMENU", u"menuF1");
  peer_->MoveTo(save.x, save.y);
  peer_->Click(save.x, save.y);
  ASSERT_TRUE(PumpUntil([this] { return !log_.empty() && log_.back() == "click:menuF1"; }));
  EXPECT_FALSE(PointerHeldByOthers());
}

// A tool bar too short for its buttons: a click on its chevron opens the chevron menu, the keys
// walk on to the add-or-remove list, a click there hides a button and leaves the list open, and
// a click on the root window closes every level.
TEST_F(X11MenuTest, ChevronListHidesAButtonAndAClickOutsideCloses) {
  tool_bar_->CommandBars()->Item(std::u16string(u"TOOLBAR"))->SetTitle(u"Formatting");
  tool_bar_->Move(0, 60 * 15.0, 180 * 15.0, 30 * 15.0);
  ASSERT_TRUE(PumpUntil([this] { return tool_bar_->Layout().Chevron.Shown; }));
  SaveScreenshot("x11_form_at_rest");
  const win::RECT cell = tool_bar_->Layout().Chevron.Rect;
  win::POINT chevron{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  win::ClientToScreen(tool_bar_->hWnd(), &chevron);
  peer_->MoveTo(chevron.x, chevron.y);
  peer_->Click(chevron.x, chevron.y);
  ASSERT_TRUE(PumpUntil([this] { return PopupShowing(u"CHEVRON") != nullptr; }));
  ASSERT_TRUE(
      PumpUntil([this] { return peer_->IsMapped(XWindow(PopupShowing(u"CHEVRON")->hWnd())); }));
  SaveScreenshot("x11_chevron_menu");
  Tap(XK_Down);
  Tap(XK_Right);
  Tap(XK_Right);
  ASSERT_TRUE(PumpUntil([this] { return PopupShowing(u"CHEVRON:ADDORREMOVE") != nullptr; }));
  PelkCommandBar* list = PopupShowing(u"CHEVRON:ADDORREMOVE");
  ASSERT_TRUE(PumpUntil([&] { return peer_->IsMapped(XWindow(list->hWnd())); }));
  const win::POINT bold = ItemPoint(u"CHEVRON:ADDORREMOVE", u"tbCheck");
  peer_->MoveTo(bold.x, bold.y);
  peer_->Click(bold.x, bold.y);
  const auto bold_button = menu_bar_->Buttons()->Item(std::u16string(u"tbCheck"));
  ASSERT_TRUE(PumpUntil([&] { return !bold_button->Visible(); }));
  EXPECT_FALSE(bold_button->Checked());
  EXPECT_EQ(OpenMenus().size(), 3u) << "the list stays open";
  SaveScreenshot("x11_add_or_remove_list");
  peer_->Click(1100, 700);
  ASSERT_TRUE(PumpUntil([this] { return !InMenuMode(); }));
  EXPECT_TRUE(OpenMenus().empty());
  EXPECT_TRUE(PumpUntil([&] { return !peer_->IsMapped(XWindow(list->hWnd())); }));
  EXPECT_FALSE(PointerHeldByOthers());
}

TEST_F(X11MenuTest, GrabGoesWithTheProgramsWindows) {
  AltTap(XK_f);
  ASSERT_TRUE(PumpUntil([this] { return PopupShowing(u"FILEMENU") != nullptr; }));
  ASSERT_TRUE(PumpUntil([this] { return PointerHeldByOthers(); }));
  form_->UnloadForm();
  backend_->Flush();
  EXPECT_TRUE(PumpUntil([this] { return !PointerHeldByOthers(); }));
  EXPECT_FALSE(IsModelSetUp());
}

TEST_F(X11MenuTest, EscGivesThePointerBack) {
  AltTap(XK_e);
  ASSERT_TRUE(PumpUntil([this] { return PopupShowing(u"EDITMENU") != nullptr; }));
  ASSERT_TRUE(PumpUntil([this] { return PointerHeldByOthers(); }));
  Tap(XK_Escape);
  Tap(XK_Escape);
  ASSERT_TRUE(PumpUntil([this] { return !InMenuMode(); }));
  EXPECT_TRUE(PumpUntil([this] { return !PointerHeldByOthers(); }));
}

TEST_F(X11MenuTest, AltGrTypesIntoThePaneAndLeavesTheMenusAlone) {
  win::RegisterSystemControlClasses();
  const win::HWND pane =
      win::CreateWindowExW(0, win::kEditClassName, u"", win::WS_CHILD | win::WS_VISIBLE, 0, 200,
                           300, 40, form_->hWnd(), nullptr, nullptr, nullptr);
  win::SetFocus(pane);
  UseGermanLayout();
  if (!layout_loaded_)
    GTEST_SKIP() << "the X server has no German keyboard layout";
  for (const KeySym sym : {XK_q, XK_e}) {
    KeyDown(XK_ISO_Level3_Shift);
    Tap(sym);
    KeyUp(XK_ISO_Level3_Shift);
  }
  Tap(XK_x);
  const auto text = [pane] {
    char16_t buffer[16] = {};
    win::GetWindowTextW(pane, buffer, 16);
    return std::u16string(buffer);
  };
  ASSERT_TRUE(PumpUntil([&] { return text().size() >= 3; })) << Narrow(text());
  EXPECT_EQ(text(), u"@\u20acx");
  EXPECT_FALSE(InMenuMode());
  EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
}  // namespace commandbar::testing

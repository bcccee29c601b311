// The layer's own file and font dialogs under X11 (no desktop file chooser on the bus), played
// by a second X client through XTest as the user would.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/button/button.h"
#include "platform/controls/listbox/list_box.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/drawn_file_dialog.h"
#include "platform/dialogs/drawn_font_dialog.h"
#include "platform/system/code_pages.h"
#include "platform/testing/testing.h"
#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/scoped_temp_dir.h"

// The X headers come after the test framework's: their macros (None, Status) clash with its names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace win::testing {
namespace {

constexpr char16_t kDialogClass[] = u"LingvaroDialog";

// One thing the user does once the screen shows what it waits for.
struct Act {
  // Asked again on each pass until it returns true, so it should only look at the screen and the
  // controls, not change them.
  std::function<bool()> ready;
  std::function<void()> act;
};

using lingvaro::testing::Desktop;

// Each test fills a dialog record, hands Play the acts and a call that opens the dialog, and
// checks the results once that call has returned. The acts find the dialog by its window class,
// since the blocked call gives the test no handle.
class X11DrawnDialogsTest : public X11DesktopTest {
 protected:
  void SetUp() override {
    X11DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    owner_ = CreateShown(u"Owner", {100, 100, 800, 640}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    for (const char* name : {"a.txt", "b.txt"})
      std::ofstream(dir_.File(name)) << "text";
    folder_ = MultiByteToWide(dir_.path().string(), CP_UTF8);
  }

  // Runs `show` (which opens a dialog) while the acts are played in turn; a timer on the owner
  // keeps the dialog's loop turning so that each act's readiness is checked again. If the acts
  // never finish, the program is told to quit, which ends the dialog as a cancel.
  template <class Show>
  auto Play(std::vector<Act> acts, Show show) {
    // `show` blocks in the dialog's message loop, so the acts are played from an idle callback
    // that runs inside it. `next` is the act being waited for; `ticks` counts the callback's
    // passes while acts remain, not timer messages.
    std::size_t next = 0;
    int ticks = 0;
    const int idle = AddIdleCallback([&] {
      if (next == acts.size())
        return false;
      if (++ticks > kMaxTicks) {
        // Marking the acts as finished makes later passes return early, so the quit message is
        // posted once. `ticks` stays at kMaxTicks + 1, which is how the check at the end tells
        // that the user got stuck.
        next = acts.size();
        PostQuitMessage(0);
        return true;
      }
      if (!acts[next].ready())
        return false;
      // `next` moves on before the act runs, so a pass that happened inside the act would not play
      // it twice.
      acts[next++].act();
      return true;
    });
    SetTimer(owner_, kTickTimer, kTickMs, nullptr);
    auto result = show();
    KillTimer(owner_, kTickTimer);
    // The callback refers to this call's locals, so it has to be gone before Play returns.
    RemoveIdleCallback(idle);
    EXPECT_LE(ticks, kMaxTicks) << "the user could not finish";
    // Catches the other failure, a dialog that closed while acts were left. After too many ticks
    // it holds anyway, since `next` was set to the end.
    EXPECT_EQ(next, acts.size());
    return result;
  }

  // The window of `class_name` is on the screen and its background has been drawn.
  bool Shown(const char16_t* class_name, COLORREF face = GetSysColor(COLOR_BTNFACE)) {
    HWND hwnd = FindWindowW(class_name, nullptr);
    if (!hwnd || !XWindowOf(hwnd) || !peer_->IsMapped(XWindowOf(hwnd)))
      return false;
    RECT client{};
    GetClientRect(hwnd, &client);
    // The client area's right and bottom lie just outside it, so two less is a point inside the
    // corner, where the background is expected rather than a control.
    POINT corner{client.right - 2, client.bottom - 2};
    ClientToScreen(hwnd, &corner);
    // A COLORREF keeps red in its lowest byte, while the screen pixel is compared with red on top:
    // RGB(0x10, 0x20, 0x30) is 0x302010 as a COLORREF and becomes 0x102030 here.
    const unsigned long rgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    return peer_->ScreenPixel(corner.x, corner.y) == rgb;
  }
  std::function<bool()> DialogShown() {
    return [this] { return Shown(kDialogClass); };
  }
  // Points the pointer at the window (so that it has the keyboard) and types.
  void Keys(const char16_t* class_name, const std::function<void()>& keys) {
    RECT r{};
    GetWindowRect(FindWindowW(class_name, nullptr), &r);
    peer_->MoveTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    keys();
    peer_->Flush();
  }
  // `client` is in the control's own coordinates, as RowCentre returns them; ClientToScreen turns
  // it in place into the screen position that the peer clicks.
  void ClickControl(int id, POINT client) {
    HWND control = GetDlgItem(FindWindowW(kDialogClass, nullptr), id);
    ClientToScreen(control, &client);
    peer_->Click(client.x, client.y);
    peer_->Flush();
  }
  void DoubleClickControl(int id, POINT client) {
    HWND control = GetDlgItem(FindWindowW(kDialogClass, nullptr), id);
    ClientToScreen(control, &client);
    peer_->DoubleClick(client.x, client.y);
    peer_->Flush();
  }
  bool HasRow(int list_id, const char16_t* row_text) {
    HWND list = GetDlgItem(FindWindowW(kDialogClass, nullptr), list_id);
    return SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(row_text)) != LB_ERR;
  }
  // Expects a row that is in the list and scrolled into view: the rectangle is in the list's
  // client coordinates, and a click at its middle must land inside the list.
  POINT RowCentre(int list_id, const char16_t* row_text) {
    HWND list = GetDlgItem(FindWindowW(kDialogClass, nullptr), list_id);
    const LRESULT row = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(row_text));
    RECT r{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // The record points into the fixture (folder_, buffer_), so it stays usable for the length of
  // the test, and the chosen path is read from buffer_ afterwards.
  OPENFILENAMEW Record(DWORD flags) {
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner_;
    // Pairs of label and pattern, each string ended by a null; the literal's own final null ends
    // the list. The index below counts pairs from 1, so the dialog starts with *.txt.
    ofn.lpstrFilter = u"Text\0*.txt\0All\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer_;
    ofn.nMaxFile = sizeof buffer_ / sizeof buffer_[0];
    ofn.lpstrInitialDir = folder_.c_str();
    ofn.lpstrTitle = u"Open a text";
    ofn.Flags = flags;
    return ofn;
  }

  // A font dialog record over the owner that starts from 12-point DejaVu Sans, with effects.
  CHOOSEFONTW FontRecord(DWORD flags) {
    font_ = LOGFONTW{};
    // A negative height is the character height in pixels: 12 points at 96 dots per inch are 12 *
    // 96 / 72 = 16.
    font_.lfHeight = -16;
    font_.lfWeight = FW_NORMAL;
    // copy() writes the 11 characters without a terminator; the null comes from font_ having just
    // been cleared.
    std::u16string(u"DejaVu Sans").copy(font_.lfFaceName, 11);
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner_;
    cf.lpLogFont = &font_;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | flags;
    return cf;
  }

  HWND owner_ = nullptr;
  LOGFONTW font_{};
  test_support::ScopedTempDir dir_;
  std::u16string folder_;
  WCHAR buffer_[520] = {};
};

TEST_P(X11DrawnDialogsTest, TheOpenDialogTakesATypedNameWhileItsOwnerWaits) {
  OPENFILENAMEW ofn = Record(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  // Starts as true so that the later check fails unless the act really saw the owner disabled
  // while the dialog was open.
  bool owner_enabled = true;
  std::string title;
  const BOOL chosen = Play({{DialogShown(),
                             [&] {
                               HWND dialog = FindWindowW(kDialogClass, nullptr);
                               owner_enabled = IsWindowEnabled(owner_);
                               title = peer_->Utf8Property(XWindowOf(dialog), "_NET_WM_NAME");
                               Keys(kDialogClass, [&] {
                                 peer_->TypeAscii("b.txt");
                                 peer_->PressKey(XK_Return);
                               });
                             }}},
                           [&] { return GetOpenFileNameW(&ofn); });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::u16string(buffer_), folder_ + u"/b.txt");
  EXPECT_FALSE(owner_enabled);
  EXPECT_EQ(title, "Open a text");
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_FALSE(FindWindowW(kDialogClass, nullptr));
}

TEST_P(X11DrawnDialogsTest, AClickOnARowAndOnOpenChoosesThatFile) {
  OPENFILENAMEW ofn = Record(OFN_FILEMUSTEXIST);
  const BOOL chosen =
      Play({{DialogShown(),
             [&] { ClickControl(detail::kFileListId, RowCentre(detail::kFileListId, u"a.txt")); }},
            {[&] {
               // The click on the row has been handled once its text is in the name field;
               // pressing Open sooner could find the field still empty.
               HWND name = GetDlgItem(FindWindowW(kDialogClass, nullptr), detail::kFileNameId);
               WCHAR text[32] = {};
               GetWindowTextW(name, text, 32);
               return std::u16string(text) == u"a.txt";
             },
             [&] {
               ClickControl(IDOK, {20, 10});
             }}},
           [&] { return GetOpenFileNameW(&ofn); });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::u16string(buffer_), folder_ + u"/a.txt");
}

TEST_P(X11DrawnDialogsTest, DoubleClicksOpenAFolderAndChooseAFileInIt) {
  std::filesystem::create_directory(dir_.path() / "sub");
  std::ofstream(dir_.File("sub/inner.txt")) << "text";
  OPENFILENAMEW ofn = Record(OFN_FILEMUSTEXIST);
  const BOOL chosen = Play({{DialogShown(),
                             [&] {
                               // The row is looked up inside the act because neither the dialog
                               // nor its list exists yet when the acts are written down.
                               POINT row = RowCentre(detail::kFileListId, u"sub");
                               DoubleClickControl(detail::kFileListId, row);
                             }},
                            {[&] { return HasRow(detail::kFileListId, u"inner.txt"); },
                             [&] {
                               POINT row = RowCentre(detail::kFileListId, u"inner.txt");
                               DoubleClickControl(detail::kFileListId, row);
                             }}},
                           [&] { return GetOpenFileNameW(&ofn); });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::u16string(buffer_), folder_ + u"/sub/inner.txt");
}

// Alt with a label's access key, Shift+Tab and the arrow keys reach every part of the dialog.
TEST_P(X11DrawnDialogsTest, AccessKeysShiftTabAndArrowsChooseFromTheKeyboard) {
  // The initial *.txt filter hides this file, so its appearance in the list shows that the switch
  // to "All" has taken effect.
  std::ofstream(dir_.File("c.md")) << "text";
  OPENFILENAMEW ofn = Record(OFN_FILEMUSTEXIST);
  const BOOL chosen = Play({{DialogShown(),
                             [&] {
                               Keys(kDialogClass, [&] {
                                 peer_->PressKeyWith(XK_Alt_L, XK_t);  // "Files of &type"
                                 peer_->PressKey(XK_Down);             // "All"
                               });
                             }},
                            {[&] { return HasRow(detail::kFileListId, u"c.md"); },
                             [&] {
                               Keys(kDialogClass, [&] {
                                 peer_->PressKeyWith(XK_Alt_L, XK_n);      // "File &name"
                                 peer_->PressKeyWith(XK_Shift_L, XK_Tab);  // the list
                                 // End goes to the last row, c.md, and Up to the one before it,
                                 // b.txt, which is the file the test expects.
                                 peer_->PressKey(XK_End);
                                 peer_->PressKey(XK_Up);
                                 peer_->PressKey(XK_Return);
                               });
                             }}},
                           [&] { return GetOpenFileNameW(&ofn); });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::u16string(buffer_), folder_ + u"/b.txt");
  EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_P(X11DrawnDialogsTest, EscapeCancels) {
  OPENFILENAMEW ofn = Record(0);
  const BOOL chosen =
      Play({{DialogShown(), [&] { Keys(kDialogClass, [&] { peer_->PressKey(XK_Escape); }); }}},
           [&] { return GetSaveFileNameW(&ofn); });
  EXPECT_FALSE(chosen);
  // Zero tells a cancel by the user from a dialog that failed, as both return FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(buffer_[0], u'\0');
}

TEST_P(X11DrawnDialogsTest, ReplacingAFileIsAskedInADrawnBoxOverTheDialog) {
  OPENFILENAMEW ofn = Record(OFN_OVERWRITEPROMPT);
  // The typed "a" gets this extension and becomes a.txt, which SetUp created, so accepting the
  // name raises the question about replacing it.
  ofn.lpstrDefExt = u"txt";
  const BOOL chosen = Play({{DialogShown(),
                             [&] {
                               Keys(kDialogClass, [&] {
                                 peer_->TypeAscii("a");
                                 peer_->PressKey(XK_Return);
                               });
                             }},
                            {[&] { return Shown(kBoxClass, RGB(0xF0, 0xF0, 0xF0)); },
                             [&] { Keys(kBoxClass, [&] { peer_->PressKey(XK_y); }); }}},  // "&Yes"
                           [&] { return GetSaveFileNameW(&ofn); });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::u16string(buffer_), folder_ + u"/a.txt");
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].answer, IDYES);
}

TEST_P(X11DrawnDialogsTest, TheFontDialogTakesStyleSizeAndEffectsFromTheKeyboard) {
  CHOOSEFONTW cf = FontRecord(CF_LIMITSIZE);
  cf.nSizeMin = 8;
  cf.nSizeMax = 72;
  const BOOL chosen = Play({{DialogShown(),
                             [&] {
                               Keys(kDialogClass, [&] {
                                 peer_->PressKey(XK_Tab);  // the style field
                                 peer_->TypeAscii("bold italic");
                                 peer_->PressKey(XK_Tab);  // the size field
                                 peer_->TypeAscii("20");
                                 // The focus passes through Strikeout without changing it and
                                 // stops on Underline, so the space bar sets the underline only.
                                 for (int i = 0; i < 4; ++i)
                                   peer_->PressKey(XK_Tab);  // OK, Cancel, Strikeout, Underline
                                 peer_->PressKey(XK_space);
                                 peer_->PressKey(XK_Return);
                               });
                             }}},
                           [&] { return ChooseFontW(&cf); });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::u16string(font_.lfFaceName), u"DejaVu Sans");
  EXPECT_EQ(font_.lfWeight, FW_BOLD);
  EXPECT_TRUE(font_.lfItalic);
  EXPECT_TRUE(font_.lfUnderline);
  EXPECT_FALSE(font_.lfStrikeOut);
  // The point size is counted in tenths, so 20 points are 200. In pixels at 96 dots per inch they
  // are 26.67, rounded to the 27 expected below.
  EXPECT_EQ(cf.iPointSize, 200);
  EXPECT_EQ(font_.lfHeight, -27);
}

TEST_P(X11DrawnDialogsTest, TheFontDialogTakesFaceStyleSizeAndEffectsFromTheMouse) {
  CHOOSEFONTW cf = FontRecord(0);
  auto field_says = [&](int field, const char16_t* text) {
    // Captures copies because the check runs after field_says has returned; `text` stays valid
    // since the callers pass literals.
    return [=] {
      WCHAR now[64] = {};
      GetWindowTextW(GetDlgItem(FindWindowW(kDialogClass, nullptr), field), now, 64);
      return std::u16string(now) == text;
    };
  };
  // Each act after the first waits for the effect of the click before it: the choice shows in its
  // edit field, or the box reads as checked. A lost click thus stops the sequence there.
  const BOOL chosen = Play(
      {{DialogShown(),
        [&] {
          ClickControl(detail::kFontFaceListId,
                       RowCentre(detail::kFontFaceListId, u"DejaVu Serif"));
        }},
       {field_says(detail::kFontFaceEditId, u"DejaVu Serif"),
        [&] {
          ClickControl(detail::kFontStyleListId, RowCentre(detail::kFontStyleListId, u"Bold"));
        }},
       {field_says(detail::kFontStyleEditId, u"Bold"),
        [&] { ClickControl(detail::kFontSizeListId, RowCentre(detail::kFontSizeListId, u"14")); }},
       {field_says(detail::kFontSizeEditId, u"14"),
        [&] {
          ClickControl(detail::kFontUnderlineId, {6, 8});
        }},
       {[&] {
          return SendMessageW(
                     GetDlgItem(FindWindowW(kDialogClass, nullptr), detail::kFontUnderlineId),
                     BM_GETCHECK, 0, 0) == BST_CHECKED;
        },
        [&] {
          ClickControl(IDOK, {20, 10});
        }}},
      [&] { return ChooseFontW(&cf); });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::u16string(font_.lfFaceName), u"DejaVu Serif");
  EXPECT_EQ(font_.lfWeight, FW_BOLD);
  EXPECT_FALSE(font_.lfItalic);
  EXPECT_TRUE(font_.lfUnderline);
  EXPECT_EQ(cf.iPointSize, 140);
}

// Each test runs twice, on a bare server and under Openbox, so the dialogs have to work with and
// without a window manager.
INSTANTIATE_TEST_SUITE_P(Desktops, X11DrawnDialogsTest,
                         ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                         lingvaro::testing::DesktopTestName());

}  // namespace
}  // namespace win::testing

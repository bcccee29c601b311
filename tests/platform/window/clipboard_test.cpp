// The clipboard, its viewer chain and hot keys.
#include <cstring>

#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

// Viewer windows append themselves to this list when they are told of new clipboard content, so it
// holds the order in which the chain was walked. The fixture builds the chain by storing in each
// viewer the one that was head before it, and its copy and paste helpers go through the full open,
// use and close sequence. The tests change the content as this program or as another one and check
// viewers, owner and formats; the last one covers hot keys. The list is global, so it has to be
// cleared before each step that is measured.
std::vector<HWND> g_drawn;

// A well-behaved viewer: remembers the next viewer in GWLP_USERDATA and passes messages on.
LRESULT Viewer(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Read anew for each message, because a chain change may have replaced it.
  HWND next = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_DRAWCLIPBOARD:
      // Recorded before passing on, so the list runs from the head of the chain to its end.
      g_drawn.push_back(hwnd);
      if (next)
        SendMessageW(next, msg, wparam, lparam);
      return 0;
    case WM_CHANGECBCHAIN:
      // wparam is the leaving window and lparam its successor. With v3 -> v2 -> v1 and v2 leaving,
      // v3 finds v2 as its next and stores v1; the message stops there, as no later viewer points
      // to v2.
      if (reinterpret_cast<HWND>(wparam) == next) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, lparam);
      } else if (next) {
        SendMessageW(next, msg, wparam, lparam);
      }
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

class ClipboardTest : public RecordingWindowTest {
 protected:
  void SetUp() override {
    RecordingWindowTest::SetUp();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &Viewer;
    wc.lpszClassName = u"Viewer";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    // Entries from an earlier test would otherwise remain.
    g_drawn.clear();
  }
  HWND AddViewer() {
    HWND v = CreateWindowExW(0, u"Viewer", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                             nullptr);
    // SetClipboardViewer returns the previous head, which becomes this viewer's next; the first
    // viewer gets null and ends the chain. Joining can itself trigger a draw message, so tests
    // clear g_drawn after adding viewers.
    SetWindowLongPtrW(v, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(SetClipboardViewer(v)));
    return v;
  }
  static void Copy(HWND owner, const std::u16string& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(EmptyClipboard());
    // One extra unit holds the terminator: "one" takes 4 units, 8 bytes.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(char16_t));
    GlobalUnlock(h);
    // Once this succeeds the clipboard owns the block, so it is not freed here.
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, h), h);
    ASSERT_TRUE(CloseClipboard());
  }
  // The two failure texts differ, so a failed comparison shows whether opening or fetching went
  // wrong. The text is copied out before closing, because the handle belongs to the clipboard.
  static std::u16string PasteUnicode() {
    if (!OpenClipboard(nullptr))
      return u"<not opened>";
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    std::u16string text = h ? static_cast<const char16_t*>(GlobalLock(h)) : u"<none>";
    if (h)
      GlobalUnlock(h);
    CloseClipboard();
    return text;
  }
};

TEST_F(ClipboardTest, ViewerChainIsCalledInOrderAndSurvivesRemovals) {
  HWND v1 = AddViewer();
  HWND v2 = AddViewer();
  HWND v3 = AddViewer();
  g_drawn.clear();
  Copy(v1, u"one");
  // The newest viewer is the head, so the order is the reverse of the joining order.
  EXPECT_EQ(g_drawn, (std::vector<HWND>{v3, v2, v1}));

  // The middle viewer leaves: the one before it learns its new successor.
  ChangeClipboardChain(v2, reinterpret_cast<HWND>(GetWindowLongPtrW(v2, GWLP_USERDATA)));
  g_drawn.clear();
  EXPECT_TRUE(SetClipboardTextFromOtherProgram(u"two"));
  EXPECT_EQ(g_drawn, (std::vector<HWND>{v3, v1}));

  // The head leaves.
  ChangeClipboardChain(v3, reinterpret_cast<HWND>(GetWindowLongPtrW(v3, GWLP_USERDATA)));
  // No viewer points to the head, so here it is the clipboard's own record of the first viewer
  // that must move on.
  EXPECT_EQ(GetClipboardViewer(), v1);
  g_drawn.clear();
  Copy(v1, u"three");
  EXPECT_EQ(g_drawn, (std::vector<HWND>{v1}));
}

TEST_F(ClipboardTest, TextFormatsAreMadeFromEachOther) {
  HWND w = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  Copy(w, u"plain ascii");
  EXPECT_EQ(GetClipboardOwner(), w);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(w));
  // Copy stored only CF_UNICODETEXT, so this narrow text has to be converted from it.
  HANDLE narrow = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(narrow);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "plain ascii");
  GlobalUnlock(narrow);
  // Text yields other text formats but no bitmap.
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
  CloseClipboard();
  EXPECT_EQ(PasteUnicode(), u"plain ascii");

  ASSERT_TRUE(SetClipboardTextFromOtherProgram(u"\u4F60\u597D"));
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  // The message goes to the owner that loses the clipboard. The first copy emptied it before w was
  // the owner, so only the second one counts.
  EXPECT_EQ(Count(w, WM_DESTROYCLIPBOARD), 1);
  EXPECT_EQ(PasteUnicode(), u"\u4F60\u597D");
}

TEST_F(ClipboardTest, ClipboardCallsNeedItOpen) {
  HWND a = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  HWND b = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_FALSE(OpenClipboard(b));
  EXPECT_FALSE(SetClipboardTextFromOtherProgram(u"busy"));
  // An open clipboard is not enough: this value did not come from GlobalAlloc, and the call
  // returns null.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, reinterpret_cast<HANDLE>(0x42)), nullptr);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
}

// A password manager's copy carries the registered exclusion format beside its text; the next
// copy of another program or of the program itself drops it.
TEST_F(ClipboardTest, APasswordManagersCopyCarriesTheExclusionFormat) {
  const UINT exclusion = RegisterClipboardFormatW(kExcludeClipboardContentFromMonitorProcessing);
  // Registered formats are numbered from 0xC000 to 0xFFFF.
  ASSERT_GE(exclusion, 0xC000u);
  // Format names are compared without regard to case, so this finds the same number.
  EXPECT_EQ(RegisterClipboardFormatW(u"excludeclipboardcontentfrommonitorprocessing"), exclusion);
  EXPECT_NE(RegisterClipboardFormatW(u"Another format"), exclusion);
  EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
  HWND v = AddViewer();
  g_drawn.clear();

  ASSERT_TRUE(SetClipboardTextFromPasswordManager(u"hunter2"));
  EXPECT_EQ(g_drawn, std::vector<HWND>{v});
  EXPECT_TRUE(IsClipboardFormatAvailable(exclusion));
  EXPECT_EQ(PasteUnicode(), u"hunter2");

  ASSERT_TRUE(SetClipboardTextFromOtherProgram(u"plain"));
  EXPECT_FALSE(IsClipboardFormatAvailable(exclusion));
  // Puts the exclusion format back, so that the program's own copy has something to drop.
  ASSERT_TRUE(SetClipboardTextFromPasswordManager(u"hunter3"));
  Copy(v, u"the program's own");
  EXPECT_FALSE(IsClipboardFormatAvailable(exclusion));
}

// A block that cannot be had is refused with a null handle, never by ending the program.
TEST_F(ClipboardTest, GlobalMemoryThatCannotBeHadIsNull) {
  // More than any block may hold (a size the sanitizer's allocator is never asked for).
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, static_cast<std::size_t>(-1)), nullptr);
  HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(GlobalSize(small), 16u);
  // Null means that the block was freed; a failure would return the handle.
  EXPECT_EQ(GlobalFree(small), nullptr);
}

TEST_F(ClipboardTest, HotKeyIsPostedAndCanBeRegisteredOnce) {
  HWND app = CreateTopLevel({0, 0, 10, 10});
  HWND other = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  ASSERT_TRUE(RegisterHotKey(app, 7, MOD_CONTROL | MOD_ALT, 'T'));
  EXPECT_FALSE(RegisterHotKey(other, 8, MOD_CONTROL | MOD_ALT, 'T'));
  // The modifiers must match exactly, so this key stays silent when Ctrl+Alt+T is pressed below.
  EXPECT_TRUE(RegisterHotKey(other, 9, MOD_CONTROL, 'T'));  // another combination
  ClearLog();
  PressKey('T', kCtrl | kAlt);
  ASSERT_EQ(Count(app, WM_HOTKEY), 1);
  for (const Recorded& r : Log()) {
    if (r.msg == WM_HOTKEY) {
      EXPECT_EQ(r.wparam, 7u);
      // lparam carries the modifiers in its low word and the virtual key in its high word.
      EXPECT_EQ(LOWORD(r.lparam), MOD_CONTROL | MOD_ALT);
      EXPECT_EQ(HIWORD(r.lparam), 'T');
    }
  }
  // Both kinds are added up because a press with Alt involved can arrive as WM_SYSKEYDOWN. A third
  // one would mean that T reached the window as well as the hot key.
  EXPECT_EQ(Count(app, WM_SYSKEYDOWN) + Count(app, WM_KEYDOWN), 2);  // Ctrl and Alt only
  EXPECT_TRUE(UnregisterHotKey(app, 7));
  EXPECT_FALSE(UnregisterHotKey(app, 7));
  EXPECT_TRUE(RegisterHotKey(other, 8, MOD_CONTROL | MOD_ALT, 'T'));
  DestroyWindow(other);  // its hot keys go with it
  // This succeeds only if destroying the other window freed the combination it had just taken.
  EXPECT_TRUE(RegisterHotKey(app, 1, MOD_CONTROL | MOD_ALT, 'T'));
}

}  // namespace
}  // namespace win::testing

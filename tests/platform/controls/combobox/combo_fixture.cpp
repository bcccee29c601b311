/*
 * Creates a ComboBoxEx under a parent window and records what the control reports, so that tests
 * can compare names, order and contents. Notifications reach the parent's window procedure, while
 * colour requests for the list are caught by a procedure placed over the control itself. Both
 * write to the one log returned by Log(), and they also read it for the answers and hooks a test
 * has set there. SetUp empties the log and creates the parent, and MakeCombo must run before the
 * helpers that query the control. The list handle comes from the recorded colour requests, so
 * List() and RowPoint() need a list that has already been painted.
 */
#include "tests/platform/controls/combobox/combo_fixture.h"

#include <cstring>

#include "platform/controls/combobox/commctrl.h"
#include "platform/system/code_pages.h"

namespace combo_test {

using namespace win;

namespace {

std::string CodeName(WORD code) {
  switch (code) {
    case CBN_SELCHANGE:
      return "selchange";
    case CBN_SETFOCUS:
      return "setfocus";
    case CBN_KILLFOCUS:
      return "killfocus";
    case CBN_EDITCHANGE:
      return "editchange";
    case CBN_EDITUPDATE:
      return "editupdate";
    case CBN_DROPDOWN:
      return "dropdown";
    case CBN_CLOSEUP:
      return "closeup";
    case CBN_SELENDOK:
      return "selendok";
    case CBN_SELENDCANCEL:
      return "selendcancel";
    default:
      // A code without a name stays visible by its number, so an unforeseen notification makes a
      // comparison fail readably instead of vanishing.
      return "code" + std::to_string(code);
  }
}

// The contents are copied out while the message is being handled. An end of editing goes into both
// lists: end_edits keeps the details, and events keeps its place among the other notifications.
void RecordNotify(const NMHDR* hdr) {
  if (hdr->code == CBEN_BEGINEDIT) {
    Log().events.push_back({"beginedit", hdr->hwndFrom, static_cast<int>(hdr->idFrom)});
    return;
  }
  EndEditRecord r;
  if (hdr->code == CBEN_ENDEDITW) {
    auto* nm = reinterpret_cast<const NMCBEENDEDITW*>(hdr);
    r = {nm->fChanged != 0, nm->iNewSelection, nm->szText, nm->iWhy, false};
  } else if (hdr->code == CBEN_ENDEDITA) {
    auto* nm = reinterpret_cast<const NMCBEENDEDITA*>(hdr);
    char16_t wide[CBEMAXSTRLEN] = {};
    // The ANSI text is widened so that tests compare one string type for both forms. A length of
    // -1 converts up to and including the terminator.
    MultiByteToWideChar(CP_ACP, 0, nm->szText, -1, wide, CBEMAXSTRLEN);
    r = {nm->fChanged != 0, nm->iNewSelection, wide, nm->iWhy, true};
  } else {
    return;
  }
  Log().end_edits.push_back(r);
  Log().events.push_back({"endedit", hdr->hwndFrom, static_cast<int>(hdr->idFrom)});
}

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
      Log().events.push_back(
          {CodeName(HIWORD(wparam)), reinterpret_cast<HWND>(lparam), LOWORD(wparam)});
      // The hook runs after recording because it may destroy the control that sent the message.
      if (Log().on_command)
        Log().on_command(HIWORD(wparam));
      return 0;
    case WM_NOTIFY:
      RecordNotify(reinterpret_cast<const NMHDR*>(lparam));
      return 0;
    case WM_MOUSEACTIVATE:
      // Zero stands for no answer set, and the message then gets its default handling.
      if (Log().mouse_activate)
        return Log().mouse_activate;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Watches the ComboBoxEx itself, as a control built over it does.
WNDPROC g_ex_proc = nullptr;

LRESULT ExSubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The control handles the message first, and its answer stands unless the test has supplied a
  // brush.
  LRESULT result = CallWindowProcW(g_ex_proc, hwnd, msg, wparam, lparam);
  if (msg == WM_CTLCOLORLISTBOX) {
    // This entry is what List() reads, so it is made before the hook, which may already want to
    // use the list.
    Log().ctlcolor_lists.push_back(reinterpret_cast<HWND>(lparam));
    if (Log().on_ctlcolor)
      Log().on_ctlcolor(reinterpret_cast<HWND>(lparam));
    if (Log().list_brush)
      return reinterpret_cast<LRESULT>(Log().list_brush);
  }
  return result;
}

void RegisterClasses() {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = ParentProc;
  wc.lpszClassName = u"ComboTestParent";
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  RegisterClassExW(&wc);
}

}  // namespace

std::vector<std::string> ParentLog::Names() const {
  std::vector<std::string> names;
  for (const Event& e : events)
    names.push_back(e.name);
  return names;
}

ParentLog& Log() {
  // Window procedures are plain functions and cannot reach the fixture object, so both sides share
  // this one object.
  static ParentLog log;
  return log;
}

void ComboTest::SetUp() {
  LayerTest::SetUp();
  // Emptied before the parent exists, so hooks and answers from the test before do not meet the
  // new window's messages.
  Log() = ParentLog{};
  INITCOMMONCONTROLSEX init;
  init.dwICC = ICC_USEREX_CLASSES;
  ASSERT_TRUE(InitCommonControlsEx(&init));
  RegisterClasses();
  parent_ = CreateWindowExW(0, u"ComboTestParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                            500, 400, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent_, nullptr);
  win::testing::PumpMessages();
}

HWND ComboTest::MakeCombo(DWORD cbs_style, int width, int height) {
  ex_ = CreateWindowExW(0, WC_COMBOBOXEXW, nullptr, WS_CHILD | WS_VISIBLE | cbs_style, 10, 10,
                        width, height, parent_, reinterpret_cast<HMENU>(kId), nullptr, nullptr);
  // The replaced procedure is kept in a single global, so one control at a time can be watched.
  // Messages sent during creation come too early to be recorded.
  g_ex_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(ex_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ExSubclassProc)));
  win::testing::PumpMessages();
  return ex_;
}

// An index of -1 appends. The result is the new item's index, or -1 when the control refuses the
// position.
int ComboTest::Insert(const std::u16string& text, int index) {
  COMBOBOXEXITEMW item;
  item.mask = CBEIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text.c_str());
  return static_cast<int>(SendMessageW(ex_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

HWND ComboTest::Combo() const {
  return reinterpret_cast<HWND>(SendMessageW(ex_, CBEM_GETCOMBOCONTROL, 0, 0));
}

HWND ComboTest::Edit() const {
  return reinterpret_cast<HWND>(SendMessageW(ex_, CBEM_GETEDITCONTROL, 0, 0));
}

// Null until a list has asked for its colours. Afterwards it is the latest one, and the handle
// stays even when the list is hidden or gone.
HWND ComboTest::List() const {
  return Log().ctlcolor_lists.empty() ? nullptr : Log().ctlcolor_lists.back();
}

RECT ComboTest::ScreenRect(HWND hwnd) const {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

POINT ComboTest::FieldPoint() const {
  RECT r = ScreenRect(Combo());
  return {r.left + 20, (r.top + r.bottom) / 2};
}

POINT ComboTest::ButtonPoint() const {
  RECT r = ScreenRect(Combo());
  return {r.right - 6, (r.top + r.bottom) / 2};
}

POINT ComboTest::RowPoint(int row) const {
  RECT r = ScreenRect(List());
  int h = static_cast<int>(SendMessageW(ex_, CB_GETITEMHEIGHT, 0, 0));
  // The extra pixel steps over the list's edge. For row 3 and a height of 22 the point is 1 + 66 +
  // 11 = 78 below the top. Scrolling is not considered, so the row must be counted from the first
  // one shown.
  return {r.left + 20, r.top + 1 + row * h + h / 2};
}

int ComboTest::Selection() const {
  return static_cast<int>(SendMessageW(ex_, CB_GETCURSEL, 0, 0));
}

bool ComboTest::Dropped() const {
  return SendMessageW(ex_, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

}  // namespace combo_test

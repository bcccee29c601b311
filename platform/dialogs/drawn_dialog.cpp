/*
 * Runs a modal popup window on behalf of a derived class, which adds the controls and answers
 * their commands. The order is Create, AddControl for the controls, then RunModal, which shows the
 * window, loops until End has set its flag or the window is gone, and destroys what is left.
 * Messages reach the object through a link attached to the window at WM_NCCREATE and cut at
 * WM_NCDESTROY; Procedure follows it and Message sorts them into the virtual handlers.
 */
#include "platform/dialogs/drawn_dialog.h"

#include "platform/controls/button/button.h"
#include "platform/controls/combobox/commctrl.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/listbox/list_box.h"
#include "platform/controls/static/static_control.h"
#include "platform/controls/window_text.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/modal_loop.h"
#include "platform/dialogs/modal_owner.h"
#include "platform/gdi/gdi.h"
#include "platform/window/owner_placement.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win::detail {

namespace {

constexpr char16_t kClassName[] = u"LingvaroDialog";

// The link from a dialog window to the object that runs it.
struct DialogLink {
  // Does not own the dialog. Null once the window is gone, after which Procedure falls back to
  // DefWindowProcW.
  DrawnDialog* dialog = nullptr;
};

// A dialog's background is the face colour of its buttons.
LRESULT EraseFace(HWND hwnd, HDC dc) {
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Nonzero reports the background as erased.
  return 1;
}

// The keyboard's way of giving a control the focus: an edit field gets its text selected.
void FocusControl(HWND control) {
  SetFocus(control);
  const HWND focus = GetFocus();
  if (focus && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
    SendMessageW(focus, EM_SETSEL, 0, -1);
}

}  // namespace

DrawnDialog::~DrawnDialog() {
  // RunModal destroys the window itself and clears the handle; this is for a dialog that was
  // created but not run.
  if (hwnd_ && IsWindow(hwnd_))
    DestroyWindow(hwnd_);
}

std::u16string DrawnDialog::TrimmedText(HWND control) {
  std::u16string text = WindowTextOf(control);
  // Blanks are spaces alone, so tabs stay. " a b " has its first letter at 1 and its last at 3,
  // which gives the 3 characters "a b".
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

HWND DrawnDialog::Item(int id) const {
  return GetDlgItem(hwnd_, id);
}

HFONT DrawnDialog::Font() const {
  // A stock object, which nobody has to delete.
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool DrawnDialog::Create(HWND owner, const std::u16string& title, SIZE client) {
  INITCOMMONCONTROLSEX init;
  init.dwICC = ICC_USEREX_CLASSES;  // the combo boxes and "Edit"
  InitCommonControlsEx(&init);
  RegisterStaticClass();
  RegisterButtonClass();
  RegisterListBoxClass();
  RegisterClassOnce(kClassName, &DrawnDialog::Procedure, CS_GLOBALCLASS);
  // The caller may pass a control; its top-level window is the one to own the dialog and to be
  // disabled.
  owner_ = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  // CreateWindowExW takes outer sizes, so the frame and caption are added round the wanted client
  // area first.
  RECT outer{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&outer, style, FALSE, ex_style);
  const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
  const POINT at = CentreOnOwner(owner_, size);
  // WS_VISIBLE is left out so that the controls can be added before RunModal shows the window.
  // `this` travels to Procedure as the creation parameter.
  hwnd_ = CreateWindowExW(ex_style, kClassName, title.c_str(), style, at.x, at.y, size.cx, size.cy,
                          owner_, nullptr, nullptr, this);
  return hwnd_ != nullptr;
}

HWND DrawnDialog::AddControl(LPCWSTR class_name, LPCWSTR text, DWORD style, const RECT& r, int id,
                             DWORD ex_style) {
  // For a child window the menu argument carries the control's id, the one Item and WM_COMMAND
  // use.
  HWND control = CreateWindowExW(
      ex_style, class_name, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
      r.bottom - r.top, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  if (!control)
    return nullptr;
  // New windows go on top of their siblings; the dialog manager walks them top down.
  SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  return control;
}

bool DrawnDialog::RunModal(HWND first_focus) {
  ModalOwner modal_owner(owner_);
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  if (first_focus)
    FocusControl(first_focus);
  // The window is tested too, because it can be destroyed without a call to End.
  RunModalLoop([this] { return ended_ || !IsWindow(hwnd_); },
               [this](MSG& msg) { return PreTranslate(msg) || IsDialogMessageW(hwnd_, &msg); });
  // The owner is enabled before the dialog goes, so that it takes the activation back.
  modal_owner.EnableAgain();
  if (IsWindow(hwnd_))
    DestroyWindow(hwnd_);
  hwnd_ = nullptr;
  // Steps in just when no window of the thread is active, so an activation that already went
  // elsewhere is left alone.
  if (owner_ && IsWindow(owner_) && IsWindowEnabled(owner_) && !GetActiveWindow())
    SetActiveWindow(owner_);
  return ended_;
}

void DrawnDialog::Activated(WORD how) {
  if (how == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus))
      last_focus_ = focus;
    return;
  }
  // The remembered control may have been destroyed or disabled since; then the first tab stop gets
  // the focus. Plain SetFocus is used here, whereas FocusControl would select the whole text of a
  // field the user was in the middle of editing.
  if (last_focus_ && IsWindow(last_focus_) && IsChild(hwnd_, last_focus_) &&
      IsWindowEnabled(last_focus_)) {
    SetFocus(last_focus_);
    return;
  }
  if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE))
    FocusControl(first);
}

LRESULT DrawnDialog::Message(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_VKEYTOITEM:
      return OnVKeyToItem(LOWORD(wparam), reinterpret_cast<HWND>(lparam));
    // Makes Enter mean IDOK unless a push button has the focus.
    case DM_GETDEFID:
      return MAKELONG(IDOK, DC_HASDEFID);
    case WM_CLOSE:
      // Sent on as a Cancel command instead of destroying the window, so the derived class has one
      // way to handle leaving.
      OnCommand(IDCANCEL, BN_CLICKED, nullptr);
      return 0;
    case WM_ACTIVATE:
      Activated(LOWORD(wparam));
      return 0;
    // The frame has no use for the focus itself and passes it on to a control.
    case WM_SETFOCUS:
      Activated(WA_ACTIVE);
      return 0;
    case WM_ERASEBKGND:
      return EraseFace(hwnd_, reinterpret_cast<HDC>(wparam));
    default:
      return DefWindowProcW(hwnd_, msg, wparam, lparam);
  }
}

LRESULT DrawnDialog::Procedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* dialog = static_cast<DrawnDialog*>(cs->lpCreateParams);
    // Set before CreateWindowExW returns, because messages sent during creation already reach
    // Message, which uses hwnd_.
    dialog->hwnd_ = hwnd;
    AttachWindowState(hwnd, std::make_shared<DialogLink>(DialogLink{dialog}));
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  const std::shared_ptr<DialogLink> link = WindowState<DialogLink>(hwnd);
  // Messages before WM_NCCREATE have no link yet, and those after WM_NCDESTROY find its pointer
  // cleared.
  if (!link || !link->dialog)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  if (msg == WM_NCDESTROY) {
    link->dialog = nullptr;  // the object may outlive its window
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  return link->dialog->Message(msg, wparam, lparam);
}

}  // namespace win::detail

// The frame of the dialogs that the layer draws itself (the file and font dialogs): a captioned
// popup window owned by the caller's window, holding the layer's own controls, run modally with
// the dialog manager (dialog_manager.h) on its keys.
//
// While it runs, the owner is disabled and a message loop of its own dispatches the thread's
// messages, so timers and posted messages go on. The dialog is centred on its owner. Closing it
// from its frame (or Alt+F4) counts as Cancel. When it is activated again (after a message box of
// its own, or another program), the focus goes back to the control that had it.
#pragma once

#include <string>

#include "platform/base/win_types.h"
#include "platform/controls/static/owner_draw.h"
#include "platform/window/window_structs.h"

namespace win::detail {

class DrawnDialog {
 public:
  DrawnDialog(const DrawnDialog&) = delete;
  DrawnDialog& operator=(const DrawnDialog&) = delete;
  virtual ~DrawnDialog();

  HWND hwnd() const { return hwnd_; }
  HWND Item(int id) const;

 protected:
  DrawnDialog() = default;

  // Creates the dialog window, hidden, with a client area of `client` size; false on failure.
  // The classes of the controls the drawn dialogs use are registered first.
  bool Create(HWND owner, const std::u16string& title, SIZE client);
  // Adds a control; controls are tabbed through in the order they are added. The dialog's font
  // is given to it.
  HWND AddControl(LPCWSTR class_name, LPCWSTR text, DWORD style, const RECT& r, int id,
                  DWORD ex_style = 0);
  // Shows the dialog and runs it until End, the window's end or the program's quit; the focus
  // starts on `first_focus`. Returns true when End was called.
  bool RunModal(HWND first_focus);
  // Ends the modal loop once the current message has been handled.
  void End() { ended_ = true; }
  HFONT Font() const;

  static RECT At(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
  // A control's text without the blanks around it.
  static std::u16string TrimmedText(HWND control);

  // WM_COMMAND from a control, or from the dialog manager (IDOK, IDCANCEL with BN_CLICKED).
  virtual void OnCommand(int id, WORD code, HWND control) = 0;
  virtual void OnDrawItem(const DRAWITEMSTRUCT&) {}
  // WM_VKEYTOITEM of a list with LBS_WANTKEYBOARDINPUT: -2 handled, -1 the list's own handling.
  virtual LRESULT OnVKeyToItem(WORD, HWND) { return -1; }
  // Sees each of the thread's messages before the dialog manager; true when it handled one.
  virtual bool PreTranslate(MSG&) { return false; }

 private:
  static LRESULT Procedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT Message(UINT msg, WPARAM wparam, LPARAM lparam);
  void Activated(WORD how);

  HWND hwnd_ = nullptr;
  HWND owner_ = nullptr;
  HWND last_focus_ = nullptr;
  bool ended_ = false;
};

}  // namespace win::detail

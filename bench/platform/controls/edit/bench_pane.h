// A 710 x 135 multi-line Edit with an installed sans-serif font, as the translator's panes are,
// on the headless layer, without a text limit.
#pragma once

#include <string>

#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/system_classes.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/testing.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace bench {

class EditPane {
 public:
  EditPane() {
    win::testing::ResetLayer();
    win::RegisterSystemControlClasses();
    win::WNDCLASSEXW wc;
    wc.lpfnWndProc = &win::DefWindowProcW;
    wc.lpszClassName = u"BenchHost";
    win::RegisterClassExW(&wc);
    host_ = win::CreateWindowExW(0, u"BenchHost", u"",
                                 win::WS_POPUP | win::WS_VISIBLE | win::WS_CLIPCHILDREN, 0, 0, 760,
                                 480, nullptr, nullptr, nullptr, nullptr);
    // Without ES_AUTOHSCROLL a multi-line Edit wraps at its width. The edge and the scroll bar
    // come out of the 710 pixels, so the lines are somewhat narrower.
    edit_ = win::CreateWindowExW(
        win::WS_EX_CLIENTEDGE, win::kEditClassName, u"",
        win::WS_CHILD | win::WS_VISIBLE | win::WS_VSCROLL | win::ES_AUTOVSCROLL | win::ES_MULTILINE,
        0, 0, 710, 135, host_, nullptr, nullptr, nullptr);
    // A negative height asks for 13 pixels of character height, not of the whole cell.
    font_ = win::CreateFontW(-13, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::DEFAULT_CHARSET, 0, 0, 0,
                             0, u"Tahoma");
    win::SendMessageW(edit_, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(font_), win::FALSE);
    // 0 lifts the default limit; it is sent before a benchmark loads its text.
    win::SendMessageW(edit_, win::EM_LIMITTEXT, 0, 0);
    win::SetFocus(edit_);
    win::testing::PumpMessages();
  }
  ~EditPane() { win::testing::ResetLayer(); }

  win::HWND edit() const { return edit_; }
  // The message is sent, not posted, so the text has been taken over when this returns.
  void Load(const std::u16string& text) {
    win::SendMessageW(edit_, win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(text.c_str()));
  }
  // Needs no text length: 0 to -1 selects everything, then a start of -1 drops the selection and
  // leaves the caret at its end. Neither message scrolls, so the last one brings the caret into
  // view.
  void CaretToEnd() {
    win::SendMessageW(edit_, win::EM_SETSEL, 0, -1);
    win::SendMessageW(edit_, win::EM_SETSEL, static_cast<win::WPARAM>(-1), 0);
    win::SendMessageW(edit_, win::EM_SCROLLCARET, 0, 0);
  }

 private:
  win::HWND host_ = nullptr;
  win::HWND edit_ = nullptr;
  win::HFONT font_ = nullptr;
};

}  // namespace bench

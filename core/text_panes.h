// The four text panes (source, translation, romanisation, dictionary): multi-line Unicode Edit
// windows in the main window's pane area, known by their window handles and read and written
// as whole texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace core {

// Where the main window places the panes, in client pixels of the pane area.
struct PanePlacement {
  int left;
  int top;
  int width;
  int height;
};
inline constexpr PanePlacement kSourcePanePlacement{0, 0, 710, 135};
inline constexpr PanePlacement kResultPanePlacement{0, 188, 710, 135};
inline constexpr PanePlacement kRomanPanePlacement{0, 325, 400, 102};
inline constexpr PanePlacement kDictPanePlacement{403, 325, 307, 102};

// Extended styles: a new pane has the sunken edge only; a right-to-left pane is right-aligned,
// reads right to left and has its scroll bar on the left, and keeps the sunken edge.
inline constexpr win::DWORD kPaneExStyle = 0x200;
inline constexpr win::DWORD kPaneRtlExStyle = 0x7200;

inline constexpr std::u16string_view kCreateTextBoxFailure = u"CreateTextBox ???";

// Reading and writing a pane's whole text (`GetTextBoxText` / `SetTextBoxText`).
class PaneTexts {
 public:
  virtual ~PaneTexts() = default;
  // The pane's whole text; the empty text for an empty pane or the handle 0.
  virtual std::u16string GetTextBoxText(win::HWND pane) = 0;
  // Replaces the pane's whole text; does nothing for the handle 0.
  virtual void SetTextBoxText(win::HWND pane, const std::u16string& text) = 0;
};

// Creates one pane as a child of `parent` (the pane area): a visible multi-line Edit with a
// sunken edge, vertical scroll bar, tab stop and automatic vertical scrolling, wrapping long
// lines; puts the panes' own procedure in front of it and gives it the parent's font. Shows
// "CreateTextBox ???" and returns 0 when the window cannot be made.
win::HWND CreateTextBox(win::HWND parent, int left, int top, int width, int height);
// The panes' subclass procedure (id 0): a press of the left or right button focuses the pane
// area, then the pane; every message then goes on to the Edit procedure.
win::LRESULT TextBoxWndProc(win::HWND pane, win::UINT message, win::WPARAM wparam,
                            win::LPARAM lparam, win::UINT_PTR id, win::DWORD_PTR data);
// Gives the pane back the Edit procedure.
void UnhookTextBox(win::HWND pane);
// Copies the whole text to the clipboard, unless it is blank: empties the clipboard, marks the
// coming change as the translator's own (`bSelfCopy`), selects all and copies.
void CopyTextBox(win::HWND pane);
// Pastes the clipboard's text at the caret, replacing the selection.
void PasteTextBox(win::HWND pane);

// The pane's whole text: its length (WM_GETTEXTLENGTH), then the text (WM_GETTEXT); the empty
// text for an empty pane or a handle that is no window.
std::u16string GetTextBoxText(win::HWND pane);
// Replaces the pane's whole text (WM_SETTEXT), however long.
void SetTextBoxText(win::HWND pane, const std::u16string& text);
// The most code units the user may type or paste into the pane (EM_GETLIMITTEXT); 0 for a handle
// that is no window.
std::size_t GetTextBoxLimit(win::HWND pane);
// Right-aligned, right-to-left reading, scroll bar on the left, sunken edge kept.
void SetTextBoxRtl(win::HWND pane);
// The target takes the source's whole extended style; the dictionary pane, never switched to
// right-to-left, is the source that turns a pane back to left-to-right.
void CopyTextBoxExStyle(win::HWND target, win::HWND source);

// The panes' texts through the window messages above.
class EditPaneTexts : public PaneTexts {
 public:
  std::u16string GetTextBoxText(win::HWND pane) override { return core::GetTextBoxText(pane); }
  void SetTextBoxText(win::HWND pane, const std::u16string& text) override {
    core::SetTextBoxText(pane, text);
  }
};

// A text that holds nothing but spaces counts as empty for translating and copying.
inline bool IsBlankPaneText(std::u16string_view text) {
  return text.find_first_not_of(u' ') == std::u16string_view::npos;
}

}  // namespace core

// The state of one Edit window and the operations its messages run.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/controls/edit/edit_buffer.h"
#include "platform/controls/edit/edit_font.h"
#include "platform/controls/edit/edit_layout.h"

namespace win::detail::edit {

// Who asked for a change: the user's changes obey the text limit and read-only state.
enum class Origin { kUser, kProgram };

// The one undo step: `inserted` stands at `pos` where `removed` stood before.
struct UndoStep {
  std::size_t pos = 0;
  std::u16string removed;
  std::u16string inserted;
  bool typing = false;  // further typed characters extend it
};

class EditControl {
 public:
  EditControl(HWND hwnd, DWORD style);

  HWND Handle() const { return hwnd_; }
  bool Multiline() const { return multiline_; }
  const std::u16string& Text() const { return buffer_.Text(); }

  // Styles, font and size.
  void StylesChanged();
  void SetFont(HFONT font);
  HFONT Font() const { return font_handle_; }
  void Resized();
  void SetFocused(bool focused);
  // WM_COMMAND with an EN_ code to the parent.
  void Notify(WORD code);
  bool Focused() const { return focused_; }

  // Text changes. A multi-line Edit takes a lone LF as a line break and keeps it as CR LF.
  void SetText(std::u16string_view text);
  // Replaces the selection; false when nothing could be inserted (limit, read-only). The limit
  // counts the text as kept, with CR LF line breaks.
  bool ReplaceSelection(std::u16string_view text, Origin origin, bool can_undo,
                        bool typing = false);
  void Undo();
  bool CanUndo() const { return undo_.has_value(); }
  void EmptyUndo() { undo_.reset(); }
  void SetLimit(std::size_t limit) { limit_ = limit; }
  std::size_t Limit() const { return limit_; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Selection: `anchor` stays, `caret` moves.
  std::size_t SelectionStart() const { return std::min(anchor_, caret_); }
  std::size_t SelectionEnd() const { return std::max(anchor_, caret_); }
  std::size_t Caret() const { return caret_; }
  void Select(std::size_t anchor, std::size_t caret);
  void SetSelectionFromMessage(LPARAM start, LPARAM end);
  std::u16string SelectedText() const;

  // Keyboard and mouse (edit_input.cpp).
  void KeyDown(int vk);
  void Char(char16_t ch);
  void MouseDown(POINT client, bool extend);
  void MouseMove(POINT client);
  void MouseUp();
  void DoubleClick(POINT client);
  bool Dragging() const { return dragging_; }
  void StopDragging() { dragging_ = false; }

  // Clipboard (edit_clipboard.cpp).
  void Copy();
  void Cut();
  void Paste();
  void Clear();

  // Lines and scrolling.
  int LineCount();
  int LineOfPosition(std::size_t pos);
  std::size_t LineStart(int line);
  std::size_t LineLength(int line);
  int FirstVisibleLine() const { return top_line_; }
  void ScrollLines(int delta);
  void ScrollToLine(int line);
  void ScrollRequest(WORD request, int thumb_pos);
  void ScrollCaretIntoView();
  RECT TextRect() const;

  // Painting (edit_paint.cpp).
  void Paint(HDC dc);
  void PaintFrame();

 private:
  // Fits a position to the text, off the middle of a CR LF.
  std::size_t FitPosition(std::size_t pos) const;
  std::size_t NextStop(std::size_t pos) const;
  std::size_t PreviousStop(std::size_t pos) const;
  std::size_t NextWord(std::size_t pos) const;
  std::size_t PreviousWord(std::size_t pos) const;
  std::size_t MoveVertically(std::size_t pos, int lines);
  std::size_t PositionAtPoint(POINT client);
  int CaretXInLine(const ShownLine& line, std::size_t pos);
  // Where a shown line starts, by the alignment and the horizontal scrolling.
  int LineLeft(const LineGeometry& g, std::u16string_view text) const;

  // The text as the buffer keeps it: in a multi-line Edit every line ends with CR LF.
  std::u16string AsStored(std::u16string_view text) const;
  void ApplyChange(std::size_t begin, std::size_t end, std::u16string_view insertion);
  void Relayout();
  // After a change of the text; `notify` sends EN_UPDATE and EN_CHANGE.
  void Changed(bool notify);

  void UpdateScrollBar();
  int VisibleLines() const;
  int MaxTopLine();
  bool Rtl() const;
  bool Wraps() const;
  int Alignment() const;  // 0 left, 1 centre, 2 right
  bool ReadOnly() const;

  HWND hwnd_;
  bool multiline_;
  EditBuffer buffer_;
  EditLayout layout_;
  HFONT font_handle_ = nullptr;
  std::unique_ptr<EditFont> font_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  std::optional<int> desired_x_;  // kept while moving up and down
  int top_line_ = 0;
  int x_offset_ = 0;  // horizontal scrolling when lines do not wrap
  std::size_t limit_ = 32767;
  std::optional<UndoStep> undo_;
  bool modified_ = false;
  bool focused_ = false;
  bool dragging_ = false;
  int laid_out_width_ = -1;
  bool laid_out_rtl_ = false;
};

}  // namespace win::detail::edit

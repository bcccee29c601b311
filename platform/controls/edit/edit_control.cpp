// Styles, font, text changes, undo and selection of an Edit.
#include "platform/controls/edit/edit_control.h"

#include <algorithm>

#include "platform/base/line_ends.h"
#include "platform/controls/edit/edit.h"
#include "platform/window/window.h"

namespace win::detail::edit {

namespace {

constexpr int kMargin = 2;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Cutting text at the limit must not leave half of a CR LF or of a surrogate pair.
void TrimToWhole(std::u16string& text) {
  if (!text.empty() && (text.back() == u'\r' || IsHighSurrogate(text.back())))
    text.pop_back();
}

DWORD Style(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

DWORD ExStyle(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
}

}  // namespace

// multiline_ is declared before buffer_, which is initialised from it, so that member order
// matters. The font must exist before Relayout hands it to the layout.
EditControl::EditControl(HWND hwnd, DWORD style)
    : hwnd_(hwnd), multiline_((style & ES_MULTILINE) != 0), buffer_(multiline_) {
  font_ = std::make_unique<EditFont>(nullptr);
  Relayout();
}

bool EditControl::Rtl() const {
  return (ExStyle(hwnd_) & WS_EX_RTLREADING) != 0;
}

bool EditControl::Wraps() const {
  return multiline_ && !(Style(hwnd_) & (ES_AUTOHSCROLL | WS_HSCROLL));
}

int EditControl::Alignment() const {
  const DWORD style = Style(hwnd_);
  if ((style & ES_RIGHT) || (ExStyle(hwnd_) & WS_EX_RIGHT))
    return 2;
  return (style & ES_CENTER) ? 1 : 0;
}

bool EditControl::ReadOnly() const {
  return (Style(hwnd_) & ES_READONLY) != 0;
}

RECT EditControl::TextRect() const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // The right edge never falls left of the margin, so a tiny window gives width 0 rather than a
  // negative one.
  return RECT{kMargin, 0, std::max<LONG>(kMargin, client.right - kMargin), client.bottom};
}

int EditControl::VisibleLines() const {
  RECT r = TextRect();
  // Counts whole lines, but at least one: a height of 50 with lines of 16 gives 3.
  return std::max(1, static_cast<int>(r.bottom - r.top) / font_->LineHeight());
}

int EditControl::MaxTopLine() {
  return std::max(0, LineCount() - VisibleLines());
}

void EditControl::Relayout() {
  RECT r = TextRect();
  laid_out_width_ = Wraps() ? static_cast<int>(r.right - r.left) : 0;
  laid_out_rtl_ = Rtl();
  layout_.Configure(font_.get(), laid_out_width_, laid_out_rtl_, buffer_.ParagraphCount());
}

void EditControl::StylesChanged() {
  RECT r = TextRect();
  const int width = Wraps() ? static_cast<int>(r.right - r.left) : 0;
  // Wrapping depends on the width and the reading order, so other style changes keep the finished
  // layout.
  if (width != laid_out_width_ || Rtl() != laid_out_rtl_)
    Relayout();
  top_line_ = std::min(top_line_, MaxTopLine());
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void EditControl::Resized() {
  StylesChanged();
}

void EditControl::SetFont(HFONT font) {
  font_handle_ = font;
  // The layout holds a plain pointer to the font, and this assignment destroys the old one, so
  // Relayout must run before the layout is queried again.
  font_ = std::make_unique<EditFont>(font);
  Relayout();
  top_line_ = std::min(top_line_, MaxTopLine());
  UpdateScrollBar();
}

void EditControl::SetFocused(bool focused) {
  focused_ = focused;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// --- Text changes ---------------------------------------------------------------------------

void EditControl::ApplyChange(std::size_t begin, std::size_t end, std::u16string_view insertion) {
  // The layout keeps one entry per buffer paragraph, so a Replace must be followed by a Splice of
  // the change it returns.
  layout_.Splice(buffer_.Replace(begin, end, insertion));
}

void EditControl::Notify(WORD code) {
  HWND parent = GetParent(hwnd_);
  if (parent) {
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code),
                 reinterpret_cast<LPARAM>(hwnd_));
  }
}

void EditControl::Changed(bool notify) {
  modified_ = true;
  if (notify)
    Notify(EN_UPDATE);
  UpdateScrollBar();
  InvalidateRect(hwnd_, nullptr, TRUE);
  if (notify)
    Notify(EN_CHANGE);
}

std::u16string EditControl::AsStored(std::u16string_view text) const {
  return multiline_ ? WithCrLfLineEnds(text) : std::u16string(text);
}

void EditControl::SetText(std::u16string_view text) {
  ApplyChange(0, buffer_.Size(), AsStored(text));
  anchor_ = caret_ = 0;
  desired_x_.reset();
  top_line_ = 0;
  x_offset_ = 0;
  undo_.reset();
  // A multi-line Edit does not report text set as a whole; a single-line one does.
  Changed(!multiline_);
  // Changed has just set the flag, so it is cleared last.
  modified_ = false;
}

bool EditControl::ReplaceSelection(std::u16string_view text, Origin origin, bool can_undo,
                                   bool typing) {
  if (origin == Origin::kUser && ReadOnly())
    return false;
  const std::size_t start = SelectionStart();
  const std::size_t end = SelectionEnd();
  std::u16string insertion = AsStored(text);
  if (origin == Origin::kUser) {
    // The selected text makes room for what replaces it. With a limit of 10, 9 units of text and 2
    // of them selected, kept is 7 and room is 3, so "ab\r\n" is cut to "ab\r" and then trimmed to
    // "ab".
    const std::size_t kept = buffer_.Size() - (end - start);
    const std::size_t room = limit_ > kept ? limit_ - kept : 0;
    if (insertion.size() > room) {
      insertion.resize(room);
      TrimToWhole(insertion);
      Notify(EN_MAXTEXT);
      if (insertion.empty())
        return false;
    }
  }
  if (insertion.empty() && start == end)
    return false;
  std::u16string removed = buffer_.Text().substr(start, end - start);
  // Typed units join the last step while they continue exactly where it ends: a step at 5 that
  // inserted 3 units takes the next one at 8. Typing over a selection starts a new step, which
  // later typing can extend. A change without undo drops the step, whose position may no longer
  // fit the text.
  if (!can_undo) {
    undo_.reset();
  } else if (typing && start == end && undo_ && undo_->typing &&
             undo_->pos + undo_->inserted.size() == start) {
    undo_->inserted += insertion;
  } else {
    undo_ = UndoStep{start, std::move(removed), insertion, typing};
  }
  ApplyChange(start, end, insertion);
  anchor_ = caret_ = start + insertion.size();
  desired_x_.reset();
  ScrollCaretIntoView();
  Changed(true);
  return true;
}

void EditControl::Undo() {
  if (!undo_ || ReadOnly())
    return;
  // Moved out because undo_ is refilled below with the inverse step, so a second Undo redoes the
  // change. The inverse is not marked as typing, so later characters start a step of their own.
  // The restored text ends up selected.
  UndoStep step = std::move(*undo_);
  ApplyChange(step.pos, step.pos + step.inserted.size(), step.removed);
  anchor_ = step.pos;
  caret_ = step.pos + step.removed.size();
  desired_x_.reset();
  undo_ = UndoStep{step.pos, std::move(step.inserted), std::move(step.removed), false};
  ScrollCaretIntoView();
  Changed(true);
}

// --- Selection ------------------------------------------------------------------------------

std::size_t EditControl::FitPosition(std::size_t pos) const {
  const std::u16string& text = buffer_.Text();
  pos = std::min(pos, text.size());
  // A position between the two halves of a pair moves back to the pair's start; the two ends of
  // the text need no such check.
  if (pos > 0 && pos < text.size()) {
    if (multiline_ && text[pos - 1] == u'\r' && text[pos] == u'\n')
      --pos;
    else if (IsHighSurrogate(text[pos - 1]) && IsLowSurrogate(text[pos]))
      --pos;
  }
  return pos;
}

void EditControl::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = FitPosition(anchor);
  caret_ = FitPosition(caret);
  desired_x_.reset();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void EditControl::SetSelectionFromMessage(LPARAM start, LPARAM end) {
  // A start of -1 drops the selection and leaves the caret where it is.
  if (start == -1) {
    Select(caret_, caret_);
    return;
  }
  const std::size_t size = buffer_.Size();
  // Negative values mean the end of the text here, so 0 and -1 select everything. After the swap
  // below the caret stands at the larger position.
  auto fit = [size](LPARAM v) { return v < 0 ? size : std::min<std::size_t>(v, size); };
  std::size_t s = fit(start);
  std::size_t e = fit(end);
  if (s > e)
    std::swap(s, e);
  Select(s, e);
}

std::u16string EditControl::SelectedText() const {
  return buffer_.Text().substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

}  // namespace win::detail::edit

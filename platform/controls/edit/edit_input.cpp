// Keyboard and mouse editing of an Edit.
#include <algorithm>
#include <cstdlib>

#include "platform/controls/edit/edit_control.h"
#include "platform/text/break_points.h"
#include "platform/window/window.h"

namespace win::detail::edit {

namespace {

// Cluster boundaries are local: a short stretch of text around a position decides them.
constexpr std::size_t kClusterWindow = 32;

// The high bit of GetKeyState tells that the key is held down; the low bit is only the toggle
// state.
bool IsKeyDown(int vk) {
  return (GetKeyState(vk) & 0x8000) != 0;
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000;
}

bool IsWordChar(char16_t c) {
  if (c < 0x80)
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'_';
  // Beyond ASCII, what is neither blank nor in the two punctuation ranges counts as part of a
  // word. Surrogates do as well, so a word run does not stop inside a pair.
  return !IsBlank(c) && !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x3000 && c <= 0x303F);
}

bool IsLineBreak(char16_t c) {
  return c == u'\r' || c == u'\n';
}

}  // namespace

std::size_t EditControl::NextStop(std::size_t pos) const {
  const std::u16string& text = buffer_.Text();
  if (pos >= text.size())
    return text.size();
  if (multiline_ && text.compare(pos, 2, u"\r\n") == 0)
    return pos + 2;
  // The window starts at pos, so the boundaries in breaks count from there. When none is found,
  // the caret moves to the window's end and so still advances.
  const std::size_t length = std::min(kClusterWindow, text.size() - pos);
  text::BreakPoints breaks = text::FindBreakPoints(std::u16string_view(text).substr(pos, length));
  for (std::size_t k = 1; k <= length; ++k) {
    if (breaks.cluster[k])
      return pos + k;
  }
  return pos + length;
}

std::size_t EditControl::PreviousStop(std::size_t pos) const {
  const std::u16string& text = buffer_.Text();
  pos = std::min(pos, text.size());
  if (pos == 0)
    return 0;
  if (multiline_ && pos >= 2 && text.compare(pos - 2, 2, u"\r\n") == 0)
    return pos - 2;
  const std::size_t begin = pos > kClusterWindow ? pos - kClusterWindow : 0;
  text::BreakPoints breaks =
      text::FindBreakPoints(std::u16string_view(text).substr(begin, pos - begin));
  // The window ends at pos, and the search starts one unit before it so that pos itself is not
  // returned.
  for (std::size_t k = pos - begin - 1; k > 0; --k) {
    if (breaks.cluster[k])
      return begin + k;
  }
  return begin;
}

std::size_t EditControl::NextWord(std::size_t pos) const {
  const std::u16string& text = buffer_.Text();
  if (pos >= text.size())
    return text.size();
  // A line break is a stop of its own. Otherwise the caret passes one word run or one other
  // character and then the blanks after it: in "ab, cd" it goes from 0 to 2 and then to 4.
  if (IsLineBreak(text[pos]))
    return NextStop(pos);
  if (IsWordChar(text[pos])) {
    while (pos < text.size() && IsWordChar(text[pos]))
      ++pos;
  } else if (!IsBlank(text[pos])) {
    ++pos;
  }
  while (pos < text.size() && IsBlank(text[pos]))
    ++pos;
  return FitPosition(pos);
}

std::size_t EditControl::PreviousWord(std::size_t pos) const {
  const std::u16string& text = buffer_.Text();
  // Mirrors NextWord by skipping blanks first, so the caret lands at the start of a word: in "ab,
  // cd" it goes from 6 to 4, then 2, then 0.
  while (pos > 0 && IsBlank(text[pos - 1]))
    --pos;
  if (pos == 0)
    return 0;
  if (IsLineBreak(text[pos - 1]))
    return PreviousStop(pos);
  if (IsWordChar(text[pos - 1])) {
    while (pos > 0 && IsWordChar(text[pos - 1]))
      --pos;
  } else {
    --pos;
  }
  return FitPosition(pos);
}

std::size_t EditControl::PositionAtPoint(POINT client) {
  const int height = font_->LineHeight();
  // Rounds towards minus infinity, since plain division would put points just above the window in
  // row 0. With a height of 16, y = -1 and y = -16 give row -1, and y = -17 gives row -2.
  const int row = client.y < 0 ? -1 - (-client.y - 1) / height : client.y / height;
  const int line = std::clamp(top_line_ + row, 0, LineCount() - 1);
  ShownLine shown = layout_.Line(buffer_, line);
  std::u16string_view text =
      std::u16string_view(buffer_.Text()).substr(shown.begin, shown.end - shown.begin);
  LineGeometry g = font_->Measure(text, Rtl());
  const int x = client.x - LineLeft(g, text);
  std::size_t best = 0;
  int best_distance = -1;
  for (std::size_t k = 0; k <= text.size(); ++k) {
    if (!g.caret_stop[k])
      continue;
    // A wrapped line's end is the next line's start: stop before its last unit instead.
    if (k == text.size() && !shown.ends_paragraph && k > 0)
      continue;
    const int distance = std::abs(g.caret_x[k] - x);
    // On equal distance the earlier position wins.
    if (best_distance < 0 || distance < best_distance) {
      best = k;
      best_distance = distance;
    }
  }
  return shown.begin + best;
}

std::size_t EditControl::MoveVertically(std::size_t pos, int lines) {
  const int line = LineOfPosition(pos);
  // The column is taken once and kept through repeated vertical moves, so passing a short line
  // does not pull the caret left for good.
  if (!desired_x_)
    desired_x_ = CaretXInLine(layout_.Line(buffer_, line), pos);
  const int target = std::clamp(line + lines, 0, LineCount() - 1);
  const int height = font_->LineHeight();
  return PositionAtPoint({*desired_x_, (target - top_line_) * height + height / 2});
}

void EditControl::KeyDown(int vk) {
  const bool shift = IsKeyDown(VK_SHIFT);
  const bool ctrl = IsKeyDown(VK_CONTROL);
  const std::size_t size = buffer_.Size();
  const bool has_selection = anchor_ != caret_;
  std::optional<std::size_t> target;
  // Select clears desired_x_, so a vertical move saves the column here and puts it back after
  // selecting.
  std::optional<int> keep_x;
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT: {
      // In right-to-left reading order the left arrow moves on through the text.
      const bool forward = (vk == VK_RIGHT) != Rtl();
      // A plain arrow with a selection only collapses it to the end in the direction of movement.
      if (has_selection && !shift && !ctrl)
        target = forward ? SelectionEnd() : SelectionStart();
      else if (ctrl)
        target = forward ? NextWord(caret_) : PreviousWord(caret_);
      else
        target = forward ? NextStop(caret_) : PreviousStop(caret_);
      break;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!multiline_)
        break;
      const int page = std::max(1, VisibleLines());
      const int lines = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -page : page;
      // The view scrolls before the caret moves by the same number of lines; MoveVertically then
      // works from the new top_line_.
      if (vk == VK_PRIOR || vk == VK_NEXT)
        ScrollLines(lines);
      target = MoveVertically(caret_, lines);
      keep_x = desired_x_;
      break;
    }
    case VK_HOME:
      target = ctrl ? 0 : LineStart(LineOfPosition(caret_));
      break;
    case VK_END:
      if (ctrl) {
        target = size;
      } else {
        // The end of a wrapped line is also the start of the next, where the caret would be shown,
        // so End stops one cluster earlier.
        ShownLine shown = layout_.Line(buffer_, LineOfPosition(caret_));
        target = shown.ends_paragraph ? shown.end : PreviousStop(shown.end);
      }
      break;
    case VK_DELETE:
      if (shift)
        Cut();
      else if (has_selection)
        Clear();
      else if (caret_ < size && !ReadOnly()) {
        // Selects the next cluster and deletes it as a selection. The read-only test comes first,
        // as otherwise a refused deletion would leave that cluster selected.
        anchor_ = NextStop(caret_);
        ReplaceSelection(u"", Origin::kUser, true);
      }
      return;
    case VK_INSERT:
      if (ctrl)
        Copy();
      else if (shift)
        Paste();
      return;
    default:
      return;
  }
  if (!target)
    return;
  // With Shift the anchor stays and the selection grows or shrinks; without it both ends move to
  // the target.
  Select(shift ? anchor_ : *target, *target);
  if (keep_x)
    desired_x_ = keep_x;
  ScrollCaretIntoView();
}

void EditControl::Char(char16_t ch) {
  switch (ch) {
    case 0x01:  // Ctrl+A
      Select(0, buffer_.Size());
      return;
    case 0x03:  // Ctrl+C
      Copy();
      return;
    case 0x16:  // Ctrl+V
      Paste();
      return;
    case 0x18:  // Ctrl+X
      Cut();
      return;
    case 0x1A:  // Ctrl+Z
      Undo();
      return;
    case u'\b':
      if (anchor_ == caret_) {
        if (caret_ == 0 || ReadOnly())
          return;
        // Like Delete, Backspace extends the selection over one stop, so in a multi-line Edit a CR
        // LF goes as a whole.
        anchor_ = PreviousStop(caret_);
      }
      ReplaceSelection(u"", Origin::kUser, true);
      return;
    case u'\r':
    case u'\n':
      if (multiline_)
        ReplaceSelection(u"\r\n", Origin::kUser, true, true);
      return;
    case u'\t':
      if (multiline_)
        ReplaceSelection(u"\t", Origin::kUser, true, true);
      return;
    default:
      if (ch < 0x20 || ch == 0x7F)
        return;
      // The last argument marks the change as typing, which lets a run of characters be undone in
      // one step.
      ReplaceSelection(std::u16string_view(&ch, 1), Origin::kUser, true, true);
      return;
  }
}

void EditControl::MouseDown(POINT client, bool extend) {
  const std::size_t pos = PositionAtPoint(client);
  Select(extend ? anchor_ : pos, pos);
  dragging_ = true;
  // Capture keeps the mouse messages coming while the pointer is outside the window, which
  // dragging past an edge relies on.
  SetCapture(hwnd_);
  ScrollCaretIntoView();
}

void EditControl::MouseMove(POINT client) {
  if (!dragging_)
    return;
  const RECT r = TextRect();
  // Scrolls one line per mouse message, before the position is looked up, so the selection reaches
  // into the line just brought in.
  if (client.y < r.top)
    ScrollLines(-1);
  else if (client.y >= r.bottom)
    ScrollLines(1);
  const std::size_t pos = PositionAtPoint(client);
  if (pos != caret_)
    Select(anchor_, pos);
}

void EditControl::MouseUp() {
  if (!dragging_)
    return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, so the drag already
  // counts as over when that message arrives.
  dragging_ = false;
  if (GetCapture() == hwnd_)
    ReleaseCapture();
}

void EditControl::DoubleClick(POINT client) {
  const std::u16string& text = buffer_.Text();
  std::size_t begin = PositionAtPoint(client);
  std::size_t end = begin;
  auto same_kind = [](char16_t a, char16_t b) {
    return IsWordChar(a) == IsWordChar(b) && IsBlank(a) == IsBlank(b) && !IsLineBreak(b);
  };
  // Grows both ways over units of the same kind (word, blank or other) without crossing a line
  // break: in "foo bar" a click at 5 selects 4 to 7. At the end of a line or of the text, the run
  // to the left is taken instead.
  if (begin < text.size() && !IsLineBreak(text[begin])) {
    const char16_t kind = text[begin];
    while (end < text.size() && same_kind(kind, text[end]))
      ++end;
    while (begin > 0 && same_kind(kind, text[begin - 1]))
      --begin;
  } else if (begin > 0 && !IsLineBreak(text[begin - 1])) {
    const char16_t kind = text[begin - 1];
    while (begin > 0 && same_kind(kind, text[begin - 1]))
      --begin;
  }
  Select(begin, end);
  dragging_ = false;
}

}  // namespace win::detail::edit

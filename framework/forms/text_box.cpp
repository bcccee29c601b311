/*
 * Keeps a text that lives in text_ while there is no window and in the Edit window while there is
 * one. CreateControlWindow hands text_ to the new window, Text reads the window back, and
 * Unrealize saves its text again. Change is raised either from the window's EN_CHANGE notice or
 * directly by SetText.
 */
#include "framework/forms/text_box.h"

#include <vector>

#include "framework/forms/form.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/system_classes.h"

namespace framework {

namespace {

constexpr win::DWORD kEditMultiLine = win::ES_MULTILINE;
constexpr win::DWORD kEditAutoVScroll = win::ES_AUTOVSCROLL;
constexpr win::DWORD kEditAutoHScroll = win::ES_AUTOHSCROLL;
constexpr win::DWORD kEditWantReturn = win::ES_WANTRETURN;
constexpr int kEditChangeNotification = win::EN_CHANGE;

}  // namespace

TextBox::TextBox(Form& form, std::u16string name)
    : Control(form, std::move(name)), font_([this](const std::u16string&) {
        if (hwnd_)
          win::SendMessageW(hwnd_, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(font_.Handle()),
                            win::TRUE);
      }) {
  // A clone, so the box has a font object of its own. The callback above tests hwnd_ because fonts
  // can be set before the window exists.
  font_.Set(Container().ContainerSurface().Font()->Clone());
}

std::u16string TextBox::Text() const {
  if (!hwnd_)
    return text_;
  const int length = win::GetWindowTextLengthW(hwnd_);
  // One element more than the length, for the terminating null that GetWindowTextW writes.
  std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 1);
  const int copied = win::GetWindowTextW(hwnd_, buffer.data(), length + 1);
  return std::u16string(buffer.data(), static_cast<std::size_t>(copied));
}

void TextBox::SetText(std::u16string_view text) {
  text_ = std::u16string(text);
  if (hwnd_) {
    // A single-line edit window's change notice raises Change; a multi-line one sends none.
    win::SetWindowTextW(hwnd_, text_.c_str());
    // Returning here keeps a single-line box from raising Change twice, since HandleCommand has
    // raised it already.
    if (!multi_line_)
      return;
  }
  RaiseEvent(Change);
}

win::HWND TextBox::CreateControlWindow(win::HWND parent, const win::RECT& bounds) {
  win::DWORD style = win::WS_CHILD | win::WS_TABSTOP | win::WS_CLIPSIBLINGS;
  if (multi_line_) {
    style |= kEditMultiLine | kEditWantReturn;
    if (scroll_bars_ == framework::ScrollBars::kNone ||
        scroll_bars_ == framework::ScrollBars::kVertical)
      style |= kEditAutoVScroll;
  } else {
    style |= kEditAutoHScroll;
  }
  // In a multi-line box ES_AUTOHSCROLL turns word wrap off, so there it comes only with a
  // horizontal bar.
  if (scroll_bars_ == framework::ScrollBars::kHorizontal ||
      scroll_bars_ == framework::ScrollBars::kBoth)
    style |= win::WS_HSCROLL | kEditAutoHScroll;
  if (multi_line_ && (scroll_bars_ == framework::ScrollBars::kVertical ||
                      scroll_bars_ == framework::ScrollBars::kBoth))
    style |= win::WS_VSCROLL;
  win::RegisterSystemControlClasses();
  const win::HWND window = win::CreateWindowExW(
      win::WS_EX_CLIENTEDGE, u"Edit", text_.c_str(), style, bounds.left, bounds.top,
      bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr, nullptr, nullptr);
  // A new edit window starts with the system font until it is told otherwise.
  if (window)
    win::SendMessageW(window, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(font_.Handle()),
                      win::FALSE);
  return window;
}

void TextBox::Unrealize() {
  // Read before the base class unrealizes the control, while the window can still be asked.
  if (hwnd_)
    text_ = Text();
  Control::Unrealize();
}

void TextBox::HandleCommand(int code) {
  if (code == kEditChangeNotification)
    RaiseEvent(Change);
}

void TextBox::CopyDesignFrom(Control& source) {
  Control::CopyDesignFrom(source);
  if (const auto* box = dynamic_cast<const TextBox*>(&source)) {
    multi_line_ = box->multi_line_;
    scroll_bars_ = box->scroll_bars_;
    font_.Set(box->Font() ? box->Font()->Clone() : nullptr);
  }
}

}  // namespace framework

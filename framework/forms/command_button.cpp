/*
 * Draws a push button and turns mouse, Space and access-key input into Click. Window messages
 * arrive in OnMessage, which updates the tracking and pushed flags and repaints; a completed
 * gesture ends in Press, which raises the event. The caption lives in a member until the window
 * exists, after which painting and access-key matching read the window's own text. Default and
 * cancel flags are kept exclusive by walking the form's controls.
 */
#include "framework/forms/command_button.h"

#include "framework/forms/access_key.h"
#include "framework/forms/form.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "platform/window/rect_api.h"

namespace framework {

// The caption starts as the control's name. The font callback may run before the window exists,
// hence its hwnd_ check.
CommandButton::CommandButton(Form& form, std::u16string name)
    : WindowControl(form, std::move(name)), caption_(Name()), font_([this](const std::u16string&) {
        if (hwnd_)
          win::InvalidateRect(hwnd_, nullptr, win::TRUE);
      }) {
  // A clone of the container's font, so that changing the button's font does not change the
  // container's.
  font_.Set(Container().ContainerSurface().Font()->Clone());
}

void CommandButton::SetCaption(std::u16string_view caption) {
  caption_ = std::u16string(caption);
  if (hwnd_) {
    // Goes straight to the default procedure, which stores the text without passing through
    // OnMessage; the repaint therefore follows here.
    win::DefWindowProcW(hwnd_, win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(caption_.c_str()));
    win::InvalidateRect(hwnd_, nullptr, win::TRUE);
  }
}

// Turning the flag off touches this button only, so a form may end up with no default button.
void CommandButton::SetDefault(bool on) {
  if (on)
    for (const auto& control : ParentForm().Controls())
      if (auto* button = dynamic_cast<CommandButton*>(control.get()); button && button != this)
        button->default_ = false;
  default_ = on;
}

void CommandButton::SetCancel(bool on) {
  if (on)
    for (const auto& control : ParentForm().Controls())
      if (auto* button = dynamic_cast<CommandButton*>(control.get()); button && button != this)
        button->cancel_ = false;
  cancel_ = on;
}

void CommandButton::Press(int) {
  // Mouse, Space and access key all come through here, so a disabled button raises no Click
  // whichever way it is pressed.
  if (Enabled())
    RaiseEvent(Click);
}

bool CommandButton::HasAccessKey(char16_t key) const {
  // AccessKeyOf gives 0 for a caption without a key, so a zero key must be refused or it would
  // match such captions. The key has to come in upper case: "&Save" matches S, not s.
  return key != 0 && AccessKeyOf(ShownText()) == key;
}

std::u16string CommandButton::ShownText() const {
  if (!hwnd_)
    return caption_;
  const int length = win::GetWindowTextLengthW(hwnd_);
  // One unit more than the length, for the terminating null that GetWindowTextW writes; the resize
  // then cuts the text to the units really copied.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  text.resize(static_cast<std::size_t>(win::GetWindowTextW(hwnd_, text.data(), length + 1)));
  return text;
}

void CommandButton::OnAccessKey(char16_t) {
  // Taking the focus and raising Click can run handlers that let go of this button, so it is held
  // until Press has returned.
  const auto alive = KeepAlive();
  if (CanTakeFocus())
    SetFocus();
  Press(0);
}

void CommandButton::CopyDesignFrom(Control& source) {
  Control::CopyDesignFrom(source);
  if (const auto* button = dynamic_cast<const CommandButton*>(&source)) {
    // Sets the member only and sends nothing to a window. The font is cloned so the two buttons
    // can be changed separately.
    caption_ = button->caption_;
    font_.Set(button->Font() ? button->Font()->Clone() : nullptr);
  }
}

void CommandButton::SetPushed(bool pushed) {
  // Mouse moves call this repeatedly while the button is held; only a real change causes a
  // repaint.
  if (pushed == pushed_)
    return;
  pushed_ = pushed;
  win::InvalidateRect(hwnd_, nullptr, win::FALSE);
}

void CommandButton::PaintButton() {
  win::PAINTSTRUCT paint{};
  const win::HDC dc = win::BeginPaint(hwnd_, &paint);
  win::RECT area{};
  win::GetClientRect(hwnd_, &area);
  win::UINT state = win::DFCS_BUTTONPUSH;
  if (pushed_)
    state |= win::DFCS_PUSHED;
  if (!Enabled())
    state |= win::DFCS_INACTIVE;
  win::DrawFrameControl(dc, &area, win::DFC_BUTTON, state);
  {
    const win::SelectedObject font(dc, font_.Handle());
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, win::GetSysColor(Enabled() ? win::COLOR_BTNTEXT : win::COLOR_GRAYTEXT));
    win::RECT text = area;
    // Shifts the caption by one pixel with the sunken frame.
    if (pushed_)
      win::OffsetRect(&text, 1, 1);
    const std::u16string shown = ShownText();
    win::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                   win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
  }
  if (win::GetFocus() == hwnd_) {
    win::RECT focus = area;
    win::InflateRect(&focus, -4, -4);
    win::DrawFocusRect(dc, &focus);
  }
  win::EndPaint(hwnd_, &paint);
}

win::LRESULT CommandButton::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                      win::LPARAM lparam) {
  switch (msg) {
    case win::WM_PAINT:
      PaintButton();
      return 0;
    case win::WM_ERASEBKGND:
      // Claims the background as erased, since painting covers the whole client area; erasing
      // first would flicker.
      return 1;
    case win::WM_GETFONT:
      return reinterpret_cast<win::LRESULT>(font_.Handle());
    case win::WM_SETTEXT: {
      const win::LRESULT result = win::DefWindowProcW(hwnd, msg, wparam, lparam);
      win::InvalidateRect(hwnd, nullptr, win::TRUE);
      return result;
    }
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
      // Set before the capture is taken. A double click's second press counts as an ordinary
      // press, so quick clicking loses none.
      tracking_ = true;
      win::SetCapture(hwnd);
      if (CanTakeFocus())
        win::SetFocus(hwnd);
      SetPushed(true);
      return 0;
    case win::WM_MOUSEMOVE:
      if (tracking_) {
        win::RECT area{};
        win::GetClientRect(hwnd, &area);
        // The capture also delivers positions outside the window, which may be negative. Without
        // the cast to short, -1 would be read as 65535.
        const win::POINT at{static_cast<short>(win::LOWORD(lparam)),
                            static_cast<short>(win::HIWORD(lparam))};
        SetPushed(win::PtInRect(&area, at) != win::FALSE);
      }
      return 0;
    case win::WM_LBUTTONUP: {
      if (!tracking_)
        return 0;
      tracking_ = false;
      // Read before the state is cleared, as ReleaseCapture sends WM_CAPTURECHANGED, which resets
      // it too. It is false when the pointer was released off the button, and then no click
      // follows. Press comes last, after the button is back at rest.
      const bool click = pushed_;
      SetPushed(false);
      win::ReleaseCapture();
      if (click)
        Press(0);
      return 0;
    }
    case win::WM_KEYDOWN:
      if (wparam == static_cast<win::WPARAM>(win::VK_SPACE)) {
        space_down_ = true;
        SetPushed(true);
      }
      return 0;
    case win::WM_KEYUP:
      // Space must have gone down here too: a release whose press went to another control does not
      // click.
      if (wparam == static_cast<win::WPARAM>(win::VK_SPACE) && space_down_) {
        space_down_ = false;
        SetPushed(false);
        Press(0);
      }
      return 0;
    case win::WM_ENABLE:
      // The caption's colour and the frame follow the enabled state.
      win::InvalidateRect(hwnd, nullptr, win::FALSE);
      return 0;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
      win::InvalidateRect(hwnd, nullptr, win::FALSE);
      // Only gaining the focus updates the form's active control; both messages repaint the focus
      // rectangle.
      if (msg == win::WM_SETFOCUS)
        ParentForm().SyncActiveControl();
      return 0;
    case win::WM_CAPTURECHANGED:
      // Losing the capture to another window abandons the press, so a later button release raises
      // no Click.
      tracking_ = false;
      SetPushed(false);
      return 0;
    default:
      return win::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace framework

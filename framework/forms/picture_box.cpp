/*
 * Joins a child window, a drawing surface and a set of contained controls into one control that
 * paints itself and raises its own mouse events. The surface is attached once the window exists
 * and detached before the window goes. Messages not handled here go to the mouse event source, and
 * commands that no contained control takes are sent on to the form.
 */
#include "framework/forms/picture_box.h"

#include "framework/forms/form.h"

namespace framework {

PictureBox::PictureBox(Form& form, std::u16string name)
    : WindowControl(form, std::move(name)), surface_([this](const std::u16string& property) {
        // A change of ScaleUnits alters no pixel already drawn, so it causes no repaint, but the
        // ambient notification is still sent.
        if (hwnd_ && property != u"ScaleUnits")
          win::InvalidateRect(hwnd_, nullptr, win::TRUE);
        NotifyAmbientChanged(property);
      }) {
  surface_.SetFont(Container().ContainerSurface().Font()->Clone());
  SetTabStop(false);
}

PictureBox::~PictureBox() {
  // What it holds goes back to the form rather than losing its container.
  const std::vector<Control*> children = Children();
  // The loop runs over a separate vector, so moving a child to the form cannot disturb it.
  for (Control* child : children)
    child->SetContainer(ParentForm());
  surface_.Detach();
}

void PictureBox::SetBorderStyle(int style) {
  // Any value but 0 becomes 1, so 5 and -1 both turn the border on.
  border_style_ = style == 0 ? 0 : 1;
  if (!hwnd_)
    return;
  win::SetWindowLongW(hwnd_, win::GWL_EXSTYLE, static_cast<win::LONG>(ControlExStyle()));
  // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it
  // calculate the frame again; position, size and order stay as they are.
  win::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                    win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE |
                        win::SWP_FRAMECHANGED);
}

win::DWORD PictureBox::ControlExStyle() const {
  return border_style_ == 1 ? win::WS_EX_CLIENTEDGE : 0;
}

double PictureBox::ScaleWidth() const {
  win::RECT client{};
  // Without a window there is no client area to ask for, so the control's own bounds are measured
  // instead.
  if (hwnd_)
    win::GetClientRect(hwnd_, &client);
  else
    client = PixelBounds();
  return surface_.ToScale(client.right - client.left);
}

double PictureBox::ScaleHeight() const {
  win::RECT client{};
  if (hwnd_)
    win::GetClientRect(hwnd_, &client);
  else
    client = PixelBounds();
  return surface_.ToScale(client.bottom - client.top);
}

void PictureBox::Refresh() {
  if (hwnd_)
    win::RedrawWindow(
        hwnd_, nullptr, nullptr,
        win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
}

void PictureBox::Realize() {
  WindowControl::Realize();
  // The base class may leave the control without a window, and then there is nothing to attach to.
  if (hwnd_)
    surface_.Attach(hwnd_);
}

void PictureBox::Unrealize() {
  surface_.Detach();
  WindowControl::Unrealize();
}

void PictureBox::BoundsChanged() {
  if (!hwnd_)
    return;
  surface_.Resized();
  ArrangeAligned();
}

win::LRESULT PictureBox::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                   win::LPARAM lparam) {
  switch (msg) {
    case win::WM_ERASEBKGND:
      // Returning 1 tells Windows that the background needs no erasing before WM_PAINT.
      return 1;
    case win::WM_PAINT:
      PaintContainerWindow([this] { RaiseEvent(Paint); });
      return 0;
    case win::WM_GETFONT:
      return reinterpret_cast<win::LRESULT>(surface_.FontHandle());
    case win::WM_SETCURSOR:
      return OnSetCursor(wparam, lparam);
    case win::WM_SIZE:
      return OnSize();
    case win::WM_COMMAND:
      return OnCommand(wparam, lparam);
    default:  // the mouse messages, then the default handling
      return mouse_.OnMessage(hwnd, msg, wparam, lparam);
  }
}

win::LRESULT PictureBox::OnSize() {
  // The surface and the aligned children are brought up to date first, so a Resize handler finds
  // the new layout.
  surface_.Resized();
  ArrangeAligned();
  RaiseEvent(Resize);
  return 0;
}

win::LRESULT PictureBox::OnCommand(win::WPARAM wparam, win::LPARAM lparam) {
  // True means that a control of this box took the command, so the form does not get it as well.
  if (RouteCommand(wparam, lparam))
    return 0;
  // Raw child windows' notifications go on to the form, as they would from a frame.
  return win::SendMessageW(ParentForm().ContainerWindow(), win::WM_COMMAND, wparam, lparam);
}

}  // namespace framework

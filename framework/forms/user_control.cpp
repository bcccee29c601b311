/*
 * Hosts a control whose behaviour comes from its On hooks, either in a window of its own or
 * painted on its container. Realize runs the initialising and property hooks, attaches the drawing
 * surface and reports size and visibility; Unrealize runs the closing hooks and keeps the written
 * settings in stored_ for the next Realize. Mouse input of both kinds meets in HandleMouse, coming
 * from OnMessage or WindowlessMouse. Hooks run through Call and can unload the form, so realized_
 * is tested again where later steps depend on it.
 */
#include "framework/forms/user_control.h"

#include "framework/error_reporting.h"
#include "framework/forms/form.h"
#include "framework/property_bag_objects.h"
#include "platform/gdi/owned.h"

namespace framework {

UserControl::UserControl(Form& form, std::u16string name, bool windowless)
    : WindowControl(form, std::move(name)),
      windowless_(windowless),
      surface_([this](const std::u16string&) { Invalidate(); }) {
  surface_.SetFont(Container().ContainerSurface().Font()->Clone());
  surface_.SetBackColor(Container().ContainerSurface().BackColor());
}

UserControl::~UserControl() {
  surface_.Detach();
}

// Holds the control for the length of the hook, so that a handler dropping the last outside
// reference does not destroy it in the middle of the call.
template <class Hook>
void UserControl::Call(Hook&& hook) {
  const auto alive = KeepAlive();
  CallHandler(std::forward<Hook>(hook));
}

AmbientProperties UserControl::Ambient() const {
  ControlContainer& container = Container();
  DrawingSurface& surface = container.ContainerSurface();
  AmbientProperties ambient;
  ambient.Font = surface.Font();
  ambient.BackColor = surface.BackColor();
  ambient.ForeColor = surface.ForeColor();
  ambient.DisplayName = Name();
  // An index of 0 or more is appended, so Dial with index 2 becomes Dial(2). The digits are ASCII,
  // which lets them be widened one by one.
  if (Index() >= 0) {
    const std::string index = std::to_string(Index());
    ambient.DisplayName += u"(" + std::u16string(index.begin(), index.end()) + u")";
  }
  ambient.ScaleUnits = ScaleUnitsText(surface.Mode());
  ambient.UserMode = true;
  ambient.DisplayAsDefault = default_;
  return ambient;
}

// The name is not used: a change to any property makes the next Unrealize write the settings
// again.
void UserControl::PropertyChanged(std::u16string_view) {
  settings_changed_ = true;
}

void UserControl::SetBackStyle(framework::BackStyle style) {
  back_style_ = style;
  Refresh();
}

void UserControl::SetMaskColor(win::DWORD color) {
  // Translated before the store, so that if this throws the old mask colour stays.
  TranslateColor(color);
  mask_color_ = color;
  Refresh();
}

void UserControl::SetDefault(bool on) {
  if (on == default_)
    return;
  // Only one user control of the form is to be the default, so a previous one is cleared and told
  // before this one takes over.
  if (on)
    for (const auto& control : ParentForm().Controls())
      if (auto* other = dynamic_cast<UserControl*>(control.get());
          other && other != this && other->default_) {
        other->default_ = false;
        other->AmbientChanged(u"DisplayAsDefault");
      }
  default_ = on;
  AmbientChanged(u"DisplayAsDefault");
}

win::SIZE UserControl::PixelSize() const {
  const win::RECT bounds = PixelBounds();
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void UserControl::Realize() {
  if (realized_ || !Container().ContainerWindow())
    return;
  // The reference inside Call ends with each hook; this one also covers the steps between them.
  const auto alive = KeepAlive();
  // Set before the hooks run, so that a nested Realize returns at once and an unload by a hook
  // shows up as false below.
  realized_ = true;
  Call([this] { OnInitialize(); });
  if (stored_) {
    // A copy, because a hook that unloads the form can make Unrealize replace stored_ during the
    // read.
    const PropertyBag bag = *stored_;
    Call([&] { OnReadProperties(bag); });
  } else {
    Call([this] { OnInitProperties(); });
  }
  // Changes reported while loading or initialising do not count. After a first run stored_ is
  // still empty, and that alone makes Unrealize write.
  settings_changed_ = false;
  if (!realized_)
    return;  // a hook unloaded the form
  if (windowless_) {
    surface_.AttachOffscreen(Container().ContainerWindow(), PixelSize());
  } else {
    WindowControl::Realize();
    if (hwnd_)
      surface_.Attach(hwnd_);
  }
  Call([this] { OnResize(); });
  if (Visible())
    Call([this] { OnShow(); });
  Invalidate();
}

void UserControl::Unrealize() {
  if (!realized_)
    return;
  const auto alive = KeepAlive();
  // Cleared first, so that Unrealize, Refresh or a change of bounds called from the hooks below
  // returns without doing anything.
  realized_ = false;
  if (Visible())
    Call([this] { OnHide(); });
  if (!stored_ || settings_changed_) {
    // Starts from the earlier bag, so entries the hook leaves alone are kept.
    PropertyBag bag = stored_.value_or(PropertyBag{});
    Call([&] { OnWriteProperties(bag); });
    stored_ = std::move(bag);
    settings_changed_ = false;
  }
  Call([this] { OnTerminate(); });
  // The surface lets go of the window before the window is destroyed.
  surface_.Detach();
  if (windowless_) {
    Invalidate();
  } else {
    DestroyDetached(hwnd_);
    hwnd_ = nullptr;
  }
}

bool UserControl::CanTakeFocus() const {
  // A windowless control has no window that could hold the keyboard focus.
  return can_get_focus_ && !windowless_ && Control::CanTakeFocus();
}

void UserControl::Refresh() {
  if (!realized_)
    return;
  if (!windowless_ && hwnd_ && surface_.AutoRedraw())
    ApplyMaskRegion();
  Invalidate();
  // Paints now instead of waiting for the message loop; a windowless control is painted by its
  // container's window.
  if (const win::HWND window = hwnd_ ? hwnd_ : Container().ContainerWindow())
    win::UpdateWindow(window);
}

void UserControl::ApplyMaskRegion() {
  // Only the pixels that differ from the mask colour belong to the window.
  const win::HDC image = surface_.ImageDC();
  if (!image)
    return;
  if (back_style_ != framework::BackStyle::kTransparent) {
    // A null region gives the window its full rectangle back, undoing a mask set while the style
    // was transparent.
    win::SetWindowRgn(hwnd_, nullptr, win::TRUE);
    return;
  }
  const win::COLORREF mask = TranslateColor(mask_color_);
  const win::SIZE size = PixelSize();
  win::OwnedRegion region(win::CreateRectRgn(0, 0, 0, 0));
  for (int y = 0; y < size.cy; ++y) {
    int x = 0;
    while (x < size.cx) {
      // Each pass skips mask pixels and then measures one run of others. In a row 10 wide with the
      // mask at 0 to 2 and 7 to 9, start is 3 and x stops at 7, giving the rectangle (3, y, 7, y +
      // 1) with right and bottom exclusive. The next pass reaches the end with start equal to x
      // and adds nothing.
      while (x < size.cx && win::GetPixel(image, x, y) == mask)
        ++x;
      const int start = x;
      while (x < size.cx && win::GetPixel(image, x, y) != mask)
        ++x;
      if (x > start) {
        const win::OwnedRegion run(win::CreateRectRgn(start, y, x, y + 1));
        win::CombineRgn(region.get(), region.get(), run.get(), win::RGN_OR);
      }
    }
  }
  win::SetWindowRgn(hwnd_, region.release(), win::TRUE);  // the window owns it
}

void UserControl::PaintWindowless(win::HDC dc) {
  const win::SIZE size = PixelSize();
  // With a stored image the image alone is copied and OnPaint is not called. TransparentBlt leaves
  // out the pixels of the mask colour, so the container shows through there.
  if (const win::HDC image = surface_.ImageDC()) {
    if (back_style_ == framework::BackStyle::kTransparent)
      win::TransparentBlt(dc, 0, 0, size.cx, size.cy, image, 0, 0, size.cx, size.cy,
                          TranslateColor(mask_color_));
    else
      win::BitBlt(dc, 0, 0, size.cx, size.cy, image, 0, 0, win::SRCCOPY);
    return;
  }
  if (back_style_ == framework::BackStyle::kOpaque) {
    const win::RECT area{0, 0, size.cx, size.cy};
    surface_.Paint(dc, area);
  }
  Call([&] { OnPaint(dc); });
}

void UserControl::PaintOwnWindow() {
  win::PAINTSTRUCT paint{};
  // BeginPaint also validates the window; without it WM_PAINT would keep coming back.
  const win::HDC dc = win::BeginPaint(hwnd_, &paint);
  win::RECT client{};
  win::GetClientRect(hwnd_, &client);
  // With AutoRedraw the surface supplies the whole picture and OnPaint is skipped. Without it the
  // surface paints only for the opaque style, and OnPaint draws on top.
  if (surface_.AutoRedraw() || back_style_ == framework::BackStyle::kOpaque)
    surface_.Paint(dc, client);
  if (!surface_.AutoRedraw())
    Call([&] { OnPaint(dc); });
  win::EndPaint(hwnd_, &paint);
}

bool UserControl::HitTest(win::POINT point) {
  bool hit = true;
  Call([&] { hit = OnHitTest(surface_.ToScale(point.x), surface_.ToScale(point.y)); });
  return hit;
}

void UserControl::HandleMouse(win::UINT msg, win::WPARAM wparam, win::POINT point) {
  const int button = ButtonOfMessage(msg);
  const int shift = CurrentShiftState();
  // The point is in pixels from the control's own corner; the hooks get it in the surface's scale
  // units.
  const double x = surface_.ToScale(point.x);
  const double y = surface_.ToScale(point.y);
  switch (msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
      if (msg == win::WM_LBUTTONDOWN)
        left_pressed_ = true;
      Call([&] { OnMouseDown(button, shift, x, y); });
      break;
    case win::WM_LBUTTONDBLCLK:
      // The second press of a double click raises DblClick in place of MouseDown and Click.
      left_pressed_ = false;
      Call([&] { OnDblClick(); });
      break;
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
    case win::WM_MBUTTONUP: {
      // A press dragged off the control and released outside is no click.
      const bool click =
          msg == win::WM_LBUTTONUP && std::exchange(left_pressed_, false) && ReleasedInside(point);
      // The click was settled before this hook runs. A left release clears left_pressed_ even when
      // it falls outside, while a right or middle release leaves it alone.
      Call([&] { OnMouseUp(button, shift, x, y); });
      if (click && realized_)
        Call([&] { OnClick(); });
      break;
    }
    case win::WM_MOUSEMOVE: {
      // A move message names no single button, so the held ones are combined from the flags in
      // wparam.
      int held = 0;
      if (wparam & win::MK_LBUTTON)
        held |= kLeftButton;
      if (wparam & win::MK_RBUTTON)
        held |= kRightButton;
      if (wparam & win::MK_MBUTTON)
        held |= kMiddleButton;
      Call([&] { OnMouseMove(held, shift, x, y); });
      break;
    }
    default:
      break;
  }
}

bool UserControl::ReleasedInside(win::POINT point) const {
  const win::RECT bounds = PixelBounds();
  // The far edges are exclusive: a width of 50 accepts x from 0 to 49.
  return point.x >= 0 && point.y >= 0 && point.x < bounds.right - bounds.left &&
         point.y < bounds.bottom - bounds.top;
}

void UserControl::WindowlessMouse(win::UINT msg, win::WPARAM wparam, win::POINT point) {
  HandleMouse(msg, wparam, point);
}

bool UserControl::HasAccessKey(char16_t key) const {
  for (char16_t c : access_keys_) {
    // Only a to z are folded to upper case, so a letter in key must arrive in upper case to match.
    const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    if (upper == key)
      return true;
  }
  return false;
}

void UserControl::OnAccessKey(char16_t key) {
  const auto alive = KeepAlive();
  if (CanTakeFocus())
    SetFocus();
  // The key as the control listed it among its access keys.
  int ascii = key;
  // With s listed and key S, c == S - A + a holds and the hook gets 115 instead of 83. If both
  // cases are listed, the later one wins.
  for (char16_t c : access_keys_)
    if (HasAccessKey(key) && (c == key || c == key - u'A' + u'a'))
      ascii = c;
  Call([&] { OnAccessKeyPress(ascii); });
}

void UserControl::Press(int key) {
  const int ascii = key == win::VK_ESCAPE ? 27 : 13;
  // Any key other than Escape is reported as 13, the code of Enter.
  Call([&] { OnAccessKeyPress(ascii); });
}

void UserControl::AmbientChanged(const std::u16string& property) {
  if (!realized_)
    return;
  Call([&] { OnAmbientChanged(property); });
}

bool UserControl::PreTranslateKey(const win::MSG& msg) {
  bool handled = false;
  Call([&] { handled = OnTranslateAccelerator(msg); });
  return handled;
}

void UserControl::FocusEntered() {
  Call([this] { OnEnterFocus(); });
}

void UserControl::FocusLeft() {
  Call([this] { OnExitFocus(); });
}

void UserControl::CopyDesignFrom(Control& source) {
  Control::CopyDesignFrom(source);
  // A new element starts from the stored settings of the element it copies.
  auto* original = dynamic_cast<UserControl*>(&source);
  if (!original)
    return;
  // A live source can hold settings newer than its stored bag, so it writes them into a fresh one
  // and its own stays as it was. From an unloaded source the last stored bag is taken; if there is
  // none, Realize will run OnInitProperties.
  if (original->realized_) {
    PropertyBag bag;
    original->Call([&] { original->OnWriteProperties(bag); });
    stored_ = std::move(bag);
  } else {
    stored_ = original->stored_;
  }
}

win::DWORD UserControl::ControlStyle() const {
  return can_get_focus_ ? win::WS_TABSTOP : 0;
}

void UserControl::BoundsChanged() {
  // Nothing is lost by returning here, as Realize calls OnResize itself.
  if (!realized_)
    return;
  if (windowless_)
    surface_.Resized(PixelSize());
  else
    surface_.Resized();
  Call([this] { OnResize(); });
}

win::LRESULT UserControl::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                    win::LPARAM lparam) {
  switch (msg) {
    case win::WM_ERASEBKGND:
      // Reports the erase as done and leaves the background to PaintOwnWindow.
      return 1;
    case win::WM_PAINT:
      PaintOwnWindow();
      return 0;
    case win::WM_GETFONT:
      return reinterpret_cast<win::LRESULT>(surface_.FontHandle());
    case win::WM_SETFOCUS:
      ParentForm().SyncActiveControl();
      return 0;
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
      if (CanTakeFocus() && win::GetFocus() != hwnd)
        SetFocus();
      // With the capture the release arrives here even when the pointer has left the window, so
      // left_pressed_ does not stay set.
      win::SetCapture(hwnd);
      // The casts to short keep the sign: under capture, 5 pixels left of the window arrives as
      // 65531 and becomes -5, which ReleasedInside then rejects.
      HandleMouse(
          msg, wparam,
          {static_cast<short>(win::LOWORD(lparam)), static_cast<short>(win::HIWORD(lparam))});
      return 0;
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
    case win::WM_MBUTTONUP:
      // Released before the hooks run, and only if this window still holds it, since a handler may
      // have moved the capture elsewhere.
      if (win::GetCapture() == hwnd)
        win::ReleaseCapture();
      HandleMouse(
          msg, wparam,
          {static_cast<short>(win::LOWORD(lparam)), static_cast<short>(win::HIWORD(lparam))});
      return 0;
    case win::WM_LBUTTONDBLCLK:
    case win::WM_MOUSEMOVE:
      HandleMouse(
          msg, wparam,
          {static_cast<short>(win::LOWORD(lparam)), static_cast<short>(win::HIWORD(lparam))});
      return 0;
    case win::WM_KEYDOWN:
    case win::WM_KEYUP: {
      int key = static_cast<int>(wparam);
      const int shift = CurrentShiftState();
      if (msg == win::WM_KEYDOWN)
        Call([&] { OnKeyDown(key, shift); });
      else
        Call([&] { OnKeyUp(key, shift); });
      return 0;
    }
    case win::WM_CHAR: {
      int ascii = static_cast<int>(wparam);
      Call([&] { OnKeyPress(ascii); });
      return 0;
    }
    case win::WM_COMMAND:
      // For a control's notice lparam is the child window and the high word of wparam the code, so
      // the notice is passed to the control owning that window.
      if (Control* control = ParentForm().ControlFromWindow(reinterpret_cast<win::HWND>(lparam));
          control && control != this) {
        control->HandleCommand(win::HIWORD(wparam));
        return 0;
      }
      return win::DefWindowProcW(hwnd, msg, wparam, lparam);
    default:
      return win::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace framework

/*
 * Implements the base that controls share and the container side that hosts them. A container
 * paints its windowless children after itself, hit-tests them from the top down and passes them
 * mouse input in their own coordinates. A control records its state in twips, so properties can be
 * set before a window exists; Realize later makes the window from that state. Both sides share the
 * container's children_ list, whose order is the z-order, and mouse_owner_, so a control leaving a
 * container has to clear itself from both.
 */
#include "framework/forms/control.h"

#include <algorithm>

#include "framework/forms/form.h"
#include "framework/forms/mouse_events.h"
#include "framework/runtime_error.h"
#include "framework/screen.h"
#include "framework/twips.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace framework {

// --- ControlContainer ------------------------------------------------------------------------

void ControlContainer::PaintWindowlessChildren(win::HDC dc) {
  // The loop runs over a copy, because a child's paint code may add or remove controls and so
  // change children_ while it is being walked.
  const std::vector<Control*> children = children_;
  for (Control* child : children) {
    if (!child->IsWindowless() || !child->Visible())
      continue;
    const win::RECT bounds = child->PixelBounds();
    const win::SavedDC saved(dc);  // put back also when the child's paint raises
    // The clip comes before the origin moves, since both calls take logical coordinates: after the
    // move the same bounds would be offset twice. The saved DC undoes both, so the next child
    // starts again from the container's origin.
    win::IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    win::OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
    child->PaintWindowless(dc);
  }
}

void ControlContainer::PaintContainerWindow(const std::function<void()>& raise_paint) {
  const win::HWND hwnd = ContainerWindow();
  win::PAINTSTRUCT paint{};
  // BeginPaint validates the update region. Without it and the matching EndPaint, Windows would
  // keep sending WM_PAINT.
  const win::HDC dc = win::BeginPaint(hwnd, &paint);
  win::RECT client{};
  win::GetClientRect(hwnd, &client);
  DrawingSurface& surface = ContainerSurface();
  surface.Paint(dc, client);
  // A persistent image already holds what the program drew, so the Paint event is needed only
  // without one.
  if (!surface.AutoRedraw())
    raise_paint();
  // A Paint handler can destroy the window, so it is asked for again rather than relying on the
  // handle read at the start.
  if (ContainerWindow())
    PaintWindowlessChildren(dc);
  win::EndPaint(hwnd, &paint);
}

Control* ControlContainer::WindowlessChildAt(win::POINT point) {
  // The list is walked backwards because painting goes forwards: the last child is drawn on top
  // and has to be hit first.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* child = *it;
    if (!child->IsWindowless() || !child->Visible())
      continue;
    const win::RECT bounds = child->PixelBounds();
    // Right and bottom are exclusive, as in any RECT. With left 10 and right 30, x = 29 is inside
    // and x = 30 is not, so two touching controls never both claim a pixel.
    if (point.x < bounds.left || point.x >= bounds.right || point.y < bounds.top ||
        point.y >= bounds.bottom)
      continue;
    if (child->HitTest({point.x - bounds.left, point.y - bounds.top}))
      return child;
  }
  return nullptr;
}

bool ControlContainer::RouteWindowlessMouse(win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
  const win::POINT point = MousePoint(lparam);
  // While a child holds the mouse it gets the message wherever the pointer is; hit-testing is used
  // only when there is no owner.
  Control* target = mouse_owner_ ? mouse_owner_ : WindowlessChildAt(point);
  if (!target || !target->Enabled())
    return false;
  const bool press = msg == win::WM_LBUTTONDOWN || msg == win::WM_RBUTTONDOWN ||
                     msg == win::WM_MBUTTONDOWN || msg == win::WM_LBUTTONDBLCLK;
  const bool release =
      msg == win::WM_LBUTTONUP || msg == win::WM_RBUTTONUP || msg == win::WM_MBUTTONUP;
  // The child that was pressed keeps the mouse until the release, as a window with the capture.
  if (press) {
    mouse_owner_ = target;
    // The capture keeps mouse messages coming to this window when the pointer is dragged outside
    // it, so the release is not lost.
    win::SetCapture(ContainerWindow());
  }
  // The event handler may remove the control from the form. This reference keeps the object alive
  // until the call has returned.
  const auto alive = target->weak_from_this().lock();
  const win::RECT bounds = target->PixelBounds();
  // During a drag these coordinates can be negative or exceed the size: with bounds.left at 100
  // and the pointer at 90, the child sees x = -10.
  target->WindowlessMouse(msg, wparam, {point.x - bounds.left, point.y - bounds.top});
  if (release && mouse_owner_) {
    // The owner is cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
    mouse_owner_ = nullptr;
    win::ReleaseCapture();
  }
  return true;
}

void ControlContainer::ArrangeAligned() {
  const win::HWND window = ContainerWindow();
  if (!window)
    return;
  win::RECT client{};
  win::GetClientRect(window, &client);
  int top = 0;
  for (Control* child : children_) {
    if (child->Align() != Align::kTop || !child->Visible())
      continue;
    const win::RECT bounds = child->PixelBounds();
    const int height = bounds.bottom - bounds.top;
    // Passing the child's own height back leaves it unchanged while position and width are set.
    // Two visible children 20 and 30 pixels high end up at 0 and 20, and a third would start at
    // 50.
    child->Move(0, TwipsFromPixels(top), TwipsFromPixels(client.right), TwipsFromPixels(height));
    top += height;
  }
}

win::LRESULT ControlContainer::OnSetCursor(win::WPARAM wparam, win::LPARAM lparam) {
  const win::HWND window = ContainerWindow();
  win::HCURSOR cursor = CursorOfMousePointer(Screen::MousePointer());
  // A program-wide pointer skips this test and so also wins over child windows, whose WM_SETCURSOR
  // reaches the parent first through DefWindowProc. Otherwise only the container's own client area
  // is searched for a windowless child; borders and child windows get the default handling.
  if (!cursor && reinterpret_cast<win::HWND>(wparam) == window &&
      win::LOWORD(lparam) == win::HTCLIENT) {
    win::POINT point{};
    win::GetCursorPos(&point);
    win::ScreenToClient(window, &point);
    Control* child = WindowlessChildAt(point);
    cursor = child ? child->Cursor() : nullptr;
  }
  if (!cursor)
    return win::DefWindowProcW(window, win::WM_SETCURSOR, wparam, lparam);
  win::SetCursor(cursor);
  // A nonzero result stops further processing, so the cursor just set stays.
  return win::TRUE;
}

bool ControlContainer::RouteCommand(win::WPARAM wparam, win::LPARAM lparam) {
  Control* control = ContainerForm().ControlFromWindow(reinterpret_cast<win::HWND>(lparam));
  if (!control)
    return false;
  // Keeps the control alive if its handler removes it, for instance a click that unloads the
  // clicked element.
  const auto alive = control->weak_from_this().lock();
  control->HandleCommand(win::HIWORD(wparam));
  return true;
}

void ControlContainer::NotifyAmbientChanged(const std::u16string& property) {
  const std::vector<Control*> children = children_;
  for (Control* child : children)
    child->AmbientChanged(property);
}

// --- Control --------------------------------------------------------------------------------

Control::Control(Form& form, std::u16string name)
    : form_(&form), name_(std::move(name)), container_(&form) {
  // A new control starts directly in the form, topmost in z-order and last in the tab order. Both
  // lists hold plain pointers, which the destructor takes out again.
  container_->children_.push_back(this);
  form.TabOrder().push_back(this);
}

Control::~Control() {
  std::erase(container_->children_, this);
  if (container_->mouse_owner_ == this)
    container_->mouse_owner_ = nullptr;
  std::erase(form_->TabOrder(), this);
  // The window may already be gone, as Windows destroys child windows together with their parent.
  if (hwnd_ && win::IsWindow(hwnd_))
    win::DestroyWindow(hwnd_);
}

void Control::Move(double left, std::optional<double> top, std::optional<double> width,
                   std::optional<double> height) {
  if ((width && *width < 0) || (height && *height < 0))
    Raise(kErrInvalidPropertyValue, name_);
  // The old bounds are read before the fields change, because a windowless control has to repaint
  // both the area it leaves and the one it enters. The size check comes earlier still, so a
  // refused move changes nothing.
  const win::RECT before = PixelBounds();
  left_ = left;
  top_ = top.value_or(top_);
  width_ = width.value_or(width_);
  height_ = height.value_or(height_);
  const win::RECT after = PixelBounds();
  if (IsWindowless() && container_->ContainerWindow()) {
    win::InvalidateRect(container_->ContainerWindow(), &before, win::TRUE);
    win::InvalidateRect(container_->ContainerWindow(), &after, win::TRUE);
    if (!tool_tip_.empty())
      form_->UpdateToolTip(*this);  // the tip's area follows the control
  }
  ApplyBounds();
  // For a control with a window, BoundsChanged reports size changes only. One without a window
  // gets it after a plain move too.
  if (before.right - before.left != after.right - after.left ||
      before.bottom - before.top != after.bottom - after.top || !hwnd_)
    BoundsChanged();
}

win::RECT Control::PixelBounds() const {
  const int left = PixelsFromTwips(left_);
  const int top = PixelsFromTwips(top_);
  // The size is converted apart from the position, so a control keeps its pixel size wherever it
  // stands. At 15 twips to a pixel the default 1200 by 495 becomes 80 by 33.
  return {left, top, left + PixelsFromTwips(width_), top + PixelsFromTwips(height_)};
}

void Control::ApplyBounds() {
  if (!hwnd_)
    return;
  const win::RECT bounds = PixelBounds();
  win::MoveWindow(hwnd_, bounds.left, bounds.top, bounds.right - bounds.left,
                  bounds.bottom - bounds.top, win::TRUE);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_)
    return;
  visible_ = visible;
  if (hwnd_)
    win::ShowWindow(hwnd_, visible ? win::SW_SHOWNA : win::SW_HIDE);
  else
    Invalidate();
  // Hidden children are skipped when stacking, so showing or hiding an aligned one opens or closes
  // its gap.
  if (align_ != Align::kNone)
    container_->ArrangeAligned();
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  enabled_ = enabled;
  if (hwnd_)
    win::EnableWindow(hwnd_, enabled ? win::TRUE : win::FALSE);
  else
    Invalidate();
  EnabledChanged();
}

void Control::SetToolTipText(std::u16string_view text) {
  tool_tip_ = std::u16string(text);
  form_->UpdateToolTip(*this);
}

void Control::SetContainer(ControlContainer& container) {
  if (&container == container_)
    return;
  if (&container.ContainerForm() != form_)
    Raise(kErrInvalidPropertyValue, name_);
  // This has to run while container_ still names the old container, so that a windowless control's
  // former area there is repainted.
  Invalidate();
  form_->DropToolTip(*this);
  std::erase(container_->children_, this);
  if (container_->mouse_owner_ == this)
    container_->mouse_owner_ = nullptr;
  container_ = &container;
  // Appending puts the control on top of the z-order in its new container.
  container_->children_.push_back(this);
  if (hwnd_)
    win::SetParent(hwnd_, container_->ContainerWindow());
  ApplyBounds();
  Invalidate();
  form_->UpdateToolTip(*this);
  // The new container may have another font, so the control is told as if its ambient font had
  // changed.
  AmbientChanged(u"Font");
}

void Control::SetAlign(framework::Align align) {
  align_ = align;
  container_->ArrangeAligned();
}

int Control::TabIndex() const {
  const auto& order = form_->TabOrder();
  return static_cast<int>(std::find(order.begin(), order.end(), this) - order.begin());
}

void Control::SetTabIndex(int index) {
  auto& order = form_->TabOrder();
  if (index < 0)
    Raise(kErrInvalidPropertyValue, name_);
  std::erase(order, this);
  // The index is limited to the list without this control, so a large value means last. Setting 5
  // on A in A, B, C leaves B, C and puts A at 2.
  order.insert(order.begin() + std::min<std::size_t>(static_cast<std::size_t>(index), order.size()),
               this);
}

void Control::SetFocus() {
  if (!hwnd_ || !visible_ || !enabled_)
    Raise(kErrInvalidProcedureCall, name_, u"Invalid procedure call or argument");
  win::SetFocus(hwnd_);
  form_->SyncActiveControl();
}

void Control::Realize() {
  // Calling this again does nothing once the window exists. Without a parent window it also
  // returns quietly, and has to be called again when there is one.
  if (hwnd_ || IsWindowless())
    return;
  const win::HWND parent = container_->ContainerWindow();
  if (!parent)
    return;
  hwnd_ = CreateControlWindow(parent, PixelBounds());
  if (!hwnd_)
    return;
  win::EnableWindow(hwnd_, enabled_ ? win::TRUE : win::FALSE);
  if (visible_)
    win::ShowWindow(hwnd_, win::SW_SHOWNA);
}

void Control::Unrealize() {
  if (hwnd_ && win::IsWindow(hwnd_))
    win::DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

bool Control::CanTakeFocus() const {
  // IsWindowVisible also looks at the parents, which covers a hidden container. IsWindowEnabled
  // looks at the one window only, hence the separate question to the container below.
  if (!hwnd_ || !tab_stop_ || !win::IsWindowVisible(hwnd_) || !win::IsWindowEnabled(hwnd_))
    return false;
  // A control inside a disabled or hidden container cannot take the focus either.
  return win::IsWindowEnabled(container_->ContainerWindow()) != win::FALSE;
}

void Control::CopyDesignFrom(Control& source) {
  // The fields are set directly, without moving or enabling a window, so this suits an element not
  // yet realized, as in ControlArray::Load. Visibility, alignment, tag and index are not taken
  // over.
  left_ = source.left_;
  top_ = source.top_;
  width_ = source.width_;
  height_ = source.height_;
  enabled_ = source.enabled_;
  tool_tip_ = source.tool_tip_;
  tab_stop_ = source.tab_stop_;
  mouse_pointer_ = source.mouse_pointer_;
  mouse_icon_ = source.mouse_icon_;
  if (&source.Container() != container_)
    SetContainer(source.Container());
}

void Control::Invalidate() {
  if (hwnd_) {
    win::InvalidateRect(hwnd_, nullptr, win::TRUE);
    return;
  }
  if (const win::HWND window = container_->ContainerWindow()) {
    const win::RECT bounds = PixelBounds();
    win::InvalidateRect(window, &bounds, win::TRUE);
  }
}

win::HCURSOR Control::Cursor() const {
  // A custom pointer without an icon gives null, which callers treat as the default cursor.
  return mouse_pointer_ == kCustomMousePointer ? mouse_icon_ : CursorOfMousePointer(mouse_pointer_);
}

win::HCURSOR CursorOfMousePointer(int pointer) {
  int id = 0;
  switch (pointer) {
    case 1:
      id = win::IDC_ARROW;
      break;
    case 2:
      id = win::IDC_CROSS;
      break;
    case 3:
      id = win::IDC_IBEAM;
      break;
    case 5:
      id = win::IDC_SIZEALL;
      break;
    case 6:
      id = win::IDC_SIZENESW;
      break;
    case 7:
      id = win::IDC_SIZENS;
      break;
    case 8:
      id = win::IDC_SIZENWSE;
      break;
    case 9:
      id = win::IDC_SIZEWE;
      break;
    case 10:
      id = win::IDC_UPARROW;
      break;
    case 11:
      id = win::IDC_WAIT;
      break;
    case 12:
      id = win::IDC_NO;
      break;
    case 13:
      id = win::IDC_APPSTARTING;
      break;
    case 14:
      id = win::IDC_HELP;
      break;
    case 15:
      id = win::IDC_SIZEALL;
      break;
    default:
      // Values without a case, among them 0, 4 and 99, mean no cursor of their own, and the caller
      // falls back.
      return nullptr;
  }
  // With a null instance this loads a shared system cursor, which must not be destroyed.
  return win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(id));
}

}  // namespace framework

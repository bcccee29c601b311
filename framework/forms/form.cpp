/*
 * Turns the Form object into a real top-level window and back again, and carries its properties
 * across both states. While there is no window, setters only store values and getters answer from
 * them; LoadForm builds the window from what was stored, realizes the controls and raises Load.
 * Show loads when needed, picks the owner, places and shows the window and, for a modal form, runs
 * a message loop until it is hidden or unloaded. UnloadWith asks the handlers first and
 * FinishUnload then takes the window down, leaving the object ready to load again. Handlers may
 * unload the form at many of these points, so methods hold a reference to it and test hwnd_ again
 * after raising events.
 */
#include "framework/forms/form.h"

#include <utility>

#include "framework/app.h"
#include "framework/forms/forms_collection.h"
#include "framework/forms/message_loop.h"
#include "framework/runtime_error.h"
#include "framework/twips.h"
#include "platform/controls/combobox/commctrl.h"
#include "platform/controls/tooltip/tooltip.h"

namespace framework {

namespace {

// Puts half of the leftover space on each side: a window 320 wide in an area from 0 to 1920 gets
// left = (1920 - 320) / 2 = 800. Adding the area's own origin keeps this right for areas that
// don't start at 0. A window larger than the area sticks out on both sides; its size is never
// changed.
win::RECT CenteredIn(const win::RECT& area, const win::RECT& window) {
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  const int left = area.left + (area.right - area.left - width) / 2;
  const int top = area.top + (area.bottom - area.top - height) / 2;
  return {left, top, left + width, top + height};
}

}  // namespace

Form::Form(std::u16string name)
    : name_(std::move(name)),
      caption_(name_),
      surface_([this](const std::u16string& property) { SurfaceChanged(property); }) {
  // Done in the body, when every member is built, because a font change can call back into
  // SurfaceChanged.
  surface_.SetFont(StdFont::Create());
  // The default outer size: 4800 by 3600 twips is 320 by 240 pixels at 15 twips to a pixel.
  bounds_ = {0, 0, PixelsFromTwips(4800), PixelsFromTwips(3600)};
}

Form::~Form() {
  // Controls go first, latest first, so that containers outlive what they hold.
  while (!controls_.empty())
    controls_.pop_back();
  // The surface lets go of the window's DC while the window still exists. Neither QueryUnload nor
  // Unload is raised on this path.
  surface_.Detach();
  if (hwnd_)
    DestroyDetached(hwnd_);
}

// Without a window the text is only kept; LoadForm passes it on when it creates the window.
void Form::SetCaption(std::u16string_view caption) {
  caption_ = std::u16string(caption);
  if (hwnd_)
    win::SetWindowTextW(hwnd_, caption_.c_str());
}

void Form::SetBorderStyle(FormBorderStyle style) {
  border_style_ = style;
  ApplyStyles();
}

void Form::SetMinButton(bool on) {
  min_button_ = on;
  ApplyStyles();
}

void Form::SetMaxButton(bool on) {
  max_button_ = on;
  ApplyStyles();
}

void Form::SetShowInTaskbar(bool on) {
  show_in_taskbar_ = on;
  ApplyTaskbarEntry();
}

void Form::SetIcon(std::shared_ptr<StdPicture> icon) {
  // Checked before anything is stored, so a rejected picture leaves the old icon in place. A null
  // icon is allowed and clears it.
  if (icon && icon->Type() != PictureType::kIcon)
    Raise(kErrInvalidPropertyValue, name_);
  // The parameter is a copy, so this also works when LoadForm passes icon_ itself to send it to a
  // new window.
  icon_ = std::move(icon);
  if (!hwnd_)
    return;
  const win::HICON handle = icon_ ? icon_->Icon() : nullptr;
  win::SendMessageW(hwnd_, win::WM_SETICON, win::ICON_BIG, reinterpret_cast<win::LPARAM>(handle));
  win::SendMessageW(hwnd_, win::WM_SETICON, win::ICON_SMALL, reinterpret_cast<win::LPARAM>(handle));
}

// Derives the style from the properties alone, so the same result serves window creation,
// restyling and the size calculation for a form not yet loaded. Clipping children keeps the form's
// own painting from running over its controls.
win::DWORD Form::WindowStyle() const {
  win::DWORD style = win::WS_CLIPCHILDREN;
  switch (border_style_) {
    case FormBorderStyle::kNone:
      style |= win::WS_POPUP;
      break;
    case FormBorderStyle::kFixedSingle:
      style |= win::WS_CAPTION | win::WS_SYSMENU;
      break;
    case FormBorderStyle::kSizable:
      style |= win::WS_CAPTION | win::WS_SYSMENU | win::WS_THICKFRAME;
      break;
  }
  // The minimize and maximize boxes live in the caption, so a borderless form gets neither,
  // whatever the two properties say.
  if (border_style_ != FormBorderStyle::kNone) {
    if (min_button_)
      style |= win::WS_MINIMIZEBOX;
    if (max_button_)
      style |= win::WS_MAXIMIZEBOX;
  }
  return style;
}

win::DWORD Form::WindowExStyle() const {
  return show_in_taskbar_ && App::TaskVisible() ? win::WS_EX_APPWINDOW : 0;
}

void Form::ApplyStyles() {
  if (!hwnd_)
    return;
  // These bits describe the window's current condition rather than a property. Without carrying
  // them over, restyling a shown form would mark it as hidden, enabled and restored.
  const win::DWORD kept =
      static_cast<win::DWORD>(win::GetWindowLongW(hwnd_, win::GWL_STYLE)) &
      (win::WS_VISIBLE | win::WS_DISABLED | win::WS_MINIMIZE | win::WS_MAXIMIZE);
  win::SetWindowLongW(hwnd_, win::GWL_STYLE, static_cast<win::LONG>(WindowStyle() | kept));
  // Moves and sizes nothing; SWP_FRAMECHANGED makes Windows recompute the frame, which it
  // otherwise goes on using from its cache after a style change.
  win::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                    win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE |
                        win::SWP_FRAMECHANGED);
}

void Form::ApplyTaskbarEntry() {
  if (!hwnd_)
    return;
  win::DWORD ex = static_cast<win::DWORD>(win::GetWindowLongW(hwnd_, win::GWL_EXSTYLE));
  // Replaces only the taskbar bit, so other extended styles that the window has picked up stay.
  ex = (ex & ~win::WS_EX_APPWINDOW) | WindowExStyle();
  win::SetWindowLongW(hwnd_, win::GWL_EXSTYLE, static_cast<win::LONG>(ex));
}

double Form::ScaleWidth() const {
  win::RECT client{};
  if (hwnd_) {
    win::GetClientRect(hwnd_, &client);
  } else {
    // Growing an empty client rectangle yields the bare frame. With 8 pixel borders it runs from
    // -8 to 8, so a 320 pixel wide form has 320 - 16 = 304 client pixels, or 4560 twips.
    win::RECT frame{0, 0, 0, 0};
    win::AdjustWindowRectEx(&frame, WindowStyle(), win::FALSE, WindowExStyle());
    client.right = (bounds_.right - bounds_.left) - (frame.right - frame.left);
    client.bottom = (bounds_.bottom - bounds_.top) - (frame.bottom - frame.top);
  }
  return surface_.ToScale(client.right);
}

double Form::ScaleHeight() const {
  win::RECT client{};
  if (hwnd_) {
    win::GetClientRect(hwnd_, &client);
  } else {
    // As in ScaleWidth; here the frame height includes the caption, if the border style has one.
    win::RECT frame{0, 0, 0, 0};
    win::AdjustWindowRectEx(&frame, WindowStyle(), win::FALSE, WindowExStyle());
    client.bottom = (bounds_.bottom - bounds_.top) - (frame.bottom - frame.top);
  }
  return surface_.ToScale(client.bottom);
}

// Reads the live window, since the user can move it without bounds_ being told; bounds_ answers
// only while there is no window. Top, Width and Height work the same way.
double Form::Left() const {
  win::RECT r = bounds_;
  if (hwnd_)
    win::GetWindowRect(hwnd_, &r);
  return TwipsFromPixels(r.left);
}

double Form::Top() const {
  win::RECT r = bounds_;
  if (hwnd_)
    win::GetWindowRect(hwnd_, &r);
  return TwipsFromPixels(r.top);
}

double Form::Width() const {
  win::RECT r = bounds_;
  if (hwnd_)
    win::GetWindowRect(hwnd_, &r);
  return TwipsFromPixels(r.right - r.left);
}

double Form::Height() const {
  win::RECT r = bounds_;
  if (hwnd_)
    win::GetWindowRect(hwnd_, &r);
  return TwipsFromPixels(r.bottom - r.top);
}

void Form::Move(double left, std::optional<double> top, std::optional<double> width,
                std::optional<double> height) {
  // Tested before any change, so a bad size leaves the form where it was. Zero is accepted.
  if ((width && *width < 0) || (height && *height < 0))
    Raise(kErrInvalidPropertyValue, name_);
  // Arguments left out keep their current value, so the window's real place has to be fetched
  // first; the user may have moved it since bounds_ was last set.
  if (hwnd_)
    win::GetWindowRect(hwnd_, &bounds_);
  const int x = PixelsFromTwips(left);
  const int y = top ? PixelsFromTwips(*top) : bounds_.top;
  const int cx = width ? PixelsFromTwips(*width) : bounds_.right - bounds_.left;
  const int cy = height ? PixelsFromTwips(*height) : bounds_.bottom - bounds_.top;
  bounds_ = {x, y, x + cx, y + cy};
  if (hwnd_)
    win::MoveWindow(hwnd_, x, y, cx, cy, win::TRUE);
}

// Reports what the window is now, which may differ from window_state_ after the user minimized or
// maximized it.
framework::WindowState Form::WindowState() const {
  if (!hwnd_)
    return window_state_;
  if (win::IsIconic(hwnd_))
    return framework::WindowState::kMinimized;
  if (win::IsZoomed(hwnd_))
    return framework::WindowState::kMaximized;
  return framework::WindowState::kNormal;
}

void Form::SetWindowState(framework::WindowState state) {
  window_state_ = state;
  // While the form is hidden the state is only remembered, since ShowWindow would make it visible;
  // Show picks the matching command later.
  if (!hwnd_ || !win::IsWindowVisible(hwnd_))
    return;
  // ShowWindow sends messages before it returns, and their handlers may unload the form.
  const auto alive = KeepAlive();
  switch (state) {
    case framework::WindowState::kNormal:
      win::ShowWindow(hwnd_, win::SW_RESTORE);
      break;
    case framework::WindowState::kMinimized:
      win::ShowWindow(hwnd_, win::SW_MINIMIZE);
      break;
    case framework::WindowState::kMaximized:
      win::ShowWindow(hwnd_, win::SW_MAXIMIZE);
      break;
  }
}

bool Form::Visible() const {
  return hwnd_ && win::IsWindowVisible(hwnd_);
}

void Form::SetVisible(bool visible) {
  if (visible)
    Show();
  else
    Hide();
}

// Reading the handle can load the form and so raise Load. The result is null when a Load handler
// unloaded the form again.
win::HWND Form::hWnd() {
  LoadForm();
  return hwnd_;
}

void Form::LoadForm() {
  // The second test stops handlers that run during FinishUnload from making a new window halfway
  // through the teardown.
  if (hwnd_ || unloading_)
    return;
  const auto alive = KeepAlive();
  // The flag outlives an unload, so loading the same object again raises Load but not Initialize.
  if (!initialized_) {
    initialized_ = true;
    RaiseEvent(Initialize);
  }
  hwnd_ = CreateHostWindow(WindowExStyle(), WindowStyle(), caption_.c_str(), bounds_, nullptr);
  if (!hwnd_)
    Raise(kErrOutOfMemory, name_);
  surface_.Attach(hwnd_);
  if (icon_)
    SetIcon(icon_);
  // From here the Forms collection shares ownership, so a loaded form lives on without the
  // program's own pointer. When KeepAlive gives null there is nothing to share and the form isn't
  // listed.
  if (auto self = std::const_pointer_cast<Object>(alive))
    Forms::Add(std::static_pointer_cast<Form>(self));
  // Iterates over a copy because realizing a control may change controls_. A control added
  // meanwhile with AddControl gets its window at once, as hwnd_ is already set.
  const std::vector<std::shared_ptr<Control>> controls = controls_;
  for (const auto& control : controls) {
    control->Realize();
    UpdateToolTip(*control);
  }
  ArrangeAligned();
  // Raised last, so that handlers find the window, the controls and their layout in place. They
  // may also unload the form, so callers must test hwnd_ afterwards.
  RaiseEvent(Load);
}

// Centring on the owner falls back to the work area of the primary monitor when the owner is
// missing or has no window. A manual position leaves the window at bounds_.
void Form::PlaceForFirstShow(Form* owner) {
  win::RECT area{};
  if (start_up_position_ == framework::StartUpPosition::kCenterOwner && owner && owner->hwnd_)
    win::GetWindowRect(owner->hwnd_, &area);
  else if (start_up_position_ != framework::StartUpPosition::kManual)
    win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &area, 0);
  else
    return;
  win::RECT window{};
  win::GetWindowRect(hwnd_, &window);
  const win::RECT placed = CenteredIn(area, window);
  win::SetWindowPos(hwnd_, nullptr, placed.left, placed.top, 0, 0,
                    win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

void Form::Show(ShowMode mode, Form* owner) {
  const auto alive = KeepAlive();
  // Comes before any other step, so the error leaves the visible form as it was.
  if (mode == ShowMode::kModal && Visible())
    Raise(kErrFormAlreadyDisplayed, name_, u"Form already displayed; can't show modally");
  // The program's first Show takes the starter's window state; a main window (modeless, without
  // an owner, in its normal state) follows it once it is shown, after its Load has run.
  std::optional<framework::WindowState> start_up_state = App::TakeStartUpWindowState();
  if (mode != ShowMode::kModeless || owner || window_state_ != framework::WindowState::kNormal)
    start_up_state.reset();
  LoadForm();
  if (!hwnd_)
    return;  // the Load handler unloaded the form
  // Without a given owner the active window's form serves. The form is never its own owner, and an
  // active window that belongs to no form gives none.
  if (mode == ShowMode::kModal && !owner) {
    const win::HWND active = win::GetActiveWindow();
    owner = active == hwnd_ ? nullptr : dynamic_cast<Form*>(WindowHost::FromWindow(active));
  }
  // The owner is still used after placing and showing the form, both of which can run handlers
  // that drop it.
  const std::shared_ptr<const Object> ownerAlive = owner ? owner->KeepAlive() : nullptr;
  // For a top-level window this sets the owner, not a parent: the form stays above it, and
  // FinishUnload finds it again through GW_OWNER.
  if (owner && owner != this && owner->hwnd_)
    win::SetWindowLongPtrW(hwnd_, win::GWLP_HWNDPARENT,
                           reinterpret_cast<win::LONG_PTR>(owner->hwnd_));
  // FinishUnload clears the flag, so a form that was unloaded is placed afresh, while one that was
  // only hidden returns where it was.
  if (!shown_once_) {
    shown_once_ = true;
    PlaceForFirstShow(owner);
  }
  int command = win::SW_SHOW;
  if (window_state_ == framework::WindowState::kMinimized)
    command = win::SW_SHOWMINIMIZED;
  else if (window_state_ == framework::WindowState::kMaximized)
    command = win::SW_SHOWMAXIMIZED;
  win::ShowWindow(hwnd_, command);
  // Showing may have unloaded the form, hence the new test of hwnd_. A Load handler that chose a
  // minimized or maximized state wins over the starter's.
  if (start_up_state && hwnd_ && WindowState() == framework::WindowState::kNormal)
    SetWindowState(*start_up_state);
  if (mode != ShowMode::kModal)
    return;
  // The handle is kept apart from the owner object because the owner can be unloaded during the
  // loop; IsWindow tells afterwards whether there is still something to enable.
  const win::HWND ownerWindow = owner && owner != this ? owner->hwnd_ : nullptr;
  if (ownerWindow)
    win::EnableWindow(ownerWindow, win::FALSE);
  ++modal_depth_;
  RunModalLoop();
  --modal_depth_;
  if (ownerWindow && win::IsWindow(ownerWindow)) {
    win::EnableWindow(ownerWindow, win::TRUE);
    win::SetActiveWindow(ownerWindow);
  }
}

void Form::RunModalLoop() {
  // Ends when the form is hidden or unloaded; a WM_QUIT is left for the main loop.
  framework::RunModalLoop([this] { return !hwnd_ || !win::IsWindowVisible(hwnd_); });
}

// The form stays loaded with its controls and values, and a later Show raises no second Load.
// Hiding a modal form ends its loop, so its Show returns.
void Form::Hide() {
  if (!hwnd_)
    return;
  win::ShowWindow(hwnd_, win::SW_HIDE);
}

// Any non-zero value left in cancel keeps the form, not just 1.
bool Form::AskQueryUnload(int mode) {
  int cancel = 0;
  RaiseEvent(QueryUnload, cancel, mode);
  return cancel == 0;
}

bool Form::UnloadWith(int mode) {
  if (!hwnd_)
    return true;
  // Set only during FinishUnload: a nested call from there can't start a second teardown and
  // reports that the form isn't unloaded yet.
  if (unloading_)
    return false;
  const auto alive = KeepAlive();
  if (!AskQueryUnload(mode))
    return false;
  if (!hwnd_)
    return true;  // a handler unloaded it already
  int cancel = 0;
  RaiseEvent(Unload, cancel);
  // A cancelled unload returns false, but if a handler unloaded the form through a nested call the
  // answer is true, whatever cancel says.
  if (cancel != 0 || !hwnd_)
    return !hwnd_;
  FinishUnload(mode);
  return true;
}

void Form::FinishUnload(int) {
  const auto alive = KeepAlive();
  unloading_ = true;
  // Cleared before the controls lose their windows, so that neither refers to something already
  // gone.
  active_control_ = nullptr;
  last_focus_ = nullptr;
  // Goes backwards, so controls made later, which may sit inside earlier ones, lose their windows
  // first. Only the windows go: the objects stay in controls_, ready for LoadForm to realize
  // again.
  const std::vector<std::shared_ptr<Control>> controls = controls_;
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    (*it)->Unrealize();
  surface_.Detach();
  tip_ = nullptr;  // owned by the window, it goes with it
  // Emptied before the window is destroyed, so code that runs during the destruction already sees
  // an unloaded form.
  const win::HWND window = std::exchange(hwnd_, nullptr);
  // Activation goes back to the owner before the window goes, as when a dialog closes.
  const win::HWND owner = win::GetWindow(window, win::GW_OWNER);
  // Skipped when another window is active, so as not to steal activation. During a modal Show the
  // owner is still disabled here and gets activation at the end of Show instead.
  if (owner && win::GetActiveWindow() == window && win::IsWindowEnabled(owner))
    win::SetActiveWindow(owner);
  DestroyDetached(window);
  shown_once_ = false;
  session_ending_ = false;
  unloading_ = false;
  // Last, because it may drop the collection's hold on the form; the local reference keeps the
  // object valid until the return.
  Forms::Remove(*this);
}

// Repaints the form and its child windows before returning, rather than leaving it to the next
// paint message.
void Form::Refresh() {
  if (hwnd_)
    win::RedrawWindow(
        hwnd_, nullptr, nullptr,
        win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
}

namespace {

// The tool of a control: its own window, or its place on its container's window.
win::TOOLINFOW ToolOf(Control& control) {
  // The pair of hwnd and uId identifies a tool, so adding and deleting must both build it here. A
  // windowless control has no handle to offer and uses its own address as the id. TTF_SUBCLASS
  // lets the tooltip follow the mouse messages by itself.
  win::TOOLINFOW tool;
  tool.uFlags = win::TTF_SUBCLASS;
  if (control.hWnd()) {
    tool.uFlags |= win::TTF_IDISHWND;
    tool.hwnd = control.hWnd();
    tool.uId = reinterpret_cast<win::UINT_PTR>(control.hWnd());
  } else {
    tool.hwnd = control.Container().ContainerWindow();
    tool.uId = reinterpret_cast<win::UINT_PTR>(&control);
    tool.rect = control.PixelBounds();
  }
  return tool;
}

}  // namespace

void Form::UpdateToolTip(Control& control) {
  if (!hwnd_)
    return;
  // Removing the old tool first makes the call repeatable: a changed text or place replaces the
  // entry instead of adding another, and an empty text just removes it.
  DropToolTip(control);
  if (control.ToolTipText().empty() || (!control.hWnd() && !control.IsWindowless()))
    return;
  // One tooltip window serves all controls and is made when the first text needs it.
  if (!tip_) {
    win::INITCOMMONCONTROLSEX init;
    init.dwICC = win::ICC_BAR_CLASSES;
    win::InitCommonControlsEx(&init);
    tip_ = win::CreateWindowExW(0, win::TOOLTIPS_CLASSW, nullptr, win::TTS_NOPREFIX, 0, 0, 0, 0,
                                hwnd_, nullptr, nullptr, nullptr);
  }
  win::TOOLINFOW tool = ToolOf(control);
  // Must be a named local: the tool only points at the characters, which have to last until the
  // message has been handled.
  const std::u16string text = control.ToolTipText();
  tool.lpszText = const_cast<win::LPWSTR>(text.c_str());
  win::SendMessageW(tip_, win::TTM_ADDTOOLW, 0, reinterpret_cast<win::LPARAM>(&tool));
}

// Call it while the control still has its window, since the handle is what identifies the tool.
void Form::DropToolTip(Control& control) {
  if (!tip_ || !win::IsWindow(tip_))
    return;
  win::TOOLINFOW tool = ToolOf(control);
  win::SendMessageW(tip_, win::TTM_DELTOOLW, 0, reinterpret_cast<win::LPARAM>(&tool));
}

void Form::RealizeControl(Control& control) {
  // Nothing is lost before loading: LoadForm realizes the controls that the form holds by then.
  if (!hwnd_)
    return;
  control.Realize();
  UpdateToolTip(control);
}

void Form::RemoveControl(Control& control) {
  // Erasing from controls_ may drop the last owner, so this keeps the control valid until the
  // method returns.
  const auto alive = control.weak_from_this().lock();
  if (active_control_ == &control)
    active_control_ = nullptr;
  // Before Unrealize, which takes away the window handle that the tooltip knows the control by.
  DropToolTip(control);
  control.Unrealize();
  std::erase_if(controls_, [&](const std::shared_ptr<Control>& c) { return c.get() == &control; });
}

// Climbs the parents from hwnd, so a window inside a control leads to that control, and with
// nested controls the innermost wins. The form's own window and null both give null.
Control* Form::ControlFromWindow(win::HWND hwnd) const {
  for (win::HWND at = hwnd; at && at != hwnd_; at = win::GetParent(at)) {
    for (const auto& control : controls_)
      if (control->hWnd() == at)
        return control.get();
  }
  return nullptr;
}

void Form::SurfaceChanged(const std::u16string& property) {
  // New scale units change how coordinates are read, not what is on screen, so only the other
  // properties cause a repaint. The controls hear of both kinds.
  if (hwnd_ && property != u"ScaleUnits")
    win::InvalidateRect(hwnd_, nullptr, win::TRUE);
  NotifyAmbientChanged(property);
}

}  // namespace framework

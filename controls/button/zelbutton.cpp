#include "controls/button/zelbutton.h"

#include "controls/button/access_key.h"
#include "controls/button/button_region.h"
#include "controls/button/button_renderer.h"
#include "controls/button/default_colors.h"
#include "framework/case_fold.h"
#include "framework/forms/form.h"
#include "framework/forms/message_loop.h"
#include "framework/msgbox.h"
#include "platform/dialogs/message_box.h"
#include "platform/gdi/owned.h"
#include "platform/shell/shell_execute.h"
#include "platform/system/module.h"
#include "platform/theme/theme.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace button {

ZelButton::ZelButton(framework::Form& form, std::u16string name)
    : UserControl(form, std::move(name)),
      hooks_([this](bool before, bool& handled, win::LRESULT& result, win::HWND window,
                    win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
        Subclass_WndProc(before, handled, result, window, message, wparam, lparam);
      }) {}

ZelButton::~ZelButton() = default;

ZelButton::StepGuard ZelButton::GuardStep() {
  return StepGuard{KeepAlive(), ParentForm().weak_from_this().lock()};
}

template <class... Params, class... Values>
void ZelButton::Raise(const framework::Event<Params...>& event, Values&&... values) {
  const auto alive = KeepAlive();
  event.Raise(std::forward<Values>(values)...);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void ZelButton::OnInitialize() {
  Surface().SetMode(framework::ScaleMode::kPixels);
  win::OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof(version);
  look_.runs_on_nt = win::GetVersionExA(&version) && (version.dwPlatformId & 2) != 0;
  surface_background_ = win::GetSysColor(win::COLOR_BTNFACE);
}

void ZelButton::OnInitProperties() {
  look_.show_focus_rect = true;
  SetEnabled(true);
  look_.button_style = 13;
  look_.caption = Ambient().DisplayName;
  std::shared_ptr<framework::StdFont> font = Surface().Font();
  if (!font)
    font = framework::StdFont::Create();
  font->SetName(u"Tahoma");
  WatchFont(font);
  look_.picture_opacity = 255;
  look_.picture_opacity_on_over = 255;
  look_.picture_align = 1;
  look_.caption_align = 1;
  look_.use_mask_color = true;
  look_.mask_color = 0xE0E0E0;
  look_.user_mode = Ambient().UserMode;
  SetDefaultColorScheme(look_);
  SetDefaultColors(look_);
  DeriveAccessKey();
  Redraw();
}

void ZelButton::OnShow() {
  // The host shows no tool tip of its own over the button while the button is shown.
  SetToolTipText(u"");
}

void ZelButton::OnHide() {
  SetToolTipText(tooltip_);
}

void ZelButton::ApplyMinimumSize() {
  constexpr double kMinimumTwips = 220;
  if (Height() < kMinimumTwips)
    SetHeight(kMinimumTwips);
  if (Width() < kMinimumTwips)
    SetWidth(kMinimumTwips);
}

void ZelButton::OnResize() {
  if (watch_windows_pending_ && hWnd()) {
    watch_windows_pending_ = false;
    StartWatchingWindows();
  }
  ApplyMinimumSize();
  ApplyRegion();
  Redraw();
}

void ZelButton::OnPaint(win::HDC dc) {
  Paint(dc);
}

void ZelButton::OnAmbientChanged(const std::u16string& property) {
  look_.is_default = Ambient().DisplayAsDefault;
  if (framework::EqualsNoCase(property, u"DisplayAsDefault") ||
      framework::EqualsNoCase(property, u"BackColor")) {
    Redraw();
  }
}

void ZelButton::OnTerminate() {
  UnsetPopupMenu();
  tooltip_window_.Destroy();
  hooks_.StopAll();
  font_watch_ = framework::ScopedConnection();
}

void ZelButton::EnabledChanged() {
  look_.enabled = Enabled();
  Redraw();
  Report(u"Enabled");
}

// --- Drawing -----------------------------------------------------------------------------------

void ZelButton::Paint(win::HDC dc) {
  if (!dc || !hWnd())
    return;
  const win::SIZE size = ClientSize();
  ButtonSurface surface{dc, hWnd(), size.cx, size.cy, surface_background_};
  {
    win::SelectedObject font(dc, Surface().FontHandle());
    RedrawButton(surface, look_, IsThemed());
  }
  surface_background_ = surface.background;
}

void ZelButton::Redraw() {
  win::HWND window = hWnd();
  if (!window)
    return;
  // A button that is not on the screen would draw for nothing: it paints when it shows.
  if (!win::IsWindowVisible(window)) {
    win::InvalidateRect(window, nullptr, win::FALSE);
    return;
  }
  win::WindowDC dc(window);
  Paint(dc.get());
}

void ZelButton::ApplyRegion() {
  if (!hWnd())
    return;
  const win::SIZE size = ClientSize();
  CreateButtonRegion(ButtonSurface{nullptr, hWnd(), size.cx, size.cy, 0}, look_.button_style);
}

bool ZelButton::IsThemed() {
  if (!themed_)
    themed_ = win::IsAppThemed() != win::FALSE;
  return *themed_;
}

// --- Window hooks ------------------------------------------------------------------------------

void ZelButton::StartWatchingWindows() {
  can_track_mouse_ = true;  // the layer always offers leave tracking
  win::HWND own = hWnd();
  win::HWND parent = ParentForm().hWnd();
  if (!hooks_.Start(own) || !hooks_.Start(parent))
    return;
  hooks_.AddMessage(own, win::WM_MOUSELEAVE, HookWhen::kAfter);
  hooks_.AddMessage(own, win::WM_THEMECHANGED, HookWhen::kAfter);
  if (IsThemed())
    hooks_.AddMessage(own, win::WM_SYSCOLORCHANGE, HookWhen::kAfter);
  // Forms here are never MDI children, so their activation comes as WM_ACTIVATE.
  hooks_.AddMessage(parent, win::WM_ACTIVATE, HookWhen::kAfter);
}

void ZelButton::Subclass_WndProc(bool before, bool&, win::LRESULT&, win::HWND, win::UINT message,
                                 win::WPARAM wparam, win::LPARAM) {
  if (before)
    return;
  const StepGuard guard = GuardStep();
  switch (message) {
    case win::WM_ACTIVATE:
    case win::WM_NCACTIVATE:
      input_.ParentActivation(wparam);
      break;
    case win::WM_SYSCOLORCHANGE:
    case win::WM_THEMECHANGED:
      Redraw();
      break;
    case win::WM_MOUSELEAVE:
      input_.PointerLeft();
      break;
    default:
      break;
  }
}

// --- Input from the host -----------------------------------------------------------------------

void ZelButton::OnEnterFocus() {
  const StepGuard guard = GuardStep();
  input_.FocusGained();
}
void ZelButton::OnExitFocus() {
  const StepGuard guard = GuardStep();
  input_.FocusLost();
}
void ZelButton::OnAccessKeyPress(int key_ascii) {
  const StepGuard guard = GuardStep();
  input_.AccessKey(static_cast<std::int16_t>(key_ascii));
}
void ZelButton::OnMouseDown(int button, int shift, double x, double y) {
  const StepGuard guard = GuardStep();
  input_.MouseDown(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift),
                   static_cast<float>(x), static_cast<float>(y));
}
void ZelButton::OnMouseMove(int, int, double, double) {
  const StepGuard guard = GuardStep();
  input_.MouseMove();
}
void ZelButton::OnMouseUp(int button, int shift, double x, double y) {
  const StepGuard guard = GuardStep();
  input_.MouseUp(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift),
                 static_cast<float>(x), static_cast<float>(y));
}
void ZelButton::OnDblClick() {
  const StepGuard guard = GuardStep();
  input_.DoubleClick();
}
void ZelButton::OnKeyDown(int& key, int shift) {
  const StepGuard guard = GuardStep();
  input_.KeyDown(static_cast<std::int16_t>(key), static_cast<std::int16_t>(shift));
}
void ZelButton::OnKeyPress(int& key_ascii) {
  const StepGuard guard = GuardStep();
  input_.Character(static_cast<std::int16_t>(key_ascii));
}
void ZelButton::OnKeyUp(int& key, int shift) {
  const StepGuard guard = GuardStep();
  input_.KeyUp(static_cast<std::int16_t>(key), static_cast<std::int16_t>(shift));
}

// --- Services for the input steps --------------------------------------------------------------

win::SIZE ZelButton::ClientSize() {
  win::RECT client{};
  if (!hWnd() || !win::GetClientRect(hWnd(), &client))
    return {0, 0};
  return {client.right - client.left, client.bottom - client.top};
}

bool ZelButton::PointerIsOverButton() {
  win::POINT cursor{};
  return hWnd() && win::GetCursorPos(&cursor) && win::WindowFromPoint(cursor) == hWnd();
}

void ZelButton::TrackMouseLeave() {
  if (!can_track_mouse_ || !hWnd())
    return;
  win::TRACKMOUSEEVENT track{};
  track.cbSize = 16;
  track.dwFlags = win::TME_LEAVE;
  track.hwndTrack = hWnd();
  track.dwHoverTime = 0;
  win::TrackMouseEvent(&track);
}

void ZelButton::ApplyHandPointer() {
  if (hand_pointer_ && hand_cursor_)
    win::SetCursor(hand_cursor_);
}

bool ZelButton::ButtonHasCapture() {
  return hWnd() && win::GetCapture() == hWnd();
}

void ZelButton::CaptureMouse() {
  if (hWnd())
    win::SetCapture(hWnd());
}

void ZelButton::ReleaseMouse() {
  win::ReleaseCapture();
}

void ZelButton::SendTab(bool backwards) {
  framework::SendKeys(backwards ? u"+{TAB}" : u"{TAB}");
}

void ZelButton::ProcessPendingMessages() {
  framework::DoEvents();
}

void ZelButton::ShowPopupMenu(win::POINT at, std::uint32_t flags) {
  if (!menu_ || !hWnd())
    return;
  framework::Form& form = ParentForm();
  win::ClientToScreen(hWnd(), &at);
  win::ScreenToClient(form.hWnd(), &at);
  const auto alive = KeepAlive();
  const auto form_alive = form.weak_from_this().lock();
  const std::shared_ptr<framework::Menu> menu = menu_;
  framework::PopupMenu(form, *menu, flags, form.ContainerSurface().ToScale(at.x),
                       form.ContainerSurface().ToScale(at.y), default_menu_.get());
}

void ZelButton::CreateToolTip() {
  tooltip_window_.Create(
      hWnd(), ToolTipSettings{tooltip_, tooltip_title_, tooltip_icon_, tooltip_type_,
                              tooltip_back_color_, tooltip_right_to_left_, tooltip_font_});
}

void ZelButton::UncheckOptionGroup() {
  const auto controls = ParentForm().Controls();  // a copy: setters may change nothing, but safe
  for (const auto& control : controls) {
    auto* other = dynamic_cast<ZelButton*>(control.get());
    if (!other || other == this || other->Mode() != kModeOption)
      continue;
    if (other->Container().ContainerWindow() != Container().ContainerWindow())
      continue;
    if (other->hWnd() == hWnd())
      continue;
    other->SetValue(false);
  }
}

void ZelButton::RaiseClick() {
  Raise(Click);
}
void ZelButton::RaiseDblClick() {
  Raise(DblClick);
}
void ZelButton::RaiseMouseEnter() {
  Raise(MouseEnter);
}
void ZelButton::RaiseMouseLeave() {
  Raise(MouseLeave);
}
void ZelButton::RaiseMouseDown(std::int16_t button, std::int16_t shift, float x, float y) {
  Raise(MouseDown, button, shift, x, y);
}
void ZelButton::RaiseMouseUp(std::int16_t button, std::int16_t shift, float x, float y) {
  Raise(MouseUp, button, shift, x, y);
}
void ZelButton::RaiseKeyDown(std::int16_t key, std::int16_t shift) {
  Raise(KeyDown, key, shift);
}
void ZelButton::RaiseKeyUp(std::int16_t key, std::int16_t shift) {
  Raise(KeyUp, key, shift);
}
void ZelButton::RaiseKeyPress(std::int16_t key_ascii) {
  Raise(KeyPress, key_ascii);
}

// --- Methods -----------------------------------------------------------------------------------

void ZelButton::SetPopupMenu(std::shared_ptr<framework::Menu> menu, std::int32_t align,
                             std::int32_t flags, std::shared_ptr<framework::Menu> default_menu) {
  if (!menu)
    return;
  menu_ = std::move(menu);
  default_menu_ = std::move(default_menu);
  input_.SetPopupMenu(align, static_cast<std::uint32_t>(flags));
}

void ZelButton::UnsetPopupMenu() {
  menu_.reset();
  default_menu_.reset();
  input_.UnsetPopupMenu();
}

void ZelButton::OpenWebsite(std::u16string_view address) {
  // Only web addresses are opened: a local path or another scheme would start whatever the
  // desktop associates with it.
  const std::u16string folded = framework::FoldCase(address);
  if (folded.rfind(u"http://", 0) != 0 && folded.rfind(u"https://", 0) != 0)
    return;
  const std::u16string target(address);
  win::ShellExecuteW(hWnd(), u"open", target.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
}

void ZelButton::About() {
  framework::MsgBox(u"zelbutton push button control, version 1.0", win::MB_ICONINFORMATION,
                    u"About");
}

}  // namespace button

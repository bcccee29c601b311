// The control's life (run-time start, stored settings, end), its properties and its window's
// messages.
#include "commandbar/control/pelk_command_bar.h"

#include "commandbar/alpha_dib_section.h"
#include "commandbar/command_bar_colours.h"
#include "commandbar/command_bar_image_list.h"
#include "commandbar/control/control_timers.h"
#include "commandbar/control/menu_machinery.h"
#include "commandbar/control/menu_mode.h"
#include "commandbar/font_cache.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "framework/forms/form.h"
#include "framework/property_bag_objects.h"

namespace commandbar {

namespace {

constexpr char16_t kDefaultFontName[] = u"Tahoma";
constexpr double kDefaultFontSize = 8.25;
// Used for both reading and writing the Style setting. The two have to agree, or a bar saved with
// the default could come back with another style.
constexpr std::int32_t kDefaultStoredStyle = eStyleOffice2003;

}  // namespace

// Starting with the surface's font gives font_ a value before any setting is read.
PelkCommandBar::PelkCommandBar(framework::Form& form, std::u16string name)
    : UserControl(form, std::move(name)), font_(Surface().Font()) {}

// A window_ that is still set shows that TerminateControl has not finished. ResumeNext holds back
// its errors, since one that left a destructor would end the program.
PelkCommandBar::~PelkCommandBar() {
  // An instance dropped without its form's unload still leaves the model.
  if (window_ != nullptr)
    framework::ResumeNext().Run([this] { TerminateControl(); });
}

// Works only while a shared_ptr owns the control, so it cannot be used in the constructor.
std::shared_ptr<PelkCommandBar> PelkCommandBar::Self() {
  return std::static_pointer_cast<PelkCommandBar>(shared_from_this());
}

// --- Life ----------------------------------------------------------------------------------------

void PelkCommandBar::OnInitialize() {
  SetAutoRedraw(true);
  // Without focus of its own, a click on the bar leaves the caret in the field the user was typing
  // in.
  SetCanGetFocus(false);
  Surface().SetMode(framework::ScaleMode::kPixels);
  WatchFont();
}

void PelkCommandBar::OnReadProperties(const framework::PropertyBag& bag) {
  // Applied once the control has registered with the model (the style is process-wide and the
  // first registration sets it to its start value).
  pending_settings_ = bag;
}

win::HWND PelkCommandBar::CreateControlWindow(win::HWND parent, const win::RECT& bounds) {
  const win::HWND window = UserControl::CreateControlWindow(parent, bounds);
  if (window == nullptr)
    return nullptr;
  // Registration comes first and the stored settings after it, because the first registration
  // resets the shared style and would overwrite a stored one.
  InitialiseControl(window);
  if (pending_settings_) {
    // Taken out of the member before use, so the settings are applied once and not again if
    // another window is created later.
    const framework::PropertyBag bag = *std::exchange(pending_settings_, std::nullopt);
    ApplyStoredSettings(bag);
  }
  return window;
}

// At design time window_ stays null and nothing is registered. Other methods, such as StopTimers
// and TerminateControl, take a null window_ as the sign that there is nothing to undo.
void PelkCommandBar::InitialiseControl(win::HWND window) {
  if (!Ambient().UserMode) {
    design_time_ = true;
    return;
  }
  window_ = window;
  // Must precede RegisterControl: the first registration already runs the set-up of the shared
  // machinery, which installs the keyboard hook.
  InstallMenuMachinery();
  RegisterControl(window_, std::shared_ptr<cCommandBarControl>(Self()));
  // The image lists are made after registration because the first control's set-up also prepares
  // the shared colours read here.
  toolbar_images_ = std::make_unique<cCommandBarImageList>();
  toolbar_images_->SetDisabledColor(ToolbarTextDisabledColor());
  toolbar_images_->SetHighlightColor(ToolbarTextHotColor());
  menu_images_ = std::make_unique<cCommandBarImageList>();
  menu_images_->SetDisabledColor(ToolbarTextDisabledColor());
}

// A setting missing from the bag falls back to its default, so an empty bag gives the default font
// at 8.25 points, an enabled bar, orientation 0, no main menu and the default style. The setters
// called here report through Report, which stays silent while applying_settings_ is set.
void PelkCommandBar::ApplyStoredSettings(const framework::PropertyBag& bag) {
  // Settings read back are no change to write again.
  applying_settings_ = true;
  SetFont(framework::ReadFontProperty(
      bag, u"Font", framework::StdFont::Create(kDefaultFontName, kDefaultFontSize)));
  enabled_ = bag.ReadBoolean(u"Enabled", true);
  SetOrientation(bag.ReadLong(u"Orientation", 0));
  SetMainMenu(bag.ReadBoolean(u"MainMenu", false));
  SetStyle(bag.ReadLong(u"Style", kDefaultStoredStyle));
  applying_settings_ = false;
}

void PelkCommandBar::Report(std::u16string_view property) {
  if (!applying_settings_)
    PropertyChanged(property);
}

void PelkCommandBar::OnWriteProperties(framework::PropertyBag& bag) {
  framework::WriteFontProperty(bag, u"Font", font_);
  bag.WriteBoolean(u"Enabled", enabled_, true);
  bag.WriteLong(u"Orientation", orientation_, 0);
  bag.WriteBoolean(u"MainMenu", main_menu_, false);
  // Read from the shared style, not from a field of this control, so bars saved in the same state
  // store the same value.
  bag.WriteLong(u"Style", ColorStyle(), kDefaultStoredStyle);
}

void PelkCommandBar::OnTerminate() {
  TerminateControl();
}

// May run more than once: after the first run window_ is null and only the parent detachment is
// repeated. Menu mode ends while the control is still registered, because closing menus looks
// controls up by window. KeepAlive holds the object in case a handler drops the last outside
// reference.
void PelkCommandBar::TerminateControl() {
  const auto alive = KeepAlive();
  DetachParentSubclass();
  if (window_ == nullptr)
    return;
  StopTimers();
  shadows_ = {};
  // Menus shown by or through this control cannot go on without it.
  if (InMenuMode() && (MenuModeSource() == window_ || MenuPopupWindow() == window_)) {
    // Each call closes one level only, so the loop is needed to get out of nested popups as well.
    while (InMenuMode())
      SetMenuMode(false, nullptr);
  }
  // Matters when this control is itself an open popup; for other controls the call finds nothing
  // on the stack.
  PopMenuPopup(window_);
  if (toolbar_images_)
    toolbar_images_->Destroy();
  if (menu_images_)
    menu_images_->Destroy();
  LetBarGo();
  // Cleared before unregistering, so code that runs during the removal already finds the control
  // without a window.
  const win::HWND window = std::exchange(window_, nullptr);
  if (IsRegisteredControl(window))
    UnregisterControl(window);
}

void PelkCommandBar::OnResize() {
  ResizeHandling();
}

// The flag in_resize_ stops recursion when the layout or a Resize handler changes the size again.
// Both steps run under ResumeNext, so an error in one neither skips the other nor leaves the flag
// set; it is thrown again at the end. Popups skip the layout but still raise Resize.
void PelkCommandBar::ResizeHandling() {
  if (in_resize_ || HasEnded())
    return;
  const auto alive = KeepAlive();
  in_resize_ = true;
  framework::ResumeNext step;
  if (!popup_)
    step.Run([this] { LayoutBar(); });
  // Asked again because the layout step may have ended the control.
  if (!HasEnded())
    step.Run([this] { RaiseEvent(Resize); });
  in_resize_ = false;
  if (step.LastError())
    throw *step.LastError();
}

// --- Window messages -------------------------------------------------------------------------

win::LRESULT PelkCommandBar::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                       win::LPARAM lparam) {
  switch (msg) {
    case win::WM_TIMER:
      OnTimer(static_cast<win::UINT_PTR>(wparam));
      return 0;
    case win::WM_MOUSEACTIVATE:
      // A menu never takes the activation from the form whose text the user works on.
      if (popup_)
        return win::MA_NOACTIVATE;
      return UserControl::OnMessage(hwnd, msg, wparam, lparam);
    default:
      return UserControl::OnMessage(hwnd, msg, wparam, lparam);
  }
}

// KeepAlive is needed because a tick can open or close menus, and their handlers may release the
// control. Ids other than the two timers are ignored.
void PelkCommandBar::OnTimer(win::UINT_PTR id) {
  const auto alive = KeepAlive();
  if (id == kLostMouseTimer)
    LostMouseTick();
  else if (id == kMenuPopupTimer)
    MenuPopupTick();
}

// Has to run while window_ is still set, since the timers belong to that window; TerminateControl
// therefore calls it before it clears the handle.
void PelkCommandBar::StopTimers() {
  if (window_ == nullptr)
    return;
  win::KillTimer(window_, kLostMouseTimer);
  win::KillTimer(window_, kMenuPopupTimer);
}

void PelkCommandBar::OnMouseDown(int button, int, double, double) {
  TrackMouseDown(button);
}

void PelkCommandBar::OnMouseMove(int button, int, double, double) {
  TrackMouseMove(button);
}

void PelkCommandBar::OnMouseUp(int button, int, double, double) {
  TrackMouseUp(button);
}

void PelkCommandBar::OnDblClick() {
  // The second press of a double click is a press like the first (a second click on an open
  // menu title closes and reopens its menu).
  TrackMouseDown(framework::kLeftButton);
}

// --- Colours ---------------------------------------------------------------------------------

Colour PelkCommandBar::CustomColor(std::int32_t element) const {
  return GetCustomColor(element);
}

void PelkCommandBar::SetCustomColor(std::int32_t element, Colour colour) {
  if (colour == GetCustomColor(element))
    return;
  // The namespace is needed: the member hides the free function of the same name, and an
  // unqualified call would recurse without end.
  commandbar::SetCustomColor(element, colour);
  PaintBar();
}

Colour PelkCommandBar::StyleColor(std::int32_t element) const {
  return GetStyleColor(element);
}

bool PelkCommandBar::UseStyleColor(std::int32_t element) const {
  return IsStyleColor(element);
}

void PelkCommandBar::SetUseStyleColor(std::int32_t element, bool state) {
  if (state == IsStyleColor(element))
    return;
  // An element returns to its style colour by having kNoColour stored as its custom colour.
  if (state)
    commandbar::SetCustomColor(element, kNoColour);
  PaintBar();
}

std::int32_t PelkCommandBar::Style() const {
  return ColorStyle();
}

void PelkCommandBar::SetStyle(std::int32_t style) {
  if (style == ColorStyle())
    return;
  SetColorStyle(style);
  Report(u"Style");
}

// --- Background picture ----------------------------------------------------------------------

std::shared_ptr<framework::StdPicture> PelkCommandBar::BackgroundImage() const {
  return background_ ? background_->Picture() : nullptr;
}

// A null picture removes the background.
void PelkCommandBar::SetBackgroundImage(const std::shared_ptr<framework::StdPicture>& picture) {
  if (!picture) {
    background_.reset();
  } else {
    background_ = std::make_unique<cAlphaDIBSection>();
    background_->CreateFromPicture(picture.get());
  }
  PaintBar();
}

// Changes the held image in place, so a second call starts from the result of the first. Setting
// the picture again gives a fresh start.
void PelkCommandBar::AdjustBackgroundImage(std::int32_t new_hue, std::int32_t new_saturation,
                                           float luminance_factor) {
  if (!background_)
    return;
  background_->AdjustHLS(new_hue, new_saturation, luminance_factor);
  PaintBar();
}

std::shared_ptr<framework::StdPicture> PelkCommandBar::AdjustImage(
    const std::shared_ptr<framework::StdPicture>& picture, std::int32_t new_hue,
    std::int32_t new_saturation, float luminance_factor) const {
  cAlphaDIBSection image;
  image.CreateFromPicture(picture.get());
  // A negative hue or saturation skips the whole adjustment, luminance included: hue -1 with
  // saturation 40 and factor 1.2 returns the picture unadjusted.
  if (new_hue >= 0 && new_saturation >= 0)
    image.AdjustHLS(new_hue, new_saturation, luminance_factor);
  return image.Picture();
}

// --- Appearance ------------------------------------------------------------------------------

bool PelkCommandBar::MainMenu() const {
  return main_menu_;
}

// Only the flag changes here; MainMenuOfForeground reads it at each lookup, so the change counts
// from the next one.
void PelkCommandBar::SetMainMenu(bool state) {
  if (state == main_menu_)
    return;
  main_menu_ = state;
  Report(u"MainMenu");
}

void PelkCommandBar::SetButtonTextPosition(std::int32_t position) {
  if (position == button_text_position_)
    return;
  button_text_position_ = position;
  LayoutBar();
  Report(u"ButtonTextPosition");
}

void PelkCommandBar::SetOrientation(std::int32_t orientation) {
  if (orientation == orientation_)
    return;
  if (!popup_)
    orientation_ = orientation;
  LayoutBar();
  Report(u"Orientation");
}

void PelkCommandBar::SetRightToLeft(bool right_to_left) {
  if (right_to_left == right_to_left_)
    return;
  right_to_left_ = right_to_left;
  LayoutBar();
}

void PelkCommandBar::SetToolbarImageList(const ImageListVariant& images) {
  // The image lists exist only after the run-time start, so a call before that, or at design time,
  // has no effect.
  if (!toolbar_images_)
    return;
  toolbar_images_->InitialiseFromVariant(images);
  LayoutBar();
}

void PelkCommandBar::SetMenuImageList(const ImageListVariant& images) {
  if (!menu_images_)
    return;
  menu_images_->InitialiseFromVariant(images);
  LayoutBar();
}

void PelkCommandBar::SetRedraw(bool state) {
  if (state == redraw_)
    return;
  redraw_ = state;
  // One repaint on switching back on shows whatever changed while redrawing was off.
  if (state)
    PaintBar();
  Report(u"Redraw");
}

// Null is refused before anything changes, so font_ keeps its old value on error. WatchFont runs
// again because the font watched so far has been replaced.
void PelkCommandBar::SetFont(const std::shared_ptr<framework::StdFont>& font) {
  if (!font)
    framework::Raise(framework::kErrInvalidPropertyValue, Name());
  font_ = font;
  WatchFont();
  LayoutBar();
  Report(u"Font");
}

// There is no early return for an unchanged value. ApplyStoredSettings sets enabled_ alone, and a
// later call with the same value must still reach the base control and the window.
void PelkCommandBar::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Control::SetEnabled(enabled);
  if (window_ != nullptr)
    win::EnableWindow(window_, enabled ? win::TRUE : win::FALSE);
  Report(u"Enabled");
}

bool PelkCommandBar::HideInfrequentlyUsed() const {
  return HideInfrequentFlag();
}

void PelkCommandBar::SetHideInfrequentlyUsed(bool state) {
  SetHideInfrequentFlag(state);
  Report(u"HideInfrequentlyUsed");
}

// An instance taken into use again may still be disabled from an earlier use under a higher menu
// level, so it is enabled here. Giving it back leaves its enabled state as it is.
void PelkCommandBar::SetPopupInUse(bool in_use) {
  in_use_ = in_use;
  if (in_use)
    SetEnabled(true);
}

// --- Collections and coordinates -------------------------------------------------------------

std::shared_ptr<cCommandBars> PelkCommandBar::CommandBars() const {
  // Each call makes a new collection object for this window, so compare the contents of two
  // results, not their addresses.
  return std::make_shared<cCommandBars>(window_);
}

std::shared_ptr<cButtons> PelkCommandBar::Buttons() const {
  return std::make_shared<cButtons>(window_);
}

// The coordinates are replaced in place. A null `client` stands for the control's own window.
void PelkCommandBar::ClientCoordinatesToScreen(std::int32_t& x, std::int32_t& y,
                                               win::HWND client) const {
  win::POINT point{x, y};
  win::ClientToScreen(client != nullptr ? client : window_, &point);
  x = point.x;
  y = point.y;
}

void PelkCommandBar::ScreenCoordinatesToClient(std::int32_t& x, std::int32_t& y,
                                               win::HWND client) const {
  win::POINT point{x, y};
  win::ScreenToClient(client != nullptr ? client : window_, &point);
  x = point.x;
  y = point.y;
}

// The bar may have been removed from the model while its key is still stored here, so the key is
// checked before the lookup. Callers must expect null for that case and for a control with no bar.
std::shared_ptr<cCommandBarInt> PelkCommandBar::BoundBar() const {
  if (bar_key_.empty() || !HasBar(bar_key_))
    return nullptr;
  return BarItem(bar_key_);
}

}  // namespace commandbar

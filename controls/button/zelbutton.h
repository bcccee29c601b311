// The owner-drawn push button: a user control with fourteen looks, pictures with effects, a
// caption with effects, push / toggle / option modes, a drop-down menu and a tool tip. It keeps
// its settings in the form's stored settings and watches its own window and its form's window
// for the pointer leaving, theme and colour changes and the form's activation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/button/button_input.h"
#include "controls/button/button_look.h"
#include "controls/button/button_tooltip.h"
#include "controls/button/window_hooks.h"
#include "framework/event.h"
#include "framework/forms/popup_menu.h"
#include "framework/forms/user_control.h"
#include "framework/std_font.h"
#include "framework/std_picture.h"

namespace button {

// Settings that affect painting sit in look_, which input_ also receives by reference, so input
// steps and setters work on one shared state. input_ reaches back to the control through the
// privately inherited ButtonInputHost, which keeps those callbacks out of the public interface. A
// setter writes its field first and reports the property afterwards, so a listener that reads the
// property back sees the new value.
class ZelButton : public framework::UserControl, private ButtonInputHost {
 public:
  ZelButton(framework::Form& form, std::u16string name);
  ~ZelButton() override;

  std::u16string TypeName() const override { return u"zelbutton"; }

  // --- Methods ---------------------------------------------------------------------------------
  // Attaches a drop-down menu opening at one of eight places around the button (0-7).
  void SetPopupMenu(std::shared_ptr<framework::Menu> menu, std::int32_t align,
                    std::int32_t flags = 0,
                    std::shared_ptr<framework::Menu> default_menu = nullptr);
  void UnsetPopupMenu();
  // Opens a web address (http and https only) with the desktop's opener.
  void OpenWebsite(std::u16string_view address);
  void About();

  // --- Properties ----------------------------------------------------------------------------
  std::uint32_t BackColor() const { return look_.back_color; }
  void SetBackColor(std::uint32_t color);
  std::int32_t ButtonStyle() const { return look_.button_style; }
  // Runs the default colour helpers over look_ once the style is stored, so a caller who wants
  // colours of its own sets them after the style, not before.
  void SetButtonStyle(std::int32_t style);
  const std::u16string& Caption() const { return look_.caption; }
  void SetCaption(std::u16string_view caption);
  std::int32_t CaptionAlign() const { return look_.caption_align; }
  void SetCaptionAlign(std::int32_t align);
  std::int32_t DropDownSymbol() const { return look_.drop_down_symbol; }
  void SetDropDownSymbol(std::int32_t symbol);
  bool DropDownSeparator() const { return look_.drop_down_separator; }
  void SetDropDownSeparator(bool on);
  std::int32_t DisabledPictureMode() const { return look_.disabled_picture_mode; }
  void SetDisabledPictureMode(std::int32_t mode);
  // Enabled is the extender's (Control::Enabled / SetEnabled).
  const std::shared_ptr<framework::StdFont>& Font() const { return font_; }
  void SetFont(std::shared_ptr<framework::StdFont> font);
  std::uint32_t Forecolor() const { return look_.fore_color; }
  void SetForecolor(std::uint32_t color);
  std::uint32_t ForeColorHover() const { return look_.fore_color_hover; }
  void SetForeColorHover(std::uint32_t color);
  bool HandPointer() const { return hand_pointer_; }
  // Turning this on resets the pointer kind to 0. The flag falls back to false when the system
  // hand cursor can't be loaded, so HandPointer() may still be false after a call with true.
  void SetHandPointer(bool on);
  std::uint32_t MaskColor() const { return look_.mask_color; }
  void SetMaskColor(std::uint32_t color);
  std::int32_t Mode() const { return look_.mode; }
  void SetMode(std::int32_t mode);
  const std::shared_ptr<framework::StdPicture>& MouseIcon() const { return mouse_icon_; }
  // The custom icon and the hand pointer exclude each other: a non-null icon clears the hand
  // pointer and selects pointer kind 99, while null selects kind 0.
  void SetMouseIcon(std::shared_ptr<framework::StdPicture> icon);
  // The pointer kind over the button (0 default, 99 the custom MouseIcon).
  std::int16_t MousePointer() const {
    return static_cast<std::int16_t>(framework::Control::MousePointer());
  }
  void SetMousePointer(std::int16_t pointer);
  const std::shared_ptr<framework::StdPicture>& PictureNormal() const { return picture_normal_; }
  // Null also drops the hot and down pictures, because the other two setters treat the normal
  // picture as the one that has to exist first.
  void SetPictureNormal(std::shared_ptr<framework::StdPicture> picture);
  const std::shared_ptr<framework::StdPicture>& PictureHot() const { return picture_hot_; }
  // Without a normal picture the argument lands in the normal slot, and PictureHot() stays null.
  // SetPictureDown works the same way.
  void SetPictureHot(std::shared_ptr<framework::StdPicture> picture);
  const std::shared_ptr<framework::StdPicture>& PictureDown() const { return picture_down_; }
  void SetPictureDown(std::shared_ptr<framework::StdPicture> picture);
  std::int32_t PictureAlign() const { return look_.picture_align; }
  void SetPictureAlign(std::int32_t align);
  bool PictureShadow() const { return look_.picture_shadow; }
  void SetPictureShadow(bool on);
  std::int32_t PictureEffectOnOver() const { return look_.picture_effect_on_over; }
  void SetPictureEffectOnOver(std::int32_t effect);
  std::int32_t PictureEffectOnDown() const { return look_.picture_effect_on_down; }
  void SetPictureEffectOnDown(std::int32_t effect);
  bool PicturePushOnHover() const { return look_.picture_push_on_hover; }
  void SetPicturePushOnHover(bool on);
  std::uint8_t PictureOpacity() const { return look_.picture_opacity; }
  void SetPictureOpacity(std::uint8_t opacity);
  std::uint8_t PictureOpacityOnOver() const { return look_.picture_opacity_on_over; }
  void SetPictureOpacityOnOver(std::uint8_t opacity);
  bool RightToLeft() const { return look_.right_to_left; }
  // One setting feeds two fields: the caption layout in look_ and tooltip_right_to_left_.
  void SetRightToLeft(bool on);
  std::int32_t CaptionEffects() const { return look_.caption_effects; }
  void SetCaptionEffects(std::int32_t effects);
  bool ShowFocusRect() const { return look_.show_focus_rect; }
  void SetShowFocusRect(bool on);
  bool UseMaskColor() const { return look_.use_mask_color; }
  void SetUseMaskColor(bool on);
  bool Value() const { return look_.value; }
  // In push mode the argument is ignored: the button only returns to its normal state, and Value
  // is neither stored nor reported.
  void SetValue(bool value);
  const std::u16string& TooltipTitle() const { return tooltip_title_; }
  void SetTooltipTitle(std::u16string_view title);
  const std::u16string& ToolTip() const { return tooltip_; }
  void SetToolTip(std::u16string_view text);
  std::uint32_t TooltipBackColor() const { return tooltip_back_color_; }
  void SetTooltipBackColor(std::uint32_t color);
  void SetToolTipIcon(std::int32_t icon);
  std::int32_t ToolTipIcon() const { return tooltip_icon_; }
  std::int32_t ToolTipType() const { return tooltip_type_; }
  void SetToolTipType(std::int32_t type);
  const std::shared_ptr<framework::StdFont>& ToolTipFont() const { return tooltip_font_; }
  // Only swaps the pointer. Unlike the other setters it neither redraws nor reports, and
  // OnWriteProperties does not store this font.
  void SetToolTipFont(std::shared_ptr<framework::StdFont> font) { tooltip_font_ = std::move(font); }
  std::int32_t ColorScheme() const { return look_.color_scheme; }
  void SetColorScheme(std::int32_t scheme);

  // --- Events --------------------------------------------------------------------------------
  framework::Event<> Click;
  framework::Event<> DblClick;
  framework::Event<> MouseEnter;
  framework::Event<> MouseLeave;
  framework::Event<std::int16_t&, std::int16_t&, float&, float&> MouseMove;  // never raised
  // Handlers get references, so an event must be raised with variables, not temporaries.
  // RaiseMouseUp takes its parameters by value, so a handler's change can't travel back through it
  // to the caller.
  framework::Event<std::int16_t&, std::int16_t&, float&, float&> MouseUp;
  framework::Event<std::int16_t&, std::int16_t&, float&, float&> MouseDown;
  framework::Event<std::int16_t&, std::int16_t&> KeyDown;
  framework::Event<std::int16_t&, std::int16_t&> KeyUp;
  framework::Event<std::int16_t&> KeyPress;

  // --- Inspection (tests and the program's own diagnostics) ------------------------------------
  const ButtonLook& Look() const { return look_; }
  int HookCount() const { return hooks_.HookCount(); }
  win::HWND ToolTipWindow() const { return tooltip_window_.Window(); }

  // The window-hook callback: messages of the button's and the form's window.
  void Subclass_WndProc(bool before, bool& handled, win::LRESULT& result, win::HWND window,
                        win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

 protected:
  void OnInitialize() override;
  void OnInitProperties() override;
  void OnReadProperties(const framework::PropertyBag& bag) override;
  void OnWriteProperties(framework::PropertyBag& bag) override;
  void OnShow() override;
  void OnHide() override;
  void OnResize() override;
  void OnPaint(win::HDC dc) override;
  void OnAmbientChanged(const std::u16string& property) override;
  void OnEnterFocus() override;
  void OnExitFocus() override;
  void OnAccessKeyPress(int key_ascii) override;
  void OnMouseDown(int button, int shift, double x, double y) override;
  void OnMouseMove(int button, int shift, double x, double y) override;
  void OnMouseUp(int button, int shift, double x, double y) override;
  void OnDblClick() override;
  void OnKeyDown(int& key, int shift) override;
  void OnKeyPress(int& key_ascii) override;
  void OnKeyUp(int& key, int shift) override;
  void OnTerminate() override;
  void EnabledChanged() override;

 private:
  // ButtonInputHost
  win::SIZE ClientSize() override;
  bool PointerIsOverButton() override;
  void TrackMouseLeave() override;
  void ApplyHandPointer() override;
  bool ButtonHasCapture() override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  void SendTab(bool backwards) override;
  void ProcessPendingMessages() override;
  void ShowPopupMenu(win::POINT at, std::uint32_t flags) override;
  void CreateToolTip() override;
  void UncheckOptionGroup() override;
  void Redraw() override;
  void RaiseClick() override;
  void RaiseDblClick() override;
  void RaiseMouseEnter() override;
  void RaiseMouseLeave() override;
  void RaiseMouseDown(std::int16_t button, std::int16_t shift, float x, float y) override;
  void RaiseMouseUp(std::int16_t button, std::int16_t shift, float x, float y) override;
  void RaiseKeyDown(std::int16_t key, std::int16_t shift) override;
  void RaiseKeyUp(std::int16_t key, std::int16_t shift) override;
  void RaiseKeyPress(std::int16_t key_ascii) override;

  void Report(std::u16string_view property) { PropertyChanged(property); }
  void Paint(win::HDC dc);
  void ApplyRegion();
  void ApplyMinimumSize();
  void SyncPictures();
  void WatchFont(std::shared_ptr<framework::StdFont> font);
  void DeriveAccessKey();
  void LoadHandCursor();
  void StartWatchingWindows();
  bool IsThemed();
  // Every input step keeps the button and its form alive until it ends: a handler of an event it
  // raises may unload the form and drop the last reference to it.
  struct StepGuard {
    std::shared_ptr<const framework::Object> button;
    std::shared_ptr<const framework::Object> form;
  };
  // Keep the result in a named local for the whole step. A discarded result is destroyed at once
  // and releases both references before any handler runs.
  StepGuard GuardStep();
  // Raises an event with the button kept alive until the handlers return.
  template <class... Params, class... Values>
  void Raise(const framework::Event<Params...>& event, Values&&... values);

  // Declared before input_ because members are built in declaration order and destroyed in
  // reverse: input_ is given a reference to this object and must neither start before it nor
  // outlive it.
  ButtonLook look_;
  ButtonInput input_{look_, *this};
  WindowHooks hooks_;
  std::shared_ptr<framework::StdFont> font_;
  // Declared after font_, so the connection is dropped before the button's reference to the font
  // is. Its callback captures this, which is why it has to end with the button.
  framework::ScopedConnection font_watch_;
  // The three picture pointers are the owning side, while look_ carries only raw handles taken
  // from them. After changing one of them, call SyncPictures before anything is painted.
  std::shared_ptr<framework::StdPicture> picture_normal_;
  std::shared_ptr<framework::StdPicture> picture_hot_;
  std::shared_ptr<framework::StdPicture> picture_down_;
  std::shared_ptr<framework::StdPicture> mouse_icon_;
  bool hand_pointer_ = false;
  // Null until LoadHandCursor has succeeded. It is a shared system cursor, so it must not be
  // destroyed here.
  win::HCURSOR hand_cursor_ = nullptr;
  std::u16string tooltip_title_;
  std::u16string tooltip_;
  std::uint32_t tooltip_back_color_ = 0;
  std::int32_t tooltip_icon_ = 0;
  std::int32_t tooltip_type_ = 0;
  // Copy of look_.right_to_left for the tool tip; SetRightToLeft and OnReadProperties write both
  // together.
  bool tooltip_right_to_left_ = false;
  std::shared_ptr<framework::StdFont> tooltip_font_;
  ButtonToolTip tooltip_window_;
  std::shared_ptr<framework::Menu> menu_;
  std::shared_ptr<framework::Menu> default_menu_;
  // Has three states: an empty optional is distinct from a stored false, so test whether it holds
  // a value before reading it.
  std::optional<bool> themed_;
  bool can_track_mouse_ = false;
  // OnReadProperties sets this from the ambient user mode, so loading settings outside user mode
  // does not ask for window hooks.
  bool watch_windows_pending_ = false;
  win::COLORREF surface_background_ = 0;
};

}  // namespace button

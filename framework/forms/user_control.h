// User controls: controls written as classes deriving from UserControl and hosted on forms.
//
// The host drives each instance through its lifecycle by calling the protected On* hooks, in
// this order: OnInitialize; OnInitProperties (a new instance) or OnReadProperties (stored
// settings); OnShow / OnHide; OnResize; OnPaint; OnAmbientChanged; OnEnterFocus / OnExitFocus;
// OnAccessKeyPress; OnMouseDown / OnMouseMove / OnMouseUp, OnClick, OnDblClick (a second press
// arrives as a double click: Down, Up, Click, DblClick, Up); OnKeyDown / OnKeyPress / OnKeyUp;
// OnHitTest (windowless controls); OnWriteProperties; OnTerminate. An error that escapes a hook
// is reported and the host goes on.
//
// The host gives the control its extender (this object's Control members: position in twips,
// container, visibility, enabled state, tool tip...) and its ambient values (Ambient()). A
// windowed control has its own window; a windowless one is painted into its container after the
// container drew itself, and gets its mouse input from the container through OnHitTest.
// With AutoRedraw the control draws into a persistent image (hDC), shown by Refresh; with
// BackStyle transparent, the image's MaskColor pixels let the container show through.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/forms/drawing_surface.h"
#include "framework/forms/window_control.h"
#include "framework/property_bag.h"
#include "framework/std_font.h"

namespace framework {

struct AmbientProperties {
  std::shared_ptr<StdFont> Font;
  win::DWORD BackColor = 0;
  win::DWORD ForeColor = 0;
  std::u16string DisplayName;
  std::u16string ScaleUnits;
  bool UserMode = true;
  bool DisplayAsDefault = false;
};

class UserControl : public WindowControl {
 public:
  UserControl(Form& form, std::u16string name, bool windowless = false);
  ~UserControl() override;

  bool IsWindowless() const override { return windowless_; }

  // --- For the control's own code -------------------------------------------------------
  AmbientProperties Ambient() const;
  // Tells the host that the stored settings must be written again.
  void PropertyChanged(std::u16string_view property);
  DrawingSurface& Surface() { return surface_; }
  // The control's DC: the persistent image's with AutoRedraw, else its window's.
  win::HDC hDC() { return surface_.hDC(); }
  bool AutoRedraw() const { return surface_.AutoRedraw(); }
  void SetAutoRedraw(bool on) { surface_.SetAutoRedraw(on); }
  win::DWORD BackColor() const { return surface_.BackColor(); }
  void SetBackColor(win::DWORD color) { surface_.SetBackColor(color); }
  framework::BackStyle BackStyle() const { return back_style_; }
  void SetBackStyle(framework::BackStyle style);
  // The colour of the persistent image that stays transparent with BackStyle transparent.
  win::DWORD MaskColor() const { return mask_color_; }
  void SetMaskColor(win::DWORD color);
  // The characters that act as access keys of the control (Alt + character).
  const std::u16string& AccessKeys() const { return access_keys_; }
  void SetAccessKeys(std::u16string_view keys) { access_keys_ = std::u16string(keys); }
  bool CanGetFocus() const { return can_get_focus_; }
  void SetCanGetFocus(bool on) { can_get_focus_ = on; }
  // Shows what was drawn: repaints the control (and applies the mask).
  void Refresh();

  // --- Extender of the host --------------------------------------------------------------
  // Default and Cancel make Enter and Esc on the form reach OnAccessKeyPress (13 / 27).
  bool Default() const { return default_; }
  void SetDefault(bool on);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on) { cancel_ = on; }

  // --- Used by the host ------------------------------------------------------------------
  // Stored settings read at the next load (ReadProperties); after an unload, what the control
  // wrote. None makes the next load a new instance.
  void SetStoredSettings(std::optional<PropertyBag> bag) { stored_ = std::move(bag); }
  const std::optional<PropertyBag>& StoredSettings() const { return stored_; }
  bool SettingsChanged() const { return settings_changed_; }

  void Realize() override;
  void Unrealize() override;
  bool CanTakeFocus() const override;
  void PaintWindowless(win::HDC dc) override;
  bool HitTest(win::POINT point) override;
  void WindowlessMouse(win::UINT msg, win::WPARAM wparam, win::POINT point) override;
  bool ReleasedInside(win::POINT point) const;
  bool HasAccessKey(char16_t key) const override;
  void OnAccessKey(char16_t key) override;
  void AmbientChanged(const std::u16string& property) override;
  bool PreTranslateKey(const win::MSG& msg) override;
  void FocusEntered() override;
  void FocusLeft() override;
  bool IsDefault() const override { return default_; }
  bool IsCancel() const override { return cancel_; }
  void Press(int key) override;
  void CopyDesignFrom(Control& source) override;

 protected:
  // --- Lifecycle hooks ---------------------------------------------------------------------
  virtual void OnInitialize() {}
  virtual void OnInitProperties() {}
  virtual void OnReadProperties(const PropertyBag&) {}
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnResize() {}
  virtual void OnPaint(win::HDC) {}
  virtual void OnAmbientChanged(const std::u16string&) {}
  virtual void OnEnterFocus() {}
  virtual void OnExitFocus() {}
  virtual void OnAccessKeyPress(int /*keyAscii*/) {}
  // Button, Shift, X, Y (in the control's scale units).
  virtual void OnMouseDown(int, int, double, double) {}
  virtual void OnMouseMove(int, int, double, double) {}
  virtual void OnMouseUp(int, int, double, double) {}
  virtual void OnClick() {}
  virtual void OnDblClick() {}
  virtual void OnKeyDown(int& /*keyCode*/, int /*shift*/) {}
  virtual void OnKeyPress(int& /*keyAscii*/) {}
  virtual void OnKeyUp(int& /*keyCode*/, int /*shift*/) {}
  // Windowless controls: whether a point of the control takes the mouse.
  virtual bool OnHitTest(double, double) { return true; }
  virtual void OnWriteProperties(PropertyBag&) {}
  virtual void OnTerminate() {}
  // Key pre-translation while the control is UI-active: WM_KEYDOWN / WM_KEYUP before they are
  // dispatched; return true when the key was handled (it then goes no further).
  virtual bool OnTranslateAccelerator(const win::MSG&) { return false; }

  win::DWORD ControlStyle() const override;
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                         win::LPARAM lparam) override;
  void BoundsChanged() override;

 private:
  // Calls a hook, reporting an error that escapes it.
  template <class Hook>
  void Call(Hook&& hook);
  win::LRESULT OnMousePress(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam);
  win::LRESULT OnMouseRelease(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                              win::LPARAM lparam);
  win::LRESULT OnKey(win::UINT msg, win::WPARAM wparam);
  win::LRESULT OnCommand(win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam);
  void HandleMouse(win::UINT msg, win::WPARAM wparam, win::POINT point);
  void PaintOwnWindow();
  void ApplyMaskRegion();
  win::SIZE PixelSize() const;

  bool windowless_;
  bool realized_ = false;
  DrawingSurface surface_;
  framework::BackStyle back_style_ = framework::BackStyle::kOpaque;
  win::DWORD mask_color_ = SystemColor(win::COLOR_BTNFACE);
  std::u16string access_keys_;
  bool can_get_focus_ = true;
  bool default_ = false;
  bool cancel_ = false;
  std::optional<PropertyBag> stored_;
  bool settings_changed_ = false;
  bool left_pressed_ = false;
};

}  // namespace framework

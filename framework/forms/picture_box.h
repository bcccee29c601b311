// PictureBox: a windowed container of controls and of raw child windows, with its own drawing
// surface (back colour, font answered to WM_GETFONT, AutoRedraw, Cls, Line) and border.
#pragma once

#include "framework/event.h"
#include "framework/forms/drawing_surface.h"
#include "framework/forms/mouse_events.h"
#include "framework/forms/window_control.h"

namespace framework {

class PictureBox : public WindowControl, public ControlContainer {
 public:
  PictureBox(Form& form, std::u16string name);
  ~PictureBox() override;

  std::u16string TypeName() const override { return u"PictureBox"; }

  Event<> Click;
  Event<> Paint;
  Event<> Resize;
  Event<int, int, double, double> MouseDown;
  Event<int, int, double, double> MouseMove;
  Event<int, int, double, double> MouseUp;

  // 0 none, 1 fixed single (a sunken edge).
  int BorderStyle() const { return border_style_; }
  void SetBorderStyle(int style);
  win::DWORD BackColor() const { return surface_.BackColor(); }
  void SetBackColor(win::DWORD color) { surface_.SetBackColor(color); }
  win::DWORD ForeColor() const { return surface_.ForeColor(); }
  void SetForeColor(win::DWORD color) { surface_.SetForeColor(color); }
  const std::shared_ptr<StdFont>& Font() const { return surface_.Font(); }
  void SetFont(std::shared_ptr<StdFont> font) { surface_.SetFont(std::move(font)); }
  // The handle answered to WM_GETFONT, with its ownership: a raw child window given it stays
  // valid for as long as the caller keeps this, whatever later changes of Font do.
  std::shared_ptr<const framework::FontHandle> SharedFontHandle() {
    return surface_.SharedFontHandle();
  }
  bool AutoRedraw() const { return surface_.AutoRedraw(); }
  void SetAutoRedraw(bool on) { surface_.SetAutoRedraw(on); }
  framework::ScaleMode ScaleMode() const { return surface_.Mode(); }
  void SetScaleMode(framework::ScaleMode mode) { surface_.SetMode(mode); }
  double ScaleWidth() const;
  double ScaleHeight() const;
  win::HDC hDC() { return surface_.hDC(); }
  void Cls() { surface_.Cls(); }
  void Line(double x1, double y1, double x2, double y2, std::optional<win::DWORD> color = {},
            bool box = false, bool fill = false) {
    surface_.Line(x1, y1, x2, y2, color, box, fill);
  }
  void Refresh();

  void Realize() override;
  void Unrealize() override;
  bool CanTakeFocus() const override { return false; }

  // ControlContainer
  win::HWND ContainerWindow() const override { return hwnd_; }
  Form& ContainerForm() override { return ParentForm(); }
  DrawingSurface& ContainerSurface() override { return surface_; }
  std::u16string ContainerName() const override { return Name(); }

 protected:
  win::DWORD ControlExStyle() const override;
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                         win::LPARAM lparam) override;
  void BoundsChanged() override;

 private:
  // Handlers of the window's messages, one each.
  win::LRESULT OnSize();
  win::LRESULT OnCommand(win::WPARAM wparam, win::LPARAM lparam);

  int border_style_ = 1;
  DrawingSurface surface_;
  MouseEventSource mouse_{*this, {MouseDown, MouseMove, MouseUp, Click}};
};

}  // namespace framework

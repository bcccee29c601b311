// The drawing surface of a form, a picture box or a user control: back and fore colour, font,
// scale mode, the graphics methods (Cls, Line) and the persistent image.
//
// With AutoRedraw on, drawing goes to a persistent off-screen image the size of the client area;
// painting shows the image, so what was drawn survives being covered. Without it, drawing goes
// straight to the window and painting only fills the back colour.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/std_font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace framework {

enum class ScaleMode { kTwips = 1, kPixels = 3 };
enum class BackStyle { kTransparent = 0, kOpaque = 1 };

// The text of a scale mode, as ambient ScaleUnits reports it.
std::u16string ScaleUnitsText(ScaleMode mode);

// OLE colours: RGB values, or 0x80000000 | n for system colour n.
inline constexpr win::DWORD kSystemColorFlag = 0x80000000u;
inline constexpr win::DWORD SystemColor(int index) {
  return kSystemColorFlag | static_cast<win::DWORD>(index);
}
// The RGB value of an OLE colour; an invalid one raises Invalid property value.
win::COLORREF TranslateColor(win::DWORD oleColor);

class DrawingSurface {
 public:
  // `changed` is told the name of each property that changed ("BackColor", "ForeColor", "Font",
  // "ScaleUnits"), after the change.
  explicit DrawingSurface(std::function<void(const std::u16string&)> changed);
  ~DrawingSurface();
  DrawingSurface(const DrawingSurface&) = delete;
  DrawingSurface& operator=(const DrawingSurface&) = delete;

  win::DWORD BackColor() const { return back_color_; }
  void SetBackColor(win::DWORD color);
  win::DWORD ForeColor() const { return fore_color_; }
  void SetForeColor(win::DWORD color);
  const std::shared_ptr<StdFont>& Font() const { return font_.Font(); }
  void SetFont(std::shared_ptr<StdFont> font);
  win::HFONT FontHandle() { return font_.Handle(); }
  std::shared_ptr<const framework::FontHandle> SharedFontHandle() { return font_.SharedHandle(); }
  bool AutoRedraw() const { return auto_redraw_; }
  void SetAutoRedraw(bool on);
  ScaleMode Mode() const { return scale_mode_; }
  void SetMode(ScaleMode mode);

  // Scale conversions between pixels and the surface's units.
  double ToScale(int pixels) const;
  int ToPixels(double units) const;

  // The window the surface draws on; Detach drops the image and the window's DC.
  void Attach(win::HWND hwnd);
  // A surface without a window of its own (a windowless control): only the persistent image,
  // of the given size; changes redraw `container`.
  void AttachOffscreen(win::HWND container, win::SIZE size);
  void Detach();
  win::HWND Window() const { return hwnd_; }

  // The DC the graphics methods draw on: the persistent image's with AutoRedraw, else the
  // window's. Null while detached, and for an offscreen surface without AutoRedraw.
  win::HDC hDC();
  // Clears the drawing to the back colour.
  void Cls();
  // A line from (x1, y1) to (x2, y2) in the surface's units; `box` draws the rectangle, `fill`
  // fills it. Colour -1 (none given) uses ForeColor.
  void Line(double x1, double y1, double x2, double y2, std::optional<win::DWORD> color = {},
            bool box = false, bool fill = false);
  // Paints the client area: the persistent image with AutoRedraw, else the back colour.
  void Paint(win::HDC dc, const win::RECT& client);
  // The client size changed (for an offscreen surface: to `offscreenSize`): the image grows to
  // cover it, keeping what was drawn.
  void Resized(std::optional<win::SIZE> offscreenSize = std::nullopt);
  // The image's memory DC, or null without AutoRedraw.
  win::HDC ImageDC() const { return image_dc_.get(); }

 private:
  void ClientArea(win::RECT* client) const;
  void CreateImage();
  void DropImage();
  void PrepareDC(win::HDC dc);
  void FillBack(win::HDC dc, const win::RECT& area);

  std::function<void(const std::u16string&)> changed_;
  win::DWORD back_color_ = SystemColor(win::COLOR_BTNFACE);
  win::DWORD fore_color_ = SystemColor(win::COLOR_WINDOWTEXT);
  FontHolder font_;
  bool auto_redraw_ = false;
  ScaleMode scale_mode_ = ScaleMode::kTwips;
  win::HWND hwnd_ = nullptr;
  std::optional<win::WindowDC> window_dc_;
  win::OwnedBitmap image_;
  win::OwnedDC image_dc_;  // the image is selected into it; the DC goes first and lets go of it
  win::SIZE image_size_{};
  std::optional<win::SIZE> offscreen_size_;
};

}  // namespace framework

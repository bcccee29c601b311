// Layout and painting of the windowless label: the DrawText flags, the GDI font, the measuring
// for AutoSize, and the paint step that draws background, border and caption over a copy of the
// container's pixels and puts the result back opaquely or blended by the opacity.
//
// The renderer keeps one off-screen surface (made at the first paint that draws) and one bitmap
// of the drawing size (made anew only when that size changed).
#pragma once

#include <memory>

#include "controls/label/label_look.h"
#include "framework/std_font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace label {

// What the renderer asks of the control that uses it.
class LabelSite {
 public:
  virtual ~LabelSite() = default;
  // The control's inner size in pixels.
  virtual double InnerWidth() const = 0;
  virtual double InnerHeight() const = 0;
  // AutoSize measured the caption: the control should take this size in pixels (only the height
  // when `heightOnly`). A resize that follows comes back through SizeChanged.
  virtual void AutoResize(int width, int height, bool heightOnly) = 0;
};

// Outer box (background and border) and text box of a drawing size.
struct LabelBoxes {
  win::RECT outer;
  win::RECT text;
};
LabelBoxes ComputeBoxes(const LabelLook& look, win::SIZE drawSize);

// The DrawText flags of the label's alignment, access-key marking, wrapping and AutoSize.
win::UINT DrawFlagsFor(const LabelLook& look);

// The font record of a font object: height from the size in points at `pixelsPerInch`
// (rounded down), weight, flags, character set, natural anti-aliased quality, face name.
win::LOGFONTW LogFontFor(const framework::StdFont& font, int pixelsPerInch);

class LabelRenderer {
 public:
  explicit LabelRenderer(LabelSite& site) : site_(site) {}
  ~LabelRenderer();
  LabelRenderer(const LabelRenderer&) = delete;
  LabelRenderer& operator=(const LabelRenderer&) = delete;

  void UpdateDrawFlags(const LabelLook& look) { draw_flags_ = DrawFlagsFor(look); }
  win::UINT DrawFlags() const { return draw_flags_; }

  // Makes the font anew from `font` (the previous one is deleted).
  void BuildGdiFont(const framework::StdFont& font);
  win::HFONT Font() const { return font_.get(); }

  // Sets the drawing size: the inner size, or with AutoSize (once the surface exists) the size
  // measured from the caption, which the site is asked to take.
  void MeasureAndAutoSize(const LabelLook& look);
  // The control was resized: the bitmap is made anew at the next paint, and the label measures.
  void Resized(const LabelLook& look);
  // Gives the surface's text alignment the right-to-left reading flag or takes it away, and
  // measures; nothing before the surface exists.
  void SetRightToLeft(const LabelLook& look);

  // Paints into the container's DC, whose origin is the control's top left corner. Needs a
  // font (BuildGdiFont). Draws nothing for an empty caption or an opacity of 0 or less.
  void Paint(win::HDC container, const LabelLook& look);

  bool HasSurface() const { return static_cast<bool>(mem_dc_); }
  win::SIZE DrawSize() const { return draw_size_; }

  // Deletes the font, the bitmap and the surface.
  void Release();

 private:
  void MakeSurface(win::HDC container, const LabelLook& look);
  void MakeBitmap(win::HDC container);
  void DrawBox(const LabelLook& look, const win::RECT& outer);
  void DrawCaption(const LabelLook& look, win::RECT text);
  void PutBack(win::HDC container, const LabelLook& look);

  LabelSite& site_;
  win::UINT draw_flags_ = 0;
  win::OwnedFont font_;
  win::OwnedBitmap bitmap_;  // selected into the surface, which goes first and lets go of it
  win::OwnedDC mem_dc_;
  win::SIZE draw_size_{};
  bool size_changed_ = false;
};

}  // namespace label

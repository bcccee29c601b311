/*
 * Measures and paints the label on an off-screen surface. The first Paint that draws makes the
 * surface, which measures the caption, and then the bitmap; each such Paint copies the container's
 * pixels in, adds box and caption, and puts the result back. size_changed_ links the two halves:
 * Resized and AutoSize measuring set it, MakeBitmap clears it. The font and the draw flags have to
 * be set before that first Paint, because measuring and drawing both use them.
 */
#include "controls/label/label_renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/basic_numbers.h"
#include "platform/text/text.h"

namespace label {

namespace {

constexpr win::BYTE kNaturalAntialiasedQuality = 6;

int Round(double value) {
  return static_cast<int>(framework::RoundHalfEven(value));
}

int CaptionUnits(const LabelLook& look) {
  return static_cast<int>(look.caption.size() / 2);
}

// The caption as UTF-16 units for the text functions.
std::u16string CaptionUnitsText(const LabelLook& look) {
  return CaptionText(look.caption);
}

// Sum of the horizontal (or vertical) margins, paddings and both border widths.
int HorizontalInsets(const LabelLook& look) {
  return look.margin.right + look.padding.right + look.margin.left + look.padding.left +
         2 * look.borderWidth;
}
int VerticalInsets(const LabelLook& look) {
  return look.margin.bottom + look.padding.bottom + look.margin.top + look.padding.top +
         2 * look.borderWidth;
}

int ScreenPixelsPerInch() {
  win::OwnedDC screen(win::CreateCompatibleDC(nullptr));
  const int ppi = screen ? win::GetDeviceCaps(screen.get(), win::LOGPIXELSY) : 96;
  return ppi > 0 ? ppi : 96;
}

void SetReadingOrder(win::HDC dc, bool right_to_left) {
  const win::UINT align = win::GetTextAlign(dc);
  win::SetTextAlign(dc,
                    right_to_left ? (align | win::TA_RTLREADING) : (align & ~win::TA_RTLREADING));
}

}  // namespace

LabelBoxes ComputeBoxes(const LabelLook& look, win::SIZE drawSize) {
  const int b = look.borderWidth;
  LabelBoxes boxes;
  boxes.outer = {look.margin.left, look.margin.top, drawSize.cx - look.margin.right,
                 drawSize.cy - look.margin.bottom};
  // With drawSize 100 by 20, margins 1, paddings 2 and border 1, outer is 1, 1, 99, 19 and text is
  // 4, 4, 96, 16.
  boxes.text = {b + look.padding.left + look.margin.left, b + look.padding.top + look.margin.top,
                boxes.outer.right - look.padding.right - b,
                boxes.outer.bottom - look.padding.bottom - b};
  return boxes;
}

win::UINT DrawFlagsFor(const LabelLook& look) {
  win::UINT flags = look.alignment == 0   ? win::DT_LEFT
                    : look.alignment == 2 ? win::DT_CENTER
                                          : win::DT_RIGHT;
  if (!look.useMnemonic)
    flags |= win::DT_NOPREFIX;
  // Wrapping goes before AutoSize, so a wrapped label is clipped to its text box even with
  // AutoSize on.
  if (look.wordWrap)
    flags |= win::DT_WORDBREAK;
  else if (look.autoSize)
    flags |= win::DT_NOCLIP;
  return flags;
}

win::LOGFONTW LogFontFor(const framework::StdFont& font, int pixelsPerInch) {
  win::LOGFONTW lf{};
  // A negative height asks for the character height without internal leading. 10 points at 96 per
  // inch give -13.33, and floor makes that -14.
  lf.lfHeight = static_cast<win::LONG>(std::floor(-font.Size() / 72.0 * pixelsPerInch));
  lf.lfWeight = font.Weight();
  lf.lfItalic = font.Italic() ? 1 : 0;
  lf.lfUnderline = font.Underline() ? 1 : 0;
  lf.lfStrikeOut = font.Strikethrough() ? 1 : 0;
  lf.lfCharSet = static_cast<win::BYTE>(font.Charset());
  lf.lfQuality = kNaturalAntialiasedQuality;
  const std::u16string& name = font.Name();
  const std::size_t length = std::min<std::size_t>(name.size(), win::LF_FACESIZE - 1);
  std::copy_n(name.begin(), length, lf.lfFaceName);
  return lf;
}

LabelRenderer::~LabelRenderer() {
  Release();
}

void LabelRenderer::BuildGdiFont(const framework::StdFont& font) {
  const win::LOGFONTW lf = LogFontFor(font, ScreenPixelsPerInch());
  font_.reset(win::CreateFontIndirectW(&lf));
}

void LabelRenderer::MeasureAndAutoSize(const LabelLook& look) {
  // Without a surface there is no DC to measure with, so MakeSurface calls this again later. This
  // branch leaves size_changed_ alone, which is why Resized sets it first.
  if (!look.autoSize || !mem_dc_) {
    draw_size_ = {Round(site_.InnerWidth()), Round(site_.InnerHeight())};
    return;
  }
  // The width is the limit for wrapping; DT_CALCRECT fills in the height, and for unwrapped text
  // the width as well.
  win::RECT measured{0, 0, Round(site_.InnerWidth() - HorizontalInsets(look)), 0};
  const std::u16string text = CaptionUnitsText(look);
  if (!text.empty()) {
    win::SelectedObject font(mem_dc_.get(), font_.get());
    win::DrawTextW(mem_dc_.get(), text.c_str(), CaptionUnits(look), &measured,
                   draw_flags_ | win::DT_CALCRECT);
  } else {
    measured.right = 0;  // an empty caption has no content
  }
  draw_size_.cy = measured.bottom + VerticalInsets(look);
  // State is complete before AutoResize is called: the site's answer may come back through Resized
  // and run this method again, and nothing after the call overwrites that result.
  size_changed_ = true;
  if (look.wordWrap) {
    draw_size_.cx = Round(site_.InnerWidth());
    site_.AutoResize(draw_size_.cx, draw_size_.cy, true);
  } else {
    draw_size_.cx = measured.right + HorizontalInsets(look);
    site_.AutoResize(draw_size_.cx, draw_size_.cy, false);
  }
}

void LabelRenderer::Resized(const LabelLook& look) {
  size_changed_ = true;
  MeasureAndAutoSize(look);
}

void LabelRenderer::SetRightToLeft(const LabelLook& look) {
  // Returning loses nothing, as MakeSurface applies the reading order itself.
  if (!mem_dc_)
    return;
  SetReadingOrder(mem_dc_.get(), look.rightToLeft);
  MeasureAndAutoSize(look);
}

void LabelRenderer::Paint(win::HDC container, const LabelLook& look) {
  // NaN is neither above nor below 0, so it needs its own test. A caption of one byte passes, and
  // then at most the box is drawn.
  if (std::isnan(look.opacity) || look.opacity <= 0.0f || look.caption.empty())
    return;
  if (!mem_dc_)
    MakeSurface(container, look);
  if (!bitmap_ || size_changed_)
    MakeBitmap(container);
  // The boxes follow the drawing size as it is after the first paint's measuring.
  const LabelBoxes boxes = ComputeBoxes(look, draw_size_);
  win::BitBlt(mem_dc_.get(), 0, 0, draw_size_.cx, draw_size_.cy, container, 0, 0, win::SRCCOPY);
  win::SetBkMode(mem_dc_.get(), win::TRANSPARENT);
  win::SetBkColor(mem_dc_.get(), look.backRgb);
  if (look.backStyle == 1)
    DrawBox(look, boxes.outer);
  DrawCaption(look, boxes.text);
  PutBack(container, look);
}

void LabelRenderer::MakeSurface(win::HDC container, const LabelLook& look) {
  mem_dc_.reset(win::CreateCompatibleDC(container));
  SetReadingOrder(mem_dc_.get(), look.rightToLeft);
  MeasureAndAutoSize(look);
}

void LabelRenderer::MakeBitmap(win::HDC container) {
  size_changed_ = false;
  // Made from the container, because a new memory DC is monochrome and a bitmap made from it would
  // be too. A side of 0 would also give a monochrome bitmap, hence the minimum of 1.
  win::OwnedBitmap fresh(win::CreateCompatibleBitmap(container, std::max<int>(draw_size_.cx, 1),
                                                     std::max<int>(draw_size_.cy, 1)));
  win::SelectObject(mem_dc_.get(), fresh.get());
  bitmap_ = std::move(fresh);  // the one it replaced is no longer selected, so it goes
}

void LabelRenderer::DrawBox(const LabelLook& look, const win::RECT& outer) {
  const int b = look.borderWidth;
  if (look.borderRadius == 0 && b == 0) {
    win::FillRect(mem_dc_.get(), &outer,
                  win::OwnedBrush(win::CreateSolidBrush(look.backRgb)).get());
    return;
  }
  win::OwnedBrush brush(win::CreateSolidBrush(look.backRgb));
  // The pen is centred on the outline, so width 2 * b - 1 puts b pixels inside the box: for 3, the
  // line itself and 2 further in. The null pen stops the DC's default one from drawing an outline.
  win::OwnedPen pen(b != 0 ? win::CreatePen(look.borderStyle, 2 * b - 1, look.borderRgb)
                           : win::CreatePen(win::PS_NULL, 0, 0));
  win::SelectedObject brush_chosen(mem_dc_.get(), brush.get());
  win::SelectedObject pen_chosen(mem_dc_.get(), pen.get());
  if (look.borderRadius != 0) {
    // Radius 4 gives 10; radius 1 gives 2.5, which rounds to the even 2.
    const int corner = Round(look.borderRadius * 2.5);
    win::RoundRect(mem_dc_.get(), outer.left, outer.top, outer.right, outer.bottom, corner, corner);
  } else {
    win::Rectangle(mem_dc_.get(), outer.left, outer.top, outer.right, outer.bottom);
  }
}

void LabelRenderer::DrawCaption(const LabelLook& look, win::RECT text) {
  const std::u16string units = CaptionUnitsText(look);
  if (units.empty())
    return;
  win::SetTextColor(mem_dc_.get(), look.foreRgb);
  win::SelectedObject font(mem_dc_.get(), font_.get());
  win::DrawTextW(mem_dc_.get(), units.c_str(), CaptionUnits(look), &text, draw_flags_);
}

void LabelRenderer::PutBack(win::HDC container, const LabelLook& look) {
  const int w = draw_size_.cx;
  const int h = draw_size_.cy;
  if (look.opacity >= 1.0f) {
    win::BitBlt(container, 0, 0, w, h, mem_dc_.get(), 0, 0, win::SRCCOPY);
    return;
  }
  win::BLENDFUNCTION blend{};
  blend.BlendOp = win::AC_SRC_OVER;
  // An opacity of 0.5 gives 127.5, rounded to 128. Pixels that nothing was drawn on came from the
  // container, so blending leaves them as they were.
  blend.SourceConstantAlpha =
      static_cast<win::BYTE>(Round(static_cast<double>(look.opacity) * 255));
  win::AlphaBlend(container, 0, 0, w, h, mem_dc_.get(), 0, 0, w, h, blend);
}

// Painting again afterwards makes a new surface and bitmap by itself, but the font needs
// BuildGdiFont.
void LabelRenderer::Release() {
  mem_dc_.reset();  // lets go of the bitmap, which can then be deleted
  bitmap_.reset();
  font_.reset();
}

}  // namespace label

// The windowless Unicode label: one UTF-16 caption with margin, border and padding boxes, a
// rounded border, an opaque or transparent background and an opacity with which it is blended
// over its container. It paints into its container's DC and measures in pixels.
#pragma once

#include <memory>
#include <string>

#include "controls/label/box_sides.h"
#include "controls/label/label_look.h"
#include "controls/label/label_renderer.h"
#include "framework/event.h"
#include "framework/forms/user_control.h"
#include "framework/std_font.h"
#include "framework/std_picture.h"

namespace label {

class VorlLabel : public framework::UserControl, private LabelSite {
 public:
  VorlLabel(framework::Form& form, std::u16string name);
  ~VorlLabel() override;

  std::u16string TypeName() const override { return u"VorlLabel"; }

  // --- Properties (each setter repaints unless noted) ---------------------------------------
  // 0 left, 1 right, 2 centre (other values draw right-aligned).
  int Alignment() const { return look_.alignment; }
  void SetAlignment(int alignment);
  bool AutoSize() const { return look_.autoSize; }
  void SetAutoSize(bool on);
  // Colours are kept as set (RGB, or 0x80000000 plus a system colour index) and drawn resolved.
  win::DWORD BackColor() const { return back_color_; }
  void SetBackColor(win::DWORD color);
  // 1 draws background and border; any other value neither.
  int BackStyle() const { return look_.backStyle; }
  void SetBackStyle(int style);
  win::DWORD BorderColor() const { return border_color_; }
  void SetBorderColor(win::DWORD color);
  std::uint8_t BorderRadius() const { return look_.borderRadius; }
  void SetBorderRadius(std::uint8_t radius);
  // A pen style (0 solid ... 6 inside frame).
  int BorderStyle() const { return look_.borderStyle; }
  void SetBorderStyle(int style);
  std::uint8_t BorderWidth() const { return look_.borderWidth; }
  void SetBorderWidth(std::uint8_t width);
  // The caption as text, as hexadecimal bytes and as unit values; each setter sets the access
  // key, measures, repaints and raises Change.
  std::u16string Caption() const { return CaptionText(look_.caption); }
  void SetCaption(std::u16string_view caption);
  std::u16string CaptionHex() const { return label::CaptionHex(look_.caption); }
  void SetCaptionHex(std::u16string_view hex);
  std::u16string CodePoints() const { return label::CodePoints(look_.caption); }
  void SetCodePoints(std::u16string_view list);
  // The label's own font object; setting copies the given one.
  const std::shared_ptr<framework::StdFont>& Font() const { return font_; }
  void SetFont(const framework::StdFont& font);
  win::DWORD Forecolor() const { return fore_color_; }
  void SetForecolor(win::DWORD color);
  // "Tpx Rpx Bpx Lpx" shorthands; a side outside 0-255 raises Overflow (6).
  std::u16string Margin() const { return FormatShorthand(look_.margin); }
  void SetMargin(std::u16string_view shorthand);
  std::uint8_t MarginTop() const { return look_.margin.top; }
  void SetMarginTop(std::uint8_t pixels) { SetSide(look_.margin.top, pixels); }
  std::uint8_t MarginRight() const { return look_.margin.right; }
  void SetMarginRight(std::uint8_t pixels) { SetSide(look_.margin.right, pixels); }
  std::uint8_t MarginBottom() const { return look_.margin.bottom; }
  void SetMarginBottom(std::uint8_t pixels) { SetSide(look_.margin.bottom, pixels); }
  std::uint8_t MarginLeft() const { return look_.margin.left; }
  void SetMarginLeft(std::uint8_t pixels) { SetSide(look_.margin.left, pixels); }
  std::u16string Padding() const { return FormatShorthand(look_.padding); }
  void SetPadding(std::u16string_view shorthand);
  std::uint8_t PaddingTop() const { return look_.padding.top; }
  void SetPaddingTop(std::uint8_t pixels) { SetSide(look_.padding.top, pixels); }
  std::uint8_t PaddingRight() const { return look_.padding.right; }
  void SetPaddingRight(std::uint8_t pixels) { SetSide(look_.padding.right, pixels); }
  std::uint8_t PaddingBottom() const { return look_.padding.bottom; }
  void SetPaddingBottom(std::uint8_t pixels) { SetSide(look_.padding.bottom, pixels); }
  std::uint8_t PaddingLeft() const { return look_.padding.left; }
  void SetPaddingLeft(std::uint8_t pixels) { SetSide(look_.padding.left, pixels); }
  // The pointer image shown for MousePointer 99 (no repaint).
  const std::shared_ptr<framework::StdPicture>& MouseIcon() const { return mouse_icon_; }
  void SetMouseIcon(std::shared_ptr<framework::StdPicture> icon) { mouse_icon_ = std::move(icon); }
  // Kept within 0-1.
  float Opacity() const { return look_.opacity; }
  void SetOpacity(float opacity);
  bool RightToLeft() const { return look_.rightToLeft; }
  void SetRightToLeft(bool on);
  bool UseMnemonic() const { return look_.useMnemonic; }
  void SetUseMnemonic(bool on);
  bool WordWrap() const { return look_.wordWrap; }
  void SetWordWrap(bool on);

  // The container's scale unit code (see label_units.h).
  int ScaleCode() const { return scale_code_; }
  // The label's drawing state, for inspection.
  const LabelRenderer& Renderer() const { return renderer_; }

  // --- Events ------------------------------------------------------------------------------
  framework::Event<> Change;
  framework::Event<> Click;
  framework::Event<> DblClick;
  // Button, Shift, X, Y (X and Y in the container's scale unit).
  framework::Event<int&, int&, float&, float&> MouseDown;
  framework::Event<int&, int&, float&, float&> MouseMove;
  framework::Event<int&, int&, float&, float&> MouseUp;

 protected:
  void OnInitProperties() override;
  void OnReadProperties(const framework::PropertyBag& bag) override;
  void OnWriteProperties(framework::PropertyBag& bag) override;
  void OnResize() override { renderer_.Resized(look_); }
  void OnPaint(win::HDC dc) override;
  void OnAmbientChanged(const std::u16string& property) override;
  void OnAccessKeyPress(int) override { Click.Raise(); }
  void OnClick() override { Click.Raise(); }
  void OnDblClick() override { DblClick.Raise(); }
  void OnMouseDown(int button, int shift, double x, double y) override;
  void OnMouseMove(int button, int shift, double x, double y) override;
  void OnMouseUp(int button, int shift, double x, double y) override;
  bool OnHitTest(double, double) override { return true; }
  void OnTerminate() override { renderer_.Release(); }

 private:
  // LabelSite
  double InnerWidth() const override;
  double InnerHeight() const override;
  void AutoResize(int width, int height, bool heightOnly) override;

  void Repaint() { UserControl::Refresh(); }
  // A margin or padding side: measure, repaint.
  void SetSide(std::uint8_t& side, std::uint8_t pixels);
  void MeasureIfAutoSize();
  void CaptionChanged();
  void UseFont(std::shared_ptr<framework::StdFont> font);
  void FontChanged();
  void ReadScaleUnits();
  void ResolveColors();
  std::u16string DisplayName() const { return Ambient().DisplayName; }
  void RaiseMouse(framework::Event<int&, int&, float&, float&>& event, int button, int shift,
                  double x, double y);

  LabelLook look_;
  win::DWORD back_color_ = framework::SystemColor(win::COLOR_BTNFACE);
  win::DWORD border_color_ = 0;
  win::DWORD fore_color_ = framework::SystemColor(win::COLOR_BTNTEXT);
  std::shared_ptr<framework::StdFont> font_;
  framework::ScopedConnection font_connection_;
  std::shared_ptr<framework::StdPicture> mouse_icon_;
  int scale_code_ = 1;
  LabelRenderer renderer_{*this};
};

}  // namespace label

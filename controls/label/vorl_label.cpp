/*
 * Keeps a label's settings in one look structure that the renderer measures and paints from. A
 * typical setter stores its value, refreshes what the renderer derives from it, measures if
 * auto-size is on and repaints. Colours are held twice, as set and as resolved RGB, so that system
 * colours can be saved as such and resolved again later. Loading fills the look directly, then
 * builds the font and draw flags before one measurement. Mouse positions come in as pixels and go
 * out in the container's scale unit.
 */
#include "controls/label/vorl_label.h"

#include <cmath>

#include "controls/label/access_key.h"
#include "controls/label/label_units.h"
#include "framework/basic_numbers.h"
#include "framework/error_guard.h"
#include "framework/property_bag_objects.h"

namespace label {

namespace {

// Loading and saving both use these two defaults; if they differed, a colour left out on saving
// would load as another one.
constexpr win::DWORD kStoredBackColor = framework::SystemColor(win::COLOR_BTNFACE);
constexpr win::DWORD kStoredForeColor = framework::SystemColor(win::COLOR_BTNTEXT);

// A kept colour as drawn: the high bit selects the system colour of the low byte.
win::COLORREF Resolve(win::DWORD color) {
  // For example, 0x8000000F carries the flag and low byte 15, so it gives GetSysColor(15), the
  // button face; 0x000000FF has no flag and stays pure red.
  if (color & framework::kSystemColorFlag)
    return win::GetSysColor(static_cast<int>(color & 0xFF));
  return color;
}

// The designer's default container font is replaced by the label's own.
bool IsLegacyDefaultFont(const framework::StdFont& font) {
  // Truncating lets fractional sizes match as well: 8.25 counts as 8, while 9 does not.
  return font.Name() == u"MS Sans Serif" && std::trunc(font.Size()) == 8;
}

std::shared_ptr<framework::StdFont> BuiltInDefaultFont() {
  auto font = framework::StdFont::Create(u"Segoe UI", 9);
  font->SetWeight(400);
  return font;
}

std::int32_t AsLong(win::DWORD value) {
  // The bag holds signed longs, so a system colour is stored as a negative number: 0x8000000F
  // becomes -2147483633. The cast back to DWORD on loading restores the same bits.
  return static_cast<std::int32_t>(value);
}

}  // namespace

VorlLabel::VorlLabel(framework::Form& form, std::u16string name)
    : UserControl(form, std::move(name), /*windowless=*/true) {
  Surface().SetMode(framework::ScaleMode::kPixels);
  // The qualified call is needed because the label's own SetBackStyle hides the base method and
  // sets a drawing option instead.
  UserControl::SetBackStyle(framework::BackStyle::kTransparent);
  SetCanGetFocus(false);
}

VorlLabel::~VorlLabel() {
  // OnTerminate releases the renderer too, so Release must tolerate a second call.
  renderer_.Release();
}

// --- LabelSite -------------------------------------------------------------------------------

double VorlLabel::InnerWidth() const {
  return framework::TwipsToPixels(Width());
}

double VorlLabel::InnerHeight() const {
  return framework::TwipsToPixels(Height());
}

// Sizes arrive in pixels and are compared in twips; at 15 twips per pixel, a width of 100 is
// compared as 1500. A size equal to the current one is not set again, so repeated measuring of
// unchanged content does not move the control.
void VorlLabel::AutoResize(int width, int height, bool heightOnly) {
  const double width_twips = framework::PixelsToTwips(width);
  const double height_twips = framework::PixelsToTwips(height);
  if (heightOnly) {
    // In this mode the measured width is ignored and the control keeps its own.
    if (Height() != height_twips)
      SetHeight(height_twips);
    return;
  }
  if (Width() != width_twips || Height() != height_twips)
    Move(Left(), Top(), width_twips, height_twips);
}

// --- Setters ---------------------------------------------------------------------------------

void VorlLabel::MeasureIfAutoSize() {
  // With auto-size off the setters leave the size alone. The two loading methods call the renderer
  // directly, without this test.
  if (look_.autoSize)
    renderer_.MeasureAndAutoSize(look_);
}

void VorlLabel::SetAlignment(int alignment) {
  look_.alignment = alignment;
  renderer_.UpdateDrawFlags(look_);
  Repaint();
}

void VorlLabel::SetAutoSize(bool on) {
  look_.autoSize = on;
  // The flags are rebuilt before measuring, an order that SetUseMnemonic, SetWordWrap and both
  // loading methods keep as well.
  renderer_.UpdateDrawFlags(look_);
  MeasureIfAutoSize();
  Repaint();
}

void VorlLabel::SetBackColor(win::DWORD color) {
  // The colour as set is what the getter returns and saving writes; only the resolved one goes to
  // the renderer. ResolveColors relies on the first to compute the second again.
  back_color_ = color;
  look_.backRgb = Resolve(color);
  Repaint();
}

void VorlLabel::SetBackStyle(int style) {
  look_.backStyle = style;
  Repaint();
}

void VorlLabel::SetBorderColor(win::DWORD color) {
  border_color_ = color;
  look_.borderRgb = Resolve(color);
  Repaint();
}

void VorlLabel::SetBorderRadius(std::uint8_t radius) {
  look_.borderRadius = radius;
  Repaint();
}

void VorlLabel::SetBorderStyle(int style) {
  look_.borderStyle = style;
  Repaint();
}

void VorlLabel::SetBorderWidth(std::uint8_t width) {
  look_.borderWidth = width;
  Repaint();
}

// Common last step of the three caption setters. It must run after look_.caption has its new
// content, because the access key is taken from Caption(). Change comes last, so its handlers find
// the key and size already updated; it is raised even if the new caption equals the old one.
void VorlLabel::CaptionChanged() {
  const char16_t key = look_.useMnemonic ? AccessKeyOfCaption(Caption()) : 0;
  // Without a key the empty string is still passed on, which replaces the key of the former
  // caption.
  SetAccessKeys(key ? std::u16string(1, key) : std::u16string());
  MeasureIfAutoSize();
  Repaint();
  Change.Raise();
}

void VorlLabel::SetCaption(std::u16string_view caption) {
  look_.caption = CaptionFromText(caption);
  CaptionChanged();
}

void VorlLabel::SetCaptionHex(std::u16string_view hex) {
  look_.caption = CaptionFromHex(hex);
  CaptionChanged();
}

void VorlLabel::SetCodePoints(std::u16string_view list) {
  // The namespace must be named: unqualified, the call would find this one-argument member instead
  // of the free function.
  label::SetCodePoints(list, look_.caption);
  CaptionChanged();
}

// Works on a copy, so later changes to the caller's font do not reach the label. The copy is
// filled before UseFont subscribes to it, so filling it triggers no rebuilds; the one FontChanged
// call below builds the GDI font.
void VorlLabel::SetFont(const framework::StdFont& font) {
  auto copy = framework::StdFont::Create();
  copy->SetBold(font.Bold());
  copy->SetCharset(font.Charset());
  copy->SetItalic(font.Italic());
  copy->SetName(font.Name());
  copy->SetSize(font.Size());
  copy->SetStrikethrough(font.Strikethrough());
  copy->SetUnderline(font.Underline());
  copy->SetWeight(font.Weight());
  UseFont(std::move(copy));
  FontChanged();
  MeasureIfAutoSize();
}

// Takes over the object as it is, without copying, and only stores it and subscribes; callers
// build the GDI font themselves.
void VorlLabel::UseFont(std::shared_ptr<framework::StdFont> font) {
  font_ = std::move(font);
  // Dropping the old connection first ends notifications from the former font, also when the new
  // font is null and nothing is connected in its place.
  font_connection_ = framework::ScopedConnection();
  if (font_)
    font_connection_ = font_->FontChanged.Connect([this](const std::u16string&) { FontChanged(); });
}

// Reached from SetFont and from changes reported by the connected font object. It does not
// measure, which is why SetFont does so afterwards.
void VorlLabel::FontChanged() {
  if (font_)
    renderer_.BuildGdiFont(*font_);
  Repaint();
}

void VorlLabel::SetForecolor(win::DWORD color) {
  fore_color_ = color;
  look_.foreRgb = Resolve(color);
  Repaint();
}

void VorlLabel::SetMargin(std::u16string_view shorthand) {
  ApplyShorthand(shorthand, look_.margin);
  MeasureIfAutoSize();
  Repaint();
}

void VorlLabel::SetPadding(std::u16string_view shorthand) {
  ApplyShorthand(shorthand, look_.padding);
  MeasureIfAutoSize();
  Repaint();
}

// The reference must point into look_, since measuring and painting read the new side from there.
void VorlLabel::SetSide(std::uint8_t& side, std::uint8_t pixels) {
  side = pixels;
  MeasureIfAutoSize();
  Repaint();
}

void VorlLabel::SetOpacity(float opacity) {
  look_.opacity = ClampOpacity(opacity);
  Repaint();
}

void VorlLabel::SetRightToLeft(bool on) {
  look_.rightToLeft = on;
  renderer_.SetRightToLeft(look_);
  Repaint();
}

void VorlLabel::SetUseMnemonic(bool on) {
  look_.useMnemonic = on;
  // Switching mnemonics off clears the access key. Change is not raised, as the caption itself
  // stays the same.
  const char16_t key = on ? AccessKeyOfCaption(Caption()) : 0;
  SetAccessKeys(key ? std::u16string(1, key) : std::u16string());
  renderer_.UpdateDrawFlags(look_);
  MeasureIfAutoSize();
  Repaint();
}

void VorlLabel::SetWordWrap(bool on) {
  look_.wordWrap = on;
  renderer_.UpdateDrawFlags(look_);
  MeasureIfAutoSize();
  Repaint();
}

// --- Host notifications ----------------------------------------------------------------------

void VorlLabel::OnPaint(win::HDC dc) {
  // Covers a paint that arrives while the renderer has no GDI font although the label has a font
  // object.
  if (!renderer_.Font() && font_)
    renderer_.BuildGdiFont(*font_);
  renderer_.Paint(dc, look_);
}

void VorlLabel::ReadScaleUnits() {
  // Until a known unit name is read, scale_code_ stays at its initial 1, twips.
  if (const std::optional<int> code = ScaleCodeOfUnits(Ambient().ScaleUnits))
    scale_code_ = *code;
}

void VorlLabel::ResolveColors() {
  look_.backRgb = Resolve(back_color_);
  look_.borderRgb = Resolve(border_color_);
  look_.foreRgb = Resolve(fore_color_);
  Repaint();
}

// Any name other than the scale unit resolves the kept colours again. The ambient colours
// themselves are taken over only in OnInitProperties.
void VorlLabel::OnAmbientChanged(const std::u16string& property) {
  if (property == u"ScaleUnits")
    ReadScaleUnits();
  else
    ResolveColors();
}

void VorlLabel::RaiseMouse(framework::Event<int&, int&, float&, float&>& event, int button,
                           int shift, double x, double y) {
  double sx = x, sy = y;
  if (scale_code_ == kScaleUser) {
    // The container converts into its own scale; a failure leaves the pixels.
    framework::SkipOnError([&] {
      // Both results are computed before either is assigned, so a failure on the second cannot
      // leave x converted and y still in pixels. ToScale is given whole pixels, hence the
      // rounding: 10.5 becomes 11.
      framework::DrawingSurface& container = Container().ContainerSurface();
      const double cx = container.ToScale(static_cast<int>(std::lround(x)));
      const double cy = container.ToScale(static_cast<int>(std::lround(y)));
      sx = cx;
      sy = cy;
    });
  } else {
    // A position of 10, 10 at the default 96 pixels per inch gives 150, 150 in twips, and 1.25,
    // 0.625 in characters, where the axis matters.
    sx = PixelsToScale(scale_code_, x, true);
    sy = PixelsToScale(scale_code_, y, false);
  }
  // The event passes references, so handlers may write to its arguments; these locals and the
  // by-value button and shift keep such changes from the caller.
  auto fx = static_cast<float>(sx), fy = static_cast<float>(sy);
  event.Raise(button, shift, fx, fy);
}

void VorlLabel::OnMouseDown(int button, int shift, double x, double y) {
  RaiseMouse(MouseDown, button, shift, x, y);
}

void VorlLabel::OnMouseMove(int button, int shift, double x, double y) {
  RaiseMouse(MouseMove, button, shift, x, y);
}

void VorlLabel::OnMouseUp(int button, int shift, double x, double y) {
  RaiseMouse(MouseUp, button, shift, x, y);
}

// --- Stored settings -------------------------------------------------------------------------

void VorlLabel::OnInitProperties() {
  ReadScaleUnits();
  const framework::AmbientProperties ambient = Ambient();
  std::shared_ptr<framework::StdFont> font = ambient.Font;
  // A null ambient font skips the replacement and stays null; no GDI font is built for it below.
  if (font && IsLegacyDefaultFont(*font))
    font = BuiltInDefaultFont();
  look_.backStyle = 0;
  look_.opacity = 1.0f;
  look_.useMnemonic = true;
  look_.caption = CaptionFromText(ambient.DisplayName);
  back_color_ = ambient.BackColor;
  border_color_ = 0;
  fore_color_ = ambient.ForeColor;
  look_.backRgb = Resolve(back_color_);
  look_.borderRgb = 0;
  look_.foreRgb = Resolve(fore_color_);
  UseFont(font);
  if (font_)
    renderer_.BuildGdiFont(*font_);
  renderer_.UpdateDrawFlags(look_);
  renderer_.MeasureAndAutoSize(look_);
}

// Writes the fields directly instead of calling the setters, so loading raises no Change and does
// not measure or repaint for each value. Resolved colours, GDI font and draw flags are derived
// together at the end, before the single measurement that needs the complete look.
void VorlLabel::OnReadProperties(const framework::PropertyBag& bag) {
  ReadScaleUnits();
  const framework::AmbientProperties ambient = Ambient();
  look_.alignment = bag.ReadLong(u"Alignment", 0);
  look_.autoSize = bag.ReadBoolean(u"AutoSize", false);
  back_color_ = static_cast<win::DWORD>(bag.ReadLong(u"BackColor", AsLong(kStoredBackColor)));
  look_.backStyle = bag.ReadLong(u"BackStyle", 0);
  border_color_ = static_cast<win::DWORD>(bag.ReadLong(u"BorderColor", 0));
  look_.borderRadius = framework::CByte(bag.ReadLong(u"BorderRadius", 0));
  look_.borderStyle = bag.ReadLong(u"BorderStyle", 0);
  look_.borderWidth = framework::CByte(bag.ReadLong(u"Borderwidth", 0));
  const framework::PropertyValue caption = bag.ReadProperty(u"Caption", ambient.DisplayName);
  // Saving writes the caption as bytes, which are taken over unchanged; text, such as the display
  // name used as default, is converted first.
  if (const auto* bytes = std::get_if<framework::Bytes>(&caption))
    look_.caption = *bytes;
  else
    look_.caption = CaptionFromText(framework::ToText(caption));
  Control::SetEnabled(bag.ReadBoolean(u"Enabled", true));
  // The replacement of the designer's default font in OnInitProperties is not repeated here.
  UseFont(bag.Contains(u"Font") ? framework::ReadFontProperty(bag, u"Font", ambient.Font)
                                : ambient.Font);
  fore_color_ = static_cast<win::DWORD>(bag.ReadLong(u"ForeColor", AsLong(kStoredForeColor)));
  look_.margin.bottom = framework::CByte(bag.ReadLong(u"MarginBottom", 0));
  look_.margin.left = framework::CByte(bag.ReadLong(u"MarginLeft", 0));
  look_.margin.right = framework::CByte(bag.ReadLong(u"MarginRight", 0));
  look_.margin.top = framework::CByte(bag.ReadLong(u"MarginTop", 0));
  mouse_icon_ = framework::ReadPictureProperty(bag, u"MouseIcon", nullptr);
  SetMousePointer(bag.ReadLong(u"MousePointer", 0));
  look_.opacity = static_cast<float>(bag.ReadDouble(u"Opacity", 1.0));
  look_.padding.bottom = framework::CByte(bag.ReadLong(u"PaddingBottom", 0));
  look_.padding.left = framework::CByte(bag.ReadLong(u"PaddingLeft", 0));
  look_.padding.right = framework::CByte(bag.ReadLong(u"PaddingRight", 0));
  look_.padding.top = framework::CByte(bag.ReadLong(u"PaddingTop", 0));
  look_.rightToLeft = bag.ReadBoolean(u"RightToLeft", false);
  look_.useMnemonic = bag.ReadBoolean(u"UseMnemonic", true);
  look_.wordWrap = bag.ReadBoolean(u"WordWrap", false);
  look_.backRgb = Resolve(back_color_);
  look_.borderRgb = Resolve(border_color_);
  look_.foreRgb = Resolve(fore_color_);
  if (font_)
    renderer_.BuildGdiFont(*font_);
  renderer_.UpdateDrawFlags(look_);
  renderer_.MeasureAndAutoSize(look_);
}

// Each default must match the one in OnReadProperties, or a value left out on saving would load as
// a different one. Colours are written as set, not resolved, so a system colour remains one after
// loading.
void VorlLabel::OnWriteProperties(framework::PropertyBag& bag) {
  const framework::AmbientProperties ambient = Ambient();
  bag.WriteLong(u"Alignment", look_.alignment, 0);
  bag.WriteBoolean(u"AutoSize", look_.autoSize, false);
  bag.WriteLong(u"BackColor", AsLong(back_color_), AsLong(kStoredBackColor));
  bag.WriteLong(u"BackStyle", look_.backStyle, 0);
  bag.WriteLong(u"BorderColor", AsLong(border_color_), 0);
  bag.WriteLong(u"BorderRadius", look_.borderRadius, 0);
  bag.WriteLong(u"BorderStyle", look_.borderStyle, 0);
  bag.WriteLong(u"BorderWidth", look_.borderWidth, 0);
  // The same default as when reading, so that an empty caption is written and survives.
  bag.WriteBytes(u"Caption", look_.caption, CaptionFromText(ambient.DisplayName));
  bag.WriteBoolean(u"Enabled", Control::Enabled(), true);
  framework::WriteFontProperty(bag, u"Font", font_, ambient.Font);
  bag.WriteLong(u"ForeColor", AsLong(fore_color_), AsLong(kStoredForeColor));
  bag.WriteLong(u"MarginBottom", look_.margin.bottom, 0);
  bag.WriteLong(u"MarginLeft", look_.margin.left, 0);
  bag.WriteLong(u"MarginRight", look_.margin.right, 0);
  bag.WriteLong(u"MarginTop", look_.margin.top, 0);
  framework::WritePictureProperty(bag, u"MouseIcon", mouse_icon_, nullptr);
  bag.WriteLong(u"MousePointer", MousePointer(), 0);
  bag.WriteDouble(u"Opacity", look_.opacity, 1.0);
  bag.WriteLong(u"PaddingBottom", look_.padding.bottom, 0);
  bag.WriteLong(u"PaddingLeft", look_.padding.left, 0);
  bag.WriteLong(u"PaddingRight", look_.padding.right, 0);
  bag.WriteLong(u"PaddingTop", look_.padding.top, 0);
  bag.WriteBoolean(u"RightToLeft", look_.rightToLeft, false);
  bag.WriteBoolean(u"UseMnemonic", look_.useMnemonic, true);
  bag.WriteBoolean(u"WordWrap", look_.wordWrap, false);
}

}  // namespace label

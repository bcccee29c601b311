/*
 * Connects the window events, the stored settings and the drawing of the check box. Setters store
 * a field and then repaint from the fields, while loading fills the fields directly and repaints
 * once at the end. Mouse and focus events go first to input_, which calls back through Repaint
 * when its state changes, and the public events are raised after that. A click depends on two
 * earlier events: the press, which records the button, and the release, which records whether the
 * pointer was inside.
 */
#include "controls/checkbox/checkbox_qev.h"

#include "controls/checkbox/gradient.h"
#include "framework/forms/form.h"
#include "framework/forms/message_loop.h"
#include "framework/property_bag_objects.h"
#include "framework/runtime_error.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"

namespace checkbox {

namespace {

constexpr win::DWORD kButtonFace = framework::SystemColor(win::COLOR_BTNFACE);
constexpr int kLeftButton = 1;
constexpr int kSpace = 32;

// Swallows framework::RuntimeError alone, so a step that fails this way does not stop the steps
// after it; other exceptions still leave the function.
template <class Step>
void IgnoringErrors(Step&& step) {
  try {
    step();
  } catch (const framework::RuntimeError&) {
  }
}

}  // namespace

CheckBox_Qev::CheckBox_Qev(framework::Form& form, std::u16string name)
    : UserControl(form, std::move(name)) {
  SetAutoRedraw(true);
  // The box, the caption and the hit tests all reckon in pixels, so the surface has to use the
  // same scale.
  Surface().SetMode(framework::ScaleMode::kPixels);
}

// --- Properties -----------------------------------------------------------------------------

void CheckBox_Qev::Changed(std::u16string_view key) {
  // Setters call this after storing their field, because Refresh draws from the fields.
  PropertyChanged(key);
  Refresh();
}

void CheckBox_Qev::SetCaption(std::u16string_view caption) {
  caption_ = std::u16string(caption);
  Changed(u"Caption");
}

void CheckBox_Qev::SetTiengViet(bool on) {
  tieng_viet_ = on;
  Changed(u"TiengViet");
}

void CheckBox_Qev::SetForecolor(win::DWORD color) {
  fore_color_ = color;
  Changed(u"Forecolor");
}

void CheckBox_Qev::SetBackColor(win::DWORD color) {
  back_color_ = color;
  Changed(u"Backcolor");
}

void CheckBox_Qev::SetTransparent(bool on) {
  transparent_ = on;
  Changed(u"Transparent");
}

void CheckBox_Qev::SetAlignment(int alignment) {
  alignment_ = alignment;
  Changed(u"Alignment");
}

void CheckBox_Qev::SetRightToLeft(bool on) {
  right_to_left_ = on;
  Changed(u"RightToLeft");
}

void CheckBox_Qev::SetFont(std::shared_ptr<framework::StdFont> font) {
  Surface().SetFont(std::move(font));
  Changed(u"Font");
}

void CheckBox_Qev::SetShadow(bool on) {
  shadow_ = on;
  Changed(u"Shadow");
}

void CheckBox_Qev::SetShadowColor(win::DWORD color) {
  shadow_color_ = color;
  Changed(u"ShadowColor");
}

void CheckBox_Qev::SetEnabled(bool on) {
  enabled_ = on;
  Changed(u"Enabled");
}

void CheckBox_Qev::SetChecked(bool on) {
  checked_ = on;
  Changed(u"Checked");
}

void CheckBox_Qev::SetTooltipTiengViet(bool on) {
  tooltip_tieng_viet_ = on;
  PropertyChanged(u"ToolTipTiengViet");
}

// --- Drawing --------------------------------------------------------------------------------

void CheckBox_Qev::GradientColor2(win::COLORREF color1, win::COLORREF color2, int depth,
                                  std::vector<win::COLORREF>& result) {
  checkbox::GradientColor2(color1, color2, depth, result);
}

int CheckBox_Qev::TextWidthW(win::HDC dc, std::u16string_view text) {
  return checkbox::TextWidthW(dc, text);
}

win::SIZE CheckBox_Qev::InnerSize() const {
  const win::RECT bounds = PixelBounds();
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void CheckBox_Qev::Refresh() {
  // The base class names are needed: this class's own SetBackColor and SetEnabled end in Refresh
  // and would recurse without end.
  UserControl::SetBackColor(transparent_ ? kButtonFace : back_color_);
  Control::SetEnabled(enabled_);
  // Without a DC nothing can be drawn, but the background and the enabled state have already been
  // handed on.
  const win::HDC dc = hDC();
  if (!dc)
    return;
  Surface().Cls();
  const win::SIZE inner = InnerSize();
  DrawCheckBox(dc, BoxOrigin(alignment_, inner.cx, inner.cy),
               VisualStateOf(input_.State(), enabled_), checked_);
  DrawCaptionText(dc, inner);
  // The mask is the colour the background was given above, so the untouched background is what
  // shows through, while the box and caption stay visible.
  if (transparent_) {
    SetMaskColor(kButtonFace);
    SetBackStyle(framework::BackStyle::kTransparent);
  } else {
    SetBackStyle(framework::BackStyle::kOpaque);
  }
  UserControl::Refresh();
}

void CheckBox_Qev::DrawCaptionText(win::HDC dc, win::SIZE inner) {
  // The font must be selected before the metrics are read and the caption drawn, as both work with
  // whatever font the DC holds.
  win::SelectedObject font(dc, Surface().FontHandle());
  win::TEXTMETRICW metrics{};
  win::GetTextMetricsW(dc, &metrics);
  CaptionLook look;
  look.text = caption_;
  look.alignment = alignment_;
  look.color = enabled_ ? framework::TranslateColor(fore_color_) : kDisabledTextColor;
  look.rightToLeft = right_to_left_;
  look.focused = input_.HasFocus();
  DrawCaption(dc, look, inner.cx, inner.cy, metrics.tmHeight);
}

// --- Mouse and keys -------------------------------------------------------------------------

win::POINT CheckBox_Qev::CursorPos() const {
  win::POINT cursor{};
  win::GetCursorPos(&cursor);
  return cursor;
}

bool CheckBox_Qev::OwnWindowUnderCursor() const {
  // WindowFromPoint gives null where there is no window, so without the first test a control that
  // has no window yet would match it.
  return hWnd() && win::WindowFromPoint(CursorPos()) == hWnd();
}

void CheckBox_Qev::SetMouseCapture(bool on) {
  // Capture is released only when this window holds it, so a capture taken by another window is
  // left alone.
  if (on)
    win::SetCapture(hWnd());
  else if (win::GetCapture() == hWnd())
    win::ReleaseCapture();
}

void CheckBox_Qev::HandlePress(int button, int shift, double x, double y) {
  // The state changes before the event, so a MouseDown handler already sees the pressed look and
  // the focus. Each step is guarded separately, and a handler that raises a runtime error does not
  // keep the form from being activated.
  IgnoringErrors([&] { input_.Press(button); });
  auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  IgnoringErrors([&] { MouseDown.Raise(button, shift, fx, fy); });
  // The form comes to the front; the focus stays with its active control.
  IgnoringErrors([&] {
    if (const win::HWND form = ParentForm().hWnd())
      win::SetActiveWindow(form);
  });
}

void CheckBox_Qev::OnMouseDown(int button, int shift, double x, double y) {
  HandlePress(button, shift, x, y);
}

void CheckBox_Qev::OnMouseMove(int button, int shift, double x, double y) {
  const bool over = input_.Move(button, x, y);
  auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (over)
    MouseMove.Raise(button, shift, fx, fy);
  else
    MouseLeave.Raise(button, shift, fx, fy);
}

void CheckBox_Qev::OnMouseUp(int button, int shift, double x, double y) {
  const win::SIZE inner = InnerSize();
  // The right and bottom edges are excluded: in a control 100 pixels wide, x = 99 is inside and x
  // = 100 is not. OnClick reads the result, so the release has to be handled before the click.
  released_inside_ = x >= 0 && x < inner.cx && y >= 0 && y < inner.cy;
  input_.Release(button);
  auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  MouseUp.Raise(button, shift, fx, fy);
}

void CheckBox_Qev::ToggleByClick() {
  // The field is flipped directly, so unlike SetChecked this does not report a property change.
  // Click comes last, and its handler reads the new value with the box already redrawn.
  checked_ = !checked_;
  Refresh();
  Click.Raise();
}

void CheckBox_Qev::OnClick() {
  if (input_.ClickToggles() && released_inside_)
    ToggleByClick();
}

void CheckBox_Qev::OnDblClick() {
  // Windows reports the second press of a double click as a double click, so the press is replayed
  // here. MouseDown handlers then get no shift keys and the fixed point (1, 1), not the pointer's
  // place.
  if (input_.DoubleClickPresses())
    HandlePress(kLeftButton, 0, 1, 1);
}

void CheckBox_Qev::OnKeyDown(int& keyCode, int shift) {
  // Left and Right act as Shift+Tab and Tab, moving the focus between controls; in SendKeys text
  // the plus sign stands for Shift.
  if (keyCode == kSpace && input_.SpaceToggles())
    ToggleByClick();
  else if (keyCode == win::VK_RIGHT)
    framework::SendKeys(u"{TAB}");
  else if (keyCode == win::VK_LEFT)
    framework::SendKeys(u"+{TAB}");
  // Raised for every key, including Space and the arrows, after their own action has run.
  KeyDown.Raise(keyCode, shift);
}

void CheckBox_Qev::OnKeyPress(int& keyAscii) {
  KeyPress.Raise(keyAscii);
}

void CheckBox_Qev::OnKeyUp(int& keyCode, int shift) {
  KeyUp.Raise(keyCode, shift);
}

// --- Stored settings ------------------------------------------------------------------------

void CheckBox_Qev::OnInitProperties() {
  Surface().Font()->SetName(u"Tahoma");
  tieng_viet_ = shadow_ = enabled_ = true;
  fore_color_ = 0;
  shadow_color_ = 0xFFFFFF;
  back_color_ = kButtonFace;
  caption_ = Ambient().DisplayName;
  Refresh();
}

void CheckBox_Qev::OnReadProperties(const framework::PropertyBag& bag) {
  // The fallbacks here pair with the defaults in OnWriteProperties, so change both together.
  // BackColor and Font fall back to the container's ambient values, not to constants.
  const framework::AmbientProperties ambient = Ambient();
  tieng_viet_ = bag.ReadBoolean(u"TiengViet", true);
  caption_ = bag.ReadText(u"Caption", u"Caption1");
  fore_color_ = static_cast<win::DWORD>(bag.ReadLong(u"Forecolor", 0));
  back_color_ = static_cast<win::DWORD>(
      bag.ReadLong(u"BackColor", static_cast<std::int32_t>(ambient.BackColor)));
  shadow_color_ = static_cast<win::DWORD>(bag.ReadLong(u"ShadowColor", 0xFFFFFF));
  shadow_ = bag.ReadBoolean(u"Shadow", true);
  alignment_ = bag.ReadLong(u"Alignment", 0);
  transparent_ = bag.ReadBoolean(u"Transparent", false);
  Surface().SetFont(framework::ReadFontProperty(bag, u"Font", ambient.Font));
  enabled_ = bag.ReadBoolean(u"Enabled", true);
  checked_ = bag.ReadBoolean(u"Checked", false);
  right_to_left_ = bag.ReadBoolean(u"RightToLeft", false);
  tooltip_tieng_viet_ = bag.ReadBoolean(u"ToolTipTiengViet", true);
  Refresh();
}

void CheckBox_Qev::OnWriteProperties(framework::PropertyBag& bag) {
  const framework::AmbientProperties ambient = Ambient();
  bag.WriteBoolean(u"TiengViet", tieng_viet_, true);
  bag.WriteText(u"Caption", caption_, u"Caption1");
  // The cast keeps the bit pattern: a colour of 0x80000000 is stored as -2147483648, and the
  // opposite cast on reading restores it.
  bag.WriteLong(u"Forecolor", static_cast<std::int32_t>(fore_color_), 0);
  bag.WriteLong(u"BackColor", static_cast<std::int32_t>(back_color_),
                static_cast<std::int32_t>(ambient.BackColor));
  bag.WriteLong(u"ShadowColor", static_cast<std::int32_t>(shadow_color_), 0xFFFFFF);
  bag.WriteBoolean(u"Shadow", shadow_, true);
  bag.WriteLong(u"Alignment", alignment_, 0);
  bag.WriteBoolean(u"Transparent", transparent_, false);
  framework::WriteFontProperty(bag, u"Font", Surface().Font(), ambient.Font);
  bag.WriteBoolean(u"Enabled", enabled_, true);
  bag.WriteBoolean(u"Checked", checked_, false);
  bag.WriteBoolean(u"RightToLeft", right_to_left_, false);
  bag.WriteBoolean(u"ToolTipTiengViet", tooltip_tieng_viet_, true);
  Refresh();
}

}  // namespace checkbox

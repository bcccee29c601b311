// The push button's stored settings: keys, defaults for reading and writing, and their order.
#include "controls/button/zelbutton.h"
#include "framework/property_bag_objects.h"
#include "platform/base/sys_colors.h"

namespace button {
namespace {

// One caption default serves reading and writing, so that every caption written comes back.
constexpr std::u16string_view kCaptionDefault = u"zelbutton";
// Shared by reading and writing, so the two defaults can't drift apart. The three channels are
// equal (224 each), so the byte order of the colour makes no difference.
constexpr std::int32_t kMaskColorDefault = 0xE0E0E0;

// Looked up at each call, not once, so the defaults follow the system colours in force when
// settings are read or written.
std::int32_t SysColor(int index) {
  return static_cast<std::int32_t>(win::GetSysColor(index));
}

// The bag holds signed longs while colours are unsigned. The cast keeps the bits: a stored
// -2147483633 becomes 0x8000000F, and Stored turns it back into the same number.
std::uint32_t Color(std::int32_t stored) {
  return static_cast<std::uint32_t>(stored);
}

std::int32_t Stored(std::uint32_t color) {
  return static_cast<std::int32_t>(color);
}

// Keeps the low eight bits and does not clamp: 255 stays 255, but 256 becomes 0, 300 becomes 44
// and -1 becomes 255.
std::uint8_t Byte(std::int32_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

// Fills the fields directly instead of calling the setters. That way no property is reported as
// changed while loading, and the stored style does not run the default colour helpers over the
// stored colours.
void ZelButton::OnReadProperties(const framework::PropertyBag& bag) {
  look_.button_style = bag.ReadLong(u"ButtonStyle", 1);
  look_.show_focus_rect = bag.ReadBoolean(u"ShowFocusRect", false);
  // Goes through WatchFont, not a plain assignment, so that the surface gets the font and later
  // edits to it are followed. The ambient font stands in when none is stored.
  WatchFont(framework::ReadFontProperty(bag, u"Font", Ambient().Font));
  look_.back_color = Color(bag.ReadLong(u"BackColor", SysColor(win::COLOR_BTNFACE)));
  // Held in a local until the other settings are in place, because SetEnabled belongs to the
  // control and may call back into the EnabledChanged override.
  const bool enabled = bag.ReadBoolean(u"Enabled", true);
  look_.caption = bag.ReadText(u"Caption", kCaptionDefault);
  look_.value = bag.ReadBoolean(u"Value", false);
  framework::Control::SetMousePointer(bag.ReadLong(u"MousePointer", 0));
  hand_pointer_ = bag.ReadBoolean(u"HandPointer", false);
  mouse_icon_ = framework::ReadPictureProperty(bag, u"MouseIcon", nullptr);
  picture_normal_ = framework::ReadPictureProperty(bag, u"PictureNormal", nullptr);
  picture_hot_ = framework::ReadPictureProperty(bag, u"PictureHot", nullptr);
  picture_down_ = framework::ReadPictureProperty(bag, u"PictureDown", nullptr);
  // Runs once all three pictures are read, so look_ receives a matching set of handles.
  SyncPictures();
  look_.picture_shadow = bag.ReadBoolean(u"PictureShadow", false);
  look_.picture_opacity = Byte(bag.ReadLong(u"PictureOpacity", 255));
  look_.picture_opacity_on_over = Byte(bag.ReadLong(u"PictureOpacityOnOver", 255));
  look_.disabled_picture_mode = bag.ReadLong(u"DisabledPictureMode", 0);
  look_.picture_push_on_hover = bag.ReadBoolean(u"PicturePushOnHover", false);
  look_.picture_effect_on_over = bag.ReadLong(u"PictureEffectOnOver", 1);
  look_.picture_effect_on_down = bag.ReadLong(u"PictureEffectOnDown", 2);
  look_.mask_color = Color(bag.ReadLong(u"MaskColor", kMaskColorDefault));
  look_.use_mask_color = bag.ReadBoolean(u"UseMaskColor", true);
  look_.caption_effects = bag.ReadLong(u"CaptionEffects", 0);
  look_.mode = bag.ReadLong(u"Mode", 0);
  look_.picture_align = bag.ReadLong(u"PictureAlign", 1);
  look_.caption_align = bag.ReadLong(u"CaptionAlign", 1);
  look_.fore_color = Color(bag.ReadLong(u"ForeColor", SysColor(win::COLOR_BTNTEXT)));
  look_.fore_color_hover = Color(bag.ReadLong(u"ForeColorHover", SysColor(win::COLOR_BTNTEXT)));
  Surface().SetForeColor(look_.fore_color);
  look_.drop_down_separator = bag.ReadBoolean(u"DropDownSeparator", false);
  tooltip_title_ = bag.ReadText(u"TooltipTitle", u"");
  tooltip_ = bag.ReadText(u"ToolTip", u"");
  tooltip_icon_ = bag.ReadLong(u"TooltipIcon", 0);
  tooltip_type_ = bag.ReadLong(u"TooltipType", 0);
  tooltip_back_color_ = Color(bag.ReadLong(u"TooltipBackColor", SysColor(win::COLOR_INFOBK)));
  look_.right_to_left = bag.ReadBoolean(u"RightToLeft", false);
  tooltip_right_to_left_ = bag.ReadBoolean(u"RightToLeft", false);
  look_.drop_down_symbol = bag.ReadLong(u"DropDownSymbol", 0);
  look_.color_scheme = bag.ReadLong(u"ColorScheme", 0);

  look_.user_mode = Ambient().UserMode;
  SetEnabled(enabled);
  // Takes the control's own answer instead of the local, so the look agrees with what Enabled()
  // reports.
  look_.enabled = Enabled();
  // Needs the caption read above; assigning look_.caption directly does not update the access key.
  DeriveAccessKey();
  // A stored true can still end as false here if the cursor fails to load.
  if (hand_pointer_)
    LoadHandCursor();
  ApplyMinimumSize();
  ApplyRegion();
  Redraw();
  // The host reads the settings before it makes the window; the hooks follow once it exists.
  watch_windows_pending_ = look_.user_mode;
}

// Each default passed here has to equal the one OnReadProperties uses for the same key. Change
// both together, or a setting may come back with a different value.
void ZelButton::OnWriteProperties(framework::PropertyBag& bag) {
  bag.WriteLong(u"ButtonStyle", look_.button_style, 1);
  bag.WriteBoolean(u"ShowFocusRect", look_.show_focus_rect, false);
  // Asks the control, not look_.enabled, which is only a copy for drawing.
  bag.WriteBoolean(u"Enabled", Enabled(), true);
  framework::WriteFontProperty(bag, u"Font", font_, Ambient().Font);
  bag.WriteLong(u"BackColor", Stored(look_.back_color), SysColor(win::COLOR_BTNFACE));
  bag.WriteText(u"Caption", look_.caption, kCaptionDefault);
  bag.WriteLong(u"ForeColor", Stored(look_.fore_color), SysColor(win::COLOR_BTNTEXT));
  bag.WriteLong(u"ForeColorHover", Stored(look_.fore_color_hover), SysColor(win::COLOR_BTNTEXT));
  bag.WriteLong(u"Mode", look_.mode, 0);
  bag.WriteBoolean(u"Value", look_.value, false);
  bag.WriteLong(u"MousePointer", static_cast<std::int16_t>(MousePointer()), 0);
  bag.WriteBoolean(u"HandPointer", hand_pointer_, false);
  framework::WritePictureProperty(bag, u"MouseIcon", mouse_icon_, nullptr);
  framework::WritePictureProperty(bag, u"PictureNormal", picture_normal_, nullptr);
  framework::WritePictureProperty(bag, u"PictureHot", picture_hot_, nullptr);
  framework::WritePictureProperty(bag, u"PictureDown", picture_down_, nullptr);
  bag.WriteLong(u"PictureAlign", look_.picture_align, 1);
  bag.WriteLong(u"PictureEffectOnOver", look_.picture_effect_on_over, 1);
  bag.WriteLong(u"PictureEffectOnDown", look_.picture_effect_on_down, 2);
  bag.WriteBoolean(u"PicturePushOnHover", look_.picture_push_on_hover, false);
  bag.WriteBoolean(u"PictureShadow", look_.picture_shadow, false);
  // Opacities are bytes, so the long written lies between 0 and 255 and passes through Byte
  // unchanged on reading.
  bag.WriteLong(u"PictureOpacity", look_.picture_opacity, 255);
  bag.WriteLong(u"PictureOpacityOnOver", look_.picture_opacity_on_over, 255);
  bag.WriteLong(u"DisabledPictureMode", look_.disabled_picture_mode, 0);
  // Written in every case, 0 included.
  bag.WriteProperty(u"CaptionEffects", look_.caption_effects, framework::Bytes{});
  bag.WriteBoolean(u"UseMaskColor", look_.use_mask_color, true);
  bag.WriteLong(u"MaskColor", Stored(look_.mask_color), kMaskColorDefault);
  bag.WriteLong(u"CaptionAlign", look_.caption_align, 1);
  bag.WriteText(u"ToolTip", tooltip_, u"");
  bag.WriteLong(u"TooltipType", tooltip_type_, 0);
  bag.WriteLong(u"TooltipIcon", tooltip_icon_, 0);
  bag.WriteText(u"TooltipTitle", tooltip_title_, u"");
  bag.WriteLong(u"TooltipBackColor", Stored(tooltip_back_color_), SysColor(win::COLOR_INFOBK));
  // This one key restores both look_.right_to_left and the tool tip's flag, so the flag needs no
  // key of its own.
  bag.WriteBoolean(u"RightToLeft", look_.right_to_left, false);
  bag.WriteLong(u"DropDownSymbol", look_.drop_down_symbol, 0);
  bag.WriteBoolean(u"DropDownSeparator", look_.drop_down_separator, false);
  // Stored next to the single colours; reading restores scheme and colours separately without
  // deriving one from the other.
  bag.WriteLong(u"ColorScheme", look_.color_scheme, 0);
}

}  // namespace button

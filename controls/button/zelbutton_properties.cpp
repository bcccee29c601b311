// The property setters of the push button and what each one sets off.
#include "controls/button/access_key.h"
#include "controls/button/default_colors.h"
#include "controls/button/zelbutton.h"
#include "platform/gdi/icon.h"

namespace button {
namespace {

// Builds a non-owning view of a picture; the handle is good only while the StdPicture behind it
// lives. Null gives a default ButtonPicture, and whatever is not an icon is taken as a bitmap.
ButtonPicture PictureOf(const std::shared_ptr<framework::StdPicture>& picture) {
  if (!picture)
    return {};
  const bool icon = picture->Type() == framework::PictureType::kIcon;
  win::HANDLE handle = icon ? static_cast<win::HANDLE>(picture->Icon())
                            : static_cast<win::HANDLE>(picture->Bitmap());
  return ButtonPicture{icon ? kPictureIcon : kPictureBitmap, handle, picture->Width(),
                       picture->Height()};
}

}  // namespace

// Refreshes all three views at once, so callers needn't track which picture changed. A setter that
// skipped this would leave look_ holding handles of a picture that may already be released.
void ZelButton::SyncPictures() {
  look_.picture_normal = PictureOf(picture_normal_);
  look_.picture_hot = PictureOf(picture_hot_);
  look_.picture_down = PictureOf(picture_down_);
}

void ZelButton::WatchFont(std::shared_ptr<framework::StdFont> font) {
  font_ = std::move(font);
  Surface().SetFont(font_);
  // Drops the old connection ahead of the null check; otherwise a button whose font was set to
  // null would still react to changes of its former font.
  font_watch_ = framework::ScopedConnection();
  if (!font_)
    return;
  // Covers a font object that is edited in place: the pointer stays the same, so the surface has
  // to be given the font again before the redraw.
  font_watch_ = font_->FontChanged.Connect([this](const std::u16string&) {
    Surface().SetFont(font_);
    Redraw();
    Report(u"Font");
  });
}

// A zero key means the caption has no access key, and the empty string then replaces the key of an
// earlier caption. A key of u'S' becomes the one-character string "S".
void ZelButton::DeriveAccessKey() {
  const char16_t key = AccessKeyFromCaption(look_.caption);
  SetAccessKeys(key ? std::u16string(1, key) : std::u16string());
}

// Clearing the flag on failure keeps the rule that an active hand pointer has a cursor to show.
void ZelButton::LoadHandCursor() {
  hand_cursor_ = win::LoadCursorA(nullptr, win::MAKEINTRESOURCEA(win::IDC_HAND));
  if (!hand_cursor_)
    hand_pointer_ = false;
}

void ZelButton::SetBackColor(std::uint32_t color) {
  look_.back_color = color;
  // Style 4 keeps its scheme; in the others a colour set by hand moves the scheme to 3. With style
  // 1 and scheme 0, the result is scheme 3 and exactly the colour passed in, as SetDefaultColors
  // is not run here.
  if (look_.button_style != 4)
    look_.color_scheme = 3;
  Redraw();
  Report(u"BackColor");
}

void ZelButton::SetButtonStyle(std::int32_t style) {
  look_.button_style = style;
  // The order matters: the helpers receive nothing but look_, so the style must be stored first,
  // and the scheme must be chosen before the colours that go with it.
  SetDefaultColorScheme(look_);
  SetDefaultColors(look_);
  ApplyRegion();
  Redraw();
  Report(u"ButtonStyle");
}

void ZelButton::SetCaption(std::u16string_view caption) {
  look_.caption = std::u16string(caption);
  // Reads look_.caption, so it has to follow the assignment.
  DeriveAccessKey();
  Redraw();
  Report(u"Caption");
}

void ZelButton::SetCaptionAlign(std::int32_t align) {
  look_.caption_align = align;
  Redraw();
  Report(u"CaptionAlign");
}

void ZelButton::SetDropDownSymbol(std::int32_t symbol) {
  look_.drop_down_symbol = symbol;
  Redraw();
  Report(u"DropDownSymbol");
}

void ZelButton::SetDropDownSeparator(bool on) {
  look_.drop_down_separator = on;
  Redraw();
  Report(u"DropDownSeparator");
}

void ZelButton::SetDisabledPictureMode(std::int32_t mode) {
  look_.disabled_picture_mode = mode;
  Redraw();
  Report(u"DisabledPictureMode");
}

void ZelButton::SetFont(std::shared_ptr<framework::StdFont> font) {
  WatchFont(std::move(font));
  Redraw();
  Report(u"Font");
  Report(u"Font");
}

void ZelButton::SetForecolor(std::uint32_t color) {
  look_.fore_color = color;
  Surface().SetForeColor(color);
  Redraw();
  Report(u"ForeColor");
}

void ZelButton::SetForeColorHover(std::uint32_t color) {
  look_.fore_color_hover = color;
  Redraw();
  Report(u"ForeColorHover");
}

void ZelButton::SetHandPointer(bool on) {
  hand_pointer_ = on;
  if (on) {
    // The qualified call goes straight to the base class and bypasses the button's own setter,
    // which would also report MousePointer.
    framework::Control::SetMousePointer(0);
    LoadHandCursor();
  }
  Redraw();
  Report(u"HandPointer");
}

void ZelButton::SetMaskColor(std::uint32_t color) {
  look_.mask_color = color;
  Redraw();
  Report(u"MaskColor");
}

void ZelButton::SetMode(std::int32_t mode) {
  look_.mode = mode;
  // A push button keeps no lasting pressed state, so one left from another mode is cleared.
  // look_.value is not touched here.
  if (mode == kModePush)
    look_.button_state = kStateNormal;
  Redraw();
  Report(u"Value");
  Report(u"Mode");
}

void ZelButton::SetMouseIcon(std::shared_ptr<framework::StdPicture> icon) {
  mouse_icon_ = std::move(icon);
  if (!mouse_icon_) {
    framework::Control::SetMousePointer(0);
  } else {
    hand_pointer_ = false;
    Report(u"HandPointer");
    framework::Control::SetMousePointer(99);
  }
  Report(u"MouseIcon");
}

void ZelButton::SetMousePointer(std::int16_t pointer) {
  framework::Control::SetMousePointer(pointer);
  Report(u"MousePointer");
}

void ZelButton::SetPictureNormal(std::shared_ptr<framework::StdPicture> picture) {
  picture_normal_ = std::move(picture);
  // Hot and down pictures may not outlast the normal one. They are released before SyncPictures,
  // so look_ holds no handle of theirs when Redraw is called.
  if (!picture_normal_) {
    picture_hot_.reset();
    picture_down_.reset();
    SyncPictures();
    ApplyMinimumSize();
    ApplyRegion();
    Redraw();
    Report(u"PictureHot");
    Report(u"PictureDown");
    return;
  }
  SyncPictures();
  Redraw();
  Report(u"PictureNormal");
}

void ZelButton::SetPictureHot(std::shared_ptr<framework::StdPicture> picture) {
  // The first picture given becomes the normal one. On an empty button, a first call here fills
  // picture_normal_, and only a second call fills picture_hot_.
  if (!picture_normal_) {
    picture_normal_ = std::move(picture);
    SyncPictures();
    Report(u"PictureNormal");
    return;
  }
  picture_hot_ = std::move(picture);
  SyncPictures();
  Report(u"PictureHot");
  Redraw();
}

void ZelButton::SetPictureDown(std::shared_ptr<framework::StdPicture> picture) {
  if (!picture_normal_) {
    picture_normal_ = std::move(picture);
    SyncPictures();
    Report(u"PictureNormal");
    return;
  }
  picture_down_ = std::move(picture);
  SyncPictures();
  Report(u"PictureDown");
  Redraw();
}

void ZelButton::SetPictureAlign(std::int32_t align) {
  look_.picture_align = align;
  // Alignment concerns the picture alone, so without a normal picture there is nothing to repaint.
  // SetUseMaskColor follows the same rule.
  if (picture_normal_)
    Redraw();
  Report(u"PictureAlign");
}

void ZelButton::SetPictureShadow(bool on) {
  look_.picture_shadow = on;
  Redraw();
  Report(u"PictureShadow");
}

void ZelButton::SetPictureEffectOnOver(std::int32_t effect) {
  look_.picture_effect_on_over = effect;
  Redraw();
  Report(u"PictureEffectOnOver");
}

void ZelButton::SetPictureEffectOnDown(std::int32_t effect) {
  look_.picture_effect_on_down = effect;
  Redraw();
  Report(u"PictureEffectOnDown");
}

void ZelButton::SetPicturePushOnHover(bool on) {
  look_.picture_push_on_hover = on;
  Redraw();
  Report(u"PicturePushOnHover");
}

void ZelButton::SetPictureOpacity(std::uint8_t opacity) {
  look_.picture_opacity = opacity;
  Redraw();
  Report(u"PictureOpacity");
}

void ZelButton::SetPictureOpacityOnOver(std::uint8_t opacity) {
  look_.picture_opacity_on_over = opacity;
  Redraw();
  Report(u"PictureOpacityOnOver");
}

void ZelButton::SetRightToLeft(bool on) {
  look_.right_to_left = on;
  tooltip_right_to_left_ = on;
  Redraw();
  Report(u"RightToLeft");
}

void ZelButton::SetCaptionEffects(std::int32_t effects) {
  look_.caption_effects = effects;
  Redraw();
  Report(u"CaptionEffects");
}

void ZelButton::SetShowFocusRect(bool on) {
  look_.show_focus_rect = on;
  Report(u"ShowFocusRect");
}

void ZelButton::SetUseMaskColor(bool on) {
  look_.use_mask_color = on;
  if (picture_normal_)
    Redraw();
  Report(u"UseMaskColor");
}

void ZelButton::SetValue(bool value) {
  if (look_.mode == kModePush) {
    look_.button_state = kStateNormal;
    Redraw();
    return;
  }
  look_.value = value;
  // Switching off also ends a hot or pressed state; switching on leaves button_state as it is.
  if (!value)
    look_.button_state = kStateNormal;
  Redraw();
  Report(u"Value");
}

void ZelButton::SetTooltipTitle(std::u16string_view title) {
  tooltip_title_ = std::u16string(title);
  Redraw();
  Report(u"TooltipTitle");
}

void ZelButton::SetToolTip(std::u16string_view text) {
  tooltip_ = std::u16string(text);
  Redraw();
  Report(u"ToolTip");
}

void ZelButton::SetTooltipBackColor(std::uint32_t color) {
  tooltip_back_color_ = color;
  Redraw();
  Report(u"TooltipBackcolor");
}

void ZelButton::SetToolTipIcon(std::int32_t icon) {
  tooltip_icon_ = icon;
  Redraw();
  Report(u"TooltipIcon");
}

void ZelButton::SetToolTipType(std::int32_t type) {
  tooltip_type_ = type;
  Redraw();
  Report(u"ToolTipType");
}

void ZelButton::SetColorScheme(std::int32_t scheme) {
  look_.color_scheme = scheme;
  // Must follow the assignment of the scheme, which the helper can see only through look_. A
  // colour set earlier may be replaced here.
  SetDefaultColors(look_);
  Redraw();
  Report(u"ColorScheme");
}

}  // namespace button

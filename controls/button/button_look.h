// What the button's drawing reads: its settings, its input flags and its drawing state, as one
// plain value. The control owns one; the painters read it and, in the few places where a paint
// changes a setting (style 6's caption colour, style 13 without visual styles), write it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/win_types.h"

namespace button {

// Drawing states.
inline constexpr int kStateNormal = 0;
inline constexpr int kStateHot = 1;
inline constexpr int kStatePressed = 2;

// Modes.
inline constexpr int kModePush = 0;
inline constexpr int kModeToggle = 1;
inline constexpr int kModeOption = 2;

// Colour value with the high bit set: system colour n.
inline constexpr std::uint32_t kSystemColor = 0x80000000u;
inline constexpr std::uint32_t kNoColor = 0xFFFFFFFFu;

// Picture kinds, as picture objects number them.
inline constexpr int kPictureBitmap = 1;
inline constexpr int kPictureIcon = 3;

// A picture as the drawing sees it: a bitmap or icon handle that somebody else owns, with its
// size in HIMETRIC (hundredths of a millimetre).
struct ButtonPicture {
  int type = 0;
  win::HANDLE handle = nullptr;
  int himetric_width = 0;
  int himetric_height = 0;

  bool IsSet() const { return handle != nullptr; }
};

struct ButtonLook {
  // Settings.
  int button_style = 13;
  int color_scheme = 0;
  std::uint32_t back_color = kSystemColor | 15;
  std::uint32_t fore_color = kSystemColor | 18;
  std::uint32_t fore_color_hover = 0;
  bool enabled = true;
  int mode = kModePush;
  bool value = false;
  bool show_focus_rect = true;
  std::u16string caption;
  int caption_align = 1;
  int caption_effects = 0;
  bool right_to_left = false;
  ButtonPicture picture_normal;
  ButtonPicture picture_hot;
  ButtonPicture picture_down;
  int picture_align = 1;
  bool picture_shadow = false;
  bool picture_push_on_hover = false;
  int picture_effect_on_over = 0;
  int picture_effect_on_down = 0;
  std::uint8_t picture_opacity = 255;
  std::uint8_t picture_opacity_on_over = 255;
  int disabled_picture_mode = 0;
  std::uint32_t mask_color = 0xE0E0E0;
  bool use_mask_color = true;
  int drop_down_symbol = 0;
  bool drop_down_separator = false;

  // Drawing state and input flags.
  int button_state = kStateNormal;
  bool is_over = false;
  bool is_mouse_down = false;
  bool has_focus = false;
  bool is_default = false;
  bool is_parent_active = false;

  // Host and system.
  bool user_mode = true;
  bool runs_on_nt = true;

  bool IsChecked() const { return mode != kModePush && value; }
  bool DropDownPartsOn() const { return drop_down_symbol != 0 || drop_down_separator; }
};

// The surface a paint draws on: a device context with the button's font selected, the button's
// window (null for a memory surface, which then gets no window shape), its client size in pixels
// and its own background colour.
struct ButtonSurface {
  win::HDC dc = nullptr;
  win::HWND window = nullptr;
  int width = 0;
  int height = 0;
  win::COLORREF background = 0;
};

}  // namespace button

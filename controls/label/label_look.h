// What the label's renderer needs of the label's settings to lay out and paint it.
#pragma once

#include <cstdint>

#include "controls/label/box_sides.h"
#include "controls/label/caption_views.h"
#include "platform/base/win_types.h"

namespace label {

struct LabelLook {
  CaptionBytes caption;
  int alignment = 0;  // 0 left, 2 centre, anything else right
  bool autoSize = false;
  bool useMnemonic = true;
  bool wordWrap = false;
  bool rightToLeft = false;
  int backStyle = 0;  // 1 draws background and border
  win::COLORREF backRgb = 0;
  win::COLORREF borderRgb = 0;
  win::COLORREF foreRgb = 0;
  std::uint8_t borderRadius = 0;
  std::uint8_t borderWidth = 0;
  int borderStyle = 0;  // pen style
  BoxSides margin;
  BoxSides padding;
  float opacity = 1.0f;
};

}  // namespace label

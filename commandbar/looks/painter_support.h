// Small helpers shared by the button painters.
#pragma once

#include <cstdint>
#include <string_view>

#include "commandbar/colour_functions.h"
#include "commandbar/looks/draw_params.h"
#include "platform/gdi/gdi.h"

namespace commandbar {

class cButtonInt;
class cCommandBarImageList;

struct IconSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
// The list's icon size; 0 x 0 without a list.
IconSize IconSizeOf(const cCommandBarImageList* images);

bool HasIconOrColourBox(const cButtonInt& button);

// Puts the record's Enabled back when a painter returns.
class RestoreEnabled {
 public:
  explicit RestoreEnabled(cDrawButtonParams& params) : params_(params), saved_(params.Enabled) {}
  ~RestoreEnabled() { params_.Enabled = saved_; }
  RestoreEnabled(const RestoreEnabled&) = delete;
  RestoreEnabled& operator=(const RestoreEnabled&) = delete;

 private:
  cDrawButtonParams& params_;
  bool saved_;
};

// A one-pixel solid line from (x1, y1) up to, not including, (x2, y2); nothing for kNoColour.
void DrawLine(win::HDC dc, Colour colour, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2);

// A caption on one line, vertically centred, aligned by `alignment` (DT_RIGHT, DT_CENTER,
// DT_RTLREADING), "&" underlining the mnemonic, in its colour over a transparent background.
void DrawAlignedCaption(win::HDC dc, std::u16string_view text, std::int32_t left, std::int32_t top,
                        std::int32_t width, std::int32_t height, Colour colour,
                        win::UINT alignment);

}  // namespace commandbar

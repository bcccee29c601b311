/*
 * Paints a 13-pixel check box and its caption straight onto a device context, keeping no state
 * between calls. VisualStateOf picks the look and BoxOrigin the corner; DrawCheckBox then lays
 * down interior, outline and tick in that order. DrawCaption measures the text, has PlaceCaption
 * compute the rectangle and draws into it. BoxOrigin and PlaceCaption share the alignment codes 0
 * to 3 and have to agree on them, or box and text would overlap.
 */
#include "controls/checkbox/checkbox_drawing.h"

#include <vector>

#include "controls/checkbox/gradient.h"
#include "framework/basic_numbers.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"

namespace checkbox {

namespace {

using win::RGB;

// PlaceCaption repeats this size as 13 and, with a gap of 2, as 15, and the tick's columns assume
// it too, so changing it here alone is not enough.
constexpr int kBoxSize = 13;
constexpr win::COLORREF kOutline = RGB(28, 81, 128);
constexpr win::COLORREF kDisabledOutline = RGB(160, 160, 160);
constexpr win::COLORREF kTick = RGB(33, 161, 33);
constexpr win::COLORREF kDisabledTick = RGB(198, 197, 201);
constexpr win::COLORREF kHotCentre = RGB(247, 247, 245);

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) {
  return static_cast<int>(framework::RoundHalfEven(value));
}
int Half(int value) {
  return value / 2;
}

// The ramp of a state and the offset that maps an anti-diagonal x + y to its entry; entries
// beyond either end repeat the end colours.
struct Ramp {
  std::vector<win::COLORREF> colors;
  int offset;
  // Needs at least one colour. With offset 4 and 17 colours, diagonal 2 gives -2 and is raised to
  // 0, while diagonal 22 gives 18 and is lowered to 16.
  win::COLORREF At(int diagonal) const {
    int i = diagonal - offset;
    i = i < 0 ? 0 : i >= static_cast<int>(colors.size()) ? static_cast<int>(colors.size()) - 1 : i;
    return colors[static_cast<std::size_t>(i)];
  }
};

Ramp RampOf(VisualState state) {
  Ramp ramp{{}, 2};
  switch (state) {
    case VisualState::kNormal:
      GradientColor2(RGB(226, 226, 221), RGB(255, 255, 255), 17, ramp.colors);
      ramp.offset = 4;
      break;
    case VisualState::kHot:
      GradientColor2(RGB(255, 240, 207), RGB(248, 179, 48), 21, ramp.colors);
      break;
    default:
      GradientColor2(RGB(176, 176, 167), RGB(241, 239, 223), 21, ramp.colors);
      break;
  }
  return ramp;
}

// Both bounds are inclusive: 1 to 11 fills 11 by 11 pixels.
void FillSquare(win::HDC dc, win::POINT o, int from, int to, win::COLORREF color) {
  for (int y = from; y <= to; ++y)
    for (int x = from; x <= to; ++x)
      win::SetPixelV(dc, o.x + x, o.y + y, color);
}

// Each interior pixel takes the colour of its anti-diagonal.
void FillInterior(win::HDC dc, win::POINT o, VisualState state) {
  if (state == VisualState::kDisabled) {
    FillSquare(dc, o, 1, kBoxSize - 2, RGB(255, 255, 255));
    return;
  }
  const Ramp ramp = RampOf(state);
  for (int y = 1; y < kBoxSize - 1; ++y)
    for (int x = 1; x < kBoxSize - 1; ++x)
      win::SetPixelV(dc, o.x + x, o.y + y, ramp.At(x + y));
  // Painted over the ramp, this 7 by 7 centre leaves a gradient ring two pixels wide.
  if (state == VisualState::kHot)
    FillSquare(dc, o, 3, 9, kHotCentre);
}

void DrawOutline(win::HDC dc, win::POINT o, win::COLORREF color) {
  const win::RECT box{o.x, o.y, o.x + kBoxSize, o.y + kBoxSize};
  // The temporary brush lives until the end of this statement, so it outlasts the FrameRect call
  // and is then freed.
  win::FrameRect(dc, &box, win::OwnedBrush(win::CreateSolidBrush(color)).get());
}

void DrawTick(win::HDC dc, win::POINT o, win::COLORREF color) {
  // Column and first row of each of the tick's three-pixel columns.
  static constexpr int kColumns[][2] = {{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}};
  // The entry {5, 7}, for example, paints rows 7, 8 and 9 of column 5.
  for (const auto& [x, top] : kColumns)
    for (int y = top; y < top + 3; ++y)
      win::SetPixelV(dc, o.x + x, o.y + y, color);
}

}  // namespace

// Disabled wins over the mouse state. A press dragged outside shows as hot, not pressed.
VisualState VisualStateOf(int mouseState, bool enabled) {
  if (!enabled)
    return VisualState::kDisabled;
  switch (mouseState) {
    case kStatePressedOutside:
    case kStateHot:
      return VisualState::kHot;
    case kStatePressed:
      return VisualState::kPressed;
    default:
      return VisualState::kNormal;
  }
}

// At height 20 the space left is 7, so a side box starts at row 3. A control smaller than the box
// gives a negative origin.
win::POINT BoxOrigin(int alignment, double width, double height) {
  const int across = Round(width - kBoxSize);
  const int down = Round(height - kBoxSize);
  switch (alignment) {
    case 0:
      return {0, Half(down)};
    case 1:
      return {across, Half(down)};
    case 2:
      return {Half(across), 0};
    case 3:
      return {Half(across), down};
    default:
      return {0, 0};
  }
}

void DrawCheckBox(win::HDC dc, win::POINT origin, VisualState state, bool checked) {
  const bool disabled = state == VisualState::kDisabled;
  FillInterior(dc, origin, state);
  DrawOutline(dc, origin, disabled ? kDisabledOutline : kOutline);
  if (checked)
    DrawTick(dc, origin, disabled ? kDisabledTick : kTick);
}

CaptionPlacement PlaceCaption(int alignment, double width, double height, int textWidth,
                              int textHeight) {
  const double tw = textWidth, th = textHeight, w = width, h = height;
  // At height 21 the caption runs from 3 to 19; the band beside the box is about 16 pixels high
  // whatever the height.
  const int beside_top = Round((h - 13) / 2 - 1);
  const int beside_bottom = Round((h + 13) / 2 + 2);
  const int centred_left = Round((w - tw) / 2 - 2);
  const int centred_right = Round((tw + w) / 2 + 2);
  switch (alignment) {
    case 0:
      return {{15, beside_top, Round(tw + 15), beside_bottom}, win::DT_LEFT};
    case 1:
      return {{Round(w - tw - 15), beside_top, Round(w - 15), beside_bottom}, win::DT_RIGHT};
    case 2:
      return {{centred_left, 15, centred_right, Round(th + 15)}, win::DT_CENTER};
    case 3:
      return {{centred_left, Round(h - 13 - th - 2), centred_right, Round(h - 15)}, win::DT_CENTER};
    default:
      return {{0, 0, 0, 0}, 0};
  }
}

void DrawCaption(win::HDC dc, const CaptionLook& look, double width, double height,
                 int textHeight) {
  const int text_width = TextWidthW(dc, look.text);
  CaptionPlacement place = PlaceCaption(look.alignment, width, height, text_width, textHeight);
  // DT_NOCLIP lets wrapped or tall text run past that narrow band instead of being cut off.
  win::UINT format = place.format | win::DT_NOCLIP | win::DT_WORDBREAK;
  if (look.rightToLeft)
    format |= win::DT_RTLREADING;
  win::SetTextColor(dc, look.color);
  win::SetBkMode(dc, win::TRANSPARENT);
  win::DrawTextW(dc, look.text.c_str(), static_cast<int>(look.text.size()), &place.rect, format);
  if (look.focused) {
    win::RECT focus = place.rect;
    focus.left -= 1;
    focus.right += 1;
    // Drawn by XOR, so a second call on the same rectangle would erase it.
    win::DrawFocusRect(dc, &focus);
  }
}

// Measures the text as a single line; the explicit length means the view needs no terminator.
int TextWidthW(win::HDC dc, std::u16string_view text) {
  win::SIZE extent{};
  win::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
  return extent.cx;
}

}  // namespace checkbox

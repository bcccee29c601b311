/*
 * Computes where caption, picture, symbol and separator go, in client pixels, without drawing
 * anything. LayOutContent settles the caption first, through alignment, room for the picture and
 * the style 13 margin, because the picture may be placed against the caption's edges. The offset
 * of a pressed button comes last, so that no earlier decision depends on it.
 */
#include "controls/button/content_layout.h"

#include <algorithm>

#include "framework/basic_numbers.h"

namespace button {
namespace {

void Move(win::RECT& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

bool CaptionHasText(const std::u16string& caption) {
  return caption.find_first_not_of(u' ') != std::u16string::npos;
}

void AlignCaption(const ButtonLook& look, int w, int h, win::SIZE pic, win::RECT& cap) {
  const int cw = cap.right - cap.left;
  const int ch = cap.bottom - cap.top;
  switch (look.caption_align) {
    case 0:
      Move(cap, 2, (h - ch) / 2);
      break;
    case 1:
      // Picture and caption are centred as a pair: with w = 100, a 16-pixel picture and a 40-pixel
      // caption, the caption starts at 38 and picture_align 1 puts the picture at 18 to 34. For a
      // picture above or below, half its width is taken back, giving a caption from 30 to 70.
      Move(cap, (w + pic.cx - cw) / 2, (h - ch) / 2);
      if (look.DropDownPartsOn())
        Move(cap, -8, 0);
      if (look.picture_align >= 5 && look.picture_align <= 8)
        Move(cap, -(pic.cx / 2), 0);
      break;
    case 2:
      Move(cap, w - cw - 4, (h - ch) / 2);
      break;
    default:
      break;
  }
}

void MakeRoomForPicture(const ButtonLook& look, int w, win::SIZE pic, win::RECT& cap) {
  if (!look.picture_normal.IsSet() || look.picture_align < 0 || look.picture_align > 8)
    return;
  switch (look.picture_align) {
    case 0:
    case 1:
      // A centred caption is left out because AlignCaption has already allowed for the picture's
      // width.
      if (look.caption_align != 1 && cap.left < pic.cx + 4) {
        cap.left = pic.cx + 4;
        cap.right += pic.cx + 4;
      }
      break;
    case 2:
    case 3:
      if (cap.right > w - pic.cx - 4) {
        cap.right = w - pic.cx - 4;
        cap.left -= pic.cx + 4;
      }
      if (look.caption_align == 1)
        Move(cap, -12, 0);
      break;
    case 4:
      if (look.caption_align == 1)
        Move(cap, -16, 0);
      break;
    case 5:
    case 6:
      Move(cap, 0, pic.cy / 2);
      break;
    default:  // 7, 8
      Move(cap, 0, -(pic.cy / 2));
      break;
  }
}

win::RECT SymbolRect(int w, int h) {
  // Rounding half to even can change the height by a pixel: h = 24 gives 5 to 20, h = 25 gives 6
  // to 20.
  const double half = h / 2.0;
  return {w - 15, static_cast<int>(framework::RoundHalfEven(half - 7)), w,
          static_cast<int>(framework::RoundHalfEven(half + 8))};
}

bool MovesContentWhenPressed(int style) {
  switch (style) {
    case 0:
    case 1:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
      return true;
    default:
      return false;
  }
}

bool MovesSymbolTwiceWhenPressed(int style) {
  // Styles 5 and 10 move the symbol one pixel with the rest; the others that move shift it by two
  // in all.
  return style != 5 && style != 10 && MovesContentWhenPressed(style);
}

}  // namespace

// A checked toggle or option shows the down picture even while hot. The normal picture is the last
// resort and is returned even when unset, so callers must expect a null handle. The reference
// points into look and lives no longer than it.
const ButtonPicture& CurrentPicture(const ButtonLook& look) {
  if (look.button_state == kStatePressed || look.IsChecked()) {
    if (look.picture_down.IsSet())
      return look.picture_down;
    if (look.picture_hot.IsSet())
      return look.picture_hot;
    return look.picture_normal;
  }
  if (look.button_state == kStateHot && look.picture_hot.IsSet())
    return look.picture_hot;
  return look.picture_normal;
}

// The width in which the caption wraps: at 100 pixels it is 92, or 84 with a drop-down part, or 76
// if the picture is on the right as well.
int CaptionMeasureWidth(const ButtonLook& look, int width) {
  if (!look.DropDownPartsOn())
    return width - 8;
  return width + (look.picture_align == 2 || look.picture_align == 3 ? -24 : -16);
}

win::RECT CalcPicturePosition(const ButtonLook& look, int w, int h, const win::RECT& caption,
                              win::SIZE pic) {
  if (!look.picture_normal.IsSet())
    return {};
  const bool drop_down = look.DropDownPartsOn();
  // Both axes start centred, so each case below overrides only the one it needs.
  int left = (w - pic.cx) / 2;
  int top = (h - pic.cy) / 2;
  if (look.picture_align != 4 && CaptionHasText(look.caption)) {
    switch (look.picture_align) {
      case 0:
        left = 3;
        break;
      case 1:
        left = caption.left - pic.cx - 4;
        break;
      case 2:
        left = w - pic.cx - 3;
        break;
      case 3:
        left = caption.right + 4;
        break;
      case 5:
        top = 4;
        break;
      case 6:
        top = caption.top - pic.cy - 2;
        break;
      case 7:
        top = h - pic.cy - 4;
        break;
      case 8:
        top = caption.bottom + 2;
        break;
      default:
        break;
    }
    if (look.picture_align == 2 || look.picture_align == 3) {
      if (drop_down)
        left -= 16;
      // Keeps the picture off the caption: with w = 100, a 16-pixel picture at picture_align 2 and
      // a drop-down part, left is 81 - 16 = 65, but a caption ending at 78 pushes it to 80.
      left = std::max(left, static_cast<int>(caption.right) + 2);
    } else if (look.picture_align >= 5 && look.picture_align <= 8 && drop_down) {
      left -= 8;
    }
  } else if (drop_down) {
    left -= 8;
  }
  return {left, top, left + pic.cx, top + pic.cy};
}

ContentLayout LayOutContent(const ButtonLook& look, int w, int h, win::SIZE caption,
                            win::SIZE pic) {
  ContentLayout layout;
  win::RECT& cap = layout.caption;
  cap = {0, 0, caption.cx, caption.cy};
  AlignCaption(look, w, h, pic, cap);
  MakeRoomForPicture(look, w, pic, cap);
  if (look.caption_align == 2 && look.DropDownPartsOn())
    Move(cap, -16, 0);
  if (look.button_style == 13) {
    cap.left = std::max<int>(cap.left, 4);
    cap.top = std::max<int>(cap.top, 4);
    cap.right = std::min<int>(cap.right, w - 4);
    cap.bottom = std::min<int>(cap.bottom, h - 4);
  }
  layout.picture = CalcPicturePosition(look, w, h, cap, pic);
  if (look.drop_down_symbol != 0)
    layout.symbol = SymbolRect(w, h);
  // Decided before the pressed offset, so pressing the button cannot make the separator vanish.
  layout.separator = look.drop_down_separator && w - 8 > cap.right;
  if (look.button_state == kStatePressed && MovesContentWhenPressed(look.button_style)) {
    Move(cap, 1, 1);
    Move(layout.picture, 1, 1);
    Move(layout.symbol, 1, 1);
    if (MovesSymbolTwiceWhenPressed(look.button_style))
      Move(layout.symbol, 1, 1);
  }
  return layout;
}

}  // namespace button

/*
 * Keeps lists of equally sized images behind handles and draws them or turns them into icons.
 * Bitmaps are cut into cells by AddStrip and icons are resampled to the cell size, both ending up
 * as a colour surface, a mask and an alpha flag per image. That flag and the list's creation flags
 * decide in ImageList_DrawEx whether a pixel is blended, masked out or copied. Handles are looked
 * up again on each call, and an image is known only by its position, which changes when an earlier
 * one is removed.
 */
#include "platform/gdi/image_list.h"

#include <vector>

#include "platform/gdi/draw_scope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/icon_pixels.h"
#include "platform/gdi/user_objects.h"

namespace win {

namespace {

using detail::Surface;

// An image and its mask (white where transparent).
struct Image {
  Surface color;
  Surface mask;
  // Set when the list keeps alpha and the image has some. Drawing then goes by the alpha bytes and
  // ignores the mask, except with ILD_MASK.
  bool alpha = false;
};

struct ImageListObject : detail::UserObject {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  // CLR_NONE lets the destination show through; any other colour is painted behind the transparent
  // pixels.
  COLORREF background = CLR_NONE;
  std::vector<Image> images;

  bool Masked() const { return flags & ILC_MASK; }
  // 0xFE drops the mask bit and everything above the low byte, leaving the colour format:
  // ILC_COLOR32 | ILC_MASK still counts as 32-bit.
  bool KeepsAlpha() const { return (flags & 0xFE) == ILC_COLOR32; }
};

std::shared_ptr<ImageListObject> ListOf(HIMAGELIST handle) {
  return detail::GetUserObject<ImageListObject>(handle);
}

// A 32-bit image whose alpha bytes are all 0 counts as having none. Blending it would leave it
// entirely invisible.
bool HasAlpha(const Surface& s) {
  for (std::uint32_t p : s.pixels) {
    if (p >> 24)
      return true;
  }
  return false;
}

// Cuts a strip into images; `transparent(x, y)` tells which strip pixels are masked out.
template <typename Transparent>
int AddStrip(ImageListObject& list, const Surface& strip, Transparent transparent) {
  // Whole cells only: a strip 50 pixels wide cut into 16-pixel cells gives 3 images, and the last
  // 2 columns are dropped.
  int count = strip.width / list.cx;
  if (count <= 0 || strip.height <= 0)
    return -1;
  int first = static_cast<int>(list.images.size());
  for (int n = 0; n < count; ++n) {
    // Both surfaces start at 0, so where the strip is shorter than a cell the remaining rows stay
    // black and unmasked. Extra rows of a taller strip are ignored.
    Image image{Surface(list.cx, list.cy, 0), Surface(list.cx, list.cy, 0), false};
    for (int y = 0; y < std::min(list.cy, strip.height); ++y) {
      for (int x = 0; x < list.cx; ++x) {
        int sx = n * list.cx + x;
        std::uint32_t p = strip.At(sx, y);
        image.color.Set(x, y, list.KeepsAlpha() ? p : (p & 0x00FFFFFF));
        image.mask.Set(x, y, list.Masked() && transparent(sx, y) ? 0x00FFFFFF : 0);
      }
    }
    image.alpha = list.KeepsAlpha() && HasAlpha(image.color);
    list.images.push_back(std::move(image));
  }
  // The index of the first new image; the others follow it in strip order.
  return first;
}

// The pointer is borrowed from the bitmap and not owned, so use it only while that bitmap exists.
// The bits are synchronised first so that the pixels read are current.
const Surface* SurfaceOf(HBITMAP bitmap) {
  auto object = detail::GetGdiObject(bitmap, OBJ_BITMAP);
  if (!object)
    return nullptr;
  detail::SyncSurfaceFromBits(object->bitmap);
  return object->bitmap.surface.get();
}

// Moves each colour channel of a towards b by percent_b out of 100 and keeps a's alpha byte. At 25
// percent, 200 and 100 give (200 * 75 + 100 * 25) / 100 = 175.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int percent_b) {
  std::uint32_t out = a & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    int ca = (a >> shift) & 0xFF;
    int cb = (b >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>((ca * (100 - percent_b) + cb * percent_b) / 100) << shift;
  }
  return out;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0 || initial < 0 || grow < 0 || !detail::Surface::SizeAllowed(cx, cy))
    return nullptr;
  auto list = std::make_shared<ImageListObject>();
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  // Only reserves memory; the list starts with no images whatever initial says.
  list->images.reserve(static_cast<std::size_t>(initial));
  return static_cast<HIMAGELIST>(detail::AddUserObject(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
  if (!ListOf(handle))
    return FALSE;
  detail::RemoveUserObject(handle);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  auto list = ListOf(handle);
  return list ? static_cast<int>(list->images.size()) : 0;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  auto list = ListOf(handle);
  const Surface* strip = SurfaceOf(image);
  if (!list || !strip)
    return -1;
  const Surface* mask_strip = mask ? SurfaceOf(mask) : nullptr;
  // A mask that was given but can't be found fails the call before anything is added, whereas a
  // null mask just makes every pixel opaque.
  if (mask && !mask_strip)
    return -1;
  return AddStrip(*list, *strip, [&](int x, int y) {
    // The mask may be smaller than the strip. Pixels outside it count as opaque, and Contains has
    // to run before At reads them.
    return mask_strip && mask_strip->Contains(x, y) && (mask_strip->At(x, y) & 0x00FFFFFF) != 0;
  });
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask_color) {
  auto list = ListOf(handle);
  const Surface* strip = SurfaceOf(image);
  if (!list || !strip)
    return -1;
  // COLORREF and surface pixels order red and blue differently, so the key is converted before the
  // comparison. Alpha is left out on both sides.
  std::uint32_t key = detail::PixelFromColor(mask_color & 0x00FFFFFF);
  return AddStrip(*list, *strip,
                  [&](int x, int y) { return (strip->At(x, y) & 0x00FFFFFF) == key; });
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon_handle) {
  auto list = ListOf(handle);
  auto icon = detail::GetUserObject<detail::IconObject>(icon_handle);
  if (!list || !icon)
    return -1;
  // -1 appends; any other index must name an existing image, which is replaced in place.
  if (index < -1 || index >= static_cast<int>(list->images.size()))
    return -1;
  Image image{Surface(list->cx, list->cy, 0), Surface(list->cx, list->cy, 0), false};
  // Alpha survives only if the icon has it and the list can store it. Otherwise the icon's AND
  // mask decides what is transparent.
  bool alpha = icon->HasAlpha() && list->KeepsAlpha();
  for (int y = 0; y < list->cy; ++y) {
    for (int x = 0; x < list->cx; ++x) {
      // Scales the icon to the cell size by picking the nearest source pixel, so an icon of any
      // size fits.
      detail::IconPixel p = detail::SampleIcon(*icon, x, y, list->cx, list->cy);
      image.color.Set(x, y, alpha ? p.image : (p.image & 0x00FFFFFF));
      // An alpha icon is masked only where alpha is exactly 0; partly transparent pixels count as
      // opaque in the mask.
      bool transparent = alpha ? (p.image >> 24) == 0 : p.and_mask != 0;
      image.mask.Set(x, y, list->Masked() && transparent ? 0x00FFFFFF : 0);
    }
  }
  image.alpha = alpha;
  if (index == -1) {
    list->images.push_back(std::move(image));
    return static_cast<int>(list->images.size()) - 1;
  }
  list->images[static_cast<std::size_t>(index)] = std::move(image);
  return index;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) {
  return ImageList_ReplaceIcon(list, -1, icon);
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  auto list = ListOf(handle);
  if (!list)
    return FALSE;
  // -1 empties the list and succeeds even if it was already empty.
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size()))
    return FALSE;
  // Later images move down by one, so indexes the caller holds beyond this one are stale. When
  // removing several, go from the highest index down.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
  auto list = ListOf(handle);
  if (!list)
    return CLR_NONE;
  COLORREF previous = list->background;
  list->background = color;
  return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  auto list = ListOf(handle);
  return list ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  // Extents of 0 draw the full cell, and CLR_DEFAULT picks the list's background and the highlight
  // tint.
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC dc_handle, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF foreground, UINT style) {
  auto list = ListOf(handle);
  auto dc = detail::GetDeviceContext(dc_handle);
  if (!list || !dc || index < 0 || index >= static_cast<int>(list->images.size()))
    return FALSE;
  const Image& image = list->images[static_cast<std::size_t>(index)];
  // dx and dy crop the image and don't scale it: with 16-pixel cells, dx = 10 draws the left 10
  // columns and dx = 40 still draws 16.
  int w = dx > 0 ? std::min(dx, list->cx) : list->cx;
  int h = dy > 0 ? std::min(dy, list->cy) : list->cy;
  if (background == CLR_DEFAULT)
    background = list->background;
  // ILD_IMAGE also turns masking off below, so masked-out pixels of an image without alpha are
  // drawn in their stored colour.
  const bool transparent =
      (style & ILD_TRANSPARENT) || background == CLR_NONE || (style & ILD_IMAGE);
  const bool masked = list->Masked() && !(style & ILD_IMAGE);
  // Read only when transparent is false, so the value computed for CLR_NONE never reaches the
  // destination.
  std::uint32_t back = detail::PixelForColor(*dc, background);
  // The 50 percent blend wins if both style bits are set; 0 skips the tint.
  int blend = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
  COLORREF tint_colour = foreground == CLR_DEFAULT || foreground == CLR_NONE
                             ? GetSysColor(COLOR_HIGHLIGHT)
                             : foreground;
  std::uint32_t tint = detail::PixelFromColor(tint_colour);

  detail::DrawScope scope(*dc);
  // Image offsets are taken from this unclipped rectangle, so clipping hides pixels without
  // shifting the rest.
  RECT target = scope.ToSurface(detail::RectFromExtent(x, y, w, h));
  RECT area = detail::IntersectRects(target, {0, 0, scope.surface.width, scope.surface.height});
  detail::ForEachSpan(scope.clip, area, [&](LONG py, LONG x0, LONG x1) {
    std::uint32_t* row = scope.surface.Row(py);
    int iy = static_cast<int>(py - target.top);
    for (LONG px = x0; px < x1; ++px) {
      int ix = static_cast<int>(px - target.left);
      bool see_through = image.mask.At(ix, iy) != 0;
      std::uint32_t& d = row[px];
      // Comes first and skips everything else: the mask itself is written in white and black, with
      // no tint, alpha or background.
      if (style & ILD_MASK) {
        d = see_through ? 0x00FFFFFF : 0;
        continue;
      }
      std::uint32_t p = image.color.At(ix, iy);
      // The tint keeps the pixel's alpha byte, so the blend below still sees the original
      // transparency.
      if (blend)
        p = Mix(p, tint, blend);
      if (image.alpha) {
        // When not transparent, the pixel is blended over the background colour and the old
        // destination is discarded.
        d = detail::BlendStraight(p, transparent ? d : back);
      } else if (masked && see_through) {
        if (!transparent)
          d = back;
      } else {
        d = p & 0x00FFFFFF;
      }
    }
  });
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
  auto list = ListOf(handle);
  if (!list || index < 0 || index >= static_cast<int>(list->images.size()))
    return nullptr;
  const Image& image = list->images[static_cast<std::size_t>(index)];
  auto icon = std::make_shared<detail::IconObject>();
  icon->width = list->cx;
  icon->height = list->cy;
  icon->hotspot = {list->cx / 2, list->cy / 2};
  // The icon gets copies of both surfaces, so later changes to the list, or destroying it, don't
  // affect it.
  icon->color = std::make_shared<Surface>(image.color);
  icon->mask = std::make_shared<Surface>(image.mask);
  // Masked-out pixels are black in the colour image, as the AND/XOR drawing of icons needs.
  if (!image.alpha) {
    // One index serves both surfaces because they have the same cell size. A masked-out pixel left
    // coloured would be XORed into the destination and tint it. Alpha images skip this, as they
    // are drawn without the mask.
    for (std::size_t i = 0; i < icon->color->pixels.size(); ++i) {
      if (icon->mask->pixels[i])
        icon->color->pixels[i] = 0;
    }
  }
  return static_cast<HICON>(detail::AddUserObject(std::move(icon)));
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  auto list = ListOf(handle);
  if (!list || !cx || !cy)
    return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

// Gives the cell's place in a single imaginary row of images, although each is stored on its own:
// index 2 in a 16 x 16 list spans x from 32 to 48.
BOOL ImageList_GetImageRect(HIMAGELIST handle, int index, RECT* rect) {
  auto list = ListOf(handle);
  if (!list || !rect || index < 0 || index >= static_cast<int>(list->images.size()))
    return FALSE;
  *rect = {index * list->cx, 0, (index + 1) * list->cx, list->cy};
  return TRUE;
}

}  // namespace win

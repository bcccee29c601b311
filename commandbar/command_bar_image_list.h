// The icon source of a command bar control: wraps a system image list (by handle) or a host's
// image-list object, and draws icon n normally, disabled, soft or hot. The derived images are
// computed on first use and cached side by side in one premultiplied 32-bit strip bitmap, then
// drawn with per-pixel alpha.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "commandbar/colour_functions.h"
#include "commandbar/derived_image.h"
#include "commandbar/image_list_object.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace commandbar {

class cCommandBarImageList {
 public:
  cCommandBarImageList() = default;
  ~cCommandBarImageList() { Destroy(); }
  cCommandBarImageList(const cCommandBarImageList&) = delete;
  cCommandBarImageList& operator=(const cCommandBarImageList&) = delete;

  int IconWidth() const { return icon_width_; }
  int IconHeight() const { return icon_height_; }

  // OLE colours of the disabled silhouettes and of the hot images' tint. A new value renders
  // the cached images of that style again.
  Colour DisabledColor() const { return disabled_colour_; }
  void SetDisabledColor(Colour colour);
  Colour HighlightColor() const { return highlight_colour_; }
  void SetHighlightColor(Colour colour);

  // The number (from 1) of the cached image of that icon and style, 0 when there is none.
  int IndexOf(int icon_index, int style) const;

  // Draws icon `icon_index` (from 0) at (x, y) in style 0-3 (EImageDrawStyle). A width or
  // height below 0 means the icon's; larger values are cut to it (styles 1-3 only).
  void Draw(win::HDC dc, int icon_index, int style, int x, int y, int width, int height);

  // Takes over the other list's source and icon size, not its colours or images.
  void InitialiseFromInstance(const cCommandBarImageList& other);
  // Takes a new source: a 32-bit handle or an image-list object; anything else leaves none.
  void InitialiseFromVariant(const ImageListVariant& source);
  // Releases the strip and forgets every cached image; source, size and colours stay.
  void Destroy();

  win::HIMAGELIST SourceImageListHandle() const { return source_handle_; }
  std::shared_ptr<ImageListObject> SourceImageListObjectPtr() const { return SourceObject(); }

  // Cached images and the slots the strip has room for (one is always kept as scratch space).
  int Count() const { return static_cast<int>(entries_.size()); }
  int Capacity() const { return capacity_; }

 private:
  struct Entry {
    int icon_index;
    int x_offset;
    int style;
  };

  // The stored object as a counted reference, empty when none is stored or it has ended.
  std::shared_ptr<ImageListObject> SourceObject() const { return source_object_.lock(); }
  void EnsureDerivedImage(int icon_index, int style);
  void RenderEntry(const Entry& entry);
  void RenderFromImageListHandle(const Entry& entry);
  void RenderFromImageListObject(const Entry& entry);
  void DeriveInto(const SourceImage& source, const Entry& entry);
  void RenderAgain(int style);
  void BlendDerivedImage(win::HDC dc, const Entry& entry, int x, int y, int width, int height);
  void GrowStrip();
  void DrawObjectImage(win::HDC dc, int icon_index, int x, int y);
  PixelSlot SlotAt(int x_offset) const;
  void ClearSource();

  win::HIMAGELIST source_handle_ = nullptr;
  std::weak_ptr<ImageListObject> source_object_;
  int icon_width_ = 0;
  int icon_height_ = 0;
  Colour disabled_colour_ = 0;
  Colour highlight_colour_ = 0;
  int capacity_ = 0;
  win::OwnedBitmap strip_;
  win::OwnedDC strip_dc_;  // the strip is selected into it; the DC goes first and lets go of it
  std::uint32_t* strip_bits_ = nullptr;
  int strip_width_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace commandbar

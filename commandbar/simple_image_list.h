// Owns one system image list made from a bitmap that holds equally wide icons side by side.
// Whoever is given the handle must not use it after this object ends.
#pragma once
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace commandbar {

class cImageList {
 public:
  cImageList() = default;
  cImageList(const cImageList&) = delete;
  cImageList& operator=(const cImageList&) = delete;

  // Replaces the list with a new one of icons cut from the bitmap, `mask_colour` pixels
  // transparent. True when the bitmap's images were added; a null bitmap gives false but leaves
  // a new, empty list. The caller keeps its bitmap.
  bool CreateFromHandle(win::UINT colour_depth, int icon_width, int icon_height,
                        win::HBITMAP bitmap, win::COLORREF mask_colour = 0xFFFFFFFF);
  win::HIMAGELIST himl() const { return himl_.get(); }
  void Destroy() { himl_.reset(); }

 private:
  win::OwnedImageList himl_;
};

}  // namespace commandbar

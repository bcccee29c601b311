/*
 * Replaces the owned image list in steps: the old list is destroyed first, so a failure leaves no
 * list or a new one without the bitmap's icons, never the old icons.
 */
#include "commandbar/simple_image_list.h"

namespace commandbar {
namespace {
constexpr int kInitialImages = 4;
constexpr int kGrowBy = 4;
}  // namespace

bool cImageList::CreateFromHandle(win::UINT colour_depth, int icon_width, int icon_height,
                                  win::HBITMAP bitmap, win::COLORREF mask_colour) {
  Destroy();
  const win::HIMAGELIST made = win::ImageList_Create(
      icon_width, icon_height, colour_depth | win::ILC_MASK, kInitialImages, kGrowBy);
  // A result of -1 must not reach the owner, which would hold it as a real handle.
  if (made == reinterpret_cast<win::HIMAGELIST>(-1))
    return false;
  himl_.reset(made);
  if (!himl_ || bitmap == nullptr)
    return false;
  // The call returns the index of the first added image, so 0 is a success and only -1 a failure.
  return win::ImageList_AddMasked(himl_.get(), bitmap, mask_colour) != -1;
}

}  // namespace commandbar

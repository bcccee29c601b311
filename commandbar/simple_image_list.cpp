#include "commandbar/simple_image_list.h"

namespace commandbar {
namespace {
constexpr int kInitialImages = 4;
constexpr int kGrowBy = 4;
}  // namespace

bool cImageList::CreateFromHandle(win::UINT colour_depth, int icon_width, int icon_height,
                                  win::HBITMAP bitmap, win::COLORREF mask_colour) {
  Destroy();
  himl_ = win::ImageList_Create(icon_width, icon_height, colour_depth | win::ILC_MASK,
                                kInitialImages, kGrowBy);
  if (himl_ == nullptr || himl_ == reinterpret_cast<win::HIMAGELIST>(-1)) {
    himl_ = nullptr;
    return false;
  }
  if (bitmap == nullptr)
    return false;
  return win::ImageList_AddMasked(himl_, bitmap, mask_colour) != -1;
}

void cImageList::Destroy() {
  if (himl_ != nullptr)
    win::ImageList_Destroy(himl_);
  himl_ = nullptr;
}

}  // namespace commandbar

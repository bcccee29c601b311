/*
 * Draws icons in four styles: normal ones come straight from the source, the others from a cache
 * that Draw fills on demand. A missing image gets the next slot of the strip, its source pixels
 * are read through the icon handle or the image-list object, and DeriveInto writes the result into
 * that slot. The strip's DC, bitmap, pixel pointer and width describe one surface and have to
 * change together, while each entry's offset counts icon widths from the left edge. An Initialise
 * call has to come before drawing, because it sets the icon size on which all offsets rest.
 */
#include "commandbar/command_bar_image_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "commandbar/os_flags.h"
#include "framework/runtime_error.h"
#include "platform/gdi/owned.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace commandbar {
namespace {

constexpr int kGrowthStep = 10;
constexpr int kTransparentDraw = 1;  // the object's Draw style for transparent drawing

// The positive height makes row 0 in memory the bottom row of the picture. Pixels of 32 bits need
// no row padding, so a 16 x 16 image takes 16 * 16 * 4 = 1024 bytes.
win::BITMAPINFO Header32(int width, int height) {
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = win::BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<win::DWORD>(width * height * 4);
  return info;
}

// The address put in *bits belongs to the returned bitmap and ends with it. When creation fails,
// the bitmap is empty and *bits is null.
win::OwnedBitmap CreateDib32(win::HDC dc, int width, int height, std::uint32_t** bits) {
  const win::BITMAPINFO info = Header32(width, height);
  void* memory = nullptr;
  win::OwnedBitmap bitmap(
      win::CreateDIBSection(dc, &info, win::DIB_RGB_COLORS, &memory, nullptr, 0));
  *bits = bitmap ? static_cast<std::uint32_t*>(memory) : nullptr;
  return bitmap;
}

// The pixels of a bitmap as a 32-bit bottom-up image of its own size.
std::vector<std::uint32_t> ReadBitmapPixels(win::HDC screen, win::HBITMAP bitmap, int* width,
                                            int* height) {
  win::BITMAP description{};
  // On this path *width and *height are left untouched, so callers have to test the returned
  // vector for emptiness first.
  if (win::GetObjectW(bitmap, sizeof(description), &description) == 0)
    return {};
  *width = description.bmWidth;
  *height = description.bmHeight;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(*width) * *height, 0);
  win::BITMAPINFO info = Header32(*width, *height);
  // GetDIBits converts from the bitmap's own depth, so a monochrome mask also arrives as 32-bit
  // pixels, black or white.
  win::GetDIBits(screen, bitmap, 0, static_cast<win::UINT>(*height), pixels.data(), &info,
                 win::DIB_RGB_COLORS);
  return pixels;
}

win::COLORREF ColourOrBlack(Colour ole_colour) {
  const Colour translated = TranslateColor(ole_colour);
  return translated == kNoColour ? 0 : static_cast<win::COLORREF>(translated);
}

// The step through uint32_t keeps a negative number from being sign-extended on 64-bit Windows: -1
// becomes 0xFFFFFFFF, not a value with all 64 bits set.
win::HIMAGELIST HandleFromNumber(std::int32_t number) {
  return reinterpret_cast<win::HIMAGELIST>(
      static_cast<std::uintptr_t>(static_cast<std::uint32_t>(number)));
}

}  // namespace

// The comparison uses the OLE value as given, before translation. Cached images of the disabled
// style are redone in their existing slots; the other styles do not use this setter.
void cCommandBarImageList::SetDisabledColor(Colour colour) {
  if (colour == disabled_colour_)
    return;
  disabled_colour_ = colour;
  RenderAgain(eImageDisabled);
}

void cCommandBarImageList::SetHighlightColor(Colour colour) {
  if (colour == highlight_colour_)
    return;
  highlight_colour_ = colour;
  RenderAgain(eImageHot);
}

// The result is one more than the vector position, which frees 0 to mean "not cached": the entry
// at position 2 is reported as 3, and Draw subtracts the 1 again.
int cCommandBarImageList::IndexOf(int icon_index, int style) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].icon_index == icon_index && entries_[i].style == style) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

void cCommandBarImageList::Draw(win::HDC dc, int icon_index, int style, int x, int y, int width,
                                int height) {
  if (width < 0)
    width = icon_width_;
  if (height < 0)
    height = icon_height_;
  // Slots lie side by side, so a wider request would pull in the neighbouring image: 24 asked of a
  // 16-pixel icon becomes 16.
  width = std::min(width, icon_width_);
  height = std::min(height, icon_height_);
  if (style == eImageNormal) {
    if (SourceObject() != nullptr) {
      DrawObjectImage(dc, icon_index, x, y);
    } else {
      win::ImageList_Draw(source_handle_, icon_index, dc, x, y, win::ILD_TRANSPARENT);
    }
    return;
  }
  // The lookup follows this call because it may have appended the entry. Even then the strip can
  // be absent after a failed allocation, in which case nothing is drawn.
  EnsureDerivedImage(icon_index, style);
  const int number = IndexOf(icon_index, style);
  if (number == 0 || !strip_dc_)
    return;
  const Entry& entry = entries_[static_cast<std::size_t>(number - 1)];
  if (IsWin2000OrLater()) {
    // AC_SRC_ALPHA expects colour channels already multiplied by alpha, which is how the strip
    // stores them. The constant 255 adds no further fading.
    win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
    win::AlphaBlend(dc, x, y, width, height, strip_dc_.get(), entry.x_offset, 0, width, height,
                    blend);
  } else {
    BlendDerivedImage(dc, entry, x, y, width, height);
  }
}

void cCommandBarImageList::DrawObjectImage(win::HDC dc, int icon_index, int x, int y) {
  try {
    auto object = SourceObject();
    // The object numbers its images from 1, so icon 0 is its image 1, and it takes positions in
    // its own scale, not in pixels.
    object->DrawListImage(icon_index + 1, dc, object->ScaleXFromPixels(x),
                          object->ScaleYFromPixels(y), kTransparentDraw);
  } catch (const framework::RuntimeError&) {
    // An image the object cannot draw is left out.
  }
}

// Does by hand what AlphaBlend does on newer systems: the background is copied into the scratch
// slot, blended there in memory and copied back.
void cCommandBarImageList::BlendDerivedImage(win::HDC dc, const Entry& entry, int x, int y,
                                             int width, int height) {
  // The first slot after the last entry. EnsureDerivedImage keeps it free by growing the strip
  // before the entries could fill it.
  const int scratch = Count() * icon_width_;
  win::BitBlt(strip_dc_.get(), scratch, 0, width, height, dc, x, y, win::SRCCOPY);
  // GDI may still hold the copy in its batch; the pixels must have arrived before they are read
  // through the pointer.
  win::GdiFlush();
  // All rows are walked even for a smaller height: the strip is bottom-up, so a shorter copy lies
  // in the last rows of memory. Rows outside the copy are not copied back.
  for (int row = 0; row < icon_height_; ++row) {
    std::uint32_t* line = strip_bits_ + static_cast<std::ptrdiff_t>(row) * strip_width_;
    for (int i = 0; i < width; ++i) {
      const std::uint32_t image = line[entry.x_offset + i];
      const std::uint32_t alpha = image >> 24;
      if (alpha == 0)
        continue;
      std::uint32_t& under = line[scratch + i];
      std::uint32_t blended = under & 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        const double d = (under >> shift) & 0xFF;
        const double s = (image >> shift) & 0xFF;
        // The image channel is premultiplied, so only the background is scaled. With alpha 128,
        // background 200 and image 64 this is 200 * 127 / 255 + 64 = 163.6, rounded to 164.
        const int value = static_cast<int>(std::nearbyint(d * (255 - alpha) / 255.0 + s));
        blended |= static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << shift;
      }
      under = blended;
    }
  }
  win::BitBlt(dc, x, y, width, height, strip_dc_.get(), scratch, 0, win::SRCCOPY);
}

void cCommandBarImageList::EnsureDerivedImage(int icon_index, int style) {
  if (IndexOf(icon_index, style) > 0)
    return;
  // Counts the new entry and the scratch slot. With capacity 10 and 8 entries the ninth still
  // fits; with 9 entries 11 > 10 makes the strip grow first.
  if (Count() + 2 > capacity_)
    GrowStrip();
  // The offset uses the count before the append: with 16-pixel icons the third entry starts at 32.
  // The entry is kept even if rendering leaves it blank, so later draws do not try again.
  entries_.push_back(Entry{icon_index, Count() * icon_width_, style});
  RenderEntry(entries_.back());
}

// The stride is the width of the whole strip in pixels, so stepping down one row skips over all
// the other slots.
PixelSlot cCommandBarImageList::SlotAt(int x_offset) const {
  return PixelSlot{strip_bits_ + x_offset, strip_width_, icon_width_, icon_height_};
}

void cCommandBarImageList::RenderEntry(const Entry& entry) {
  if (strip_bits_ == nullptr)
    return;
  const PixelSlot slot = SlotAt(entry.x_offset);
  // Clearing first removes the previous tint when an entry is rendered again, and leaves the slot
  // transparent if the source cannot be read.
  for (int row = 0; row < slot.height; ++row) {
    std::fill_n(slot.first + static_cast<std::ptrdiff_t>(row) * slot.stride, slot.width, 0u);
  }
  if (SourceObject() != nullptr) {
    RenderFromImageListObject(entry);
  } else {
    RenderFromImageListHandle(entry);
  }
}

void cCommandBarImageList::DeriveInto(const SourceImage& source, const Entry& entry) {
  // Colours are translated at rendering time, so a cached image keeps its tint until it is
  // rendered again.
  DeriveImage(source, entry.style, ColourOrBlack(disabled_colour_),
              ColourOrBlack(highlight_colour_), SlotAt(entry.x_offset));
}

void cCommandBarImageList::RenderFromImageListHandle(const Entry& entry) {
  const win::OwnedIcon icon(
      win::ImageList_GetIcon(source_handle_, entry.icon_index, win::ILD_NORMAL));
  if (!icon)
    return;
  win::ICONINFO info{};
  // The result is tested only after both bitmaps have owners, so every early return deletes them.
  // An icon without a colour bitmap leaves the slot blank.
  const bool read = win::GetIconInfo(icon.get(), &info);
  const win::OwnedBitmap colour(info.hbmColor);  // GetIconInfo's copies are ours to delete
  const win::OwnedBitmap mask(info.hbmMask);
  if (!read || !colour || !mask)
    return;
  SourceImage source;
  {
    const win::WindowDC screen(nullptr);
    source.colour = ReadBitmapPixels(screen.get(), colour.get(), &source.width, &source.height);
    int mask_width = 0;
    int mask_height = 0;
    source.mask = ReadBitmapPixels(screen.get(), mask.get(), &mask_width, &mask_height);
  }
  // The mask is read into a buffer of the colour image's size.
  source.mask.resize(source.colour.size(), 0xFFFFFFu);
  if (!source.colour.empty())
    DeriveInto(source, entry);
}

// The object can only draw into a DC, so it draws onto a temporary bitmap filled with
// kDrawnKeyColour. Pixels it does not touch keep that colour, and the source mask stays empty on
// this path.
void cCommandBarImageList::RenderFromImageListObject(const Entry& entry) {
  const win::WindowDC screen(nullptr);
  const win::OwnedDC dc(win::CreateCompatibleDC(screen.get()));
  std::uint32_t* bits = nullptr;
  const win::OwnedBitmap bitmap = CreateDib32(screen.get(), icon_width_, icon_height_, &bits);
  if (!dc || !bitmap)
    return;
  // Declared after the DC and the bitmap, so it is destroyed before either of them.
  const win::SelectedObject chosen(dc.get(), bitmap.get());
  const win::RECT all{0, 0, icon_width_, icon_height_};
  win::FillRect(dc.get(), &all, win::OwnedBrush(win::CreateSolidBrush(kDrawnKeyColour)).get());
  try {
    SourceObject()->DrawListImage(entry.icon_index + 1, dc.get(), 0, 0, kTransparentDraw);
  } catch (const framework::RuntimeError&) {
    return;  // the entry stays blank
  }
  win::GdiFlush();
  SourceImage source;
  source.width = icon_width_;
  source.height = icon_height_;
  source.colour.assign(bits, bits + static_cast<std::size_t>(icon_width_) * icon_height_);
  DeriveInto(source, entry);
}

void cCommandBarImageList::RenderAgain(int style) {
  for (const Entry& entry : entries_) {
    if (entry.style == style)
      RenderEntry(entry);
  }
}

// Adds ten slots by building a wider bitmap and moving the existing images over. Offsets stay
// valid, because only the right side gains room: 16-pixel icons go from 160 to 320 pixels.
void cCommandBarImageList::GrowStrip() {
  capacity_ += kGrowthStep;
  if (!strip_dc_) {
    strip_dc_.reset(win::CreateCompatibleDC(win::WindowDC(nullptr).get()));
    if (!strip_dc_)
      return;
  }
  const int new_width = icon_width_ * capacity_;
  std::uint32_t* new_bits = nullptr;
  win::OwnedBitmap new_strip = CreateDib32(strip_dc_.get(), new_width, icon_height_, &new_bits);
  if (!new_strip) {
    // Without a strip the DC goes too, so that nothing is drawn from it.
    strip_dc_.reset();
    strip_.reset();
    strip_bits_ = nullptr;
    strip_width_ = 0;
    return;
  }
  if (strip_) {
    // Same rows, same columns: the new room stays transparent.
    for (int row = 0; row < icon_height_; ++row) {
      // The two strips have different strides, so one block copy would shear the images; each row
      // is copied on its own.
      std::memcpy(new_bits + static_cast<std::ptrdiff_t>(row) * new_width,
                  strip_bits_ + static_cast<std::ptrdiff_t>(row) * strip_width_,
                  static_cast<std::size_t>(strip_width_) * sizeof(std::uint32_t));
    }
  }
  // A bitmap cannot be deleted while it is selected into a DC, so the new one goes in before the
  // assignment below releases the old one.
  win::SelectObject(strip_dc_.get(), new_strip.get());  // lets go of the old strip
  strip_ = std::move(new_strip);
  strip_bits_ = new_bits;
  strip_width_ = new_width;
}

void cCommandBarImageList::ClearSource() {
  source_handle_ = nullptr;
  source_object_.reset();
}

void cCommandBarImageList::InitialiseFromInstance(const cCommandBarImageList& other) {
  // The cached images belong to the old source and their offsets to the old icon width, so they go
  // before either changes. The handle is shared with the other list and the object reference is
  // weak; neither is owned here.
  Destroy();
  source_handle_ = other.source_handle_;
  source_object_ = other.source_object_;
  icon_width_ = other.icon_width_;
  icon_height_ = other.icon_height_;
  GrowStrip();
}

void cCommandBarImageList::InitialiseFromVariant(const ImageListVariant& source) {
  Destroy();
  ClearSource();
  if (const auto* number = std::get_if<std::int32_t>(&source)) {
    source_handle_ = HandleFromNumber(*number);
  } else if (const auto* object = std::get_if<std::shared_ptr<ImageListObject>>(&source);
             object != nullptr && *object != nullptr) {
    // The object is kept only if both trial calls succeed and its type name matches. Otherwise any
    // handle it gave is used instead, even when the trial draw failed.
    bool answered = true;
    try {
      (*object)->DrawListImage(1, nullptr, 0, 0, kTransparentDraw);
    } catch (const framework::RuntimeError&) {
      answered = false;
    }
    try {
      source_handle_ = HandleFromNumber((*object)->hImageList());
    } catch (const framework::RuntimeError&) {
      answered = false;
    }
    if (answered && (*object)->TypeName() == u"ImageList") {
      source_object_ = *object;
      // Object and handle exclude each other: with an object stored, drawing and rendering go
      // through it.
      source_handle_ = nullptr;
    }
  }
  if (auto object = SourceObject()) {
    try {
      icon_width_ = object->ImageWidth();
      icon_height_ = object->ImageHeight();
    } catch (const framework::RuntimeError&) {
      // The previous icon size stays.
    }
  } else if (source_handle_ != nullptr) {
    win::RECT rect{};
    // The size is taken from image 0; if its rectangle cannot be read, the previous icon size
    // stays.
    if (win::ImageList_GetImageRect(source_handle_, 0, &rect)) {
      icon_width_ = rect.right - rect.left;
      icon_height_ = rect.bottom - rect.top;
    }
  }
  // Comes last because the strip's dimensions are worked out from the icon size just read.
  GrowStrip();
}

void cCommandBarImageList::Destroy() {
  strip_bits_ = nullptr;
  strip_dc_.reset();  // lets go of the strip, which can then be deleted
  strip_.reset();
  strip_width_ = 0;
  // Back to zero, so the next growth starts again with ten slots.
  capacity_ = 0;
  entries_.clear();
}

}  // namespace commandbar

// A 32-bit bottom-up DIB section kept selected into its own memory device context, so that it is
// both a blit source and an array of pixels (blue, green, red, alpha) edited in place. The
// command bar keeps its background image in one.
#pragma once
#include <cstdint>
#include <memory>
#include "framework/std_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace commandbar {

class cAlphaDIBSection {
 public:
  cAlphaDIBSection() = default;
  cAlphaDIBSection(const cAlphaDIBSection&) = delete;
  cAlphaDIBSection& operator=(const cAlphaDIBSection&) = delete;

  // A new picture holding a copy of the image; null when the DIB is empty.
  std::shared_ptr<framework::StdPicture> Picture() const;
  // Creates a width x height section for the device context; true when one was made.
  bool CreateDIB(win::HDC dc, int width, int height, win::HBITMAP* bitmap);
  // Loads a bitmap picture; any other picture leaves the DIB empty.
  void CreateFromPicture(const framework::StdPicture* picture);
  // Loads a copy of the bitmap; the caller keeps its bitmap.
  void CreateFromHBitmap(win::HBITMAP bitmap);
  // An all-zero DIB of that size.
  bool Create(int width, int height);
  int BytesPerScanLine() const { return width_ * 4; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Blits from the device context to (0, 0); a width or height below 0 means this DIB's.
  void LoadPictureBlt(win::HDC source, int source_left, int source_top, int source_width,
                      int source_height, win::DWORD raster_op = win::SRCCOPY);
  win::HDC hdc() const { return dc_.get(); }
  // Hands the section bitmap to the caller, who then owns it; the DIB is left empty.
  win::HBITMAP ExtractDib();
  std::uint8_t* DIBSectionBitsPtr() const { return bits_; }
  // Sets every pixel's hue (0-255 round the circle) and saturation (0-255) unless -1, and scales
  // its luminance by (1 + factor), cut to 0..1. Hue and saturation both -1 change nothing.
  void AdjustHLS(int new_hue, int new_saturation, float luminance_factor);
  void ClearUp();

 private:
  win::OwnedBitmap section_;
  win::OwnedDC dc_;  // the section is selected into it; the DC goes first and lets go of it
  std::uint8_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace commandbar

/*
 * Keeps an image that GDI can draw from and code can edit byte by byte. Both loaders go through
 * Create, which drops the old image, allocates pixels through CreateDIB and selects them into a
 * new device context; LoadPictureBlt then copies the source in. AdjustHLS edits the same bytes,
 * while Picture and ExtractDib give the image out as a bitmap.
 */
#include "commandbar/alpha_dib_section.h"

#include <algorithm>
#include <utility>

#include "commandbar/colour_functions.h"
#include "commandbar/desktop_dc.h"
#include "platform/window/window.h"

namespace commandbar {

bool cAlphaDIBSection::CreateDIB(win::HDC dc, int width, int height, win::HBITMAP* bitmap) {
  width_ = width;
  height_ = height;
  *bitmap = nullptr;
  bits_ = nullptr;
  // bits_ and *bitmap are already null here, so a zero or negative size leaves no stale pointer
  // behind.
  if (width <= 0 || height <= 0)
    return false;
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = win::BI_RGB;
  // Rows of 32-bit pixels need no padding: 10 x 4 pixels take 40 * 4 = 160 bytes.
  // BytesPerScanLine() reads width_, which must be set by now.
  info.bmiHeader.biSizeImage = static_cast<win::DWORD>(BytesPerScanLine() * height);
  void* memory = nullptr;
  *bitmap = win::CreateDIBSection(dc, &info, win::DIB_RGB_COLORS, &memory, nullptr, 0);
  if (*bitmap == nullptr)
    return false;
  bits_ = static_cast<std::uint8_t*>(memory);
  return true;
}

bool cAlphaDIBSection::Create(int width, int height) {
  ClearUp();
  win::OwnedDC dc(win::CreateCompatibleDC(nullptr));
  win::HBITMAP section = nullptr;
  if (!dc || !CreateDIB(dc.get(), width, height, &section))
    return false;
  // The members are filled only once both objects exist, so a failed Create leaves them empty
  // after ClearUp.
  section_.reset(section);
  dc_ = std::move(dc);
  win::SelectObject(dc_.get(), section_.get());
  return true;
}

void cAlphaDIBSection::CreateFromHBitmap(win::HBITMAP bitmap) {
  win::BITMAP description{};
  // A null bitmap leaves the description zeroed, and Create(0, 0) then fails after clearing the
  // old image.
  win::GetObjectA(bitmap, sizeof(description), &description);
  if (!Create(description.bmWidth, description.bmHeight))
    return;
  win::OwnedDC source;
  {
    const win::WindowDC desktop = DesktopDC();
    if (desktop.get() == nullptr)
      return;
    source.reset(win::CreateCompatibleDC(desktop.get()));
  }
  const win::SelectedObject chosen(source.get(), bitmap);
  LoadPictureBlt(source.get(), 0, 0, -1, -1, win::SRCCOPY);
}

void cAlphaDIBSection::CreateFromPicture(const framework::StdPicture* picture) {
  // Only bitmap pictures have a bitmap; any other kind gives an empty description.
  CreateFromHBitmap(picture != nullptr ? picture->Bitmap() : nullptr);
}

void cAlphaDIBSection::LoadPictureBlt(win::HDC source, int source_left, int source_top,
                                      int source_width, int source_height, win::DWORD raster_op) {
  if (source_width < 0)
    source_width = width_;
  if (source_height < 0)
    source_height = height_;
  win::BitBlt(dc_.get(), 0, 0, source_width, source_height, source, source_left, source_top,
              raster_op);
  // GDI may batch the blit; the flush completes it before the pixels are touched through bits_.
  win::GdiFlush();
}

std::shared_ptr<framework::StdPicture> cAlphaDIBSection::Picture() const {
  if (!dc_ || !section_)
    return nullptr;
  // ExtractDib empties the object it is called on, so a copy is given up and this image stays
  // selected and usable.
  cAlphaDIBSection copy;
  if (!copy.Create(width_, height_))
    return nullptr;
  copy.LoadPictureBlt(dc_.get(), 0, 0, -1, -1, win::SRCCOPY);
  return framework::StdPicture::FromBitmap(copy.ExtractDib());
}

win::HBITMAP cAlphaDIBSection::ExtractDib() {
  dc_.reset();  // lets go of the section
  bits_ = nullptr;
  return section_.release();
}

void cAlphaDIBSection::AdjustHLS(int new_hue, int new_saturation, float luminance_factor) {
  if (new_hue == -1 && new_saturation == -1)
    return;
  if (bits_ == nullptr)
    return;
  // Maps 0..255 onto -1..5 in sixths of the circle: 0 gives -1, 85 gives 1 (yellow), and 255 gives
  // 5, the same magenta as -1.
  const float hue_value = new_hue * 6.0f / 255.0f - 1.0f;
  const float saturation_value = new_saturation / 255.0f;
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  for (std::size_t i = 0; i < count; ++i) {
    // Rows follow each other without gaps, so one index covers the image. Byte 3, the alpha, is
    // left as it was.
    std::uint8_t* pixel = bits_ + i * 4;
    Hls hls = RGBToHLS(pixel[2], pixel[1], pixel[0]);
    if (new_hue != -1)
      hls.hue = hue_value;
    if (new_saturation != -1)
      hls.saturation = saturation_value;
    hls.luminance = std::clamp(hls.luminance * (1 + luminance_factor), 0.0f, 1.0f);
    const Rgb rgb = HLSToRGB(hls.hue, hls.saturation, hls.luminance);
    pixel[0] = static_cast<std::uint8_t>(rgb.blue);
    pixel[1] = static_cast<std::uint8_t>(rgb.green);
    pixel[2] = static_cast<std::uint8_t>(rgb.red);
  }
}

void cAlphaDIBSection::ClearUp() {
  dc_.reset();  // lets go of the section, which can then be deleted
  section_.reset();
  bits_ = nullptr;
}

}  // namespace commandbar

#include "framework/std_picture.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/runtime_error.h"
#include "framework/twips.h"

namespace framework {

namespace {

[[noreturn]] void InvalidPicture() {
  Raise(kErrInvalidPicture, u"LoadPicture");
}

std::uint32_t ReadU32(std::span<const std::uint8_t> data, std::size_t at) {
  if (at + 4 > data.size())
    InvalidPicture();
  return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
         (static_cast<std::uint32_t>(data[at + 2]) << 16) |
         (static_cast<std::uint32_t>(data[at + 3]) << 24);
}

std::uint16_t ReadU16(std::span<const std::uint8_t> data, std::size_t at) {
  if (at + 2 > data.size())
    InvalidPicture();
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

void PutU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Pixels as 0xAARRGGBB values, top row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;
};

// The largest width and height a picture may have.
constexpr std::int64_t kLargestSide = 16384;

// A side length from a file's signed 32-bit field, checked before any arithmetic on it.
int SideOf(std::int64_t length) {
  if (length <= 0 || length > kLargestSide)
    InvalidPicture();
  return static_cast<int>(length);
}

std::int32_t ReadI32(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::int32_t>(ReadU32(data, at));
}

// Reads `height` rows of a bottom-up 24 or 32-bit DIB at `at`.
Pixels ReadDibPixels(std::span<const std::uint8_t> data, std::size_t at, std::int64_t width_field,
                     std::int64_t height_field, int bits) {
  const int width = SideOf(width_field);
  const int height = SideOf(height_field);
  if (bits != 24 && bits != 32)
    InvalidPicture();
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  if (at > data.size() || stride * height > data.size() - at)
    InvalidPicture();
  Pixels pixels{width, height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = data.data() + at + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
      const std::uint32_t alpha = bits == 32 ? p[3] : 0;
      pixels.values[static_cast<std::size_t>(y) * width + x] =
          (alpha << 24) | (static_cast<std::uint32_t>(p[2]) << 16) |
          (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }
  }
  return pixels;
}

win::HBITMAP BitmapFromPixels(const Pixels& pixels) {
  win::BITMAPINFO info{};
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  win::OwnedBitmap bitmap(
      win::CreateDIBSection(nullptr, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits)
    Raise(kErrOutOfMemory, u"LoadPicture");
  std::memcpy(bits, pixels.values.data(), pixels.values.size() * sizeof(std::uint32_t));
  return bitmap.release();
}

// The pixels of a bitmap through GetDIBits, top row first.
Pixels PixelsOfBitmap(win::HBITMAP bitmap) {
  win::BITMAP description{};
  if (!win::GetObjectW(bitmap, sizeof(description), &description))
    return {};
  Pixels pixels{description.bmWidth, description.bmHeight,
                std::vector<std::uint32_t>(static_cast<std::size_t>(description.bmWidth) *
                                           description.bmHeight)};
  win::BITMAPINFO info{};
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;
  info.bmiHeader.biBitCount = 32;
  win::GetDIBits(win::OwnedDC(win::CreateCompatibleDC(nullptr)).get(), bitmap, 0,
                 static_cast<win::UINT>(pixels.height), pixels.values.data(), &info,
                 win::DIB_RGB_COLORS);
  return pixels;
}

void PutInfoHeader(Bytes& out, int width, int height) {
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, 32);
  for (int i = 0; i < 6; ++i)
    PutU32(out, 0);
}

void PutBottomUpRows(Bytes& out, const Pixels& pixels) {
  for (int y = pixels.height - 1; y >= 0; --y)
    for (int x = 0; x < pixels.width; ++x)
      PutU32(out, pixels.values[static_cast<std::size_t>(y) * pixels.width + x]);
}

std::shared_ptr<StdPicture> LoadBitmapFile(std::span<const std::uint8_t> data) {
  const std::uint32_t offset = ReadU32(data, 10);
  const std::uint32_t headerSize = ReadU32(data, 14);
  if (headerSize < 40)
    InvalidPicture();
  // Signed fields, widened so that no value of the file can overflow (a height of INT_MIN).
  const std::int64_t width = ReadI32(data, 18);
  const std::int64_t height = ReadI32(data, 22);
  const int bits = ReadU16(data, 28);
  if (ReadU32(data, 30) != win::BI_RGB)
    InvalidPicture();
  Pixels pixels;
  if (height < 0) {
    // Top-down rows: read them as bottom-up and turn the result over.
    pixels = ReadDibPixels(data, offset, width, -height, bits);
    const std::ptrdiff_t row = pixels.width;
    for (int y = 0; y < pixels.height / 2; ++y)
      std::swap_ranges(pixels.values.begin() + y * row, pixels.values.begin() + (y + 1) * row,
                       pixels.values.begin() + (pixels.height - 1 - y) * row);
  } else {
    pixels = ReadDibPixels(data, offset, width, height, bits);
  }
  return StdPicture::FromBitmap(BitmapFromPixels(pixels));
}

std::shared_ptr<StdPicture> LoadIconFile(std::span<const std::uint8_t> data) {
  const int count = ReadU16(data, 4);
  if (count == 0)
    InvalidPicture();
  // The largest image of the file.
  std::size_t best = 0;
  int bestWidth = -1;
  for (int i = 0; i < count; ++i) {
    const std::size_t entry = 6 + static_cast<std::size_t>(i) * 16;
    if (entry + 16 > data.size())
      InvalidPicture();
    const int width = data[entry] == 0 ? 256 : data[entry];
    if (width > bestWidth) {
      bestWidth = width;
      best = entry;
    }
  }
  // Offsets as sizes, so that adding to them cannot wrap around.
  const std::size_t at = ReadU32(data, best + 12);
  const std::size_t headerSize = ReadU32(data, at);
  if (headerSize < 40)  // a PNG image or no image header
    InvalidPicture();
  const int bits = ReadU16(data, at + 14);
  const std::size_t colourAt = at + headerSize;
  // The image's height field counts the colour rows and the mask rows.
  const Pixels colour =
      ReadDibPixels(data, colourAt, ReadI32(data, at + 4), ReadI32(data, at + 8) / 2, bits);
  const int width = colour.width;
  const int height = colour.height;
  const std::size_t colourStride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  const std::size_t maskAt = colourAt + colourStride * height;
  const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  if (maskStride * height > data.size() - std::min(maskAt, data.size()))
    InvalidPicture();
  // CreateBitmap takes top-down monochrome rows aligned to 16 bits.
  const std::size_t wordStride = ((static_cast<std::size_t>(width) + 15) / 16) * 2;
  std::vector<std::uint8_t> mask(wordStride * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(mask.data() + wordStride * y, data.data() + maskAt + maskStride * (height - 1 - y),
                wordStride);
  const win::OwnedBitmap colourBitmap(BitmapFromPixels(colour));
  const win::OwnedBitmap maskBitmap(win::CreateBitmap(width, height, 1, 1, mask.data()));
  win::ICONINFO info{};
  info.fIcon = win::TRUE;
  info.hbmColor = colourBitmap.get();
  info.hbmMask = maskBitmap.get();
  return StdPicture::FromIcon(win::CreateIconIndirect(&info));
}

}  // namespace

std::shared_ptr<StdPicture> StdPicture::FromBitmap(win::HBITMAP bitmap) {
  win::OwnedBitmap owned(bitmap);
  if (!owned)
    Raise(kErrInvalidPicture, u"StdPicture");
  std::shared_ptr<StdPicture> picture(new StdPicture());
  picture->type_ = PictureType::kBitmap;
  picture->bitmap_ = std::move(owned);
  picture->ReadSize();
  return picture;
}

std::shared_ptr<StdPicture> StdPicture::FromIcon(win::HICON icon) {
  win::OwnedIcon owned(icon);
  if (!owned)
    Raise(kErrInvalidPicture, u"StdPicture");
  std::shared_ptr<StdPicture> picture(new StdPicture());
  picture->type_ = PictureType::kIcon;
  picture->icon_ = std::move(owned);
  picture->ReadSize();
  return picture;
}

void StdPicture::ReadSize() {
  win::HBITMAP sized = bitmap_.get();
  win::ICONINFO info{};
  if (icon_ && win::GetIconInfo(icon_.get(), &info))
    sized = info.hbmColor ? info.hbmColor : info.hbmMask;
  const win::OwnedBitmap colour(info.hbmColor);  // GetIconInfo's copies are ours to delete
  const win::OwnedBitmap mask(info.hbmMask);
  win::BITMAP description{};
  if (sized && win::GetObjectW(sized, sizeof(description), &description)) {
    width_ = description.bmWidth;
    height_ = description.bmHeight;
  }
}

std::uint32_t StdPicture::Handle() const {
  const void* handle =
      bitmap_ ? static_cast<const void*>(bitmap_.get()) : static_cast<const void*>(icon_.get());
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

int StdPicture::Width() const {
  return HimetricFromPixels(width_);
}

int StdPicture::Height() const {
  return HimetricFromPixels(height_);
}

void StdPicture::Render(win::HDC dc, int x, int y, std::optional<win::COLORREF> transparent) const {
  if (icon_) {
    win::DrawIconEx(dc, x, y, icon_.get(), width_, height_, 0, nullptr, win::DI_NORMAL);
    return;
  }
  if (!bitmap_)
    return;
  const win::OwnedDC source(win::CreateCompatibleDC(dc));
  const win::SelectedObject chosen(source.get(), bitmap_.get());
  if (transparent) {
    win::TransparentBlt(dc, x, y, width_, height_, source.get(), 0, 0, width_, height_,
                        *transparent);
  } else {
    win::BitBlt(dc, x, y, width_, height_, source.get(), 0, 0, win::SRCCOPY);
  }
}

Bytes StdPicture::SaveToBytes() const {
  if (!source_.empty())
    return source_;
  Bytes out;
  if (bitmap_) {
    const Pixels pixels = PixelsOfBitmap(bitmap_.get());
    const std::uint32_t imageSize = static_cast<std::uint32_t>(pixels.values.size() * 4);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 14 + 40 + imageSize);
    PutU32(out, 0);
    PutU32(out, 14 + 40);
    PutInfoHeader(out, pixels.width, pixels.height);
    PutBottomUpRows(out, pixels);
  } else if (icon_) {
    win::ICONINFO info{};
    if (!win::GetIconInfo(icon_.get(), &info))
      return out;
    const win::OwnedBitmap colourBitmap(info.hbmColor);
    const win::OwnedBitmap maskBitmap(info.hbmMask);
    const Pixels colour = PixelsOfBitmap(colourBitmap.get());
    const Pixels mask = PixelsOfBitmap(maskBitmap.get());
    const std::size_t maskStride = ((static_cast<std::size_t>(colour.width) + 31) / 32) * 4;
    const std::uint32_t imageSize =
        static_cast<std::uint32_t>(40 + colour.values.size() * 4 + maskStride * colour.height);
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    out.push_back(static_cast<std::uint8_t>(colour.width >= 256 ? 0 : colour.width));
    out.push_back(static_cast<std::uint8_t>(colour.height >= 256 ? 0 : colour.height));
    out.push_back(0);
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, imageSize);
    PutU32(out, 6 + 16);
    PutInfoHeader(out, colour.width, colour.height * 2);
    PutBottomUpRows(out, colour);
    for (int y = colour.height - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row(maskStride, 0);
      for (int x = 0; x < colour.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * mask.width + x;
        if (i < mask.values.size() && (mask.values[i] & 0x00FFFFFF))
          row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      out.insert(out.end(), row.begin(), row.end());
    }
  }
  return out;
}

std::shared_ptr<StdPicture> LoadPicture(std::span<const std::uint8_t> data) {
  if (data.empty())
    return nullptr;
  std::shared_ptr<StdPicture> picture;
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M')
    picture = LoadBitmapFile(data);
  else if (data.size() >= 6 && ReadU16(data, 0) == 0 && ReadU16(data, 2) == 1)
    picture = LoadIconFile(data);
  else
    InvalidPicture();
  picture->source_.assign(data.begin(), data.end());
  return picture;
}

}  // namespace framework

// Small pictures for drawing tests: 24-bit and 32-bit bitmaps and icons made from rows of
// colours, wrapped as the button's picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/button/button_look.h"
#include "platform/gdi/gdi.h"

namespace button::testing {

// A colour with an alpha byte, for 32-bit fixtures.
struct Pixel32 {
  win::COLORREF color;
  // Written to the bitmap at 32 bits only; MakeDib drops it at 24.
  std::uint8_t alpha = 255;
};

// The HIMETRIC length that converts back to `pixels` at 96 pixels an inch.
inline int HimetricFor(int pixels) {
  // Adding 48, half the divisor, rounds to the nearest unit: 16 pixels give 40688 / 96 = 423, and
  // 1 pixel gives 26.
  return (pixels * 2540 + 48) / 96;
}

// Owns the bitmaps or icon behind a ButtonPicture.
class PictureFixture {
 public:
  PictureFixture() = default;
  // A copy would hold the same handle, and both destructors would release it.
  PictureFixture(const PictureFixture&) = delete;
  PictureFixture& operator=(const PictureFixture&) = delete;
  ~PictureFixture() {
    // Icons and bitmaps need different release calls. A fixture that was never given a picture has
    // a null handle and releases nothing.
    if (picture_.type == kPictureIcon)
      win::DestroyIcon(static_cast<win::HICON>(picture_.handle));
    else if (picture_.handle)
      win::DeleteObject(picture_.handle);
  }

  // `rows` top row first.
  static std::unique_ptr<PictureFixture> Bitmap24(
      const std::vector<std::vector<win::COLORREF>>& rows) {
    auto fixture = std::make_unique<PictureFixture>();
    // Widened to Pixel32 so that both depths can share MakeDib; the alpha of 0 is not stored at 24
    // bits.
    std::vector<std::vector<Pixel32>> wide;
    for (const auto& row : rows) {
      wide.emplace_back();
      for (win::COLORREF c : row)
        wide.back().push_back({c, 0});
    }
    // `rows` must not be empty, and the first row sets the width, so no other row may be shorter.
    fixture->Set(kPictureBitmap, MakeDib(wide, 24), rows[0].size(), rows.size());
    return fixture;
  }
  static std::unique_ptr<PictureFixture> Bitmap32(const std::vector<std::vector<Pixel32>>& rows) {
    auto fixture = std::make_unique<PictureFixture>();
    fixture->Set(kPictureBitmap, MakeDib(rows, 32), rows[0].size(), rows.size());
    return fixture;
  }
  // An icon whose pixels marked transparent show what is under it.
  static std::unique_ptr<PictureFixture> Icon(const std::vector<std::vector<win::COLORREF>>& rows,
                                              const std::vector<std::vector<bool>>& transparent) {
    auto fixture = std::make_unique<PictureFixture>();
    std::vector<std::vector<Pixel32>> color;
    std::vector<std::vector<Pixel32>> mask;
    for (std::size_t y = 0; y < rows.size(); ++y) {
      color.emplace_back();
      mask.emplace_back();
      for (std::size_t x = 0; x < rows[y].size(); ++x) {
        // Follows the usual icon rule, where the mask is ANDed with the ground and the colour is
        // then XORed in. White mask with black colour keeps the ground; black mask clears it for
        // the pixel's colour. The colour given for a transparent pixel is therefore ignored.
        const bool clear = transparent[y][x];
        color.back().push_back({clear ? win::RGB(0, 0, 0) : rows[y][x], 0});
        mask.back().push_back({clear ? win::RGB(255, 255, 255) : win::RGB(0, 0, 0), 0});
      }
    }
    win::ICONINFO info;
    info.fIcon = win::TRUE;
    info.hbmColor = MakeDib(color, 24);
    info.hbmMask = MakeDib(mask, 24);
    win::HICON icon = win::CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they still belong to this function and must be
    // deleted here. The icon passes to the fixture.
    win::DeleteObject(info.hbmColor);
    win::DeleteObject(info.hbmMask);
    fixture->Set(kPictureIcon, icon, rows[0].size(), rows.size());
    return fixture;
  }

  const ButtonPicture& picture() const { return picture_; }

 private:
  // Takes over `handle`, which the destructor releases. The size is converted from pixels to
  // HIMETRIC, the unit ButtonPicture stores.
  void Set(int type, win::HANDLE handle, std::size_t width, std::size_t height) {
    picture_ = ButtonPicture{type, handle, HimetricFor(static_cast<int>(width)),
                             HimetricFor(static_cast<int>(height))};
  }

  static win::HBITMAP MakeDib(const std::vector<std::vector<Pixel32>>& rows, int bits) {
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    win::BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<win::WORD>(bits);
    void* memory = nullptr;
    win::HBITMAP bitmap =
        win::CreateDIBSection(nullptr, &info, win::DIB_RGB_COLORS, &memory, nullptr, 0);
    // Rounds a row up to whole 4-byte units: 15 pixels at 24 bits are 360 bits, (360 + 31) / 32 =
    // 12 units, so 48 bytes.
    const int stride = ((width * bits + 31) / 32) * 4;
    auto* bytes = static_cast<std::uint8_t*>(memory);
    for (int y = 0; y < height; ++y) {
      // The first row given is the top one and goes last in memory: with height 2, row 0 starts at
      // 1 x stride.
      std::uint8_t* row = bytes + static_cast<std::size_t>(height - 1 - y) * stride;
      for (int x = 0; x < width; ++x) {
        const Pixel32& p = rows[y][x];
        std::uint8_t* at = row + x * (bits / 8);
        // DIB pixels are stored blue first, then green and red.
        at[0] = win::GetBValue(p.color);
        at[1] = win::GetGValue(p.color);
        at[2] = win::GetRValue(p.color);
        // At 24 bits a fourth byte would fall on the next pixel, or past the pixels of the row.
        if (bits == 32)
          at[3] = p.alpha;
      }
    }
    return bitmap;
  }

  ButtonPicture picture_;
};

}  // namespace button::testing

// The images of one page, by absolute address: wanted (being fetched), ready (decoded into a
// 32-bit bitmap with premultiplied alpha) or broken. Drawing blends them over what is below.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/web/image_decode.h"

namespace win::detail::web {

// At most this many images of a page are fetched; later ones count as broken.
inline constexpr std::size_t kMaxImagesPerPage = 64;
// The pixels the images of a page may take together (64 MiB as 32-bit pixels: two images of the
// largest size, or a great many ordinary ones). An image whose pixels are past what is left is
// not decoded and counts as broken; an image used at several places of the page counts once.
inline constexpr std::size_t kPagePixelBudget = 16u << 20;

class PageImages {
 public:
  // Notes that the page wants the image. True when it is new and the caller should fetch it;
  // false when it is known already or the page has reached its limit (then it is broken).
  bool Want(const std::string& address);
  // The image's bytes arrived (decoded now, within the page's budget of pixels) or could not be
  // had.
  void Arrived(const std::string& address, std::span<const std::uint8_t> bytes);
  void Failed(const std::string& address);
  // Puts a decoded image in place, for images the page reads itself.
  void Put(const std::string& address, std::optional<DecodedImage> image);
  // What is left of the page's pixels, for a fetch to weigh an image's size against.
  std::shared_ptr<const PixelBudget> Pixels() const { return budget_; }

  bool IsReady(const std::string& address) const;
  bool IsPending(const std::string& address) const;
  // The natural size of a ready image; 0 x 0 otherwise.
  SIZE Size(const std::string& address) const;

  // Draws the image scaled into `target`, clipped to `clip`.
  void Draw(HDC dc, const std::string& address, const RECT& target, const RECT& clip);
  // Tiles the image (each tile `tile` in size, one of them at `origin`) across `area` in the
  // directions asked, clipped to `clip`. A tile larger than an image may be (see image_decode.h)
  // is not drawn. Tiles are drawn from the image scaled, or from a small block of small tiles;
  // no bitmap of a tile's size is made, so the work and the memory follow the visible part.
  void DrawTiled(HDC dc, const std::string& address, POINT origin, SIZE tile, bool repeat_x,
                 bool repeat_y, const RECT& area, const RECT& clip);

 private:
  enum class State { kPending, kReady, kBroken };
  struct Entry {
    State state = State::kPending;
    int width = 0;
    int height = 0;
    OwnedBitmap bitmap;
  };
  // A block of small tiles put together (at most a few tens of thousands of pixels), so that a
  // small tile is not blended once per tile.
  struct TileBlock {
    std::string address;
    SIZE tile{};
    SIZE copies{};
    OwnedBitmap bitmap;
  };
  const Entry* ReadyEntry(const std::string& address) const;
  const TileBlock* Block(const std::string& address, SIZE tile, SIZE copies);

  std::unordered_map<std::string, Entry> entries_;
  std::shared_ptr<PixelBudget> budget_ = std::make_shared<PixelBudget>(kPagePixelBudget);
  TileBlock block_;
  OwnedDC dc_{CreateCompatibleDC(nullptr)};
};

}  // namespace win::detail::web

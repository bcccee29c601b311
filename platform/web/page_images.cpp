#include "platform/web/page_images.h"

#include <algorithm>
#include <cstring>

#include "platform/web/page_painting.h"

namespace win::detail::web {

namespace {

// Tiles smaller than this are put together into blocks of about this size that are drawn in
// one step: a page that tiles a 1-pixel image over a large area must not cost a blend per pixel.
constexpr int kMinimumTileStep = 64;
// The largest block: a thin tile that is long the other way is drawn tile by tile instead.
constexpr long long kMaxBlockPixels = 128 * 128;

// A top-down 32-bit bitmap, transparent until drawn on.
OwnedBitmap MakeBitmap(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return OwnedBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

OwnedBitmap MakeBitmap(const DecodedImage& image) {
  void* bits = nullptr;
  OwnedBitmap bitmap = MakeBitmap(image.width, image.height, &bits);
  if (bitmap && bits)
    std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(std::uint32_t));
  return bitmap;
}

void Blend(HDC dc, const RECT& target, HDC source, SIZE source_size) {
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
             source, 0, 0, source_size.cx, source_size.cy, blend);
}

RECT Intersection(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// The first tile position at or before `low` on a line of tiles through `origin`.
long long FirstTile(long long origin, long long step, long long low) {
  if (origin <= low)
    return origin + (low - origin) / step * step;
  return origin - ((origin - low + step - 1) / step) * step;
}

// How many copies of a tile one block holds across and down: one where the tile does not
// repeat, is large enough, or would make the block too large.
SIZE BlockCopies(SIZE tile, bool repeat_x, bool repeat_y) {
  const SIZE copies{repeat_x ? std::max<LONG>(1, kMinimumTileStep / tile.cx) : 1,
                    repeat_y ? std::max<LONG>(1, kMinimumTileStep / tile.cy) : 1};
  const long long pixels = static_cast<long long>(tile.cx) * copies.cx * tile.cy * copies.cy;
  if (copies.cx * copies.cy == 1 || pixels > kMaxBlockPixels)
    return {1, 1};
  return copies;
}

}  // namespace

bool PageImages::Want(const std::string& address) {
  if (entries_.contains(address))
    return false;
  Entry& entry = entries_[address];
  if (entries_.size() > kMaxImagesPerPage) {
    entry.state = State::kBroken;
    return false;
  }
  return true;
}

void PageImages::Arrived(const std::string& address, std::span<const std::uint8_t> bytes) {
  Put(address, DecodeImage(bytes, *budget_));
}

void PageImages::Failed(const std::string& address) {
  Put(address, std::nullopt);
}

void PageImages::Put(const std::string& address, std::optional<DecodedImage> image) {
  Entry& entry = entries_[address];
  entry.bitmap.reset();
  entry.state = State::kBroken;
  if (!image)
    return;
  entry.bitmap = MakeBitmap(*image);
  if (!entry.bitmap)
    return;
  entry.width = image->width;
  entry.height = image->height;
  entry.state = State::kReady;
}

const PageImages::Entry* PageImages::ReadyEntry(const std::string& address) const {
  const auto it = entries_.find(address);
  return it != entries_.end() && it->second.state == State::kReady ? &it->second : nullptr;
}

bool PageImages::IsReady(const std::string& address) const {
  return ReadyEntry(address) != nullptr;
}

bool PageImages::IsPending(const std::string& address) const {
  const auto it = entries_.find(address);
  return it != entries_.end() && it->second.state == State::kPending;
}

SIZE PageImages::Size(const std::string& address) const {
  const Entry* entry = ReadyEntry(address);
  return entry ? SIZE{entry->width, entry->height} : SIZE{0, 0};
}

void PageImages::Draw(HDC dc, const std::string& address, const RECT& target, const RECT& clip) {
  const Entry* entry = ReadyEntry(address);
  if (!entry || IsEmpty(target) || IsEmpty(Intersection(target, clip)))
    return;
  const SavedDC saved(dc);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  const SelectedObject image(dc_.get(), entry->bitmap.get());
  Blend(dc, target, dc_.get(), {entry->width, entry->height});
}

const PageImages::TileBlock* PageImages::Block(const std::string& address, SIZE tile, SIZE copies) {
  if (block_.bitmap && block_.address == address && block_.tile.cx == tile.cx &&
      block_.tile.cy == tile.cy && block_.copies.cx == copies.cx && block_.copies.cy == copies.cy)
    return &block_;
  block_ = TileBlock{address, tile, copies, {}};
  void* bits = nullptr;
  block_.bitmap = MakeBitmap(tile.cx * copies.cx, tile.cy * copies.cy, &bits);
  if (!block_.bitmap)
    return nullptr;
  const OwnedDC block_dc(CreateCompatibleDC(nullptr));
  const SelectedObject canvas(block_dc.get(), block_.bitmap.get());
  const RECT all{0, 0, tile.cx * copies.cx, tile.cy * copies.cy};
  for (int y = 0; y < copies.cy; ++y)
    for (int x = 0; x < copies.cx; ++x)
      Draw(block_dc.get(), address,
           {x * tile.cx, y * tile.cy, (x + 1) * tile.cx, (y + 1) * tile.cy}, all);
  return &block_;
}

void PageImages::DrawTiled(HDC dc, const std::string& address, POINT origin, SIZE tile,
                           bool repeat_x, bool repeat_y, const RECT& area, const RECT& clip) {
  const RECT visible = Intersection(area, clip);
  if (!ReadyEntry(address) || !ImageSizeAllowed(tile.cx, tile.cy) || IsEmpty(visible))
    return;
  if (!repeat_x && !repeat_y) {
    Draw(dc, address, BoxAt(origin.x, origin.y, tile.cx, tile.cy), visible);
    return;
  }
  // Each step of the tiling blends either a block of tiles made once, or the image itself
  // scaled to the tile: no bitmap of the tile's own size is ever made.
  SIZE copies = BlockCopies(tile, repeat_x, repeat_y);
  const TileBlock* block = copies.cx * copies.cy > 1 ? Block(address, tile, copies) : nullptr;
  if (!block)
    copies = {1, 1};
  const Entry* entry = ReadyEntry(address);
  const HBITMAP source = block ? block->bitmap.get() : entry->bitmap.get();
  const SIZE step{tile.cx * copies.cx, tile.cy * copies.cy};
  const SIZE source_size = block ? step : SIZE{entry->width, entry->height};
  const long long first_x = repeat_x ? FirstTile(origin.x, step.cx, visible.left) : origin.x;
  const long long first_y = repeat_y ? FirstTile(origin.y, step.cy, visible.top) : origin.y;
  const long long end_x = repeat_x ? visible.right : first_x + 1;
  const long long end_y = repeat_y ? visible.bottom : first_y + 1;
  const SavedDC saved(dc);
  IntersectClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
  const SelectedObject selected(dc_.get(), source);
  for (long long y = first_y; y < end_y; y += step.cy)
    for (long long x = first_x; x < end_x; x += step.cx)
      Blend(dc, BoxAt(x, y, step.cx, step.cy), dc_.get(), source_size);
}

}  // namespace win::detail::web

#include "platform/web/page_images.h"

#include <algorithm>
#include <cstring>

namespace win::detail::web {

namespace {

// Tiles smaller than this are drawn in larger steps: a page that tiles a 1-pixel image over a
// large area must not cost a blend per pixel.
constexpr int kMinimumTileStep = 64;

// A top-down 32-bit bitmap, transparent until drawn on.
OwnedGdiObject<HBITMAP> MakeBitmap(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return OwnedGdiObject<HBITMAP>(
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

OwnedGdiObject<HBITMAP> MakeBitmap(const DecodedImage& image) {
  void* bits = nullptr;
  OwnedGdiObject<HBITMAP> bitmap = MakeBitmap(image.width, image.height, &bits);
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
int FirstTile(int origin, int step, int low) {
  if (origin <= low)
    return origin + (low - origin) / step * step;
  return origin - ((origin - low + step - 1) / step) * step;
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
  Put(address, DecodeImage(bytes));
}

void PageImages::Failed(const std::string& address) {
  Put(address, std::nullopt);
}

void PageImages::Put(const std::string& address, std::optional<DecodedImage> image) {
  Entry& entry = entries_[address];
  entry.bitmap.Reset();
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
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  const HGDIOBJ old = SelectObject(dc_.Get(), entry->bitmap.Get());
  Blend(dc, target, dc_.Get(), {entry->width, entry->height});
  SelectObject(dc_.Get(), old);
  RestoreDC(dc, saved);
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
  OwnedMemoryDC block_dc;
  const HGDIOBJ old = SelectObject(block_dc.Get(), block_.bitmap.Get());
  const RECT all{0, 0, tile.cx * copies.cx, tile.cy * copies.cy};
  for (int y = 0; y < copies.cy; ++y)
    for (int x = 0; x < copies.cx; ++x)
      Draw(block_dc.Get(), address,
           {x * tile.cx, y * tile.cy, (x + 1) * tile.cx, (y + 1) * tile.cy}, all);
  SelectObject(block_dc.Get(), old);
  return &block_;
}

void PageImages::DrawTiled(HDC dc, const std::string& address, POINT origin, SIZE tile,
                           bool repeat_x, bool repeat_y, const RECT& area, const RECT& clip) {
  const RECT visible = Intersection(area, clip);
  if (!ReadyEntry(address) || tile.cx <= 0 || tile.cy <= 0 || IsEmpty(visible))
    return;
  if (!repeat_x && !repeat_y) {
    Draw(dc, address, {origin.x, origin.y, origin.x + tile.cx, origin.y + tile.cy}, visible);
    return;
  }
  const SIZE copies{repeat_x ? std::max<LONG>(1, kMinimumTileStep / tile.cx) : 1,
                    repeat_y ? std::max<LONG>(1, kMinimumTileStep / tile.cy) : 1};
  const TileBlock* block = Block(address, tile, copies);
  if (!block)
    return;
  const int step_x = tile.cx * copies.cx;
  const int step_y = tile.cy * copies.cy;
  const int first_x = repeat_x ? FirstTile(origin.x, step_x, visible.left) : origin.x;
  const int first_y = repeat_y ? FirstTile(origin.y, step_y, visible.top) : origin.y;
  const int end_x = repeat_x ? visible.right : origin.x + 1;
  const int end_y = repeat_y ? visible.bottom : origin.y + 1;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
  const HGDIOBJ old = SelectObject(dc_.Get(), block->bitmap.Get());
  for (int y = first_y; y < end_y; y += step_y)
    for (int x = first_x; x < end_x; x += step_x)
      Blend(dc, {x, y, x + step_x, y + step_y}, dc_.Get(), {step_x, step_y});
  SelectObject(dc_.Get(), old);
  RestoreDC(dc, saved);
}

}  // namespace win::detail::web

/*
 * Picks one image out of a .ico resource, repacks it as a one-image .ico file and sends the
 * resulting picture to windows as their icon. LoadIconAtSize is the path through it:
 * IconImageForSize chooses an index, SingleImageIcon cuts that image out, and the framework loads
 * the bytes. SetIcon runs that path for the large and the small system size and returns both
 * pictures. The caller must keep them as long as a window shows them.
 */
#include "app/icons/window_icons.h"

#include "framework/resources.h"
#include "framework/runtime_error.h"
#include "platform/window/window.h"

namespace app {

namespace {

constexpr std::size_t kHeaderSize = 6;
// One directory entry per image follows the header; image i starts at 6 + 16 * i, so image 2 is
// described from byte 38.
constexpr std::size_t kEntrySize = 16;

std::uint32_t ReadU32(std::span<const std::uint8_t> data, std::size_t at) {
  return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
         (static_cast<std::uint32_t>(data[at + 3]) << 24);
}

std::size_t ImageCount(std::span<const std::uint8_t> ico) {
  if (ico.size() < kHeaderSize)
    return 0;
  const std::size_t count = ico[4] | (ico[5] << 8);
  // A directory cut short counts as no images, so callers may read the entries below the count
  // without further checks. Two images need at least 38 bytes.
  return ico.size() >= kHeaderSize + count * kEntrySize ? count : 0;
}

int ImageWidth(std::span<const std::uint8_t> ico, std::size_t index) {
  const std::uint8_t width = ico[kHeaderSize + index * kEntrySize];
  // The width is stored in one byte, where 0 stands for 256.
  return width == 0 ? 256 : width;
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

win::HWND LastOwner(win::HWND window) {
  for (win::HWND owner = win::GetWindow(window, win::GW_OWNER); owner != nullptr;
       owner = win::GetWindow(window, win::GW_OWNER)) {
    window = owner;
  }
  return window;
}

void SendIcon(win::HWND window, win::WPARAM which, const framework::StdPicture* icon) {
  if (window != nullptr && icon != nullptr)
    win::SendMessageW(window, win::WM_SETICON, which, reinterpret_cast<win::LPARAM>(icon->Icon()));
}

}  // namespace

std::optional<std::size_t> IconImageForSize(std::span<const std::uint8_t> ico, int size) {
  const std::size_t count = ImageCount(ico);
  std::optional<std::size_t> larger;
  std::optional<std::size_t> largest;
  for (std::size_t i = 0; i < count; ++i) {
    const int width = ImageWidth(ico, i);
    if (width == size)
      return i;
    // With widths 16, 32 and 48, size 20 takes 32: 16 is too small, and 48 does not beat 32. Size
    // 64 finds nothing larger and falls back to 48.
    if (width > size && (!larger || width < ImageWidth(ico, *larger)))
      larger = i;
    if (!largest || width > ImageWidth(ico, *largest))
      largest = i;
  }
  return larger ? larger : largest;
}

std::vector<std::uint8_t> SingleImageIcon(std::span<const std::uint8_t> ico, std::size_t index) {
  if (index >= ImageCount(ico))
    return {};
  const std::size_t entry = kHeaderSize + index * kEntrySize;
  const std::uint32_t size = ReadU32(ico, entry + 8);
  const std::uint32_t offset = ReadU32(ico, entry + 12);
  // Subtracting after the offset check avoids a sum that could wrap round. In a 1000-byte file, an
  // image at offset 900 may have at most 100 bytes.
  if (offset > ico.size() || size > ico.size() - offset)
    return {};
  std::vector<std::uint8_t> out(kHeaderSize + kEntrySize);
  out[2] = 1;  // type: icon
  out[4] = 1;  // one image
  std::copy_n(ico.begin() + static_cast<std::ptrdiff_t>(entry), kEntrySize,
              out.begin() + kHeaderSize);
  // The copied entry still holds the image's offset in the source file; here the image starts
  // right after the header and one entry, at 22.
  PutU32(out, kHeaderSize + 12, static_cast<std::uint32_t>(kHeaderSize + kEntrySize));
  out.insert(out.end(), ico.begin() + offset, ico.begin() + offset + size);
  return out;
}

std::shared_ptr<framework::StdPicture> LoadIconAtSize(std::u16string_view name, int size) {
  const auto ico = framework::FindResource(name, u"ICON");
  if (!ico)
    return nullptr;
  const std::optional<std::size_t> index = IconImageForSize(*ico, size);
  if (!index)
    return nullptr;
  const std::vector<std::uint8_t> single = SingleImageIcon(*ico, *index);
  try {
    return single.empty() ? nullptr : framework::LoadPicture(single);
  } catch (const framework::RuntimeError&) {
    // Image data that the framework refuses gives null like a missing resource, and SendIcon then
    // leaves the window's icon alone.
    return nullptr;
  }
}

WindowIcons SetIcon(win::HWND window, std::u16string_view name, bool also_owner) {
  const win::HWND owner = also_owner ? LastOwner(window) : nullptr;
  WindowIcons icons;
  icons.big = LoadIconAtSize(name, win::GetSystemMetrics(win::SM_CXICON));
  // A window without an owner is its own last owner; null here keeps it from being sent the same
  // icon twice.
  SendIcon(owner != window ? owner : nullptr, win::ICON_BIG, icons.big.get());
  SendIcon(window, win::ICON_BIG, icons.big.get());
  icons.small = LoadIconAtSize(name, win::GetSystemMetrics(win::SM_CXSMICON));
  SendIcon(owner != window ? owner : nullptr, win::ICON_SMALL, icons.small.get());
  SendIcon(window, win::ICON_SMALL, icons.small.get());
  return icons;
}

}  // namespace app

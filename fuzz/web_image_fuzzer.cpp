// Images from outside bytes: decoded as a page's image is, and drawn scaled and tiled.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_input.h"
#include "platform/gdi/gdi.h"
#include "platform/web/image_decode.h"
#include "platform/web/page_images.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace win::detail::web;
  const std::span<const std::uint8_t> bytes(data, size);
  // A refused image does not end the run: its bytes still go to PageImages below, which must cope
  // with them too.
  if (const auto image = DecodeImage(bytes)) {
    fuzz::Check(ImageSizeAllowed(image->width, image->height), "a decoded image is within limits");
    // The width is widened before multiplying, so the product is formed in size_t rather than int.
    fuzz::Check(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height,
                "a decoded image has a pixel for each place");
  }
  // Made once and shared by all runs in the process; the bitmap stays selected, so it is never
  // freed between runs.
  static const win::HDC dc = [] {
    const win::HDC made = win::CreateCompatibleDC(nullptr);
    win::SelectObject(made, win::CreateBitmap(64, 64, 1, 32, nullptr));
    return made;
  }();
  PageImages images;
  images.Want("a");
  images.Arrived("a", bytes);
  images.Draw(dc, "a", {-3, 2, 40, 30}, {0, 0, 64, 64});
  images.DrawTiled(dc, "a", {5, -7}, images.Size("a"), true, true, {0, 0, 64, 64}, {0, 0, 64, 64});
  return 0;
}

// Pages from outside bytes: decoded, guarded, built, laid out at two sizes, drawn (at its start,
// a third of the way and at its end), hovered and clicked, before and after the images they ask
// for arrive. The page comes from the network, so it reads no local file. The bytes up to the
// first record separator (0x1E) are the page; each part after one is a style sheet beside it,
// "s0.css", "s1.css" and so on, which the page may link and the sheets may import. Each image
// arrives as a small picture: a GIF for an address that ends in ".gif", a failed fetch for one
// that ends in ".bad", a PNG for any other, so that a page sizes, places and tiles real images.
// page_loader.dict lists the words of pages and their styles (libFuzzer's -dict=).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/gdi/gdi.h"
#include "platform/web/html_guard.h"
#include "platform/web/image_decode.h"
#include "platform/web/page.h"
#include "platform/web/page_text.h"

namespace {

using namespace win::detail::web;

// 2 x 2: opaque red, half-transparent green; opaque blue, transparent.
constexpr std::uint8_t kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x08, 0x1b, 0x18, 0x80, 0x34, 0x90, 0xcd, 0xc0, 0x00, 0x00, 0x3a, 0xdc, 0x05, 0x7c, 0x7d,
    0x0b, 0x6b, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// 2 x 2: red, green; blue, and the transparent index.
constexpr std::uint8_t kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00,
                                 0x81, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00,
                                 0x00, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00,
                                 0x00, 0x03, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,
                                 0x02, 0x00, 0x00, 0x02, 0x03, 0x44, 0xa8, 0x15, 0x00, 0x3b};

class ImageHost : public PageHost {
 public:
  void FetchImage(const std::string& address, std::shared_ptr<const PixelBudget>) override {
    wanted_.push_back(address);
  }
  void OpenLink(const std::string&) override {}
  void PlaySound(const std::string&) override {}

  // The images asked for so far arrive.
  void Deliver(Page& page) {
    for (const std::string& address : std::exchange(wanted_, {})) {
      if (address.ends_with(".bad"))
        page.ImageFailed(address);
      else if (address.ends_with(".gif"))
        page.ImageArrived(address, kGif);
      else
        page.ImageArrived(address, kPng);
    }
  }

 private:
  std::vector<std::string> wanted_;
};

// A 32-bit canvas the pages are drawn on.
class Canvas {
 public:
  Canvas() : dc_(win::CreateCompatibleDC(nullptr)) {
    win::BITMAPINFO info{};
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = win::CreateDIBSection(nullptr, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    win::SelectObject(dc_, bitmap_);
  }
  win::HDC dc() const { return dc_; }

  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

 private:
  win::HDC dc_;
  win::HBITMAP bitmap_;
};

constexpr char kAddress[] = "http://fuzz.invalid/page.html";
constexpr char kSheetFolder[] = "http://fuzz.invalid/";
constexpr char kPartSeparator = '\x1e';

// The page and its sheets, as the browser would hand them over.
PageSource SourceOf(std::string_view bytes) {
  const std::size_t page_end = bytes.find(kPartSeparator);
  PageSource source{GuardPage(PageTextAsUtf8(bytes.substr(0, page_end))).html, kAddress, {}};
  for (std::size_t at = page_end, sheet = 0; at != std::string_view::npos; ++sheet) {
    const std::size_t end = bytes.find(kPartSeparator, at + 1);
    const std::string_view text =
        bytes.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
    source.stylesheets[kSheetFolder + ("s" + std::to_string(sheet) + ".css")] =
        PageTextAsUtf8(text);
    at = end;
  }
  return source;
}

void Exercise(Page& page, int width, int height, const Canvas& canvas) {
  page.Layout(width, height);
  const win::SIZE content = page.ContentSize();
  page.Draw(canvas.dc(), {0, 0, width, height}, {0, 0});
  page.Draw(canvas.dc(), {0, 0, width, height}, {content.cx / 3, content.cy / 3});
  page.Draw(canvas.dc(), {0, 0, width, height},
            {std::max(0, content.cx - width), std::max(0, content.cy - height)});
  for (const win::POINT point : {win::POINT{5, 5}, win::POINT{width / 2, height / 2}}) {
    page.MouseMove(point, {0, 0});
    page.MouseDown(point, {0, 0});
    page.MouseUp(point, {0, 0});
  }
  page.MouseLeave();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool images_decode = DecodeImage(kPng) && DecodeImage(kGif);
  fuzz::Check(images_decode, "the pictures the images arrive as decode");
  static ImageHost host;
  static Canvas canvas;
  Page page(SourceOf(fuzz::BytesOf(data, size)), host);
  Exercise(page, Canvas::kWidth, Canvas::kHeight, canvas);
  host.Deliver(page);
  Exercise(page, Canvas::kWidth, Canvas::kHeight, canvas);
  Exercise(page, 90, 40, canvas);
  return 0;
}

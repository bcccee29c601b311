// Pages from outside bytes: decoded, guarded, built, laid out at two sizes, drawn, hovered and
// clicked. The page comes from the network, so it reads no local file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/web/html_guard.h"
#include "platform/web/page.h"
#include "platform/web/page_text.h"

namespace {

using namespace win::detail::web;

class QuietHost : public PageHost {
 public:
  void FetchImage(const std::string&) override {}
  void OpenLink(const std::string&) override {}
  void PlaySound(const std::string&) override {}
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

void Exercise(Page& page, int width, int height, const Canvas& canvas) {
  page.Layout(width, height);
  const win::SIZE content = page.ContentSize();
  const win::POINT scroll{content.cx / 3, content.cy / 3};
  page.Draw(canvas.dc(), {0, 0, width, height}, {0, 0});
  page.Draw(canvas.dc(), {0, 0, width, height}, scroll);
  for (const win::POINT point : {win::POINT{5, 5}, win::POINT{width / 2, height / 2}}) {
    page.MouseMove(point, {0, 0});
    page.MouseDown(point, {0, 0});
    page.MouseUp(point, {0, 0});
  }
  page.MouseLeave();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietHost host;
  static Canvas canvas;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Page page({GuardPage(PageTextAsUtf8(bytes)).html, "http://fuzz.invalid/page.html", {}}, host);
  Exercise(page, Canvas::kWidth, Canvas::kHeight, canvas);
  page.ImageArrived("http://fuzz.invalid/a.png", {});
  Exercise(page, 90, 40, canvas);
  return 0;
}

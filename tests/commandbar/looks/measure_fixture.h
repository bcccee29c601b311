// A measuring record on a memory device context with the layer's test font (every character
// advances by half the cell height; see platform/text/text.h), for exact sizes in the tests.
#pragma once

#include <memory>

#include "commandbar/looks/measure_params.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "tests/commandbar/memory_canvas.h"

namespace commandbar::testing {

class TestFontCanvas {
 public:
  // A canvas of that size with the test font of `cell_height` pixels created for it.
  explicit TestFontCanvas(int cell_height, int width = 400, int height = 200)
      : canvas_(width, height) {
    SetCellHeight(cell_height);
  }
  ~TestFontCanvas() { win::DeleteObject(font_); }
  TestFontCanvas(const TestFontCanvas&) = delete;
  TestFontCanvas& operator=(const TestFontCanvas&) = delete;

  void SetCellHeight(int cell_height) {
    if (font_ != nullptr)
      win::DeleteObject(font_);
    win::LOGFONTW log_font{};
    log_font.lfHeight = -cell_height;
    std::char_traits<char16_t>::copy(log_font.lfFaceName, win::kTestFontFaceName,
                                     std::char_traits<char16_t>::length(win::kTestFontFaceName));
    font_ = win::CreateFontIndirectW(&log_font);
  }

  win::HDC dc() const { return canvas_.dc(); }
  win::HFONT font() const { return font_; }
  MemoryCanvas& canvas() { return canvas_; }

  // A record for a kind of bar with that icon size.
  cMeasureButtonParams Params(std::int32_t size_style, std::int32_t icon_size,
                              std::int32_t orientation = 0) const {
    cMeasureButtonParams params;
    params.hdc = canvas_.dc();
    params.hFont = font_;
    params.SizeStyle = size_style;
    params.IconWidth = icon_size;
    params.IconHeight = icon_size;
    params.Orientation = orientation;
    return params;
  }

 private:
  MemoryCanvas canvas_;
  win::HFONT font_ = nullptr;
};

}  // namespace commandbar::testing

// The fonts of a page: made with the layer's CreateFontIndirectW from the family, size, weight,
// style and decoration that a style asks for, and measured with GetTextExtentPoint32W on a
// memory DC of their own. Widths of the same text in the same font are remembered, since a
// layout asks for them again and again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/web/gdi_owned.h"

namespace win::detail::web {

struct FontRequest {
  std::string families;  // a CSS font-family list
  int size = 16;         // pixels
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  bool overline = false;
};

struct PageFontMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int x_height = 0;
};

class PageFonts {
 public:
  using FontId = std::uintptr_t;  // 0 is no font

  PageFonts();

  FontId Create(const FontRequest& request, PageFontMetrics& metrics);
  void Delete(FontId font);

  HFONT Handle(FontId font) const;
  const PageFontMetrics* Metrics(FontId font) const;
  bool Overline(FontId font) const;
  // The width of UTF-8 text in the font, in pixels.
  int TextWidth(std::string_view text, FontId font);

 private:
  struct Entry {
    OwnedGdiObject<HFONT> handle;
    PageFontMetrics metrics;
    bool overline = false;
    std::unordered_map<std::string, int> widths;
  };
  Entry* Find(FontId font) const;

  OwnedMemoryDC dc_;
  std::vector<std::unique_ptr<Entry>> entries_;  // FontId - 1 indexes it
};

// The first family of a CSS font-family list, without quotes; generic families stay as they
// are ("serif", "sans-serif", "monospace").
std::u16string FirstFontFamily(std::string_view families);

}  // namespace win::detail::web

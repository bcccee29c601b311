// The font handles of one command bar control, made once per (face, size, escapement) and kept
// until the cache ends, so callers may keep using a handle without freeing it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "framework/std_font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace commandbar {

class cFontCache {
 public:
  cFontCache() = default;
  cFontCache(const cFontCache&) = delete;
  cFontCache& operator=(const cFontCache&) = delete;

  // The handle of a font for the font object turned by `escapement` tenths of a degree; the
  // device context gives the vertical resolution. Weight, italics and the like are not part of
  // the key: the first font made for a face and size is returned. 0 when no font could be made
  // (the next request tries again).
  win::HFONT hFont(const framework::StdFont& font, int escapement, win::HDC dc);

  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::u16string face;
    std::int64_t size_ten_thousandths;
    int escapement;
    win::OwnedFont handle;
  };
  Entry& FindOrAdd(const std::u16string& face, std::int64_t size, int escapement);

  std::vector<Entry> entries_;
};

}  // namespace commandbar

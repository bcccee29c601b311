// The font handles of one command bar control, made once per font description and escapement
// and kept until the cache ends, so callers may keep using a handle without freeing it.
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
  // device context gives the vertical resolution. Fonts are told apart by face (letter case
  // included), size, escapement and everything else that changes the font made: weight,
  // italics, underline, strike-out, character set and output quality. 0 when no font could be
  // made (the next request tries again).
  win::HFONT hFont(const framework::StdFont& font, int escapement, win::HDC dc);

  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Key {
    std::u16string face;
    std::int64_t size_ten_thousandths;
    int escapement;
    bool bold;
    bool italic;
    bool underline;
    bool strike_out;
    int charset;
    win::BYTE quality;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    win::OwnedFont handle;
  };
  static Key KeyOf(const framework::StdFont& font, int escapement);
  Entry& FindOrAdd(const Key& key);

  std::vector<Entry> entries_;
};

}  // namespace commandbar

#include "commandbar/font_cache.h"

#include <cmath>

#include "commandbar/text_primitives.h"

namespace commandbar {

cFontCache::Entry& cFontCache::FindOrAdd(const std::u16string& face, std::int64_t size,
                                         int escapement) {
  for (Entry& entry : entries_) {
    if (entry.face == face && entry.size_ten_thousandths == size &&
        entry.escapement == escapement) {
      return entry;
    }
  }
  return entries_.emplace_back(Entry{face, size, escapement, {}});
}

win::HFONT cFontCache::hFont(const framework::StdFont& font, int escapement, win::HDC dc) {
  // Sizes are kept to four decimals, so they compare exactly as whole ten-thousandths.
  const auto size = static_cast<std::int64_t>(std::llround(font.Size() * 10000.0));
  Entry& entry = FindOrAdd(font.Name(), size, escapement);
  if (!entry.handle) {
    win::LOGFONTA description{};
    FontToLogFont(font, dc, description);
    description.lfEscapement = escapement;
    description.lfOrientation = escapement;
    entry.handle.reset(win::CreateFontIndirectA(&description));
  }
  return entry.handle.get();
}

}  // namespace commandbar
